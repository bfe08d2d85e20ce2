#pragma once

#include "ui/SxComponent.h"

/** A component that closes itself on the first click outside it.

    It makes itself modal through the current modal host (alert sound off) at
    the end of construction. On the first click outside it ends its modal
    state, tells modelInputCallback, hides, and deletes itself once the event
    that reported the click is over, so nothing on the way back out of that
    event touches a deleted object. Create it with new and hand it to a
    parent; do not own it. */
class SxInputCloseComponent : public SxComponent
{
public:
    explicit SxInputCloseComponent (const juce::String& name);

    void inputAttemptWhenModal() override;

    bool isClosing() const noexcept { return closing; }

private:
    bool closing = false;
};
