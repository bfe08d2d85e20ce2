/*
 * Keeps a row of tab buttons, marks the selected one by swapping its images, and passes selections
 * on to the owner. Buttons have to be added before layoutButtons(), which builds the row once and
 * does nothing more until clearButtons() drops it. The button and face lists run in parallel, and
 * a button's name holds its index into both. A button deleted elsewhere leaves a null entry, so
 * the other indices stay valid.
 */
#include "ui/SxTabSegmentController.h"

#include "ui/SxBoundsText.h"
#include "ui/SxMainTabController.h"

SxTabSegmentController::SxTabSegmentController() : SxComponent ("SxTabSegmentController") {}

SxTabSegmentController::~SxTabSegmentController()
{
    clearButtons();
}

void SxTabSegmentController::addButton (juce::ImageButton* button)
{
    if (button == nullptr)
        return;

    button->addListener (this);
    button->setName (juce::String ((int) buttons.size()));
    buttons.push_back (button);
    // The images are saved now because showFaces() later overwrites the button's own set with the
    // selected face.
    faces.push_back ({ button->getNormalImage(), button->getOverImage(), button->getDownImage() });
}

juce::ImageButton* SxTabSegmentController::getButton (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, (int) buttons.size()) ? buttons[(size_t) index].getComponent() : nullptr;
}

int SxTabSegmentController::getSelectedIndex() const noexcept
{
    // A deleted button's entry is null as well, so without the null test an empty selection would
    // match it.
    for (size_t i = 0; i < buttons.size(); ++i)
        if (selected != nullptr && buttons[i] == selected)
            return (int) i;
    return -1;
}

void SxTabSegmentController::layoutButtons()
{
    if (buttons.empty() || inner != nullptr)
        return;

    const int count = (int) buttons.size();
    // Images are twice the drawn size. Three buttons with 80 px faces are 40 wide each, so the row
    // is 3 * 40 + 3 * 14 = 162, with half a spacing at either end.
    const int buttonWidth = faces.front().down.getWidth() / 2;
    const int width = buttonWidth * count + spacing * count;

    inner = std::make_unique<juce::Component> ("SxTabSegmentControllerInner");
    addChildComponent (*inner, -1);
    SxBoundsText::apply (*inner, centred ? SxBoundsText::format ("(parent.width / 2) - (%d), 0, left + %d, top + parent.height",
                                                                 { width / 2, width })
                                         : SxBoundsText::format ("0, 0, left + %d, top + parent.height", { width }));
    if (inner->getHeight() == 0)
        inner->setSize (width, getHeight());

    int x = spacing / 2;
    for (auto& button : buttons)
    {
        if (button == nullptr)
            continue;
        inner->addAndMakeVisible (button, -1);
        button->setTopLeftPosition (x, juce::roundToInt ((inner->getHeight() - button->getHeight()) * 0.5));
        x += button->getWidth() + spacing;
    }

    // A single page needs no row.
    inner->setVisible (showBar && count >= 2);
    selectTab (0, true, false);
}

void SxTabSegmentController::showFaces (juce::ImageButton& button, bool isSelected)
{
    // The name must stay as addButton() set it, or the button would show another page's images.
    const auto index = (size_t) button.getName().getIntValue();
    if (index >= faces.size())
        return;

    const auto& f = faces[index];
    if (isSelected)
        button.setImages (false, true, true, f.down, 1.0f, {}, f.down, 1.0f, {}, f.down, 1.0f, {});
    else
        button.setImages (false, true, true, f.normal, 1.0f, {}, f.over, 1.0f, {}, f.down, 1.0f, {});
    button.setInterceptsMouseClicks (! isSelected, false);
}

void SxTabSegmentController::selectTab (int index, bool notify, bool userChoice)
{
    // An index out of range or a deleted button leaves the selection as it was, and the owner
    // hears nothing.
    auto* button = getButton (index);
    if (button == nullptr)
        return;

    if (selected != nullptr && selected != button)
        showFaces (*selected, false);

    selected = button;
    showFaces (*button, true);

    // The owner is told last, so getSelectedIndex() already gives the new page if it asks.
    if (notify && owner != nullptr)
        owner->selectTab (index, userChoice);

    repaint();
}

void SxTabSegmentController::clearButtons()
{
    for (auto& button : buttons)
    {
        if (button == nullptr)
            continue;
        // Only detaches the button; deleting it is left to others.
        button->removeListener (this);
        if (inner != nullptr)
            inner->removeChildComponent (button);
    }
    buttons.clear();
    faces.clear();
    selected = nullptr;
    inner.reset();
}

void SxTabSegmentController::buttonClicked (juce::Button* button)
{
    if (owner == nullptr || button == selected)
        return;

    selectTab (button->getName().getIntValue(), true, true);
}
