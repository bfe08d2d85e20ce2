/*
 * Rebuilds a row of equal buttons with caption labels from a list of strings and keeps one index
 * as the selection. addSegments drops the old selection, so a call to setSelectedIndex has to come
 * after it to last. Both setSelectedIndex and a click change the selection through select, but
 * only the click path goes on to the callback.
 */
#include "ui/SegmentController.h"

#include "ui/SxBoundsText.h"

SegmentController::SegmentController() = default;

SegmentController::~SegmentController()
{
    for (auto& button : buttons)
        button->removeListener (this);
}

void SegmentController::addSegments (const juce::StringArray& newCaptions)
{
    for (auto& button : buttons)
        button->removeListener (this);

    // Each label is a child of a button, so the labels go first, while their parents still exist.
    labels.clear();
    buttons.clear();
    captions.clear();
    selectedIndex = -1;

    const int count = newCaptions.size();

    for (int i = 0; i < count; ++i)
    {
        const auto caption = newCaptions[i].isEmpty() ? juce::String (i + 1) : newCaptions[i];
        captions.add (caption);

        const auto name = juce::String (i);
        auto button = SxSegmentButton::makeForPosition (i, count);

        button->setBarEnabled (enabled);
        button->addListener (this);
        addAndMakeVisible (*button, -1);
        // The four terms are edges, not sizes: with 3 segments in a 300 px bar, segment 1 runs
        // from 100 to 200.
        SxBoundsText::apply (*button, "parent.width * " + name + " / " + juce::String (count) + ", 0, parent.width * "
                                          + juce::String (i + 1) + " / " + juce::String (count) + ", parent.height");

        auto label = std::make_unique<juce::Label> ("SxSegmentButtonsLabel", caption);
        label->setFont (juce::Font (captionFontHeight));
        label->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
        label->setJustificationType (juce::Justification::centred);
        label->setMinimumHorizontalScale (0.7f);
        label->setInterceptsMouseClicks (false, false);
        button->addAndMakeVisible (*label, -1);
        SxBoundsText::apply (*label, "0, 0, parent.width, parent.height");

        buttons.push_back (std::move (button));
        labels.push_back (std::move (label));
    }
}

SxSegmentButton* SegmentController::getSegment (int index) const
{
    // An index of -1 gives null, which lets select and buttonClicked work while nothing is
    // selected.
    return juce::isPositiveAndBelow (index, (int) buttons.size()) ? buttons[(size_t) index].get() : nullptr;
}

void SegmentController::select (int index)
{
    if (auto* old = getSegment (selectedIndex))
        old->setSelected (false);

    selectedIndex = index;

    if (auto* chosen = getSegment (selectedIndex))
        chosen->setSelected (true);
}

void SegmentController::setSelectedIndex (int index)
{
    // With no buttons the upper limit below would be -1, under the lower one. With 3 buttons, 7
    // becomes 2 and -4 becomes 0.
    if (buttons.empty())
        return;

    select (juce::jlimit (0, (int) buttons.size() - 1, index));
}

void SegmentController::setSegmentsEnabled (bool shouldBeEnabled)
{
    enabled = shouldBeEnabled;

    for (auto& button : buttons)
        button->setBarEnabled (enabled);
}

void SegmentController::buttonClicked (juce::Button* button)
{
    // A click on the segment already selected ends here, so the callback hears of changes only.
    if (! enabled || buttons.empty() || button == getSegment (selectedIndex))
        return;

    const int index = juce::jlimit (0, (int) buttons.size() - 1, button->getName().getIntValue());
    select (index);

    // The selection is already updated, so getSelectedIndex agrees with index inside the callback.
    if (callback != nullptr)
        callback->segmentChanged (index, this);
}
