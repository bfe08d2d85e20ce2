#pragma once

#include <juce_graphics/juce_graphics.h>

/** The bitmaps of panels, dialogs and alerts, drawn once in code and kept in
    JUCE's image cache. Strips come as three pieces (left end, stretchable
    middle, right end) for HorizontalTileComponent. */
class SxPanelImages
{
public:
    struct Strip
    {
        juce::Image left, middle, right;
    };

    /** The 27-px title strip across the top of a panel. */
    static Strip titleStrip();
    /** The dark body between title and footer. */
    static Strip bodyStrip();
    /** The 27-px footer strip. */
    static Strip footerStrip();
    /** The thin shadow under the title (stretched). */
    static juce::Image topInset();
    /** The sunken frame around the body (stretched). */
    static juce::Image centerInset();
    /** A dialog's title strip: one stretched image. */
    static juce::Image dialogTitle();

    /** The application icon, 256 x 256. */
    static juce::Image applicationIcon();

    /** The activity panel's background, 460 x 300 (shown at half size). */
    static juce::Image activityBackground();

    /** A wide rounded button face with room for a caption, drawn at its
        on-screen size. */
    static juce::Image wideButton (int width, int height);

    /** The plug-in question's buttons: Apply's face (shown at half size),
        and the one face Quit and Cancel share. */
    static juce::Image pluginApplyButton();
    static juce::Image pluginOtherButton();

    /** The crop panel's Apply button, 92 x 31, raised or held down. */
    static juce::Image cropApplyButton (bool down);
    /** A crop corner handle, 40 x 40 (shown at 20 x 20). */
    static juce::Image cropCornerHandle();

    /** The thin upright line between the tool buttons and the tool options. */
    static juce::Image toolSeparator();
};
