/*
 * Builds a popover list on its first show, keeps it for later ones, and hands the index of a
 * chosen entry to the callback given at construction.
 */
#include "app/ShareMenu.h"

namespace quillet::app
{
namespace
{
// In the order of Entry, whose values index this array and are what the callback receives; change
// both together.
const char* const entryTexts[] = { "Save", "Save Preset", "Follow Us", "Newsletter Signup", "Email Support",
                                   "Recommended Apps" };
constexpr int popoverWidth = 280;
constexpr int popoverMaximumHeight = 450;
} // namespace

ShareMenu::ShareMenu (std::function<void (int)> chosenToUse) : chosen (std::move (chosenToUse)) {}

ShareMenu::~ShareMenu() = default;

void ShareMenu::show (juce::Component& anchor, const Offers& offers)
{
    if (popover != nullptr && popover->isPopupShowing())
        return;
    if (popover == nullptr)
    {
        popover = std::make_unique<SxPopoverComboBox> ("sharePopover", popoverWidth, popoverMaximumHeight, true);
        popover->setCallback (this);
        for (auto* text : entryTexts)
            popover->addItem (text);
    }
    // Set again on each show, as the offers may have changed since the list was built. Items are
    // found by their text.
    popover->setItemEnabled (entryTexts[followUs], offers.followUs);
    popover->setItemEnabled (entryTexts[emailSupport], offers.emailSupport);
    popover->setItemEnabled (entryTexts[newsletter], offers.newsletter);
    popover->setItemEnabled (entryTexts[recommendedApps], offers.recommendedApps);
    popover->showPopup (&anchor);
}

void ShareMenu::popoverItemChosen (SxPopoverComboBox*, int index)
{
    if (chosen)
        chosen (index);
}
} // namespace quillet::app
