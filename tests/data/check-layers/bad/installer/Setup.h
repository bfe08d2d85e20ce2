#pragma once
#include "ui/Button.h"
#include "platform/EglContext.h"
