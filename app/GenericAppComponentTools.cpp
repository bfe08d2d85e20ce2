// The main component's part in tools: the pan tool, the current tool, the
// keys that switch tools, and forgetting tools that go.

#include "app/GenericAppComponent.h"

#include "app/GenericAppDocument.h"
#include "app/MainLayout.h"
#include "app/RenderScheduler.h"
#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "layers/tools/SxPanTool.h"
#include "layers/tools/SxToolFaces.h"
#include "ui/SxBoundsText.h"

std::unique_ptr<SxTool> GenericAppComponent::createPanTool()
{
    auto tool = std::make_unique<SxPanTool> ("panTool", toolFaceImage (SxToolFace::pan, SxToolFaceState::normal),
                                             toolFaceImage (SxToolFace::pan, SxToolFaceState::over),
                                             toolFaceImage (SxToolFace::pan, SxToolFaceState::down));
    tool->setComponentID ("panTool");
    tool->setTooltip ("Move your image within the app (spacebar)");
    // Placed by the tool row; these bounds stand until it does.
    SxBoundsText::apply (*tool, "(parent.width - 256 - 130)/2 - 62 + 165 + 60, 1, left + 50, top + 30");
    return tool;
}

void GenericAppComponent::setCurrentTool (SxTool* tool)
{
    if (tool == currentTool)
        return;
    if (tool != nullptr && layerManager != nullptr)
    {
        // The layer at index 1 may refuse a tool, and then the current one stays as it was.
        // Passing null skips this question, so clearing the tool cannot be refused.
        const auto layers = layerManager->getLayers();
        if (auto* effect = layers[1]; effect != nullptr && ! effect->acceptsTool (tool))
            return;
    }
    // The old tool is switched off before the pointer moves on, and the new one gets its view
    // before it becomes active, so that setActive() can already use the view.
    if (currentTool != nullptr)
        currentTool->setActive (false);
    currentTool = tool;
    if (currentTool != nullptr)
    {
        currentTool->setView (documentView.get());
        currentTool->setActive (true);
    }
    if (documentView != nullptr)
    {
        documentView->setCurrentTool (currentTool);
        if (currentTool == nullptr)
            documentView->setMouseCursor (juce::MouseCursor::NormalCursor);
        documentView->repaint();
    }
    if (layout != nullptr)
        layout->getToolTabs().setCurrentTool (currentTool, true);
}

SxTool* GenericAppComponent::getPanTool()
{
    return panTool.get();
}

juce::Array<SxTool*> GenericAppComponent::getGlobalTools()
{
    // The pointers are borrowed: panTool keeps ownership.
    juce::Array<SxTool*> tools;
    if (panTool != nullptr)
        tools.add (panTool.get());
    return tools;
}

void GenericAppComponent::renderToolRegion (const InclusiveRect& region)
{
    redrawDocumentRegion (region);
}

void GenericAppComponent::toolDeleted (SxTool* tool)
{
    if (tool == nullptr)
        return;
    // setCurrentTool() still calls setActive (false) on the outgoing tool, so this has to run
    // before the tool's memory goes. The other pointers are cleared one by one because each can
    // name the tool while it is not the current one.
    if (currentTool == tool)
        setCurrentTool (nullptr);
    if (toolModeTool == tool)
        toolModeTool = nullptr;
    if (toolBeforeSpace == tool)
        toolBeforeSpace = nullptr;
    if (documentView != nullptr && documentView->getCurrentTool() == tool)
        documentView->setCurrentTool (nullptr);
    if (layout != nullptr)
        layout->getToolTabs().toolDeleted (tool);
}


//==============================================================================
// Keys

bool GenericAppComponent::keyPressed (const juce::KeyPress& key)
{
    // Tab arrives as the Hide Panels command through the key mappings.
    if (! acceptsKeyInput())
        return false;

    if (key.getKeyCode() == juce::KeyPress::spaceKey)
    {
        // A focused text editor gets its space typed.
        if (dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent()) != nullptr)
            return false;
        // The pan tool stands in while Space is held.
        if (! spaceHeld && panTool != nullptr && currentTool != panTool.get())
        {
            // Key repeats find spaceHeld set and change nothing, so the remembered tool is not
            // overwritten by the pan tool. If the effect refuses the pan tool, the current tool
            // stays and the restore on release finds it already set.
            toolBeforeSpace = currentTool;
            spaceHeld = true;
            setCurrentTool (panTool.get());
        }
        return true;
    }

    // The selected layer is asked first; the tool gets just the keys it leaves, and none during a
    // render.
    if (auto* layer = layerManager != nullptr ? layerManager->getSelectedLayer() : nullptr)
        if (layer->keyPressed (key))
            return true;
    if (currentTool != nullptr && ! isRendering())
        return currentTool->keyPressed (key);
    return false;
}

bool GenericAppComponent::keyStateChanged (bool isKeyDown)
{
    // JUCE does not say which key changed, so Space is looked up on each change of key state.
    if (spaceHeld && ! juce::KeyPress::isKeyCurrentlyDown (juce::KeyPress::spaceKey))
        spaceReleased();
    return juce::Component::keyStateChanged (isKeyDown);
}

void GenericAppComponent::spaceReleased()
{
    spaceHeld = false;
    auto* restored = toolBeforeSpace;
    toolBeforeSpace = nullptr;
    // With no tool before Space, the pan tool stays current.
    if (restored != nullptr)
        setCurrentTool (restored);
}
