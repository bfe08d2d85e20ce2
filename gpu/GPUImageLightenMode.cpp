/*
 * Sets up the blend with its own vertex shader and a fragment file prefixed with the prelude.
 */
#include "gpu/GPUImageLightenMode.h"

#include "gpu/ShaderSources.h"

void GPUImageLightenMode::prepare()
{
    setUpComposite (ShaderSources::text ("GPUImageLightenMode.vert"),
                    ShaderSources::fragmentWithPrelude ("GPUImageLightenMode.frag"));
}
