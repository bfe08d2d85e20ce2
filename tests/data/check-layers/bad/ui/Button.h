#pragma once
#include "platform/EglContext.h"
