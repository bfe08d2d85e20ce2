// The installer's own program without a window: a scripted install into a test
// root and home, a rerun, a failure in the middle, and uninstalls that take
// away exactly what the installs wrote.
#include "tests/installer/InstallerTestSupport.h"

#include <gmock/gmock.h>

#include <algorithm>

#include <sys/stat.h>
#include <sys/wait.h>

using namespace quillet::test;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace
{
struct ProgramRun
{
    int status = -1;  // the exit status; -1 when the program did not exit
    int signal = 0;
    std::string output;
};

class HeadlessInstallTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bundle = makeFixtureBundle (scratch.path());
        fs::create_directories (root);
        fs::create_directories (home);
    }

    /** Runs the installer program with no display at all. */
    ProgramRun installer (const std::vector<std::string>& arguments, const char* display = nullptr)
    {
        std::string command = display != nullptr ? std::string ("DISPLAY='") + display + "'" : std::string ("env -u DISPLAY");
        command += std::string (" PATH=/nowhere XDG_DATA_DIRS=/nowhere '") + QUILLET_INSTALLER_PATH + "'";
        for (const auto& argument : arguments)
            command += " '" + argument + "'";
        const auto log = scratch / "run.log";
        command += " >'" + log.string() + "' 2>&1";
        const int raw = ::system (command.c_str());
        ProgramRun run;
        run.output = readFile (log);
        // A crash shows as a signal, or as the shell's 128 + signal.
        if (WIFEXITED (raw))
            run.status = WEXITSTATUS (raw);
        run.signal = WIFSIGNALED (raw) ? WTERMSIG (raw) : (run.status > 128 ? run.status - 128 : 0);
        return run;
    }

    ProgramRun install() { return installer ({ "--bundle", bundle.string(), "--dest-root", root.string(), "--user-home", home.string() }); }
    ProgramRun uninstall() { return installer ({ "--uninstall", "--dest-root", root.string(), "--user-home", home.string() }); }

    ScratchFolder scratch;
    fs::path bundle;
    fs::path root = scratch / "root";
    fs::path home = scratch / "home";
};
} // namespace

TEST_F (HeadlessInstallTest, InstallRerunFailureAndUninstallTable)
{
    enum class Before { nothing, installed, installedThenBrokenBundle, fileInTheWay };
    const struct
    {
        const char* name;
        Before before;
        int installStatus;
        std::vector<std::string> leftAfterUninstall;  // below root; home is always empty again
    } cases[] = {
        { "a first install", Before::nothing, 0, {} },
        { "a rerun over an install", Before::installed, 0, {} },
        // A named pipe cannot be installed: the old program stays in place.
        { "a failure in the middle", Before::installedThenBrokenBundle, 1, {} },
        // Only the folders made for the plug-ins fail; the rest installs and is removed again.
        { "uninstall after a partial install", Before::fileInTheWay, 1, { "usr d 755", "usr/local d 755",
                                                                           "usr/local/share d 755",
                                                                           "usr/local/share/Adobe f 644" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        fs::remove_all (root);
        fs::remove_all (home);
        fs::create_directories (root);
        fs::create_directories (home);
        fs::remove_all (bundle.parent_path() / "Quillet");
        bundle = makeFixtureBundle (scratch.path());

        if (c.before == Before::installed || c.before == Before::installedThenBrokenBundle)
        {
            ASSERT_EQ (install().status, 0);
            writeFile (root / "opt/quillet-art/marker", "old install");
        }
        if (c.before == Before::installedThenBrokenBundle)
            ASSERT_EQ (::mkfifo ((bundle / "Nuvora-App/quillet-art/lib/pipe").c_str(), 0644), 0);
        if (c.before == Before::fileInTheWay)
            writeFile (root / "usr/local/share/Adobe", "not a folder");

        const auto run = install();
        EXPECT_EQ (run.signal, 0) << run.output;
        EXPECT_EQ (run.status, c.installStatus) << run.output;
        // The helper protocol's lines are the progress, one part after the other.
        EXPECT_THAT (run.output, HasSubstr ("Ready\nItems: "));
        EXPECT_THAT (run.output, HasSubstr (c.installStatus == 0 ? "Finished: 0\n" : "Error: "));
        EXPECT_TRUE (fs::exists (root / "opt/quillet-art/quillet-art"));
        EXPECT_TRUE (fs::is_symlink (root / "usr/local/bin/quillet-art"));
        if (c.before == Before::installedThenBrokenBundle)
            EXPECT_EQ (readFile (root / "opt/quillet-art/marker"), "old install");
        EXPECT_THAT (describeTree (root), Not (testing::Contains (HasSubstr ("quillet-new"))));

        const auto removed = uninstall();
        EXPECT_EQ (removed.signal, 0) << removed.output;
        EXPECT_EQ (removed.status, 0) << removed.output;
        EXPECT_EQ (describeTree (root), c.leftAfterUninstall) << removed.output;
        EXPECT_THAT (describeTree (home), IsEmpty()) << removed.output;
    }
}

TEST_F (HeadlessInstallTest, NoHostMeansNoHostFolders)
{
    // The bundle as the build stages it: no Photoshop plug-ins, no Lightroom presets.
    for (const char* folder : { "Nuvora", "Nuvora-Lightroom" })
    {
        fs::remove_all (bundle / folder);
        fs::create_directories (bundle / folder);
    }

    const auto run = install();

    EXPECT_EQ (run.status, 0) << run.output;
    for (const auto& tree : { describeTree (root), describeTree (home) })
        for (const auto& line : tree)
            EXPECT_THAT (line, Not (testing::AnyOf (HasSubstr ("Adobe"), HasSubstr ("Affinity"), HasSubstr ("GIMP"))));
}

TEST_F (HeadlessInstallTest, WithoutAUsableDisplayTheProgramNeverCrashes)
{
    const struct
    {
        std::vector<std::string> arguments;
        const char* display;
        int status;
    } cases[] = {
        { { "--dest-root", root.string(), "--user-home", home.string() }, nullptr, 0 },
        { { "--dest-root", root.string(), "--user-home", home.string() }, ":4711", 0 },
        { { "--dest-root", root.string(), "--user-home", home.string() }, "", 0 },
        { { "--wizard", "--dest-root", root.string() }, nullptr, 2 },
        { { "--uninstall", "--wizard" }, nullptr, 2 },
        { { "--unknown" }, nullptr, 2 },
        { { "--uninstall", "--dest-root", root.string(), "--user-home", home.string() }, ":4711", 0 },
    };
    for (const auto& c : cases)
    {
        auto arguments = c.arguments;
        arguments.insert (arguments.begin(), { "--bundle", bundle.string() });
        if (std::find (arguments.begin(), arguments.end(), "--uninstall") != arguments.end())
            arguments.erase (arguments.begin(), arguments.begin() + 2);
        const auto run = installer (arguments, c.display);
        EXPECT_EQ (run.signal, 0) << run.output;
        EXPECT_EQ (run.status, c.status) << run.output;
    }
    // The last case took away what the first three installed.
    EXPECT_THAT (describeTree (root), IsEmpty());
    EXPECT_THAT (describeTree (home), IsEmpty());
}
