#pragma once

#include "ui/SxImageComponent.h"
#include "ui/SxMainMenuButton.h"

/** A tool-bar button with a count badge in its lower right corner. */
class SxNotifyButton : public SxMainMenuButton
{
public:
    explicit SxNotifyButton (const juce::String& name);

    /** Shows n clamped to 0...9; the badge shows only when n > 0. */
    void setCount (int n);
    int getCount() const noexcept { return count; }

    bool isBadgeShowing() const { return badge.isVisible(); }
    juce::String getBadgeText() const { return numberLabel.getText(); }

private:
    SxImageComponent badge;
    juce::Label numberLabel;
    int count = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxNotifyButton)
};
