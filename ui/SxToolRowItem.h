#pragma once

class SxComponent;
class SxToolCallback;

namespace juce
{
class Component;
}

/** A tool as the tool row and the tab pages see it: a button with an option
    panel that reports its active state to a tool callback. The tools
    themselves live above the toolkit and implement this. */
class SxToolRowItem
{
public:
    virtual ~SxToolRowItem() = default;

    /** The tool's button, placed in the row. */
    virtual juce::Component& getToolButton() noexcept = 0;
    /** True while the tool is the current one. */
    virtual bool isActive() const noexcept = 0;

    /** Told of every change of the active state; not owned, may be null. */
    virtual void setToolCallback (SxToolCallback* callback) noexcept = 0;
    virtual SxToolCallback* getToolCallback() const noexcept = 0;

    /** The tool's option controls, owned by the tool. */
    virtual SxComponent& getOptionPanel() noexcept = 0;
    /** The option controls re-read their values. */
    virtual void refreshOptions() = 0;
};
