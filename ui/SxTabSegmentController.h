#pragma once

#include "ui/SxComponent.h"

#include <memory>
#include <vector>

class SxMainTabController;

/** The row of page buttons above a layer's pages. One page shows no row.
    A click on another page's button selects it; the selected button shows
    its selected face and takes no clicks. */
class SxTabSegmentController : public SxComponent,
                               public juce::Button::Listener
{
public:
    SxTabSegmentController();
    ~SxTabSegmentController() override;

    void setOwner (SxMainTabController* newOwner) noexcept { owner = newOwner; }
    /** Listens to the button (not owned until laid out) and names it by its index. */
    void addButton (juce::ImageButton* button);
    /** Builds the centred (or left-aligned) row once, then selects page 0. */
    void layoutButtons();
    void selectTab (int index, bool notify, bool userChoice);
    /** Forgets every button and the row. */
    void clearButtons();

    int getSelectedIndex() const noexcept;
    int getButtonCount() const noexcept { return (int) buttons.size(); }
    juce::ImageButton* getButton (int index) const noexcept;
    juce::Component* getInnerComponent() const noexcept { return inner.get(); }

    void setCentred (bool shouldCentre) noexcept { centred = shouldCentre; }
    void setShowBar (bool shouldShow) noexcept { showBar = shouldShow; }

    void buttonClicked (juce::Button*) override;

    static constexpr int defaultSpacing = 14;

private:
    struct Faces
    {
        juce::Image normal, over, down;
    };
    void showFaces (juce::ImageButton& button, bool selected);

    SxMainTabController* owner = nullptr;
    /** The pages' own tab buttons: they may go with their pages. */
    std::vector<juce::Component::SafePointer<juce::ImageButton>> buttons;
    std::vector<Faces> faces;
    juce::Component::SafePointer<juce::ImageButton> selected;
    int spacing = defaultSpacing;
    bool centred = true;
    bool showBar = true;
    std::unique_ptr<juce::Component> inner;
};
