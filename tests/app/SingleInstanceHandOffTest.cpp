// Starts the real program twice under the test's X server with one private
// runtime folder, and watches the first instance take the second's photo.
#include "app/OpenEventLog.h"

#include "tests/common/TestEnvironment.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace
{
class SingleInstanceHandOffTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv ("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X server (run under xvfb-run -a)";
        program = juce::File (QUILLET_APP_PATH);
        ASSERT_TRUE (program.existsAsFile()) << program.getFullPathName();

        root = juce::File (quillet::test::testRootFolder()).getChildFile ("hand-off");
        ASSERT_TRUE (root.getChildFile ("runtime").createDirectory());
        ::setenv ("XDG_RUNTIME_DIR", root.getChildFile ("runtime").getFullPathName().toRawUTF8(), 1);
        log = root.getChildFile ("open.log");
        ::setenv (quillet::app::openEventLogVariable, log.getFullPathName().toRawUTF8(), 1);

        photo = root.getChildFile ("my photo.jpg");
        juce::Image pixels (juce::Image::RGB, 16, 16, true);
        pixels.clear (pixels.getBounds(), juce::Colours::orange);
        juce::FileOutputStream out (photo);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::JPEGImageFormat().writeImageToStream (pixels, out));
    }

    void TearDown() override
    {
        ::unsetenv (quillet::app::openEventLogVariable);
    }

    juce::File socketFile() const { return root.getChildFile ("runtime/Quillet Art/instance.sock"); }

    /** Waits until the condition holds; false after the time limit. */
    template <typename Condition>
    static bool waitUntil (Condition condition, int limitMs = 30000)
    {
        for (int waited = 0; waited < limitMs; waited += 50)
        {
            if (condition())
                return true;
            juce::Thread::sleep (50);
        }
        return condition();
    }

    /** Whether a running instance holds the lock beside the socket. */
    bool lockIsHeld() const
    {
        const auto lockPath = root.getChildFile ("runtime/Quillet Art/instance.lock").getFullPathName();
        const int fd = ::open (lockPath.toRawUTF8(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool held = ::flock (fd, LOCK_EX | LOCK_NB) != 0;
        ::close (fd);
        return held;
    }

    bool logHas (const juce::String& line) const
    {
        return juce::StringArray::fromLines (log.loadFileAsString()).contains (line);
    }

    /** A later launch with the photo: it must hand over and exit 0. */
    void launchSecondWithPhoto()
    {
        juce::ChildProcess second;
        ASSERT_TRUE (second.start (juce::StringArray { program.getFullPathName(), photo.getFullPathName() }, 0));
        ASSERT_TRUE (second.waitForProcessToFinish (30000));
        EXPECT_EQ (second.getExitCode(), 0u);
    }

    juce::File program, root, log, photo;
};

TEST_F (SingleInstanceHandOffTest, SecondLaunchHandsThePhotoToTheFirst)
{
    juce::ChildProcess first;
    ASSERT_TRUE (first.start (juce::StringArray { program.getFullPathName() }, 0));
    ASSERT_TRUE (waitUntil ([&] { return socketFile().exists(); })) << "first instance never listened";

    launchSecondWithPhoto();
    const auto quoted = "\"" + photo.getFullPathName() + "\"";
    EXPECT_TRUE (waitUntil ([&] { return logHas ("image\t" + photo.getFullPathName()); }))
        << log.loadFileAsString();
    EXPECT_TRUE (logHas ("received\t" + quoted)) << log.loadFileAsString();
    EXPECT_TRUE (first.isRunning());

    // A crash leaves the socket behind; the next start replaces it and serves again.
    first.kill();
    first.waitForProcessToFinish (10000);
    ASSERT_TRUE (socketFile().exists());
    ASSERT_FALSE (lockIsHeld());
    log.deleteFile();

    juce::ChildProcess restarted;
    ASSERT_TRUE (restarted.start (juce::StringArray { program.getFullPathName() }, 0));
    // Once the restarted instance holds the lock, the later launch must reach it
    // through the replaced socket rather than start a window of its own.
    ASSERT_TRUE (waitUntil ([&] { return lockIsHeld(); })) << "the restarted instance never took the lock";
    launchSecondWithPhoto();
    EXPECT_TRUE (waitUntil ([&] { return logHas ("image\t" + photo.getFullPathName()); }))
        << log.loadFileAsString();
    EXPECT_TRUE (restarted.isRunning());
    restarted.kill();
    restarted.waitForProcessToFinish (10000);
}
} // namespace
