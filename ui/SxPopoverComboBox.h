#pragma once

#include "ui/SxCallOutBox.h"
#include "ui/SxComponent.h"
#include "ui/SxControlChangedCallback.h"
#include "ui/SxImageButton.h"
#include "ui/SxPopoverComboBoxCallback.h"
#include "ui/SxScroller.h"

#include <memory>
#include <vector>

/** A list of choices shown in a call-out box next to an anchor; a list
    longer than its maximum height scrolls. Choosing an item tells the
    callback its index and closes the box; a click outside closes it without
    a choice. */
class SxPopoverComboBox : public SxComponent,
                          public juce::Button::Listener,
                          public SxControlChangedCallback
{
public:
    SxPopoverComboBox (const juce::String& name, int listWidth, int maximumListHeight, bool arrow);
    ~SxPopoverComboBox() override;

    void setCallback (SxPopoverComboBoxCallback* newCallback) noexcept { callback = newCallback; }

    void addItem (const juce::String& text);
    void addItemWithImage (const juce::String& text, const juce::Image& image);
    /** Enables or disables every item whose text is text. */
    void setItemEnabled (const juce::String& text, bool shouldBeEnabled);
    int getNumItems() const noexcept { return (int) items.size(); }

    /** Shows the list in a call-out box pointing at the anchor. */
    void showPopup (juce::Component* anchor);
    /** Closes the box without a choice. */
    void closePopup();

    bool isPopupShowing() const noexcept { return box != nullptr; }
    SxScroller* getScroller() const noexcept { return scroller.get(); }
    SxCallOutBox* getCallOutBox() const noexcept { return box.get(); }
    SxImageButton* getItemButton (int index) const;

    void buttonClicked (juce::Button*) override;
    /** The call-out box was dismissed by a click outside it. */
    void controlChanged (juce::Component*) override;

    static constexpr int itemHeight = 32;
    static constexpr int itemSpacing = 3;

protected:
    /** Entries taller than itemHeight (pictures). */
    void setItemRowHeight (int height) noexcept { rowItemHeight = juce::jmax (1, height); }

private:
    struct Item
    {
        juce::String text;
        std::unique_ptr<SxImageButton> button;
        std::unique_ptr<juce::Label> label;
        std::unique_ptr<juce::ImageComponent> separator;
    };

    void addItemButton (const juce::String& text, const juce::Image& image);
    void layoutItems();

    const int listWidth;
    const int maximumListHeight;
    const bool arrow;
    int rowItemHeight = itemHeight;
    SxPopoverComboBoxCallback* callback = nullptr;
    std::vector<Item> items;
    std::unique_ptr<SxScroller> scroller;
    std::unique_ptr<SxComponent> inner;
    std::unique_ptr<SxCallOutBox> box;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxPopoverComboBox)
};
