/*
 * Ties a tool button's active state to the holder of the current tool and to the document view. A
 * click runs through buttonClicked to toggle, which only asks the owner; the state itself changes
 * when setActive is called. View mouse events become SxToolEvent data and go on to the pointer
 * operations, which derived tools override.
 */
#include "layers/tools/SxTool.h"

#include "layers/tools/SxToolOwnerCallback.h"
#include "layers/tools/SxToolView.h"
#include "ui/SxBoundsText.h"
#include "ui/SxComponent.h"
#include "ui/SxToolCallback.h"

SxTool::SxTool (const juce::String& name, const juce::Image& normalImage,
                const juce::Image& overImage, const juce::Image& downImage)
    : juce::ImageButton (name),
      optionPanel (std::make_unique<SxComponent> ("toolUIComponent")),
      normalFace (normalImage),
      overFace (overImage),
      downFace (downImage)
{
    SxBoundsText::apply (*optionPanel, "0, 0, left + parent.width, top + parent.height");
    applyFaces();
    addListener (this);
}

SxTool::~SxTool()
{
    removeListener (this);
    // Done while the members still exist, because the default toolDeleted may set no tool current,
    // which can lead back into setActive on this object. Virtual calls made from here reach
    // SxTool's own versions, since the derived part is already gone.
    if (toolOwner != nullptr)
        toolOwner->toolDeleted (this);
}

void SxTool::applyFaces()
{
    const auto& normal = active ? downFace : normalFace;
    const auto& over = active ? downFace : overFace;
    // Rescaled into the button keeping proportions; the whole rectangle takes
    // clicks (alpha threshold 0).
    setImages (false, true, true,
               normal, 1.0f, juce::Colours::transparentBlack,
               over, 1.0f, juce::Colours::transparentBlack,
               downFace, 1.0f, juce::Colours::transparentBlack,
               0.0f);
}

void SxTool::toggle()
{
    if (toolOwner != nullptr)
        toolOwner->setCurrentTool (active ? nullptr : this);
}

void SxTool::setActive (bool shouldBeActive)
{
    const bool wasActive = active;
    active = shouldBeActive;

    if (toolCallback != nullptr)
        toolCallback->toolActiveChanged (this, active);

    applyFaces();

    // Clears the view's tool only while that is still this one, so a tool the view has already
    // switched to stays. The new state is stored before any call out, so a nested setActive
    // (false) finds wasActive false and does not come back here.
    if (view != nullptr && wasActive && ! active && view->getCurrentTool() == this)
        view->setCurrentTool (nullptr);
    if (view != nullptr && ! active)
        view->getViewComponent().setMouseCursor (juce::MouseCursor::NormalCursor);
}

void SxTool::refreshOptions()
{
    // Visits direct children only; a control nested inside another option control is not reached
    // from here.
    for (auto* child : optionPanel->getChildren())
        if (auto* updater = dynamic_cast<SxUpdateComponent*> (child))
            updater->updateFromModel();
}

void SxTool::repaintView()
{
    if (view != nullptr)
        view->getViewComponent().repaint();
}

void SxTool::viewMouseDown (const juce::MouseEvent& e)
{
    if (view != nullptr)
        pointerDown (view->describeEvent (e));
}

void SxTool::viewMouseDrag (const juce::MouseEvent& e)
{
    if (view != nullptr)
        pointerDrag (view->describeEvent (e));
}

void SxTool::viewMouseUp (const juce::MouseEvent& e)
{
    if (view != nullptr)
        pointerUp (view->describeEvent (e));
}

void SxTool::buttonClicked (juce::Button*)
{
    toggle();
}
