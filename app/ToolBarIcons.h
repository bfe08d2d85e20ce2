#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The tool bar's button faces, drawn in code so that they stay sharp at any
    scale and need no image files. */
namespace quillet::app
{
enum class ToolBarIcon
{
    getPhoto,
    savePhoto,
    crop,
    zoomIn,
    undo,
    redo,
    zoomOut,
    original,
    info,
    products,
    news,
    randomize,
    arrowRight,
    arrowLeft
};

enum class ToolBarIconState
{
    normal,
    over,
    down
};

/** The glyph of one button state on a transparent 50 x 30 face. */
juce::Image toolBarIcon (ToolBarIcon icon, ToolBarIconState state);

/** Gives an image button the three faces of the icon. */
void applyToolBarIcon (juce::ImageButton& button, ToolBarIcon icon);
} // namespace quillet::app
