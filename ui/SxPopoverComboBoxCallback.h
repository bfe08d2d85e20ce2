#pragma once

class SxPopoverComboBox;

/** Told by a pop-over list which item the user chose. */
class SxPopoverComboBoxCallback
{
public:
    virtual ~SxPopoverComboBoxCallback() = default;

    virtual void popoverItemChosen (SxPopoverComboBox* list, int index) = 0;
};
