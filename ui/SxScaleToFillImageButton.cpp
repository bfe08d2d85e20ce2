/*
 * Draws a button image that covers the whole button and takes photo drops. JUCE asks
 * isInterestedInFileDrag during a drag, and filesDropped asks it once more before handing the list
 * to onFilesDropped.
 */
#include "ui/SxScaleToFillImageButton.h"

#include "platform/PhotoFormats.h"

SxScaleToFillImageButton::SxScaleToFillImageButton (const juce::String& name) : SxImageButton (name) {}

bool SxScaleToFillImageButton::containsPhotoFile (const juce::StringArray& files)
{
    // The original types count by their ending alone; the others, some of
    // whose extensions are a single letter, after a dot.
    static const char* const endings[] = { "JPG", "PNG", "JPEG", "TIF", "TIFF", "NEF", "CR2", "PSD", "BMP" };

    // One match is enough, so a drop of a text file and a photo passes, and the owner receives
    // both names.
    for (const auto& file : files)
    {
        if (quillet::platform::photoFormats::isReadableName (file))
            return true;
        for (const auto* ending : endings)
            if (file.endsWithIgnoreCase (ending))
                return true;
    }

    return false;
}

bool SxScaleToFillImageButton::isInterestedInFileDrag (const juce::StringArray& files)
{
    return droppingEnabled && containsPhotoFile (files);
}

void SxScaleToFillImageButton::filesDropped (const juce::StringArray& files, int, int)
{
    if (isInterestedInFileDrag (files) && onFilesDropped != nullptr)
        onFilesDropped (files);
}

void SxScaleToFillImageButton::paintButton (juce::Graphics& g, bool isOver, bool isDown)
{
    const auto image = isDown ? getDownImage() : (isOver ? getOverImage() : getNormalImage());

    // fillDestination keeps the proportions and crops: a 200 x 100 image in a 100 x 100 button is
    // drawn unscaled and loses 50 px at each side.
    if (image.isValid())
        g.drawImage (image, getLocalBounds().toFloat(), juce::RectanglePlacement::fillDestination);

    if (isDown)
        g.fillAll (juce::Colours::black.withAlpha (0.2f));
}
