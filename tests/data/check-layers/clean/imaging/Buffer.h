#pragma once
#include "gpu/Filter.h"
#include "platform/EglContext.h"
#include "Local.h"
