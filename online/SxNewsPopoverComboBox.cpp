#include "online/SxNewsPopoverComboBox.h"

SxNewsPopoverComboBox::SxNewsPopoverComboBox() : SxPopoverComboBox ("newsPopoverBox", listWidth, maximumHeight, false)
{
    setItemRowHeight (entryHeight);
}

void SxNewsPopoverComboBox::addNewsItem (const juce::Image& picture)
{
    addItemWithImage ({}, picture);
    if (auto* button = getItemButton (getNumItems() - 1))
        button->setName ("mainImageButton");
}
