#pragma once

#include "ui/SxMainWindowLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The program's one window. It asks the application for the main component,
    runs the component's first start-up phase, sizes itself from the displays,
    carries the component's menus, and remembers its position and size in the
    user settings once the saved state has been restored. */
class NuvoMainWindow : public juce::DocumentWindow
{
public:
    static constexpr int minimumWidth = 1024;
    static constexpr int minimumHeight = 660;
    static constexpr int maximumSize = 15000;
    static constexpr int titleBarHeight = 22;

    NuvoMainWindow();
    ~NuvoMainWindow() override;

    /** The process-wide window-state flag: false until the saved window state
        has been restored. Moves and resizes before that are not saved, so the
        set-up of the window cannot overwrite the state it is about to restore. */
    static bool isWindowStateRestored();
    static void setWindowStateRestored (bool restored);

    void resized() override;
    void moved() override;
    void closeButtonPressed() override;
    /** An activated window gives the keys to its content unless a piece of
        the content already has them. */
    void activeWindowStatusChanged() override;
    /** A key that reached the window itself (nothing inside had the focus,
        as after a dialog closed): the content takes the focus and the key. */
    bool keyPressed (const juce::KeyPress& key) override;

private:
    void restoreWindowState();
    void saveWindowState();

    std::unique_ptr<SxMainWindowLookAndFeel> windowLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NuvoMainWindow)
};
