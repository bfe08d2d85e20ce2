// The main component as the tool state's owner, and the keys that switch
// tools; which tool is current is ToolState's.
#include "app/GenericAppComponent.h"

#include "app/GenericAppDocument.h"
#include "app/MainLayout.h"
#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "layers/tools/SxTool.h"

bool GenericAppComponent::acceptsTool (SxTool& tool)
{
    // The layer at index 1 decides. If it is null, or there is no layer manager, the tool is
    // accepted.
    auto* effect = layerManager != nullptr ? layerManager->getLayers()[1] : nullptr;
    return effect == nullptr || effect->acceptsTool (&tool);
}

SxToolView* GenericAppComponent::getToolView()
{
    return documentView.get();
}

void GenericAppComponent::currentToolChanged (SxTool* tool)
{
    if (documentView != nullptr)
    {
        documentView->setCurrentTool (tool);
        if (tool == nullptr)
            documentView->setMouseCursor (juce::MouseCursor::NormalCursor);
        documentView->repaint();
    }
    if (layout != nullptr)
        layout->getToolTabs().setCurrentTool (tool, true);
}

void GenericAppComponent::toolForgotten (SxTool& tool)
{
    // Without this the view would go on painting through, and sending mouse events to, a tool that
    // is being dropped.
    if (documentView != nullptr && documentView->getCurrentTool() == &tool)
        documentView->setCurrentTool (nullptr);
    if (layout != nullptr)
        layout->getToolTabs().toolDeleted (&tool);
}

bool GenericAppComponent::keyPressed (const juce::KeyPress& key)
{
    // Tab arrives as the Hide Panels command through the key mappings.
    if (! acceptsKeyInput())
        return false;
    // Space belongs to the tool state and goes neither to a layer nor to the current tool, except
    // that a focused text editor keeps it for typing.
    if (key.getKeyCode() == juce::KeyPress::spaceKey)
    {
        if (dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent()) != nullptr)
            return false;
        tools.spacePressed();
        return true;
    }
    // The selected layer has first refusal. Only a key it declines reaches the current tool, and
    // only while no render is running.
    if (auto* layer = layerManager != nullptr ? layerManager->getSelectedLayer() : nullptr)
        if (layer->keyPressed (key))
            return true;
    auto* tool = tools.getCurrentTool();
    return tool != nullptr && ! isRendering() && tool->keyPressed (key);
}

bool GenericAppComponent::keyStateChanged (bool isKeyDown)
{
    // This callback does not say which key changed, so the remembered space state is compared with
    // the real keyboard to notice the release.
    if (tools.isSpaceHeld() && ! juce::KeyPress::isKeyCurrentlyDown (juce::KeyPress::spaceKey))
        tools.spaceReleased();
    return juce::Component::keyStateChanged (isKeyDown);
}
