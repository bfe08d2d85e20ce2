#pragma once

#include "ui/SxPopoverComboBox.h"

#include <functional>
#include <memory>

namespace quillet::app
{
/** The save button's list: saving, presets, the maker's pages, support.
    Entries whose address or feature is missing stay off. */
class ShareMenu : private SxPopoverComboBoxCallback
{
public:
    /** The entries, in order. */
    enum Entry
    {
        save,
        savePreset,
        followUs,
        newsletter,
        emailSupport,
        recommendedApps
    };
    /** Which of the optional entries are on. */
    struct Offers
    {
        bool followUs = false;
        bool newsletter = false;
        bool emailSupport = false;
        bool recommendedApps = false;
    };

    /** chosen hears the entry once the list has closed. */
    explicit ShareMenu (std::function<void (int)> chosen);
    ~ShareMenu() override;

    /** Shows the list at the anchor; nothing while it shows. */
    void show (juce::Component& anchor, const Offers& offers);
    /** Null until the list was first shown. */
    SxPopoverComboBox* getPopover() const noexcept { return popover.get(); }

private:
    void popoverItemChosen (SxPopoverComboBox*, int index) override;

    std::function<void (int)> chosen;
    std::unique_ptr<SxPopoverComboBox> popover;
};
} // namespace quillet::app
