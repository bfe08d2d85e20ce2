#pragma once

#include <juce_graphics/juce_graphics.h>

/** The tool buttons' faces, drawn in code (twice the 24-point button, so
    they stay sharp on dense screens). */
enum class SxToolFace
{
    pan,
    brushOn,
    brushOff
};

enum class SxToolFaceState
{
    normal,
    over,
    down
};

juce::Image toolFaceImage (SxToolFace face, SxToolFaceState state);
