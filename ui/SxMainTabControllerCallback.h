#pragma once

class SxMainTabController;

/** Told when the tab controller shows another page. */
class SxMainTabControllerCallback
{
public:
    virtual ~SxMainTabControllerCallback() = default;

    virtual void mainTabSelected (SxMainTabController* controller, int index) = 0;
};
