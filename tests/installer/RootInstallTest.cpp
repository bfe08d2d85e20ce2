// As root on someone's behalf (SUDO_UID): the per-user files are written by a
// helper that has become that user, so they are the user's, and a link the
// user planted in the home cannot aim root's writes anywhere. Runs only as
// root (CI); uses the system's "nobody" account, never creates users.
#include "installer/InstallThread.h"
#include "tests/installer/InstallerTestSupport.h"

#include <juce_events/juce_events.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace quillet::test;
using namespace quillet::installer;

namespace
{
constexpr uid_t nobodyId = 65534;

class RecordingListener : public InstallListener
{
public:
    void installationAuthorised() override { authorised = true; }
    // A refusal also sets finished, so that the wait in install() ends at once. The value -1
    // matches neither the 0 of a clean run nor the positive count of failures.
    void authorisationFailed (const juce::String& line) override { refusal = line; finished = -1; }
    void itemFinished (double) override {}
    void itemFailed (int errorNumber, const juce::String& text) override
    {
        // Number first, then a space and the text, because the link test below recognises the
        // error by the start of the string.
        failures.push_back (std::to_string (errorNumber) + " " + text.toStdString());
    }
    void installationFinished (int count) override { finished = count; }

    bool authorised = false;
    juce::String refusal;
    std::vector<std::string> failures;
    // Empty until the installation has ended or was refused; install() waits for it to be filled.
    std::optional<int> finished;
};

uid_t ownerOf (const fs::path& path)
{
    // lstat looks at a link itself and not at its target. A path that can't be read gives (uid_t)
    // -1, which equals neither of the owners expected here.
    struct stat info {};
    return ::lstat (path.c_str(), &info) == 0 ? info.st_uid : (uid_t) -1;
}

// Hands the folder and all below it to one user. lchown changes a link and not what it points to,
// and the iterator does not follow links to folders, so a root-owned folder behind a planted link
// stays root's.
void chownTree (const fs::path& root, uid_t uid, gid_t gid)
{
    ASSERT_EQ (::lchown (root.c_str(), uid, gid), 0);
    for (const auto& entry : fs::recursive_directory_iterator (root))
        ASSERT_EQ (::lchown (entry.path().c_str(), uid, gid), 0);
}

class RootInstallTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "runs only as root: it installs for another user through SUDO_UID";
        // The account is looked up for its group as well, which chownTree needs.
        nobody = quillet::platform::findUserAccount (nobodyId);
        if (! nobody.has_value())
            GTEST_SKIP() << "no unprivileged account 65534 (nobody) on this system";

        bundle = makeFixtureBundle (scratch.path());
        // Everyone may read the bundle, as in a real installer.
        for (const auto& entry : fs::recursive_directory_iterator (scratch.path()))
            if (! entry.is_symlink())
                fs::permissions (entry.path(), entry.is_directory() ? fs::perms (0755) : fs::perms (0644),
                                 fs::perm_options::add);
        // Created after the permission loop, which therefore touches the bundle alone.
        fs::create_directories (root);
        fs::create_directories (home / ".local/share");
        ::setenv ("SUDO_UID", std::to_string (nobodyId).c_str(), 1);
        ::unsetenv ("PKEXEC_UID");

        options.bundle = bundle;
        options.destRoot = root;
        options.userHome = home;
        // The built installer is named as the helper program, since the running executable is the
        // test.
        options.helperProgram = QUILLET_INSTALLER_PATH;
    }

    void TearDown() override
    {
        ::unsetenv ("SUDO_UID");
        juce::MessageManager::deleteInstance();
    }

    // Starts the installation and dispatches messages in slices of 10 ms until the listener has
    // its final count or 60 seconds are over. The inner block destroys the thread before the
    // result is checked. A failed assertion returns from this method only; the calling test goes
    // on, so its own checks must cope with an empty count.
    void install()
    {
        juce::MessageManager::getInstance();
        {
            InstallThread thread (options, listener);
            thread.start();
            const auto end = juce::Time::getMillisecondCounter() + 60000;
            while (! listener.finished.has_value() && juce::Time::getMillisecondCounter() < end)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        }
        ASSERT_TRUE (listener.finished.has_value());
    }

    // Must stay the first member: root and home are built from it, and members are initialised in
    // the order of their declaration.
    ScratchFolder scratch;
    fs::path bundle;
    fs::path root = scratch / "root";
    fs::path home = scratch / "home";
    std::optional<quillet::platform::UserAccount> nobody;
    InstallOptions options;
    RecordingListener listener;
};
} // namespace

TEST_F (RootInstallTest, PerUserFilesBelongToTheInvokingUser)
{
    // The folder makes Affinity Photo look installed, so that its plug-in is copied too. It has to
    // exist before chownTree, or it would stay root's and the user's helper could not write into
    // it.
    fs::create_directories (home / ".local/share/Affinity Photo");
    chownTree (home, nobodyId, nobody->gid);

    install();

    EXPECT_EQ (listener.finished, 0) << ::testing::PrintToString (listener.failures);
    const auto presets = home / ".local/share/Adobe/Lightroom/External Editor Presets";
    const auto plugin = home / ".local/share/Affinity Photo/Plugins/Nuvora/QuilletFilter.plugin/Contents/QuilletFilter";
    // The first path is the Adobe folder, two levels above the presets: folders made on the way
    // must belong to the user as well, not just the files.
    for (const auto& path : { presets.parent_path().parent_path(), presets, presets / "Quillet Art.lrtemplate", plugin })
        EXPECT_EQ (ownerOf (path), nobodyId) << path;
    // The system part is root's.
    EXPECT_EQ (ownerOf (root / "opt/quillet-art/quillet-art"), 0u);
    EXPECT_EQ (ownerOf (root / "usr/local/share/Adobe/Plug-Ins/CC/Nuvora_Plugins"), 0u);
}

TEST_F (RootInstallTest, ALinkInTheHomeToARootFolderGetsNothing)
{
    // Outside the home, so chownTree leaves it with root. With mode 0755 the user may enter it but
    // not write there, which makes the expected error EACCES and not a missing folder.
    const auto rootOwned = scratch / "root-owned";
    fs::create_directories (rootOwned);
    fs::permissions (rootOwned, fs::perms (0755));
    // Planted by the user: their Adobe folder and an Affinity "host" lead to root's folder.
    fs::create_directory_symlink (rootOwned, home / ".local/share/Adobe");
    fs::create_directory_symlink (rootOwned, home / ".local/share/Affinity Photo");
    chownTree (home, nobodyId, nobody->gid);

    install();

    // An empty count becomes 0 and fails here, as does the -1 of a refusal; at least one item must
    // have been tried and reported.
    EXPECT_GT (listener.finished.value_or (0), 0);
    EXPECT_TRUE (fs::is_empty (rootOwned));
    // Without this check the loop below would pass on an empty list.
    ASSERT_FALSE (listener.failures.empty());
    // rfind with position 0 tests the start of the string. The space after 13 keeps a number such
    // as 130 from matching.
    for (const auto& failure : listener.failures)
        EXPECT_EQ (failure.rfind ("13 ", 0), 0u) << failure;  // EACCES: the user may not write there
}
