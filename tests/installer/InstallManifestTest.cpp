// The install manifest: what it reads back, and that an uninstall keeps a
// folder that holds anything not ours.
#include "installer/InstallManifest.h"
#include "tests/installer/InstallerTestSupport.h"

#include <gmock/gmock.h>

using namespace quillet::test;
using quillet::installer::InstallManifest;
using quillet::installer::InstallRoots;
using quillet::installer::TargetScope;
using Kind = InstallManifest::Entry::Kind;

TEST (InstallManifestTest, ReadsOnlyWellFormedAbsoluteEntries)
{
    ScratchFolder scratch;
    const auto file = scratch / "install-manifest";
    // Of these eight lines three survive. The last one shows that a missing line break at the end
    // of the file does not lose an entry.
    writeFile (file, "file /opt/quillet-art\n"
                     "folder /opt\n"
                     "file /opt/quillet-art\n"        // repeated: once
                     "file relative/path\n"           // not absolute
                     "file /opt/../etc/passwd\n"      // climbs
                     "link /usr/local/bin/x\n"        // unknown kind
                     "folder\n"                       // no path
                     "file /usr/local/bin/quillet-art");  // no final line break
    const auto manifest = InstallManifest::read (file);
    // Entries are expected in file order, with a repeated one kept at its first place.
    const std::vector<InstallManifest::Entry> expected { { Kind::file, "/opt/quillet-art" },
                                                         { Kind::folder, "/opt" },
                                                         { Kind::file, "/usr/local/bin/quillet-art" } };
    EXPECT_EQ (manifest.entries(), expected);
    // A missing manifest reads as an empty one, not as an error.
    EXPECT_TRUE (InstallManifest::read (scratch / "missing").entries().empty());
}

TEST (InstallManifestTest, UninstallKeepsAFolderThatHoldsSomethingElse)
{
    ScratchFolder scratch;
    InstallRoots roots;
    // Keeps the system part inside the scratch folder, away from the machine's real /opt.
    roots.systemRoot = scratch / "root";
    const auto location = InstallManifest::locationFor (TargetScope::system, roots);
    InstallManifest manifest;
    manifest.add ({ Kind::folder, roots.systemRoot / "opt" });
    // This entry of kind file names a folder with a program in it; the uninstall must remove it
    // with its contents.
    manifest.add ({ Kind::file, roots.systemRoot / "opt/quillet-art" });
    writeFile (roots.systemRoot / "opt/quillet-art/quillet-art", "program");
    writeFile (roots.systemRoot / "opt/someone-else/file", "not ours");
    // The uninstall is given only the scope and the roots, so it learns what to remove from the
    // manifest stored here.
    ASSERT_EQ (manifest.write (location, TargetScope::system), 0);

    std::vector<std::string> lines;
    const int failures = quillet::installer::runUninstallPart (TargetScope::system, roots, [&lines] (const auto& event) {
        lines.push_back (quillet::installer::formatInstallEvent (event));
    });

    // Keeping a folder that is still in use does not count as a failure.
    EXPECT_EQ (failures, 0);
    // The full tree below the root: quillet-art is gone, and opt stays only because someone-else
    // is still in it.
    EXPECT_THAT (describeTree (roots.systemRoot), ::testing::ElementsAre ("opt d 755", "opt/someone-else d 755",
                                                                        "opt/someone-else/file f 644"));
    // The kept folder is reported by its full path, with the same "Installed: " prefix although
    // this is an uninstall.
    EXPECT_THAT (lines, ::testing::Contains ("Installed: keep " + (roots.systemRoot / "opt").string()));
}
