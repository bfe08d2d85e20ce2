#pragma once

#include <juce_graphics/juce_graphics.h>

/** What the thumbnail list asks of the browser that holds it. */
class PresetImageListCallback
{
public:
    virtual ~PresetImageListCallback() = default;
    /** A thumbnail was clicked: apply that preset. */
    virtual void presetClicked (const juce::File& preset) = 0;
    /** A delete button was clicked. */
    virtual void deleteRequested (const juce::File& preset) = 0;
    /** Whether favourite and delete buttons may act now. */
    virtual bool isEditingAllowed() = 0;
    /** The favourites as stored, and their new list after a toggle. */
    virtual juce::StringArray loadFavourites() = 0;
    virtual void saveFavourites (const juce::StringArray& names) = 0;
    /** Whether resting the mouse on a thumbnail shows it enlarged. */
    virtual bool areHoverPreviewsOn() { return false; }
    /** The preset rendered on the open photo at side pixels, or an invalid
        image (none yet: it is asked for, urgent ones first; or none wanted). */
    virtual juce::Image lookFor (const juce::File&, int /*side*/, bool /*urgent*/) { return {}; }
};
