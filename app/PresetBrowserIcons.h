#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The preset browser's button and badge faces, drawn in code. */
namespace quillet::app::presetIcons
{
enum class Glyph
{
    add,
    remove,
    randomize,
    arrowDown,
    arrowUp,
    arrowLeft,
    arrowRight,
    deleteBadge,
    favouriteOn,
    favouriteOff,
    layerBadge
};

/** The glyph on a transparent face of the size given. */
juce::Image face (Glyph glyph, int width, int height, bool over = false);
/** Gives an image button the normal and hover faces of the glyph. */
void apply (juce::ImageButton& button, Glyph glyph, int width, int height);
/** A soft shadow square to lie behind a thumbnail. */
juce::Image shadow (int size);
} // namespace quillet::app::presetIcons
