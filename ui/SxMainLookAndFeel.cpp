/*
 * Measures and paints tooltips and decides whether the alert sound is played. getTooltipBounds()
 * and drawTooltip() both lay the text out with layoutTooltip(), so the window is sized for the
 * same wrapped lines that are later drawn in it.
 */
#include "ui/SxMainLookAndFeel.h"

#include "platform/AlertSound.h"
#include "ui/SxModalHost.h"

juce::TextLayout SxMainLookAndFeel::layoutTooltip (const juce::String& text)
{
    juce::AttributedString s;
    s.setJustification (juce::Justification::left);
    s.append (text, juce::Font (tooltipFontHeight, juce::Font::bold), juce::Colours::white);

    juce::TextLayout layout;
    layout.createLayout (s, tooltipWrapWidth);
    return layout;
}

// In an area from x 0 to 1000, a tip 100 px wide starts at 788 for a pointer at 900, and at 124
// for a pointer at 100.
juce::Rectangle<int> SxMainLookAndFeel::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                          juce::Rectangle<int> parentArea)
{
    const auto layout = layoutTooltip (tipText);
    // drawTooltip() splits the 8 px into 4 on either side, 3 above and 5 below the text.
    const auto w = (int) std::ceil (layout.getWidth() + 8.0f);
    const auto h = (int) std::ceil (layout.getHeight() + 8.0f);

    // Beside the pointer, on the side with more room, as LookAndFeel_V2 does.
    return juce::Rectangle<int> (screenPos.x > parentArea.getCentreX() ? screenPos.x - (w + 12) : screenPos.x + 24,
                                 screenPos.y > parentArea.getCentreY() ? screenPos.y - (h + 6) : screenPos.y + 6,
                                 w, h)
        .constrainedWithin (parentArea);
}

void SxMainLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.fillAll (tooltipFill());
    g.setColour (juce::Colours::white);
    g.drawRect (0, 0, width, height, 1);

    const auto layout = layoutTooltip (text);
    layout.draw (g, { 4.0f, 3.0f, layout.getWidth(), layout.getHeight() });
}

void SxMainLookAndFeel::playAlertSound()
{
    auto* host = SxModalHost::getCurrent();

    // Without a current host the sound is played.
    if (host == nullptr || host->isAlertAllowed())
        quillet::platform::AlertSound::play();
}
