/*
 * Turns command lines, argument lists and dropped paths into open requests and checks the kind and
 * file of each, without starting the program. The fixture first creates a real folder with a photo
 * and a subfolder, because some answers depend on what exists on disk; that folder also serves as
 * the working folder for relative paths. interpretOpenCommandLine reads one line,
 * commandLineForHandOff builds such a line from arguments, and one test feeds the second's output
 * back into the first. firstDroppedFile applies similar rules to a list and takes the first path
 * that fits.
 */
#include "app/OpenCommandLine.h"

#include "tests/common/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
using Kind = quillet::app::OpenRequest::Kind;

class OpenCommandLineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The spaces in this name put a space into every path built from it, so quoting matters
        // throughout.
        folder = juce::File (quillet::test::testRootFolder()).getChildFile ("open command line");
        ASSERT_TRUE (folder.createDirectory());
        // Not real JPEG data: the requests are decided without decoding the photo.
        ASSERT_TRUE (folder.getChildFile ("photo.jpg").replaceWithText ("jpeg"));
        ASSERT_TRUE (folder.getChildFile ("sub folder").createDirectory());
    }

    // Only builds the path; nothing is created.
    juce::String path (const char* name) const { return folder.getChildFile (name).getFullPathName(); }

    juce::File folder;
};

TEST_F (OpenCommandLineTest, ReadsTheTable)
{
    struct Case
    {
        juce::String commandLine;
        Kind kind;
        juce::String file;
    };
    // The project files here don't exist, yet count by their ending, in either case, with nvr
    // accepted beside nvp. A photo must exist: photo.jpg opens, missing.jpg gives nothing. The
    // second line begins with two quotes and a backslash, which must be stripped; the third has
    // spaces but no quotes and is still read as one path.
    const Case cases[] = {
        { "\"" + path ("my project.nvp") + "\"", Kind::project, path ("my project.nvp") },
        { "\"\"\\" + path ("quoted.NVR") + "\"", Kind::project, path ("quoted.NVR") },
        { path ("other.nvp"), Kind::project, path ("other.nvp") },
        { path ("photo.jpg"), Kind::image, path ("photo.jpg") },
        { "\"" + path ("photo.jpg") + "\"", Kind::image, path ("photo.jpg") },
        { "photo.jpg", Kind::image, path ("photo.jpg") }, // relative to the working folder
        { path ("sub folder"), Kind::nothing, {} },
        { path ("missing.jpg"), Kind::nothing, {} },
        { "", Kind::nothing, {} },
        { "\"", Kind::nothing, {} },
        { "\"\"", Kind::nothing, {} },
    };

    for (const auto& c : cases)
    {
        const auto request = quillet::app::interpretOpenCommandLine (c.commandLine, "nvp", folder);
        EXPECT_EQ (request.kind, c.kind) << c.commandLine;
        if (c.kind != Kind::nothing)
            EXPECT_EQ (request.file.getFullPathName(), c.file) << c.commandLine;
    }
}

TEST_F (OpenCommandLineTest, ProjectExtensionOfTheProductCounts)
{
    // The same name is a project or nothing, depending only on the extension passed in.
    EXPECT_EQ (quillet::app::interpretOpenCommandLine (path ("a.qpj"), "qpj", folder).kind, Kind::project);
    EXPECT_EQ (quillet::app::interpretOpenCommandLine (path ("a.qpj"), "nvp", folder).kind, Kind::nothing);
}

TEST_F (OpenCommandLineTest, HandOffMakesPathsAbsoluteAndQuotesSpaces)
{
    // Relative paths are joined to the folder and quoted for its spaces, even where no such file
    // exists. The absolute path without spaces and the flag pass unchanged.
    const juce::StringArray arguments { "photo.jpg", "sub folder/a b.jpg", "/abs/x.jpg", "--flag" };
    EXPECT_EQ (quillet::app::commandLineForHandOff (arguments, folder),
               path ("photo.jpg").quoted() + " " + path ("sub folder/a b.jpg").quoted() + " /abs/x.jpg --flag");
    EXPECT_EQ (quillet::app::commandLineForHandOff ({ "/plain/x.jpg", "/has space.jpg" }, folder),
               "/plain/x.jpg \"/has space.jpg\"");

    // What the hand-off sends, the receiver reads back as the same file.
    const auto single = quillet::app::commandLineForHandOff ({ "photo.jpg" }, folder);
    // Read with another working folder, so only an absolute path can lead back to the photo.
    const auto request = quillet::app::interpretOpenCommandLine (single, "nvp", juce::File ("/"));
    EXPECT_EQ (request.kind, Kind::image);
    EXPECT_EQ (request.file.getFullPathName(), path ("photo.jpg"));
}
} // namespace

TEST_F (OpenCommandLineTest, ADropOpensItsFirstProjectOrPhoto)
{
    for (auto* name : { "notes.txt", "notesJPG", "scan.PSD", "saved.NVP", "old.nvr", "photo.jpg.txt", "raw.cr2" })
        ASSERT_TRUE (folder.getChildFile (name).replaceWithText ("x"));
    // Folders with a photo's and a project's ending, to show that the ending alone isn't enough
    // for a drop.
    ASSERT_TRUE (folder.getChildFile ("album.jpg").createDirectory());
    ASSERT_TRUE (folder.getChildFile ("folder.nvp").createDirectory());

    struct Case
    {
        juce::StringArray paths;
        Kind kind;
        juce::String file;
    };
    // Unsuitable entries are passed over, not treated as an end: missing.jpg is skipped, then
    // saved.NVP wins over the later photo because it comes first.
    const Case cases[] = {
        { { path ("scan.PSD") }, Kind::image, path ("scan.PSD") },
        { { path ("notes.txt") }, Kind::nothing, {} },
        { { path ("notesJPG") }, Kind::nothing, {} },
        { { path ("photo.jpg.txt") }, Kind::nothing, {} },
        { { path ("album.jpg"), path ("folder.nvp") }, Kind::nothing, {} },
        { { path ("notes.txt"), path ("photo.jpg") }, Kind::image, path ("photo.jpg") },
        { { path ("missing.jpg"), path ("saved.NVP"), path ("photo.jpg") }, Kind::project, path ("saved.NVP") },
        { { path ("old.nvr") }, Kind::project, path ("old.nvr") },
        { { path ("raw.cr2") }, Kind::image, path ("raw.cr2") },
        { { "photo.jpg" }, Kind::image, path ("photo.jpg") },
        { {}, Kind::nothing, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.paths.joinIntoString (", "));
        const auto dropped = quillet::app::firstDroppedFile (c.paths, "nvp", folder);
        EXPECT_EQ (dropped.kind, c.kind);
        // Compared for Kind::nothing too: an empty request has an empty path.
        EXPECT_EQ (dropped.file.getFullPathName(), c.file);
    }
}
