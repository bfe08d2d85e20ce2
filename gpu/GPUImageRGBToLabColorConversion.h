#pragma once

#include "gpu/GPUImageColorConversion.h"

/** Red, green and blue to CIE L*a*b* (D65, sRGB companding), scaled into
    0..1 as GPUImageLabFunctions.glsl states, lightness first; alpha unchanged.
    Each pixel gets the 8-bit Lab code that converts back closest to it.

    By default the code is looked up in GPUImageLabCodeTable, which holds
    exactly what the search gives; the search itself runs where the table
    cannot be made, and fills the table. */
class GPUImageRGBToLabColorConversion : public GPUImageColorConversion
{
public:
    enum class Method
    {
        tableLookUp,
        search
    };

    explicit GPUImageRGBToLabColorConversion (Method method = Method::tableLookUp);

    void prepare() override;

    /** The method prepare() set up (search when the table is missing). */
    Method usedMethod() const { return table != 0 ? Method::tableLookUp : Method::search; }

protected:
    void prepareExtraInputs() override;

private:
    static constexpr int tableTextureUnit = 3;

    Method wanted;
    GLuint table = 0;
    GLint tableUniform = -1;
};
