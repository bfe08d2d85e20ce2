#pragma once
#include "gpu/Filter.h"
