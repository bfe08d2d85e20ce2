// The maker's other programs among the desktop's application entries, and an
// entry's Exec line turned into an argument vector without any shell.
#include "platform/SxProShareApplicationFinder.h"
#include "tests/common/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
// Writes the group header itself, so a body starts directly with keys and may open further groups
// of its own.
void writeEntry (const juce::File& file, const juce::String& body)
{
    // One entry lies in a subfolder, so the parent has to exist before the text can be written.
    file.getParentDirectory().createDirectory();
    file.replaceWithText ("[Desktop Entry]\n" + body);
}
} // namespace

TEST (SxProShareApplicationFinderTest, FindsTheMakersOtherProgramsOncePerName)
{
    const auto root = juce::File (quillet::test::testRootFolder()).getChildFile ("finder");
    const auto home = root.getChildFile ("home/applications"), system = root.getChildFile ("system/applications");
    writeEntry (home.getChildFile ("com.nuvorasoftware.quilletvision.desktop"),
                "Type=Application\nName=Quillet Vision\nIcon=/nowhere/vision.png\nExec=\"/opt/nuvora/vision\" --open %U\n");
    // This id is the second argument of the search below, and its name is missing from the
    // expected list: the running program does not offer itself.
    writeEntry (home.getChildFile ("com.nuvorasoftware.quilletart.desktop"), "Type=Application\nName=Quillet Art\nExec=quillet-art %F\n");
    writeEntry (home.getChildFile ("org.gimp.GIMP.desktop"), "Type=Application\nName=GIMP\nExec=gimp %U\n");
    // Two ids share this Name and must collapse into a single row. The test does not fix which of
    // the two survives.
    writeEntry (system.getChildFile ("com.nuvorasoftware.painter.desktop"), "Type=Application\nName=Nuvora Painter\nExec=painter %f\n");
    writeEntry (system.getChildFile ("com.nuvorasoftware.painter2.desktop"), "Type=Application\nName=Nuvora Painter\nExec=painter2 %f\n");
    // The user's own entry hides the system's of the same id.
    writeEntry (system.getChildFile ("com.nuvorasoftware.quilletvision.desktop"), "Type=Application\nName=Old Vision\nExec=old %f\n");
    // The id of a nested entry comes from its path, with the slash turned into a hyphen:
    // nuvora/com.nuvorasoftware.sketch becomes nuvora-com.nuvorasoftware.sketch. The maker's
    // prefix must therefore be found although the id does not begin with it.
    writeEntry (system.getChildFile ("nuvora/com.nuvorasoftware.sketch.desktop"), "Type=Application\nName=Sketch\nExec=sketch\n");
    writeEntry (system.getChildFile ("com.nuvorasoftware.gone.desktop"), "Type=Application\nName=Gone\nHidden=true\nExec=gone\n");
    writeEntry (system.getChildFile ("com.nuvorasoftware.link.desktop"), "Type=Link\nName=Link\nURL=https://example.com\n");
    writeEntry (system.getChildFile ("com.nuvorasoftware.noexec.desktop"), "Type=Application\nName=No Exec\n");
    // Keys after the second group header belong to an action. Reading on past it would turn
    // Grouped into Other Name and replace its Exec.
    writeEntry (system.getChildFile ("com.nuvorasoftware.group.desktop"),
                "Type=Application\nName=Grouped\nExec=grouped\n[Desktop Action new]\nName=Other Name\nExec=evil\n");

    // The prefix is given in another letter case on purpose. Folder order is precedence: home
    // comes first, so its Quillet Vision beats Old Vision.
    const auto apps = SxProShareApplicationFinder::findApplications ("COM.NuvoraSoftware", "com.nuvorasoftware.quilletart",
                                                                     { home, system });
    juce::StringArray names, ids, execs;
    for (const auto& app : apps)
    {
        names.add (app.name);
        ids.add (app.id);
        execs.add (app.exec);
    }
    // The result is sorted by name, not by folder or by order of writing. The indices below depend
    // on that.
    EXPECT_EQ (names, juce::StringArray ({ "Grouped", "Nuvora Painter", "Quillet Vision", "Sketch" }));
    EXPECT_EQ (ids[2], "com.nuvorasoftware.quilletvision");
    EXPECT_EQ (ids[3], "nuvora-com.nuvorasoftware.sketch");
    EXPECT_EQ (execs[0], "grouped");
    EXPECT_EQ (apps[2].icon, "/nowhere/vision.png");
}

TEST (SxProShareApplicationFinderTest, ExecLinesSplitByTheQuotingRulesWithTheFileAsOneArgument)
{
    const juce::File picture ("/tmp/private folder/My Picture.png");
    const std::string path = picture.getFullPathName().toStdString();
    using Args = std::vector<std::string>;
    struct Case
    {
        const char* exec;
        std::optional<Args> expected;
    };
    // A file code outside quotes becomes the path once, so "%f %F" yields one argument. Without
    // such a code the path is appended. %c, %i and %k expand to nothing, and a word left empty by
    // that disappears, while "--name=" stays. A quoted %f is plain text.
    const Case cases[] = {
        { "\"/opt/nuvora/vision\" --open %U", Args { "/opt/nuvora/vision", "--open", path } },
        { "vision %f %F", Args { "vision", path } },
        { "vision %u", Args { "vision", path } },
        { "vision --name=%c %i %k", Args { "vision", "--name=", path } },
        { "vision --file=%u", Args { "vision", "--file=" + path } },
        { "\"/path with space/app\" \"say \\\"hi\\\" \\$HOME\"", Args { "/path with space/app", "say \"hi\" $HOME", path } },
        { "app 100%%", Args { "app", "100%", path } },
        { "app \"%f\" %f", Args { "app", "%f", path } },
        { "app $(touch x) ; rm -rf ~ %U", Args { "app", "$(touch", "x)", ";", "rm", "-rf", "~", path } },
        { "app  \t  %U  ", Args { "app", path } },
        { "app \"unterminated", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ (SxProShareApplicationFinder::commandForFile (c.exec, picture), c.expected) << c.exec;
}

TEST (SxProShareApplicationFinderTest, TheSearchedFoldersFollowTheXdgVariables)
{
    ::setenv ("XDG_DATA_DIRS", "/first/share:relative/ignored:/second/share", 1);
    // The variable is read during this call, so it must be set before it.
    const auto folders = SxProShareApplicationFinder::applicationFolders();
    ::unsetenv ("XDG_DATA_DIRS");
    // The user's own folder comes first, then the two absolute entries; the relative one is
    // dropped.
    ASSERT_EQ (folders.size(), 3);
    EXPECT_TRUE (folders[0].getFullPathName().endsWith ("/applications"));
    EXPECT_EQ (folders[1].getFullPathName(), "/first/share/applications");
    EXPECT_EQ (folders[2].getFullPathName(), "/second/share/applications");
}
