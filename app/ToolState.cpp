/*
 * Keeps track of the active tool and tells the owner about each change. Space, its release and the
 * deletion of a tool all switch through setCurrentTool, so the old tool is off before the new one
 * is on and the owner hears last. Only the pan tool is owned here; the other pointers are
 * borrowed, so toolDeleted has to be called before such a tool is destroyed.
 */
#include "app/ToolState.h"

#include "layers/tools/SxPanTool.h"
#include "layers/tools/SxToolFaces.h"
#include "ui/SxBoundsText.h"

namespace quillet::app
{
ToolState::ToolState (Owner& ownerToUse) : owner (ownerToUse) {}

ToolState::~ToolState() = default;

std::unique_ptr<SxTool> ToolState::createPanTool()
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

void ToolState::setPanTool (std::unique_ptr<SxTool> tool)
{
    releasePanTool();
    panTool = std::move (tool);
}

void ToolState::releasePanTool()
{
    if (panTool == nullptr)
        return;
    // Has to run while the tool still exists: it may be deactivated, and the owner gets a
    // reference to it.
    toolDeleted (panTool.get());
    panTool.reset();
}

juce::Array<SxTool*> ToolState::getGlobalTools() const
{
    juce::Array<SxTool*> tools;
    if (panTool != nullptr)
        tools.add (panTool.get());
    return tools;
}

void ToolState::setCurrentTool (SxTool* tool)
{
    // Null skips the owner's check, so clearing the current tool cannot be refused; toolDeleted
    // relies on that.
    if (tool == currentTool || (tool != nullptr && ! owner.acceptsTool (*tool)))
        return;
    if (currentTool != nullptr)
        currentTool->setActive (false);
    currentTool = tool;
    if (currentTool != nullptr)
    {
        // The view comes first, so the tool already has it when it turns active.
        currentTool->setView (owner.getToolView());
        currentTool->setActive (true);
    }
    owner.currentToolChanged (currentTool);
}

void ToolState::toolDeleted (SxTool* tool)
{
    if (tool == nullptr)
        return;
    if (currentTool == tool)
        setCurrentTool (nullptr);
    // Only the pointer goes; tool mode itself stays on until endToolMode.
    if (toolModeTool == tool)
        toolModeTool = nullptr;
    if (toolBeforeSpace == tool)
        toolBeforeSpace = nullptr;
    owner.toolForgotten (*tool);
}

void ToolState::spacePressed()
{
    // A held key can repeat its press. Without this test the second press would record the pan
    // tool as the one to bring back.
    if (spaceHeld || panTool == nullptr || currentTool == panTool.get())
        return;
    toolBeforeSpace = currentTool;
    spaceHeld = true;
    setCurrentTool (panTool.get());
}

void ToolState::spaceReleased()
{
    spaceHeld = false;
    // Emptying the slot while reading it means a second release changes nothing.
    if (auto* restored = std::exchange (toolBeforeSpace, nullptr))
        setCurrentTool (restored);
}

void ToolState::beginToolMode (SxTool* tool)
{
    toolMode = true;
    toolModeTool = tool;
}

bool ToolState::endToolMode()
{
    if (! toolMode)
        return false;
    toolMode = false;
    toolModeTool = nullptr;
    return true;
}
} // namespace quillet::app
