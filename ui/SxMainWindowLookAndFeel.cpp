/*
 * Paints the main window's title bar and menu bar as a flat grey fill with a darker line along the
 * bottom, and gives pop-up menus matching colours. The constructor sets the colours that are
 * looked up by id, while the bar fills come straight from the constants.
 */
#include "ui/SxMainWindowLookAndFeel.h"

namespace
{
const juce::Colour barColour (0x41, 0x41, 0x41);
const juce::Colour barEdgeColour (0x2a, 0x2a, 0x2a);
const juce::Colour barTextColour (0xe6, 0xe6, 0xe6);
}

SxMainWindowLookAndFeel::SxMainWindowLookAndFeel()
{
    setColour (juce::DocumentWindow::textColourId, barTextColour);
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0x34, 0x34, 0x34));
    setColour (juce::PopupMenu::textColourId, barTextColour);
    setColour (juce::PopupMenu::headerTextColourId, barTextColour);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0x5a, 0x5a, 0x5a));
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colours::white);
}

void SxMainWindowLookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g,
                                                          int width, int height, int titleSpaceX, int titleSpaceW,
                                                          const juce::Image*, bool)
{
    g.fillAll (barColour);
    g.setColour (barEdgeColour);
    g.fillRect (0, height - 1, width, 1);

    // Asking the window lets a title colour set on it take precedence over the one from the
    // constructor.
    g.setColour (window.findColour (juce::DocumentWindow::textColourId));
    // The text scales with the bar: a height of 30 gives an 18 px font.
    g.setFont (juce::Font ((float) height * 0.6f));
    g.drawText (window.getName(), titleSpaceX, 0, titleSpaceW, height, juce::Justification::centred, true);
}

void SxMainWindowLookAndFeel::drawMenuBarBackground (juce::Graphics& g, int width, int height, bool,
                                                     juce::MenuBarComponent&)
{
    g.fillAll (barColour);
    g.setColour (barEdgeColour);
    g.fillRect (0, height - 1, width, 1);
}
