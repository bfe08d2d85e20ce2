#pragma once

#include "ui/SxModelInputCallback.h"
#include "ui/SxUpdateComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Base of the program's own components: a named JUCE component that can be
    told to re-read its model and that reports clicks outside it while it is
    modal to its owner instead of beeping. */
class SxComponent : public juce::Component,
                    public SxUpdateComponent,
                    public SxModelInputCallback
{
public:
    explicit SxComponent (const juce::String& name);
    ~SxComponent() override = default;

    void updateFromModel() override {}

    /** Forwards a click outside this modal component to modelInputCallback. */
    void inputAttemptWhenModal() override;

    /** Usually the owner; not owned. */
    SxModelInputCallback* modelInputCallback = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxComponent)
};
