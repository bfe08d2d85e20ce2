#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The main window's command set: ids, texts, default keys and when each is
    active. Kept apart from the window so that the whole table can be checked
    without one. */
namespace quillet::app::commands
{
enum Id : juce::CommandID
{
    savePreset = 0x2000,
    savePhoto = 0x2001,
    undo = 0x2002,
    redo = 0x2003,
    cut = 0x2004,
    copy = 0x2005,
    paste = 0x2006,
    pasteAndMatchStyle = 0x2007,
    deleteSelection = 0x2008,
    selectAll = 0x2009,
    preferences = 0x2010,
    getPhoto = 0x2011,
    print = 0x2012,
    zoomIn = 0x3001,
    zoomOut = 0x3002,
    fitInWindow = 0x3003,
    actualSize = 0x3004,
    hidePanels = 0x3005,
    info = 0x4001,
    products = 0x4002,
    checkForUpdates = 0x4005,
    revealPresetFolder = 0x4006,
    about = 0x4008,
    openProject = 0x5000,
    saveProject = 0x5001,
    newProject = 0x5002,
    penGesture = 0x11101
};

/** Host kinds whose texts differ (the rest read "Host"). */
constexpr int lightroomHost = 4;
constexpr int photosHost = 8;

/** What the commands' texts and activation depend on. */
struct State
{
    juce::String productName;
    /** 0 while running alone. */
    int hostKind = 0;
    bool imageLoaded = false;
    /** A modal tool (crop) holds the view. */
    bool toolMode = false;
    /** The view shows a picture while the controls are off (a render, a
        modal panel): commands that would start new work wait. */
    bool pictureShownWithControlsOff = false;
    /** Addresses the maker has given; without one its command is off. */
    bool infoPageKnown = false;
    bool productsPageKnown = false;
};

/** Every command, in the order the command manager lists them. */
juce::Array<juce::CommandID> allIds();

/** Fills the command's name, description, category "General", default keys
    and activation. False for an id that is not in the set. */
bool describe (juce::CommandID id, const State& state, juce::ApplicationCommandInfo& info);

/** The description of 0x2001 in a host of that kind. */
juce::String applyDescription (int hostKind);

/** The menus of the menu bar: their names, and each menu's commands in
    groups that separators divide. The framework's standard commands appear
    by their own ids. */
juce::StringArray menuNames();
std::vector<std::vector<juce::CommandID>> menuGroups (int menuIndex);
/** The menu of those groups, separated; commands nobody has registered are
    left out, and a group left empty that way gets no separator. */
juce::PopupMenu buildMenu (juce::ApplicationCommandManager& manager, const std::vector<std::vector<juce::CommandID>>& groups);
} // namespace quillet::app::commands
