#pragma once

#include <juce_core/juce_core.h>

struct InclusiveRect;
class SxTool;

/** The holder of the current tool (the main component), as tools and layers
    reach it. At most one tool is current. The holder registers itself
    process-wide with setInstance while it lives and clears it on the way out. */
class SxToolOwnerCallback
{
public:
    virtual ~SxToolOwnerCallback() = default;

    virtual SxTool* getCurrentTool() = 0;
    /** Makes tool the current one (null: none); the holder calls setActive. */
    virtual void setCurrentTool (SxTool* tool) = 0;
    /** The application's pan tool, or null. */
    virtual SxTool* getPanTool() = 0;
    /** The tools every layer shares, shown first in the tool row. */
    virtual juce::Array<SxTool*> getGlobalTools() { return {}; }
    /** Renders a region of the picture (picture pixels) at once: a brush
        stroke's stamps. */
    virtual void renderToolRegion (const InclusiveRect&) {}
    /** A tool is being deleted: forget it wherever it is remembered. */
    virtual void toolDeleted (SxTool* tool)
    {
        if (getCurrentTool() == tool)
            setCurrentTool (nullptr);
    }

    /** The registered holder, or null. Message thread only. */
    static SxToolOwnerCallback* getInstance();
    static void setInstance (SxToolOwnerCallback* holder);
};
