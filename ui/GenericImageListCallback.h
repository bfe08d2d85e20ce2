#pragma once

namespace juce
{
class Component;
}

/** Told by an image list which of its images the user picked. */
class GenericImageListCallback
{
public:
    virtual ~GenericImageListCallback() = default;

    virtual void imageListItemChosen (juce::Component* list, int index) = 0;
};
