/*
 * Turns one constant table of commands, together with a State passed in by the caller, into what
 * the framework's command manager and the menu bar ask for. describe() looks an id up, adapts its
 * texts to the session, adds its default key and works out whether it is active. menuGroups()
 * arranges ids by menu, and buildMenu() turns such groups into a popup menu using the commands the
 * manager knows. Nothing is remembered between calls, so activation is only as fresh as the State
 * given.
 */
#include "app/AppCommands.h"

namespace quillet::app::commands
{
namespace
{
constexpr int command = juce::ModifierKeys::commandModifier;
constexpr int shift = juce::ModifierKeys::shiftModifier;
constexpr int option = juce::ModifierKeys::altModifier;

struct Entry
{
    Id id;
    const char* name;
    const char* description;
    // 0 means the command has no default key; describe() then adds none and modifiers goes unread.
    int key;
    int modifiers;
};

// In the order the command manager lists them. Names, descriptions and keys
// as the user sees them; activation and the texts that depend on the session
// are decided in describe().
const Entry entries[] = {
    { getPhoto, "Get Photo...", "", 'o', command },
    { openProject, "Open Project", "Opens a Project File", 0, 0 },
    { savePreset, "Save Preset", "Saves your current effect into a preset", 's', command | shift },
    { savePhoto, "Save Photo...", "Saves your current photo", 's', command },
    { saveProject, "Save Project", "Saves your current effect into a project", 0, 0 },
    { newProject, "New Project", "Start a new workspace", 'n', command },
    { preferences, "Preferences", "Preferences", 0, 0 },
    { print, "Print", "Print", 'p', command },
    { undo, "Undo", "This will revert your last change", 'z', command },
    { redo, "Redo", "This will Apply your last change back", 'z', command | shift },
    { cut, "Cut", "", 'x', command },
    { copy, "Copy", "", 'c', command },
    { paste, "Paste", "", 'v', command },
    { pasteAndMatchStyle, "Past and Match Style", "", 'v', command | option | shift },
    { deleteSelection, "Delete", "", 0, 0 },
    { selectAll, "Select All", "Selects All", 'a', command },
    { zoomIn, "Zoom In", "", '=', command },
    { zoomOut, "Zoom Out", "", '-', command },
    { fitInWindow, "Fit In Window", "", '0', command },
    { actualSize, "Actual Size", "", '1', command },
    { hidePanels, "Hide Panels", "", juce::KeyPress::tabKey, 0 },
    { about, "About ", "", 0, 0 },
    { info, "Nuvora Info", "", 0, 0 },
    { products, "Nuvora Products", "", 0, 0 },
    { checkForUpdates, "Check for Updates", "", 0, 0 },
    { revealPresetFolder, "Reveal Preset Folder", "", 0, 0 },
    { penGesture, "Pen Gesture", "", 0, 0 },
};

// Null for an id outside the table. That includes the framework's standard ids, such as quit,
// which the menus use but describe() does not answer for.
const Entry* find (juce::CommandID id)
{
    for (const auto& entry : entries)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

// In a host with a picture loaded, say hostKind 4 and imageLoaded true, savePhoto is active
// through the default case while openProject, newProject and saveProject are not, since they
// replace or store a document the host owns.
bool isActive (Id id, const State& state)
{
    const bool alone = state.hostKind == 0;
    switch (id)
    {
        case getPhoto: return alone && ! state.pictureShownWithControlsOff;
        case openProject:
        case newProject: return alone;
        case saveProject: return alone && state.imageLoaded;
        case zoomIn:
        case zoomOut:
        case fitInWindow:
        // A tool mode is enough by itself, so zooming stays possible in it even while imageLoaded
        // is false.
        case actualSize: return state.imageLoaded || state.toolMode;
        case preferences:
        case hidePanels:
        case about:
        case checkForUpdates:
        case revealPresetFolder: return true;
        case info: return state.infoPageKnown;
        case products: return state.productsPageKnown;
        // Without a picture there is nothing for a gesture to act on.
        case penGesture: return state.imageLoaded && ! state.pictureShownWithControlsOff;
        default: return state.imageLoaded;
    }
}
} // namespace

juce::Array<juce::CommandID> allIds()
{
    juce::Array<juce::CommandID> ids;
    for (const auto& entry : entries)
        ids.add (entry.id);
    return ids;
}

juce::String applyDescription (int hostKind)
{
    // Any other kind, 0 included, falls through to the general text.
    if (hostKind == lightroomHost)
        return "Save your changes and go back to Lightroom.";
    if (hostKind == photosHost)
        return "Save your changes and go back to Photos.";
    return "Save your changes and go back to Host.";
}

bool describe (juce::CommandID id, const State& state, juce::ApplicationCommandInfo& info)
{
    const auto* entry = find (id);
    if (entry == nullptr)
        return false;

    juce::String name (entry->name);
    juce::String description (entry->description);
    // The table's name ends in a space, so the product name can be appended directly.
    if (id == about)
        name << state.productName;
    // In a host the same id and key stand for handing the result back, so only the texts change.
    if (id == savePhoto && state.hostKind != 0)
    {
        name = "Apply to Photo...";
        description = applyDescription (state.hostKind);
    }
    // setInfo() overwrites the flags, so setActive() has to come after it or a disabled command
    // would show as enabled.
    info.setInfo (name, description, "General", 0);
    if (entry->key != 0)
        info.addDefaultKeypress (entry->key, juce::ModifierKeys (entry->modifiers));
    info.setActive (isActive (entry->id, state));
    return true;
}

juce::StringArray menuNames()
{
    return { "File", "Edit", "Window", "Help" };
}

// The index follows the order of menuNames(): 0 is File, 3 is Help. Any other index gives no
// groups, and so an empty menu.
std::vector<std::vector<juce::CommandID>> menuGroups (int menuIndex)
{
    namespace standard = juce::StandardApplicationCommandIDs;
    switch (menuIndex)
    {
        // Linux programs keep Quit at the end of File and About at the end of Help.
        case 0: return { { getPhoto, savePhoto }, { savePreset }, { preferences }, { print }, { standard::quit } };
        case 1: return { { undo, redo }, { standard::cut, standard::copy, standard::paste, standard::deselectAll } };
        case 2: return { { zoomIn, zoomOut, fitInWindow, actualSize }, { hidePanels } };
        case 3: return { { revealPresetFolder }, { info, checkForUpdates, products }, { about } };
        default: return {};
    }
}

juce::PopupMenu buildMenu (juce::ApplicationCommandManager& manager, const std::vector<std::vector<juce::CommandID>>& groups)
{
    juce::PopupMenu menu;
    for (const auto& group : groups)
    {
        // Each group is first built apart, because addCommandItem() adds nothing for an
        // unregistered id and only the item count shows whether something is left.
        juce::PopupMenu section;
        for (auto id : group)
            section.addCommandItem (&manager, id);
        if (section.getNumItems() == 0)
            continue;
        // The separator goes in front of a group that has predecessors, so the menu neither starts
        // nor ends with one: groups A, empty, B give A, separator, B.
        if (menu.getNumItems() > 0)
            menu.addSeparator();
        for (juce::PopupMenu::MenuItemIterator items (section); items.next();)
            menu.addItem (juce::PopupMenu::Item (items.getItem()));
    }
    return menu;
}
} // namespace quillet::app::commands
