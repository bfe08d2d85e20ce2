#include "imaging/Buffer.h"
#include "tests/gpu/GpuTestSupport.h"
#include "tests/common/TestEnvironment.h"
#include <gtest/gtest.h>
