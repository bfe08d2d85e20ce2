#pragma once
#include "platform/EglContext.h"
#include "gpu/Filter.h"
