#pragma once

class SxToolRowItem;

/** Told by a tool whenever its active state changes (the tool row and the
    tab pages listen). */
class SxToolCallback
{
public:
    virtual ~SxToolCallback() = default;

    virtual void toolActiveChanged (SxToolRowItem* tool, bool active) = 0;
};
