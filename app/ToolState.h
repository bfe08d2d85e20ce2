#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class SxTool;
class SxToolView;

namespace quillet::app
{
/** Which tool works on the view: the current tool, the shared pan tool that
    stands in while Space is held, and the modal tool (crop) that holds the
    controls. Only the message thread uses it. */
class ToolState
{
public:
    /** What the state needs of the window around it. */
    struct Owner
    {
        virtual ~Owner() = default;
        /** False when the stack's effect does not take this tool. */
        virtual bool acceptsTool (SxTool& tool) = 0;
        /** The view a tool draws in and reads the pointer from; may be null. */
        virtual SxToolView* getToolView() = 0;
        /** The view and the tool row show the new current tool (or none). */
        virtual void currentToolChanged (SxTool* tool) = 0;
        /** A tool is going: the view and the tool row forget it. */
        virtual void toolForgotten (SxTool& tool) = 0;
    };

    explicit ToolState (Owner& owner);
    ~ToolState();

    /** The pan tool every effect shares, with its face and tooltip. */
    static std::unique_ptr<SxTool> createPanTool();
    void setPanTool (std::unique_ptr<SxTool> tool);
    /** The pan tool goes (the current tool first, when it is the pan tool). */
    void releasePanTool();

    SxTool* getCurrentTool() const noexcept { return currentTool; }
    SxTool* getPanTool() const noexcept { return panTool.get(); }
    juce::Array<SxTool*> getGlobalTools() const;
    /** The old tool goes inactive, the new one active; a tool the effect
        does not take is refused. */
    void setCurrentTool (SxTool* tool);
    /** Drops every reference to a tool that is being deleted. */
    void toolDeleted (SxTool* tool);

    /** Space went down: the pan tool stands in for the current tool. */
    void spacePressed();
    /** Space went up: the tool it replaced comes back. */
    void spaceReleased();
    bool isSpaceHeld() const noexcept { return spaceHeld; }

    void beginToolMode (SxTool* tool);
    /** False when no tool mode was on. */
    bool endToolMode();
    bool isInToolMode() const noexcept { return toolMode; }
    SxTool* getToolModeTool() const noexcept { return toolModeTool; }

private:
    Owner& owner;
    std::unique_ptr<SxTool> panTool;
    SxTool* currentTool = nullptr;
    /** The tool Space replaced, restored when Space goes up. */
    SxTool* toolBeforeSpace = nullptr;
    bool spaceHeld = false;
    bool toolMode = false;
    SxTool* toolModeTool = nullptr;
};
} // namespace quillet::app
