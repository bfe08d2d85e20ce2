#pragma once

#include <juce_core/juce_core.h>

class SxToolRowItem;

/** What the tool row asks of the holder of the current tool (the main
    component): its shared tools and which tool is current. */
class SxToolRowCallback
{
public:
    virtual ~SxToolRowCallback() = default;

    /** The tools every layer shares, shown first. */
    virtual juce::Array<SxToolRowItem*> getSharedRowTools() = 0;
    /** The pan tool, or null. */
    virtual SxToolRowItem* getPanRowTool() = 0;
    virtual SxToolRowItem* getCurrentRowTool() = 0;
    /** Makes the tool (one of the row's) the current one. */
    virtual void setCurrentRowTool (SxToolRowItem* tool) = 0;
};
