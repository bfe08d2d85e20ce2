// The private temporary folder: only its user may enter it, files in it can
// be closed to everybody else, and it goes with everything in it.
#include "platform/PrivateTempFolder.h"

#include "tests/common/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

namespace
{
// Gives -1 if the file cannot be examined, which equals no real mode, so a missing file fails the
// comparison.
int modeOf (const juce::File& file)
{
    struct stat info {};
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 07777) : -1;
}
} // namespace

TEST (PrivateTempFolder, IsTheOwnersAloneAndGoesWithItsFiles)
{
    const auto tmp = juce::File (quillet::test::testRootFolder()).getChildFile ("tmp");
    ASSERT_TRUE (tmp.createDirectory());
    ::setenv ("TMPDIR", tmp.getFullPathName().toRawUTF8(), 1);

    // Declared outside the block so that the paths can still be checked once the folder object is
    // destroyed.
    juce::File folder, file;
    {
        quillet::platform::PrivateTempFolder temporary ("print");
        ASSERT_TRUE (temporary.isValid()) << temporary.getError();
        folder = temporary.getFolder();
        // Holds because TMPDIR was set before the object was constructed.
        EXPECT_EQ (folder.getParentDirectory(), tmp) << "under TMPDIR";
        EXPECT_TRUE (folder.getFileName().startsWith ("print-"));
        EXPECT_EQ (modeOf (folder), 0700);

        file = folder.getChildFile ("picture.png");
        ASSERT_TRUE (file.replaceWithText ("pixels"));
        ASSERT_TRUE (quillet::platform::PrivateTempFolder::restrictToOwner (file).wasOk());
        EXPECT_EQ (modeOf (file), 0600);

        // Same prefix while the first folder still exists, so the names have to differ.
        quillet::platform::PrivateTempFolder second ("print");
        EXPECT_NE (second.getFolder(), folder) << "every folder is new";
    }
    // Leaving the block ran the destructor, which has to remove a folder that still has a file in
    // it.
    EXPECT_FALSE (file.exists());
    EXPECT_FALSE (folder.exists());

    EXPECT_TRUE (quillet::platform::PrivateTempFolder::restrictToOwner (file).failed()) << "a missing file is reported";
    ::setenv ("TMPDIR", tmp.getChildFile ("missing").getFullPathName().toRawUTF8(), 1);
    // TMPDIR now names a directory that does not exist. Construction must end in an invalid object
    // with an error text.
    quillet::platform::PrivateTempFolder nowhere ("print");
    EXPECT_FALSE (nowhere.isValid());
    EXPECT_TRUE (nowhere.getError().isNotEmpty());
    ::unsetenv ("TMPDIR");
}
