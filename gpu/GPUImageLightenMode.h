#pragma once

#include "gpu/GPUImageComposite.h"

/** Lighten blend: per colour channel the larger of the input and the second
    image times strength; the result takes the second image's alpha, and where
    that alpha is 0 the second image's pixel itself. */
class GPUImageLightenMode : public GPUImageComposite
{
public:
    void prepare() override;
};
