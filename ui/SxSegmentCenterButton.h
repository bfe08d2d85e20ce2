#pragma once

#include "ui/SxSegmentButton.h"

/** A middle segment of a bar: square at both ends. */
class SxSegmentCenterButton : public SxSegmentButton
{
public:
    explicit SxSegmentCenterButton (const juce::String& name) : SxSegmentButton (name, Shape::center) {}
};
