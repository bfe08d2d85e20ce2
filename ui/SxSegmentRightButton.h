#pragma once

#include "ui/SxSegmentButton.h"

/** The right segment of a bar: rounded at the bar's right end. */
class SxSegmentRightButton : public SxSegmentButton
{
public:
    explicit SxSegmentRightButton (const juce::String& name) : SxSegmentButton (name, Shape::right) {}
};
