// Only https and mail addresses reach the desktop's opener, as one argument.
#include "platform/UrlLauncher.h"
#include "tests/common/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
/** A stand-in xdg-open first on PATH that writes its arguments to a file. */
class StandInOpener : public ::testing::Test
{
protected:
    // Fields are initialised in the order of their declaration: record is built from folder, so
    // folder has to stay first.
    juce::File folder = juce::File (quillet::test::testRootFolder()).getChildFile ("opener");
    juce::File record = folder.getChildFile ("arguments.txt");
    juce::String savedPath = juce::String (std::getenv ("PATH"));

    void SetUp() override
    {
        folder.deleteRecursively();
        ASSERT_TRUE (folder.createDirectory());
        const auto script = folder.getChildFile ("xdg-open");
        // The script writes the number of its arguments and then each one on its own line. It
        // writes to a .tmp file and renames it at the end, so a test that polls for the record
        // cannot read a half-written one.
        ASSERT_TRUE (script.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + record.getFullPathName() + ".tmp\"\nmv \""
                                             + record.getFullPathName() + ".tmp\" \"" + record.getFullPathName() + "\"\n",
                                             false, false, "\n"));
        ASSERT_TRUE (script.setExecutePermission (true));
        ::setenv ("PATH", (folder.getFullPathName() + ":" + savedPath).toRawUTF8(), 1);
    }

    // Also restores PATH for the test that points it somewhere else entirely.
    void TearDown() override { ::setenv ("PATH", savedPath.toRawUTF8(), 1); }

    // The opener runs as a process of its own, so its record may appear after the launch has
    // returned. The wait is at most 200 times 25 ms, 5 seconds; after that the missing file reads
    // as empty text, and the caller's comparison fails instead of hanging.
    juce::StringArray waitForArguments()
    {
        for (int i = 0; i < 200 && ! record.existsAsFile(); ++i)
            juce::Thread::sleep (25);
        juce::StringArray lines;
        lines.addLines (record.loadFileAsString());
        lines.removeEmptyStrings();
        return lines;
    }
};
} // namespace

TEST_F (StandInOpener, StartsOnlyHttpsAndMailAddressesAsOneArgument)
{
    struct Case
    {
        juce::String address;
        bool started;
    };
    // The scheme is matched without regard to case, yet the address must arrive exactly as it was
    // given. A space, a line break, nothing after the scheme or too great a length refuses an
    // address even when it begins with https.
    const Case cases[] = {
        { "https://example.org/path?a=1&b=2", true },
        { "HTTPS://EXAMPLE.ORG", true },
        { "mailto:someone@example.org", true },
        { "MailTo:someone@example.org?subject=Hi", true },
        { "http://example.org", false },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "-x", false },
        { "--help", false },
        { "https://a b;rm -rf x", false },
        { "https://example.org/\n--new-window", false },
        { "https://", false },
        { "", false },
        { "https://example.org/" + juce::String::repeatedString ("a", 3000), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.address.substring (0, 60));
        // A record left by the previous case would otherwise be taken for this one's.
        record.deleteFile();
        EXPECT_EQ (quillet::platform::isLaunchableAddress (c.address), c.started);
        EXPECT_EQ (quillet::platform::launchAddress (c.address), c.started);
        if (c.started)
            EXPECT_EQ (waitForArguments(), juce::StringArray (juce::String ("1"), c.address));
        else
        {
            // There is no event to wait for when nothing starts, so a wrongly started opener gets
            // a moment to write its record.
            juce::Thread::sleep (50);
            EXPECT_FALSE (record.existsAsFile()) << "nothing may start";
        }
    }
}

TEST_F (StandInOpener, AMissingOpenerIsAFailedStart)
{
    ::setenv ("PATH", folder.getChildFile ("empty").getFullPathName().toRawUTF8(), 1);
    // PATH now names only a folder that does not exist, so no xdg-open can be found, and that has
    // to come back as false.
    EXPECT_FALSE (quillet::platform::launchAddress ("https://example.org"));
}

TEST_F (StandInOpener, OpensOnlyExistingFoldersByTheirWholePath)
{
    // The name holds a leading dash, spaces and a semicolon. The full path begins with a slash, so
    // it cannot be read as an option, and the recorded count of 1 shows that the spaces did not
    // split it.
    const auto folderWithSpaces = folder.getChildFile ("-x My Presets; ls");
    ASSERT_TRUE (folderWithSpaces.createDirectory());
    const auto plainFile = folder.getChildFile ("notes.txt");
    ASSERT_TRUE (plainFile.replaceWithText ("x"));

    EXPECT_TRUE (quillet::platform::openFolder (folderWithSpaces));
    EXPECT_EQ (waitForArguments(), juce::StringArray (juce::String ("1"), folderWithSpaces.getFullPathName()));

    // The successful call above left a record, which would fail the last check.
    record.deleteFile();
    EXPECT_FALSE (quillet::platform::openFolder (plainFile));
    EXPECT_FALSE (quillet::platform::openFolder (folder.getChildFile ("missing")));
    juce::Thread::sleep (50);
    EXPECT_FALSE (record.existsAsFile()) << "nothing may start";
}
