#pragma once

#include "ui/ActivityIndicator.h"
#include "ui/SxComponent.h"

/** The panel shown during long operations: a rounded background, a turning
    spinner and a caption ("Rendering...", "Saving..."). Half the size of
    its background bitmap. */
class SxActivityContainer : public SxComponent
{
public:
    explicit SxActivityContainer (const juce::String& title = {});

    void setTitle (const juce::String& title);
    juce::String getTitle() const { return titleLabel.getText(); }

    ActivityIndicator& getIndicator() noexcept { return indicator; }
    juce::Label& getTitleLabel() noexcept { return titleLabel; }

private:
    juce::ImageComponent background;
    juce::Label titleLabel;
    ActivityIndicator indicator;
};
