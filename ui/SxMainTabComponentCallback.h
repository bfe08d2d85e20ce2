#pragma once

class SxMainTabComponent;

/** Told when a tab page becomes the page shown. */
class SxMainTabComponentCallback
{
public:
    virtual ~SxMainTabComponentCallback() = default;

    virtual void tabPageShown (SxMainTabComponent* page) = 0;
};
