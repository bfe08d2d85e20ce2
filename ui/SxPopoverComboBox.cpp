/*
 * Builds a list of picture buttons and shows it in a modal call-out box beside an anchor. Items
 * are only stored when added; showPopup() lays them out in a scroller, finds the anchor's area and
 * opens the box around that scroller. A click on an item reaches buttonClicked(), a dismissal of
 * the box reaches controlChanged(), and both end in closePopup(). The scroller and its rows are
 * kept between openings, whereas the box is made anew each time.
 */
#include "ui/SxPopoverComboBox.h"

#include "ui/SxControlImages.h"
#include "ui/SxModalHost.h"

SxPopoverComboBox::SxPopoverComboBox (const juce::String& name, int width, int maximumHeight, bool showArrow)
    : SxComponent (name), listWidth (width), maximumListHeight (maximumHeight), arrow (showArrow)
{
}

SxPopoverComboBox::~SxPopoverComboBox()
{
    // The box refers to the scroller and to this object, so it must go before the members do.
    closePopup();

    for (auto& item : items)
        item.button->removeListener (this);
}

void SxPopoverComboBox::addItem (const juce::String& text)
{
    addItemButton (text, SxControlImages::popoverItem());
}

void SxPopoverComboBox::addItemWithImage (const juce::String& text, const juce::Image& image)
{
    addItemButton (text, image);
}

// An item added while the box is open gets its row at the next showPopup(), since only that runs
// layoutItems().
void SxPopoverComboBox::addItemButton (const juce::String& text, const juce::Image& image)
{
    Item item;
    item.text = text;
    item.button = std::make_unique<SxImageButton> (juce::String ((int) items.size()));
    item.button->setImages (false, true, false, image, 1.0f, {}, image, 1.0f, juce::Colours::white.withAlpha (0.08f),
                            image, 1.0f, juce::Colours::black.withAlpha (0.2f));
    item.button->addListener (this);
    items.push_back (std::move (item));
}

void SxPopoverComboBox::setItemEnabled (const juce::String& text, bool shouldBeEnabled)
{
    for (auto& item : items)
        if (item.text == text)
            item.button->setEnabled (shouldBeEnabled);
}

SxImageButton* SxPopoverComboBox::getItemButton (int index) const
{
    return juce::isPositiveAndBelow (index, (int) items.size()) ? items[(size_t) index].button.get() : nullptr;
}

void SxPopoverComboBox::layoutItems()
{
    const int count = (int) items.size();
    const int rowHeight = rowItemHeight + itemSpacing;
    // With the default row of 32 + 3 = 35 px, ten items need 350 px; a maximum of 200 makes the
    // scroller 200 high, while inner keeps its 350 and scrolls.
    const int height = juce::jmin (count * rowHeight, maximumListHeight);

    if (scroller == nullptr)
    {
        scroller = std::make_unique<SxScroller> ("SxPopoverComponentScroller");
        scroller->setScrollBarsShown (true, false);
        scroller->setScrollBarThickness (10);
        inner = std::make_unique<SxComponent> ("SxLayoutComponentScrollerInsideComponent");
        // False leaves inner owned by its unique_ptr, not by the scroller.
        scroller->setViewedComponent (inner.get(), false);
    }

    scroller->setSize (listWidth, height);
    inner->setSize (listWidth, count * rowHeight);

    const auto separatorImage = SxControlImages::popoverSeparator();
    const int innerWidth = inner->getWidth();
    int y = 0;

    for (int i = 0; i < count; ++i)
    {
        auto& item = items[(size_t) i];
        inner->addAndMakeVisible (*item.button, -1);
        item.button->setBounds (0, y, innerWidth, rowItemHeight);

        if (item.label == nullptr)
        {
            item.label = std::make_unique<juce::Label> ("popovercomboBoxLabel" + juce::String (i), item.text);
            item.label->setFont (juce::Font (14.0f));
            item.label->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
            item.label->setJustificationType (juce::Justification::centred);
            item.label->setInterceptsMouseClicks (false, false);
        }
        inner->addAndMakeVisible (*item.label, -1);
        item.label->setBounds (0, y, innerWidth, rowItemHeight);

        if (item.separator == nullptr)
        {
            item.separator = std::make_unique<juce::ImageComponent> ("popoverSeparator");
            item.separator->setImage (separatorImage, juce::RectanglePlacement::stretchToFit);
            item.separator->setInterceptsMouseClicks (false, false);
        }
        inner->addAndMakeVisible (*item.separator, -1);
        // The line lies in the gap between rows: the first button ends at 32, so its line starts
        // at y = 33.
        item.separator->setBounds (3, y + rowItemHeight + 1, innerWidth - 6, juce::jmax (1, separatorImage.getHeight() / 2));

        y += rowHeight;
    }
}

void SxPopoverComboBox::showPopup (juce::Component* anchor)
{
    if (anchor == nullptr || box != nullptr)
        return;

    layoutItems();
    scroller->setViewPosition (0, 0);

    auto* host = SxModalHost::getCurrent();
    auto* parent = host != nullptr ? host->getHostComponent() : nullptr;
    // The area is in the parent's coordinates, or in screen coordinates when there is no host
    // component.
    const auto area = parent != nullptr ? parent->getLocalArea (anchor, anchor->getLocalBounds())
                                        : anchor->getScreenBounds();

    box = std::make_unique<SxCallOutBox> (*scroller, area, parent, arrow);
    box->dismissCallback = this;
    box->showModally();
}

void SxPopoverComboBox::closePopup()
{
    if (box == nullptr)
        return;

    // Empties box before ending the modal state, so a controlChanged() or closePopup() that
    // arrives meanwhile does not close it a second time.
    auto closing = std::move (box);
    closing->endModally();
}

void SxPopoverComboBox::buttonClicked (juce::Button* button)
{
    // By the button itself: a list may name its entries' buttons.
    int index = -1;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].button.get() == button)
            index = (int) i;
    if (index < 0)
        return;

    // The callback runs while the box is still open and must not delete this list, because
    // closePopup() follows. If it closes the box itself, that later call does nothing.
    if (callback != nullptr)
        callback->popoverItemChosen (this, index);

    closePopup();
}

void SxPopoverComboBox::controlChanged (juce::Component* dismissedBox)
{
    if (dismissedBox == box.get())
        closePopup();
}
