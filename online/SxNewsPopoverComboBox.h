#pragma once

#include "ui/SxPopoverComboBox.h"

/** The news list: one picture an entry ("mainImageButton"), 375 wide, at
    most 450 high, no arrow. */
class SxNewsPopoverComboBox : public SxPopoverComboBox
{
public:
    static constexpr int listWidth = 375;
    static constexpr int maximumHeight = 450;
    static constexpr int entryHeight = 127;

    SxNewsPopoverComboBox();

    /** Adds an entry showing the picture. */
    void addNewsItem (const juce::Image& picture);
};
