#pragma once

#include "ui/SxImageButton.h"

/** An image button whose image fills it, and which can take a dropped photo
    file when dropping is enabled; the owner hears of the drop through
    onFilesDropped. */
class SxScaleToFillImageButton : public SxImageButton,
                                 public juce::FileDragAndDropTarget
{
public:
    explicit SxScaleToFillImageButton (const juce::String& name);

    void setDroppingEnabled (bool shouldAccept) noexcept { droppingEnabled = shouldAccept; }
    bool isDroppingEnabled() const noexcept { return droppingEnabled; }

    /** True when any name ends, ignoring case, with a photo extension the
        program reads. */
    static bool containsPhotoFile (const juce::StringArray& files);

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    std::function<void (const juce::StringArray&)> onFilesDropped;

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    bool droppingEnabled = false;
};
