#pragma once

#include <juce_core/juce_core.h>

class SxNamingDialog;

/** Told the name the user chose in a naming dialog (never on Cancel). The
    dialog is deleted right after the call. */
class SxNamingDialogCallback
{
public:
    virtual ~SxNamingDialogCallback() = default;

    virtual void nameChosen (const juce::String& name, SxNamingDialog* dialog) = 0;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (SxNamingDialogCallback)
};
