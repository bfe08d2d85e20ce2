#include "layers/tools/SxToolOwnerCallback.h"

#include "layers/tools/SxTool.h"

juce::Array<SxToolRowItem*> SxToolOwnerCallback::getSharedRowTools()
{
    juce::Array<SxToolRowItem*> items;
    for (auto* tool : getGlobalTools())
        items.add (tool);
    return items;
}

SxToolRowItem* SxToolOwnerCallback::getPanRowTool()
{
    return getPanTool();
}

SxToolRowItem* SxToolOwnerCallback::getCurrentRowTool()
{
    return getCurrentTool();
}

void SxToolOwnerCallback::setCurrentRowTool (SxToolRowItem* tool)
{
    // Every tool the row shows is one of ours; anything else changes nothing.
    auto* ownTool = dynamic_cast<SxTool*> (tool);
    if (tool == nullptr || ownTool != nullptr)
        setCurrentTool (ownTool);
}
