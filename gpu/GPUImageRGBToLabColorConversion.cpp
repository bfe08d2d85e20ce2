#include "gpu/GPUImageRGBToLabColorConversion.h"

void GPUImageRGBToLabColorConversion::prepare()
{
    initConversion ("GPUImageRGBToLabColorConversion.frag");
}
