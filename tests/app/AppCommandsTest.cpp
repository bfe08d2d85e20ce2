// The command table: order, texts, keys and when each command is active,
// and the support mail's address.
#include "app/AppCommands.h"
#include "app/SupportMail.h"

#include <gtest/gtest.h>

namespace commands = quillet::app::commands;

namespace
{
// Expects the id to be known. The check does not stop the test, so for an unknown id the caller
// still gets an info, with whatever the call left in it; the id is printed in hex to match the
// tables below.
juce::ApplicationCommandInfo describe (juce::CommandID id, const commands::State& state)
{
    juce::ApplicationCommandInfo info (id);
    EXPECT_TRUE (commands::describe (id, state, info)) << std::hex << id;
    return info;
}

// The table reports activity through the isDisabled flag, so a command counts as active when that
// bit is clear.
bool isActive (juce::CommandID id, const commands::State& state)
{
    return (describe (id, state).flags & juce::ApplicationCommandInfo::isDisabled) == 0;
}

// Walks allIds() and keeps its order, so the lists compared with this result must be in table
// order too, not sorted by number.
juce::Array<juce::CommandID> activeIds (const commands::State& state)
{
    juce::Array<juce::CommandID> active;
    for (auto id : commands::allIds())
        if (isActive (id, state))
            active.add (id);
    return active;
}

// Sets just the product name and the photo flag. The other fields keep their defaults, and the
// tests below build on that: the page commands are expected off and the save command keeps its own
// name until a test changes a field.
commands::State aloneWith (bool image)
{
    commands::State state;
    state.productName = "Quillet Art";
    state.imageLoaded = image;
    return state;
}
} // namespace

TEST (AppCommands, AreListedInTheirOrderInOneCategory)
{
    // Array equality compares position by position, so a new command must be added here at the
    // same place as in the table. The numbers alone do not give the order: 0x2011 comes first and
    // 0x2010 follows 0x5002.
    const juce::Array<juce::CommandID> expected { 0x2011, 0x5000, 0x2000, 0x2001, 0x5001, 0x5002, 0x2010, 0x2012,
                                                  0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008, 0x2009,
                                                  0x3001, 0x3002, 0x3003, 0x3004, 0x3005, 0x4008, 0x4001, 0x4002,
                                                  0x4005, 0x4006, 0x11101 };
    EXPECT_EQ (commands::allIds(), expected);
    for (auto id : expected)
        EXPECT_EQ (describe (id, aloneWith (true)).categoryName, "General");

    // Called directly, because the helper above would report the expected false as a failure.
    juce::ApplicationCommandInfo unknown (0x7777);
    EXPECT_FALSE (commands::describe (0x7777, aloneWith (true), unknown));
}

TEST (AppCommands, NamesDescriptionsAndKeys)
{
    // JUCE maps commandModifier to Ctrl on Linux and Windows and to Cmd on macOS, so the expected
    // keys hold on each platform.
    constexpr int cmd = juce::ModifierKeys::commandModifier;
    constexpr int shift = juce::ModifierKeys::shiftModifier;
    struct Case
    {
        juce::CommandID id;
        const char* name;
        const char* description;
        // A default-made KeyPress is not valid; {} in the table therefore stands for a command
        // without a key.
        juce::KeyPress key;
    };
    const Case cases[] = {
        { 0x2000, "Save Preset", "Saves your current effect into a preset", juce::KeyPress ('s', cmd | shift, 0) },
        { 0x2001, "Save Photo...", "Saves your current photo", juce::KeyPress ('s', cmd, 0) },
        { 0x2002, "Undo", "This will revert your last change", juce::KeyPress ('z', cmd, 0) },
        { 0x2003, "Redo", "This will Apply your last change back", juce::KeyPress ('z', cmd | shift, 0) },
        { 0x2007, "Past and Match Style", "", juce::KeyPress ('v', cmd | shift | juce::ModifierKeys::altModifier, 0) },
        { 0x2008, "Delete", "", {} },
        { 0x2009, "Select All", "Selects All", juce::KeyPress ('a', cmd, 0) },
        { 0x2011, "Get Photo...", "", juce::KeyPress ('o', cmd, 0) },
        { 0x2012, "Print", "Print", juce::KeyPress ('p', cmd, 0) },
        { 0x3001, "Zoom In", "", juce::KeyPress ('=', cmd, 0) },
        { 0x3002, "Zoom Out", "", juce::KeyPress ('-', cmd, 0) },
        { 0x3003, "Fit In Window", "", juce::KeyPress ('0', cmd, 0) },
        { 0x3004, "Actual Size", "", juce::KeyPress ('1', cmd, 0) },
        { 0x3005, "Hide Panels", "", juce::KeyPress (juce::KeyPress::tabKey) },
        { 0x4008, "About Quillet Art", "", {} },
        { 0x4006, "Reveal Preset Folder", "", {} },
        { 0x5000, "Open Project", "Opens a Project File", {} },
        { 0x5001, "Save Project", "Saves your current effect into a project", {} },
        { 0x5002, "New Project", "Start a new workspace", juce::KeyPress ('n', cmd, 0) },
        { 0x11101, "Pen Gesture", "", {} },
    };
    // A photo is loaded and no host is set here, so 0x2001 shows its stand-alone name, "Save
    // Photo...", and 0x4008 takes the product name into its text.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto info = describe (c.id, aloneWith (true));
        EXPECT_EQ (info.shortName, c.name);
        EXPECT_EQ (info.description, c.description);
        // Comparing whole arrays also fails when a command has gained a second default key.
        if (c.key.isValid())
            EXPECT_EQ (info.defaultKeypresses, juce::Array<juce::KeyPress> { c.key });
        else
            EXPECT_TRUE (info.defaultKeypresses.isEmpty());
    }
}

TEST (AppCommands, ActivationFollowsTheSession)
{
    using Ids = juce::Array<juce::CommandID>;
    // Before a photo: Get Photo, Preferences, the Help items, the project
    // commands that need no picture, and Hide Panels (pages the maker has
    // not given stay off).
    EXPECT_EQ (activeIds (aloneWith (false)), (Ids { 0x2011, 0x5000, 0x5002, 0x2010, 0x3005, 0x4008, 0x4005, 0x4006 }));

    // Still without a photo, so the two page flags are the only change from the list above, where
    // 0x4001 and 0x4002 are missing.
    auto withPages = aloneWith (false);
    withPages.infoPageKnown = withPages.productsPageKnown = true;
    EXPECT_TRUE (isActive (0x4001, withPages));
    EXPECT_TRUE (isActive (0x4002, withPages));

    // With a photo everything is on.
    auto photo = aloneWith (true);
    // Both page flags are needed for the full list, since a photo says nothing about the pages.
    photo.infoPageKnown = photo.productsPageKnown = true;
    EXPECT_EQ (activeIds (photo), commands::allIds());

    // A render or a modal panel over the picture: no new photo, no pen.
    auto busy = photo;
    // A copy of the full state with one more flag, so a command that is off here was turned off by
    // that flag. Saving stays possible meanwhile.
    busy.pictureShownWithControlsOff = true;
    EXPECT_FALSE (isActive (0x2011, busy));
    EXPECT_FALSE (isActive (0x11101, busy));
    EXPECT_TRUE (isActive (0x2001, busy));

    // A tool mode without a loaded picture still zooms.
    auto crop = aloneWith (false);
    // The zoom commands are missing from the list for a state without a photo, so the tool mode
    // alone turns them on. Saving still needs a picture.
    crop.toolMode = true;
    for (auto id : { 0x3001, 0x3002, 0x3003, 0x3004 })
        EXPECT_TRUE (isActive (id, crop));
    EXPECT_FALSE (isActive (0x2001, crop));
}

TEST (AppCommands, HostsApplyInsteadOfSaving)
{
    struct Case
    {
        int hostKind;
        const char* description;
    };
    // Kinds 4 and 8 are named in the text, while the other four share the general word "Host".
    const Case cases[] = {
        { 2, "Save your changes and go back to Host." },      { 4, "Save your changes and go back to Lightroom." },
        { 8, "Save your changes and go back to Photos." },    { 9, "Save your changes and go back to Host." },
        { 10, "Save your changes and go back to Host." },     { 11, "Save your changes and go back to Host." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.hostKind);
        auto state = aloneWith (true);
        state.hostKind = c.hostKind;
        const auto apply = describe (0x2001, state);
        EXPECT_EQ (apply.shortName, "Apply to Photo...");
        EXPECT_EQ (apply.description, c.description);
        EXPECT_TRUE (isActive (0x2001, state));
        // The photo is loaded, so these are off because of the host kind and not for want of a
        // picture; 0x5000 and 0x5002 are active even without one when the program runs alone.
        for (auto aloneOnly : { 0x2011, 0x5000, 0x5001, 0x5002 })
            EXPECT_FALSE (isActive (aloneOnly, state)) << std::hex << aloneOnly;
    }
}

TEST (AppCommands, MenusListTheirCommandsInGroups)
{
    namespace standard = juce::StandardApplicationCommandIDs;
    using Groups = std::vector<std::vector<juce::CommandID>>;
    // The position of a name is the index that menuGroups() takes: 0 is File and 3 is Help.
    EXPECT_EQ (commands::menuNames(), juce::StringArray ({ "File", "Edit", "Window", "Help" }));
    // Each inner list is one group, and both the order of groups and the order within them are
    // compared. Quit and the clipboard entries are JUCE's standard ids, which allIds() does not
    // contain.
    EXPECT_EQ (commands::menuGroups (0), (Groups { { 0x2011, 0x2001 }, { 0x2000 }, { 0x2010 }, { 0x2012 }, { standard::quit } }));
    EXPECT_EQ (commands::menuGroups (1),
               (Groups { { 0x2002, 0x2003 }, { standard::cut, standard::copy, standard::paste, standard::deselectAll } }));
    EXPECT_EQ (commands::menuGroups (2), (Groups { { 0x3001, 0x3002, 0x3003, 0x3004 }, { 0x3005 } }));
    EXPECT_EQ (commands::menuGroups (3), (Groups { { 0x4006 }, { 0x4001, 0x4005, 0x4002 }, { 0x4008 } }));
    // One past the last menu gives no groups rather than an error.
    EXPECT_TRUE (commands::menuGroups (4).empty());
}

TEST (SupportMail, TheSubjectIsOneEncodedArgument)
{
    // The colons and both spaces before "Platform" are encoded as well, so the subject reaches the
    // mail program as one value.
    EXPECT_EQ (quillet::app::supportMailAddress ("help@example.org", "Quillet Art", "Linux"),
               "mailto:help@example.org?subject=Request%20For%20Service%20%3A%20Quillet%20Art%20%20Platform%20%3A%20Linux");
    // Whatever the system calls itself, nothing in it can end the address or add a header.
    const auto odd = quillet::app::supportMailAddress ("help@example.org", "Quillet Art", juce::String (juce::CharPointer_UTF8 ("Linux 6.1 & co?x=1\n--y \xc3\xa9")));
    // The raw "&", space and newline of the system name must be gone, and the only "?" left is the
    // one that starts the subject: the first and last index agree.
    EXPECT_FALSE (odd.containsAnyOf (" &\n\t"));
    EXPECT_EQ (odd.indexOfChar ('?'), odd.lastIndexOfChar ('?'));
    // Encoding works on UTF-8 bytes: the accented letter is c3 a9 and becomes %C3%A9, and the
    // newline becomes %0A, while dots and hyphens stay as they are.
    EXPECT_TRUE (odd.endsWith ("Linux%206.1%20%26%20co%3Fx%3D1%0A--y%20%C3%A9"));
}
