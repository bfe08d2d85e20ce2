#pragma once
#include "platform/EglContext.h"
#include "imaging/Buffer.h"
