// Host search in the desktop's application entries.
#include "installer/HostDiscovery.h"
#include "tests/installer/InstallerTestSupport.h"

#include <gmock/gmock.h>

using namespace quillet::installer;
using quillet::test::ScratchFolder;
using quillet::test::writeFile;

namespace
{
// The translated name comes first, so a reader that takes any key starting with "Name" would
// return "Anders" and fail the tests.
std::string entry (const std::string& name)
{
    return "[Desktop Entry]\nType=Application\nName[de]=Anders\nName=" + name + "\nExec=/bin/true\n";
}

// Keeps the order of the destinations, so callers can check the sorting as well.
std::vector<std::string> namesOf (const std::vector<HostDestination>& destinations)
{
    std::vector<std::string> names;
    for (const auto& d : destinations)
        names.push_back (d.name);
    return names;
}
} // namespace

TEST (HostDiscoveryTest, TheFilterFollowsNameAndId)
{
    // A match in either name or id is enough, and case is ignored. An id beginning with
    // com.adobe.pse is refused even when a host name appears too: "com.adobe.PSE.photoshop" is
    // rejected, while plain "pse" does not block the name "Photoshop".
    const struct
    {
        const char* name;
        const char* id;
        bool accepted;
    } cases[] = {
        { "Adobe Photoshop 2024", "photoshop-wine", true },
        { "adobe lightroom classic", "lr", true },
        { "Photo Editor", "com.adobe.Photoshop", true },
        { "Editor", "net.example.LIGHTROOM.tool", true },
        { "Adobe Photoshop Elements Organizer", "com.adobe.pse.organizer", false },
        { "Organizer", "com.adobe.PSE.photoshop", false },
        { "Photoshop", "pse", true },           // too short an id to be excluded
        { "GIMP", "org.gimp.GIMP", false },
        { "Viewer", "psh", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (hostDiscovery::acceptsHost (c.name, c.id), c.accepted) << c.name << " / " << c.id;
}

TEST (HostDiscoveryTest, EachHostIsListedOnceWhateverFoundIt)
{
    ScratchFolder scratch;
    const auto user = scratch / "user/applications";
    const auto system = scratch / "system/applications";
    writeFile (user / "photoshop-by-name.desktop", entry ("Adobe Photoshop"));
    writeFile (user / "com.adobe.Photoshop.desktop", entry ("Adobe Photoshop 2024"));  // by name and by id
    writeFile (user / "com.adobe.PhotoshopElements.desktop", entry ("Elements Editor")); // by id only
    // Its name contains "Photoshop", so only the excluded id keeps it out of the list.
    writeFile (user / "com.adobe.pse.desktop", entry ("Photoshop Elements Organizer"));
    writeFile (user / "org.gimp.GIMP.desktop", entry ("GIMP"));
    writeFile (user / "wine/lightroom.desktop", entry ("Lightroom Classic"));            // id "wine-lightroom"
    // Has the same id as the user's entry. The user folder is passed first, so "Adobe Photoshop
    // 2024" stays and this name must not appear.
    writeFile (system / "com.adobe.Photoshop.desktop", entry ("Shadowed Photoshop"));  // the user's entry wins
    writeFile (system / "no-name.desktop", "[Desktop Entry]\nType=Application\n");
    // Contains a host's name but is not a .desktop file, so it must not be read as an entry.
    writeFile (system / "notes.txt", "Photoshop");

    // The last folder does not exist; the search passes over it and still returns what the others
    // hold.
    const auto applications = hostDiscovery::findDesktopApplications ({ user, system, scratch / "missing" });
    const auto destinations = hostDiscovery::destinationsFrom (applications);

    // The order follows the ids, not the names: com.adobe.Photoshop, com.adobe.PhotoshopElements,
    // photoshop-by-name, wine-lightroom. Sorted by name, "Adobe Photoshop" would come first.
    EXPECT_THAT (namesOf (destinations),
                 ::testing::ElementsAre ("Adobe Photoshop 2024", "Elements Editor", "Adobe Photoshop", "Lightroom Classic"));
    std::set<std::string> paths;
    // insert reports false for a path already in the set, so two destinations sharing a path fail
    // here.
    for (const auto& d : destinations)
        EXPECT_TRUE (paths.insert (d.path).second) << d.path;
}

TEST (HostDiscoveryTest, AnIdOnlyMatchIsNamedByItsFile)
{
    ScratchFolder scratch;
    // The Name key is present but empty, so only the id can match, and the file name without its
    // extension serves as the name.
    writeFile (scratch / "apps/com.adobe.PhotoshopElements.desktop", "[Desktop Entry]\nName=\n");
    const auto destinations = hostDiscovery::destinationsFrom (hostDiscovery::findDesktopApplications ({ scratch / "apps" }));
    ASSERT_EQ (destinations.size(), 1u);
    EXPECT_EQ (destinations[0].name, "com.adobe.PhotoshopElements");
}

TEST (HostDiscoveryTest, ReadsOnlyTheDesktopEntryGroupsName)
{
    ScratchFolder scratch;
    const struct
    {
        std::string text;
        // nullopt means that no name was found, which the comparison keeps apart from an empty
        // name.
        std::optional<std::string> name;
    } cases[] = {
        { entry ("Adobe Photoshop"), "Adobe Photoshop" },
        { "[Desktop Action new]\nName=Photoshop\n[Desktop Entry]\nName = Lightroom \n", "Lightroom" },
        { "[Desktop Action new]\nName=Photoshop\n", std::nullopt },
        { "Name=Outside any group\n", std::nullopt },
        { std::string (2 * 1024 * 1024, 'x'), std::nullopt },
    };
    for (size_t i = 0; i < std::size (cases); ++i)
    {
        const auto file = scratch / ("case" + std::to_string (i) + ".desktop");
        writeFile (file, cases[i].text);
        EXPECT_EQ (hostDiscovery::readDesktopEntryName (file), cases[i].name) << i;
    }
}

TEST (HostDiscoveryTest, SearchesTheUserFolderThenTheDataDirectories)
{
    ::setenv ("XDG_DATA_DIRS", "/one:relative:/two", 1);
    const auto folders = hostDiscovery::applicationFolders();
    // The user's folder plus /one and /two; the relative entry is dropped.
    ASSERT_EQ (folders.size(), 3u);
    // Only the last part is compared, because the rest depends on the environment of whoever runs
    // the test.
    EXPECT_EQ (folders[0].filename(), "applications");
    EXPECT_EQ (folders[1], "/one/applications");
    EXPECT_EQ (folders[2], "/two/applications");
    ::unsetenv ("XDG_DATA_DIRS");
    EXPECT_EQ (hostDiscovery::applicationFolders().back(), "/usr/share/applications");
}

TEST (HostDiscoveryTest, GimpIsFoundByItsEntryOrOnThePath)
{
    ScratchFolder scratch;
    const auto apps = scratch / "apps";
    writeFile (apps / "gimp.desktop", "[Desktop Entry]\nName=GNU Image Manipulation Program\nExec=/usr/bin/gimp-2.10 %U\n");
    // Searched as a folder of its own, this entry also gets the id "gimp", so neither the id nor
    // the word GIMP in its name may be enough to accept it.
    writeFile (apps / "old/gimp.desktop", "[Desktop Entry]\nName=GIMP 2.8\nExec=gimp-2.8 %U\n");
    writeFile (scratch / "bin/gimp-2.10", "#!/bin/sh\n", 0755);
    writeFile (scratch / "plain/gimp-2.10", "not a program", 0644);
    const auto withEntry = hostDiscovery::findDesktopApplications ({ apps });
    const auto withoutEntry = hostDiscovery::findDesktopApplications ({ apps / "old" });
    const auto bin = (scratch / "bin").string();
    const auto plain = (scratch / "plain").string();

    // With a null search path only the entries can answer. The result then holds the path of the
    // .desktop file, whereas a find on the search path gives the program itself.
    const auto byEntry = hostDiscovery::findGimp (withEntry, nullptr);
    ASSERT_TRUE (byEntry.has_value());
    EXPECT_EQ (byEntry->name, "GIMP");
    EXPECT_EQ (byEntry->path, (apps / "gimp.desktop").string());

    // Walks the list in order: plain has a gimp-2.10 that is not executable, "relative" is not an
    // absolute folder, and bin finally holds the program.
    const auto byPath = hostDiscovery::findGimp (withoutEntry, (plain + ":relative:" + bin).c_str());
    ASSERT_TRUE (byPath.has_value());
    EXPECT_EQ (byPath->path, bin + "/gimp-2.10");

    EXPECT_FALSE (hostDiscovery::findGimp (withoutEntry, plain.c_str()).has_value()); // 2.8 and a plain file are not it
    // A relative folder alone finds nothing, whatever the current directory is.
    EXPECT_FALSE (hostDiscovery::findGimp ({}, "bin").has_value());
}
