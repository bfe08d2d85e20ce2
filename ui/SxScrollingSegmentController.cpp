/*
 * Builds a row of segment buttons inside a sideways scroller, keeps one selected and shows arrows
 * where the row runs on out of view. addSegments creates the scroller; until then layout and arrow
 * updates do nothing. Afterwards resized chooses between a centred row and a scrolling one, and
 * scroller movement comes back through scrollerVisibleAreaChanged to refresh the arrows. A click
 * either pages the scroller or selects a segment and tells the callback, while selection from code
 * stays silent.
 */
#include "ui/SxScrollingSegmentController.h"

#include "ui/SxBoundsText.h"
#include "ui/SxControlImages.h"

SxScrollingSegmentController::SxScrollingSegmentController (bool isCentred) : centred (isCentred)
{
    for (auto* decoration : { &topStrip, &bottomStrip, &body })
    {
        // The decorations are added first, so they lie behind the other children, and they let
        // clicks pass.
        decoration->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*decoration, -1);
    }
    topStrip.setImage (SxControlImages::strip (juce::Colour (90, 90, 90)), juce::RectanglePlacement::stretchToFit);
    bottomStrip.setImage (SxControlImages::strip (juce::Colour (30, 30, 30)), juce::RectanglePlacement::stretchToFit);
    body.setImage (SxControlImages::strip (juce::Colour (52, 52, 52)), juce::RectanglePlacement::stretchToFit);

    leftArrow.setImage (SxControlImages::arrow (true));
    rightArrow.setImage (SxControlImages::arrow (false));

    for (auto* arrow : { &leftArrow, &rightArrow })
    {
        arrow->addListener (this);
        // Arrows start hidden; resized and updateArrows decide when they show.
        addChildComponent (*arrow, -1);
    }
}

SxScrollingSegmentController::~SxScrollingSegmentController()
{
    leftArrow.removeListener (this);
    rightArrow.removeListener (this);

    for (auto& button : buttons)
        button->removeListener (this);

    // Members are destroyed in reverse order, the arrows before the row and the scroller. Clearing
    // the callback stops a late change of the visible area from reaching arrows that are already
    // gone.
    if (scroller != nullptr)
        scroller->setScrollerCallback (nullptr);
}

void SxScrollingSegmentController::addSegments (const juce::StringArray& captions)
{
    for (auto& button : buttons)
        button->removeListener (this);

    labels.clear();
    buttons.clear();
    // At -1 getSegment returns null, so the next select has no old segment to switch off. With no
    // captions the index stays here.
    selectedIndex = -1;

    if (scroller == nullptr)
    {
        scroller = std::make_unique<SxScroller> ("SxScrollingSegementControllerScroller");
        scroller->setComponentID ("PresetScrollerComponent");
        // Both bars are hidden, but the last argument still allows horizontal scrolling without
        // one.
        scroller->setScrollBarsShown (false, false, false, true);
        scroller->setScrollBarThickness (0);
        scroller->setDragToScroll (true);
        scroller->setScrollsHorizontally (true);
        scroller->setScrollerCallback (this);
        addAndMakeVisible (*scroller, -1);
        row = std::make_unique<juce::Component> ("SxScrollingSegmentControllerRow");
        // Passing false leaves ownership of the row with the unique_ptr.
        scroller->setViewedComponent (row.get(), false);
    }

    const int count = captions.size();
    // The height is read once and written into the segments and strips, so the control needs its
    // final height before this call.
    const int h = getHeight();
    const auto height = juce::String (h);
    SxBoundsText::apply (topStrip, "1, 0, left + parent.width - 2, top + 2");
    SxBoundsText::apply (bottomStrip, "1, 0 + " + height + ", left + parent.width - 2, top + 2");
    SxBoundsText::apply (body, "1, 0, left + parent.width - 2, top + " + height);
    SxBoundsText::apply (leftArrow, "0, 0, left + 30, top + " + height);
    SxBoundsText::apply (rightArrow, "parent.width-30, 0, left + 30, top + " + height);

    // These bounds are provisional: the resized call at the end replaces them once the segments
    // exist and getRowWidth can count them, and reads only the height back.
    if (centred)
        SxBoundsText::apply (*scroller, "(parent.width / 2) - " + SxBoundsText::number (getRowWidth() / 2.0)
                                            + ", 0, left + " + SxBoundsText::number (getRowWidth()) + ", top + parent.height");
    else
        SxBoundsText::apply (*scroller, "40, 0, left + parent.width-80, top + parent.height");

    // The width comes from the caption count because buttons is still empty; three segments of 50
    // px need 150.
    SxBoundsText::apply (*row, "0, 0, left + " + juce::String (segmentWidth * count) + ", top + parent.height");

    for (int i = 0; i < count; ++i)
    {
        // The button's name is its index, and buttonClicked depends on reading it back.
        auto button = SxSegmentButton::makeForPosition (i, count);

        // The enabled state belongs to the controller, so it outlasts a rebuild.
        button->setBarEnabled (enabled);
        button->addListener (this);
        row->addAndMakeVisible (*button, -1);
        SxBoundsText::apply (*button, SxBoundsText::format ("%d, 0, left + %d, top + %d", { i * segmentWidth, segmentWidth, h }));

        auto label = std::make_unique<juce::Label> ("SxSegmentButtonsLabel", captions[i]);
        label->setFont (juce::Font (12.0f));
        label->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
        label->setJustificationType (juce::Justification::centred);
        label->setMinimumHorizontalScale (0.7f);
        // A click on the caption has to reach the button beneath it.
        label->setInterceptsMouseClicks (false, false);
        button->addAndMakeVisible (*label, -1);
        SxBoundsText::apply (*label, "(parent.width / 2) - (width / 2), (parent.height / 2) - (height / 2), left + "
                                         + juce::String (segmentWidth - 5) + ", top + 23");

        buttons.push_back (std::move (button));
        labels.push_back (std::move (label));
    }

    // Selection clamps to the existing buttons and layout needs the full row width, so both wait
    // until the loop is done.
    setSelectedIndex (0);
    resized();
}

SxSegmentButton* SxScrollingSegmentController::getSegment (int index) const
{
    return juce::isPositiveAndBelow (index, (int) buttons.size()) ? buttons[(size_t) index].get() : nullptr;
}

void SxScrollingSegmentController::select (int index)
{
    if (auto* old = getSegment (selectedIndex))
        old->setSelected (false);

    selectedIndex = index;

    if (auto* chosen = getSegment (selectedIndex))
        chosen->setSelected (true);
}

void SxScrollingSegmentController::setSelectedIndex (int index)
{
    if (! buttons.empty())
        select (juce::jlimit (0, (int) buttons.size() - 1, index));
}

void SxScrollingSegmentController::setSegmentsEnabled (bool shouldBeEnabled)
{
    enabled = shouldBeEnabled;

    for (auto& button : buttons)
        button->setBarEnabled (enabled);
}

void SxScrollingSegmentController::resized()
{
    if (scroller == nullptr)
        return;

    const int rowWidth = getRowWidth();
    const auto height = juce::String (scroller->getHeight() > 0 ? scroller->getHeight() : getHeight());

    // The 60 px are the two arrows. Four 50-px segments make 200: in a 300-px control 200 < 240,
    // so the row is centred without arrows; in a 240-px control 200 < 180 fails, so it scrolls
    // between them.
    if (rowWidth < getWidth() - 60)
    {
        leftArrow.setVisible (false);
        rightArrow.setVisible (false);
        SxBoundsText::apply (*scroller, "(parent.width / 2) - (width / 2), 0, left + " + juce::String (rowWidth)
                                            + ", top + " + height);
        return;
    }

    SxBoundsText::apply (*scroller, "30, 0, left + parent.width-60, top + " + height);
    updateArrows();
}

void SxScrollingSegmentController::updateArrows()
{
    // This repeats the test from resized, so scroller movement cannot bring back the arrows of a
    // row that fits.
    if (scroller == nullptr || getRowWidth() < getWidth() - 60)
        return;

    const int viewX = scroller->getViewPositionX();
    // With a 500-px row and a 240-px view, position 100 shows both arrows; at 260 the view ends at
    // 500 and the right one goes.
    leftArrow.setVisible (viewX > 0);
    rightArrow.setVisible (getRowWidth() > viewX + scroller->getViewWidth());
}

void SxScrollingSegmentController::scrollerVisibleAreaChanged (SxScroller*, const juce::Rectangle<int>&)
{
    updateArrows();
}

void SxScrollingSegmentController::scrollByPage (int direction)
{
    // A page is the view less one segment, so a 240-px view with 50-px segments moves by 190 and
    // keeps some context. The minimum of one segment keeps narrow views moving, and the viewport
    // limits the position to its content.
    if (scroller != nullptr)
        scroller->setViewPosition (scroller->getViewPositionX() + direction * juce::jmax (segmentWidth, scroller->getViewWidth() - segmentWidth), 0);
}

void SxScrollingSegmentController::buttonClicked (juce::Button* button)
{
    // Arrows are handled before the enabled test, so a disabled bar can still be scrolled.
    if (button == &leftArrow || button == &rightArrow)
    {
        scrollByPage (button == &leftArrow ? -1 : 1);
        return;
    }

    if (! enabled || buttons.empty())
        return;

    const int index = juce::jlimit (0, (int) buttons.size() - 1, button->getName().getIntValue());

    if (index != selectedIndex)
        select (index);

    // The selection is already updated here, so a callback that asks for getSelectedIndex gets the
    // new value.
    if (callback != nullptr)
        callback->segmentChanged (index, this);
}
