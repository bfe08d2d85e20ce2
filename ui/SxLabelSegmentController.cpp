#include "ui/SxLabelSegmentController.h"

#include "ui/SxBoundsText.h"

SxLabelSegmentController::SxLabelSegmentController (const juce::String& name, const juce::String& caption,
                                                    int* bound, bool inlineCaption, bool compact)
    : SxComponent (name), boundIndex (bound), captionLabel ("SxLabelSegmentControllerLabel", caption)
{
    captionLabel.setFont (juce::Font (12.0f));
    captionLabel.setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
    captionLabel.setJustificationType (juce::Justification::centredLeft);
    captionLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (captionLabel, -1);
    SxBoundsText::apply (captionLabel, inlineCaption ? "0, 3, left + 190, top + 20" : "0, 0, left + 190, top + 20");

    bar.setName ("presetSegmentController");
    bar.setCallback (this);
    addAndMakeVisible (bar, -1);

    if (inlineCaption)
    {
        // Measured once, after the font is set; a later caption change does not move the bar.
        const int captionWidth = captionLabel.getTextWidth();
        // With a caption width of 60 in a parent 300 wide, the bar starts at 65 and ends at 65 +
        // 300 - 60 - 5 = 300, the parent's right edge.
        SxBoundsText::apply (bar, SxBoundsText::format (compact ? "%d + 5, 0, left + parent.width - %d - 5, top + 22"
                                                                : "%d + 5, 0, left + parent.width - %d - 5, top + 27",
                                                        { captionWidth, captionWidth }));
    }
    else
    {
        SxBoundsText::apply (bar, compact ? "8, 20, left + parent.width - 8, top + 22"
                                          : "8, 20, left + parent.width - 8, top + 27");
    }
}

SxLabelSegmentController::~SxLabelSegmentController()
{
    // The bar outlives this destructor body, so it is disconnected first and cannot call back into
    // a half-destroyed owner.
    bar.setCallback (nullptr);
}

void SxLabelSegmentController::addSegments (const juce::StringArray& captions)
{
    bar.addSegments (captions);
    // The bound index is applied again now that the bar has segments to select.
    updateFromModel();
}

void SxLabelSegmentController::updateFromModel()
{
    bar.setSelectedIndex (boundIndex != nullptr ? *boundIndex : 0);
    // Takes the index the bar reports, not the bound one; a negative result becomes 0, while the
    // bound int stays as it was.
    selectedIndex = juce::jmax (0, bar.getSelectedIndex());
}

void SxLabelSegmentController::segmentChanged (int index, juce::Component*)
{
    selectedIndex = index;

    if (boundIndex != nullptr)
    {
        std::unique_lock<std::mutex> guard;
        if (boundLock != nullptr)
            guard = std::unique_lock<std::mutex> (*boundLock);
        *boundIndex = index;
    }

    if (callback != nullptr)
        callback->controlChanged (this);
}
