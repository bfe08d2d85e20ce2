#pragma once

#include <cstdint>

class SxColorPicker;

/** Told by a colour picker the colour the user chose, as a colour word
    (bits 0-7 alpha, 8-15 red, 16-23 green, 24-31 blue). */
class SxColorPickerCallback
{
public:
    virtual ~SxColorPickerCallback() = default;

    virtual void colorChanged (SxColorPicker* picker, uint32_t colorWord) = 0;
};
