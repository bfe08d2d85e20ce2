#pragma once

#include "ui/SxSegmentButton.h"

/** The left segment of a bar: rounded at the bar's left end. */
class SxSegmentLeftButton : public SxSegmentButton
{
public:
    explicit SxSegmentLeftButton (const juce::String& name) : SxSegmentButton (name, Shape::left) {}
};
