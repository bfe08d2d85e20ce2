#pragma once

#include <juce_core/juce_core.h>

class SxToolRowItem;

/** What a layer answers for the pages and tools it shows: the page stack
    stores the user's page choice in it, and the tool row shows its tools. */
class SxLayerPanelCallback
{
public:
    virtual ~SxLayerPanelCallback() = default;

    /** The page the user chose; -1 for no preference. */
    virtual void setPreferredTab (int index) = 0;
    /** The layer's tools in order (owned by the layer). */
    virtual juce::Array<SxToolRowItem*> getPanelTools() const = 0;
    /** The layer's current tool, or null. */
    virtual SxToolRowItem* getPanelCurrentTool() const = 0;
};

/** The stack whose selected layer the tool row follows. */
class SxLayerSelectionCallback
{
public:
    virtual ~SxLayerSelectionCallback() = default;

    /** The selected layer when exactly one is selected, else null. */
    virtual SxLayerPanelCallback* getSoleSelectedPanel() const = 0;
};
