#pragma once

namespace juce
{
class Component;
}

/** Told by a combo box which item the user chose. */
class SxComboBoxCallback
{
public:
    virtual ~SxComboBoxCallback() = default;

    virtual void comboBoxItemChosen (juce::Component* box, int index) = 0;
};
