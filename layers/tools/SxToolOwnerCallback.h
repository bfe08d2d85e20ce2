#pragma once

#include "ui/SxToolRowCallback.h"

#include <juce_core/juce_core.h>

struct InclusiveRect;
class SxTool;

/** The holder of the current tool (the main component), as tools, layers
    and the tool row reach it. At most one tool is current. Whoever creates
    a tool hands it its holder (SxTool::setToolOwner); a layer reaches it
    through its LayerCallback. */
class SxToolOwnerCallback : public SxToolRowCallback
{
public:
    ~SxToolOwnerCallback() override = default;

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

    // SxToolRowCallback: the same questions for the tool row.
    juce::Array<SxToolRowItem*> getSharedRowTools() override;
    SxToolRowItem* getPanRowTool() override;
    SxToolRowItem* getCurrentRowTool() override;
    void setCurrentRowTool (SxToolRowItem* tool) override;
};
