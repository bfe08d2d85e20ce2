// The plug-in's session without GIMP: the private folder, the files it writes,
// the program it starts, every way the program can end, and the clean-up.
// The program's side is played by the stand-in (tests/hoststandin).
#include "hosts/gimp/ExchangeSession.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

using namespace quillet::gimp;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace
{
const fs::path standIn = fs::path (QUILLET_STANDIN_FOLDER) / "quillet-art";

// Gives an empty string when the file cannot be opened. The polling for the pid file and the /proc
// check depend on that.
std::string readText (const fs::path& file)
{
    std::ifstream in (file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Uses lstat, so a link reports its own mode and not its target's. info starts zeroed, so a
// missing path gives 0 and fails a comparison with 0700.
unsigned modeOf (const fs::path& path)
{
    struct stat info {};
    ::lstat (path.c_str(), &info);
    return info.st_mode & 0777;
}

RequestImage smallRgb()
{
    RequestImage image;
    image.width = 3;
    image.height = 2;
    image.layout = { 3, 3 };
    // Rows are packed without padding: 3 pixels of 3 bytes. Two rows make the 18 bytes filled
    // below, and the "short" case expects that total in its message.
    image.rowBytes = 9;
    for (int i = 0; i < 18; ++i)
        image.pixels.push_back ((uint8_t) (i * 10));
    return image;
}

class ExchangeSessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folderPath = ExchangeFolder::defaultPath();
        record = fs::path (std::getenv ("XDG_DATA_HOME")).parent_path() / ("record-" + std::to_string (::getpid()));
        ::setenv ("QUILLET_STANDIN_RECORD", record.c_str(), 1);
        ::unsetenv ("QUILLET_STANDIN");
        ::unsetenv ("QUILLET_STANDIN_DELAY_MS");
    }
    void TearDown() override { fs::remove_all (record); }

    // Plays one whole session as the plug-in would: open the folder, take the lock, run the
    // program. The folder object is local, so the lock is released on return and a test may call
    // this repeatedly.
    SessionOutcome run (const std::optional<std::string>& replay = std::nullopt)
    {
        std::string error;
        auto folder = ExchangeFolder::open (folderPath, error);
        EXPECT_TRUE (folder.has_value()) << error;
        // A plain return, because ASSERT macros cannot be used in a function that returns a value.
        if (! folder)
            return {};
        EXPECT_TRUE (folder->tryLock());
        return runSession (*folder, standIn, smallRgb(), replay, [this] { ++ticks; });
    }

    bool noExchangeFileLeft() const
    {
        // symlink_status looks at the name itself, so a dangling link also counts as a file left
        // behind.
        for (const char* name : { imageFileName, flagFileName, dataFileName, actionDataFileName })
            if (fs::exists (fs::symlink_status (folderPath / name)))
                return false;
        return true;
    }

    fs::path folderPath;
    fs::path record;
    int ticks = 0;
};
} // namespace

TEST_F (ExchangeSessionTest, AnAppliedSessionBringsTheResultBack)
{
    ::setenv ("QUILLET_STANDIN_DELAY_MS", "400", 1);
    // The 400 ms delay set above keeps the session waiting long enough for the progress callback
    // to run at least twice.
    const auto outcome = run();

    ASSERT_EQ (outcome.kind, SessionOutcome::Kind::applied) << outcome.message;
    const auto sent = smallRgb().pixels;
    ASSERT_EQ (outcome.result.pixels.size(), sent.size());
    for (size_t i = 0; i < sent.size(); ++i)
        EXPECT_EQ (outcome.result.pixels[i], 255 - sent[i]) << i;
    EXPECT_EQ (outcome.result.applicationName, "Quillet Art");
    EXPECT_THAT (outcome.result.actionData, HasSubstr ("<key>EffectName</key><string>StandIn</string>"));
    EXPECT_GE (ticks, 2); // the wait kept GIMP's progress moving
    EXPECT_TRUE (noExchangeFileLeft());

    // What the program was handed: the launch argument and private files.
    const auto seen = readText (record / "seen.txt");
    EXPECT_THAT (seen, HasSubstr ("argument Photoshop\n"));
    EXPECT_THAT (seen, HasSubstr ("folder 700\n"));
    EXPECT_THAT (seen, HasSubstr ("file .NuvoImg.dat 600\n"));
    EXPECT_THAT (seen, HasSubstr ("file .NuvoFlag.dat 600\n"));
    // Tied to the picture from smallRgb; changing its size or row length changes this header line
    // too.
    EXPECT_THAT (seen, HasSubstr ("name Quillet Art\nextra 0\nheader 2 0 0 0 3 2 3 9 0 0 0 0 0 0\n"));
    // No replay was requested, so no action data may reach the program.
    EXPECT_FALSE (fs::exists (record / "action.xml"));
}

TEST_F (ExchangeSessionTest, AReplayHandsOverTheActionData)
{
    const std::string action = "<?xml version=\"1.0\"?><plist><dict><key>EffectName</key><string>X</string></dict></plist>";
    const auto outcome = run (action);

    ASSERT_EQ (outcome.kind, SessionOutcome::Kind::applied) << outcome.message;
    // Compared in full: the action data must arrive byte for byte, with nothing added or
    // re-encoded.
    EXPECT_EQ (readText (record / "action.xml"), action);
    EXPECT_THAT (readText (record / "seen.txt"), HasSubstr ("extra 4\n"));
    EXPECT_THAT (readText (record / "seen.txt"), HasSubstr ("file .NuvoActionData.dat 600\n"));
    EXPECT_TRUE (noExchangeFileLeft());
}

TEST_F (ExchangeSessionTest, EveryEndWithoutAResultChangesNothingAndSaysWhy)
{
    const struct
    {
        const char* mode;
        SessionOutcome::Kind kind;
        const char* message;
    } cases[] = {
        { "refuse", SessionOutcome::Kind::notApplied, "could not read the picture GIMP handed over (exit status 174)" },
        { "quit", SessionOutcome::Kind::notApplied, "closed without applying" },
        { "crash", SessionOutcome::Kind::notApplied, "ended unexpectedly (signal 6)" },
        { "truncate", SessionOutcome::Kind::failed, "result could not be read: the pixel block is cut short" },
        { "short", SessionOutcome::Kind::failed, "holds 17 bytes instead of 18" },
    };
    for (const auto& c : cases)
    {
        ::setenv ("QUILLET_STANDIN", c.mode, 1);
        const auto outcome = run();
        EXPECT_EQ (outcome.kind, c.kind) << c.mode;
        EXPECT_THAT (outcome.message, HasSubstr (c.message)) << c.mode;
        // Pixels must stay empty even for the damaged results, so that a caller cannot pick up
        // part of a picture.
        EXPECT_TRUE (outcome.result.pixels.empty()) << c.mode;
        EXPECT_TRUE (noExchangeFileLeft()) << c.mode;
    }
}

TEST_F (ExchangeSessionTest, ALeftoverOfACrashedSessionIsRemovedNeverRead)
{
    fs::create_directories (folderPath);
    ::chmod (folderPath.c_str(), 0700);
    // The length is passed explicitly because the data contains zero bytes, at which a C string
    // would end.
    std::ofstream (folderPath / dataFileName, std::ios::binary).write ("\x20\0\0\0", 4);
    std::ofstream (folderPath / imageFileName) << "an old result";
    std::ofstream (folderPath / actionDataFileName) << "<old/>";
    ::setenv ("QUILLET_STANDIN", "quit", 1);

    const auto outcome = run();

    EXPECT_EQ (outcome.kind, SessionOutcome::Kind::notApplied); // the old marker did not count
    // seen.txt lists the files the program found, so a name missing from it was removed before the
    // program looked, not merely during the final clean-up.
    const auto seen = readText (record / "seen.txt");
    EXPECT_THAT (seen, ::testing::Not (HasSubstr (".NuvoData.dat")));
    EXPECT_THAT (seen, ::testing::Not (HasSubstr (".NuvoActionData.dat")));
    EXPECT_THAT (seen, HasSubstr ("name Quillet Art\n"));
    EXPECT_TRUE (noExchangeFileLeft());
}

TEST_F (ExchangeSessionTest, TheFolderIsPrivateAndNeverALink)
{
    std::string error;
    {
        // The inner block closes this folder before its mode is changed and it is opened again.
        auto folder = ExchangeFolder::open (folderPath, error);
        ASSERT_TRUE (folder.has_value()) << error;
        EXPECT_EQ (modeOf (folderPath), 0700u);
    }
    ::chmod (folderPath.c_str(), 0777);
    // An existing folder with wider permissions is accepted but narrowed back to 0700, not
    // refused.
    EXPECT_TRUE (ExchangeFolder::open (folderPath, error).has_value()) << error;
    EXPECT_EQ (modeOf (folderPath), 0700u);

    const auto elsewhere = folderPath.parent_path() / "elsewhere";
    fs::create_directories (elsewhere);
    // Makes room for a link of the same name; creating the link would fail while the folder
    // exists.
    fs::remove_all (folderPath);
    fs::create_directory_symlink (elsewhere, folderPath);
    EXPECT_FALSE (ExchangeFolder::open (folderPath, error).has_value());
    EXPECT_THAT (error, HasSubstr ("not a folder of its own"));
    // Removes the link, not the folder it points to. Left in place, it would make the next open of
    // this path fail.
    fs::remove (folderPath);
}

TEST_F (ExchangeSessionTest, AFileInTheWayIsNeverFollowedOrReplaced)
{
    std::string error;
    auto folder = ExchangeFolder::open (folderPath, error);
    ASSERT_TRUE (folder.has_value()) << error;
    const auto target = folderPath.parent_path() / "target";
    std::ofstream (target) << "keep";
    // The link occupies the name the session wants to write. Following it would overwrite or read
    // a file outside the private folder.
    fs::create_symlink (target, folderPath / imageFileName);

    EXPECT_FALSE (folder->writeNewFile (imageFileName, { 1, 2, 3 }, error));
    EXPECT_FALSE (folder->readFile (imageFileName, 100, error).has_value());
    EXPECT_EQ (readText (target), "keep");
    folder->removeExchangeFiles();
    // Clean-up must delete the link itself and leave its target alone.
    EXPECT_TRUE (fs::exists (target));
    EXPECT_FALSE (fs::exists (fs::symlink_status (folderPath / imageFileName)));
}

TEST_F (ExchangeSessionTest, OnlyOneSessionAtATime)
{
    std::string error;
    auto first = ExchangeFolder::open (folderPath, error);
    // A second handle in the same process. The lock must belong to the handle: POSIX record locks,
    // which are held per process, would let both attempts succeed.
    auto second = ExchangeFolder::open (folderPath, error);
    ASSERT_TRUE (first && second) << error;
    EXPECT_TRUE (first->tryLock());
    EXPECT_FALSE (second->tryLock());
    // Destroying the folder object is what releases the lock; there is no separate unlock call.
    first.reset();
    EXPECT_TRUE (second->tryLock());
}

TEST_F (ExchangeSessionTest, TheProgramIsFoundBesideThePluginThenOnThePath)
{
    const auto base = fs::path (std::getenv ("XDG_DATA_HOME")).parent_path() / "programs";
    for (const char* folder : { "plugin", "bin1", "bin2", "plain" })
        fs::create_directories (base / folder);
    for (const char* program : { "plugin/quillet-art", "bin2/quillet-art", "plain/quillet-art" })
    {
        // The program under "plain" gets mode 0644, so it exists but cannot be executed; the other
        // two get 0755.
        std::ofstream (base / program) << "#!/bin/sh\n";
        ::chmod ((base / program).c_str(), std::string (program).rfind ("plain", 0) == 0 ? 0644 : 0755);
    }
    const std::string path = "relative:" + (base / "plain").string() + ":" + (base / "bin1").string() + ":"
                             + (base / "bin2").string();

    EXPECT_EQ (findProgram (base / "plugin", path.c_str()), base / "plugin/quillet-art");
    // Nothing lies beside the plug-in in bin1, so the path is searched in order: the relative
    // entry is passed over, plain holds a file that is not executable, bin1 is empty, and bin2
    // matches.
    EXPECT_EQ (findProgram (base / "bin1", path.c_str()), base / "bin2/quillet-art"); // not executable ones skipped
    EXPECT_FALSE (findProgram (base / "bin1", "relative:bin1").has_value());
    // An empty plug-in folder and an unset PATH must give no result, not a crash.
    EXPECT_FALSE (findProgram ({}, nullptr).has_value());
}

TEST_F (ExchangeSessionTest, TheProgramEndsWhenThePluginIsStopped)
{
    // GIMP's Cancel button kills the plug-in; the program must not live on.
    const auto pidFile = record.parent_path() / ("program-" + std::to_string (::getpid()) + ".pid");
    ::setenv ("QUILLET_STANDIN_PIDFILE", pidFile.c_str(), 1);
    ::setenv ("QUILLET_STANDIN_DELAY_MS", "20000", 1);
    // The child inherits the variables set above and plays the plug-in. It leaves through _exit,
    // so it never returns into the test runner or runs its exit handlers.
    const pid_t plugin = ::fork();
    if (plugin == 0)
    {
        run();
        ::_exit (0);
    }
    ASSERT_GT (plugin, 0);
    std::string text;
    // Waits up to 5 seconds (100 times 50 ms) for the program to write its process id, which also
    // proves that it started before the plug-in is killed.
    for (int i = 0; i < 100 && text.empty(); ++i)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
        text = readText (pidFile);
    }
    ::unsetenv ("QUILLET_STANDIN_PIDFILE");
    ASSERT_FALSE (text.empty());
    const int program = std::stoi (text);

    ::kill (plugin, SIGKILL);
    // SIGKILL cannot be caught, so the plug-in gets no chance to stop the program itself. waitpid
    // then reaps the child, so that it does not remain as a zombie.
    int status = 0;
    ::waitpid (plugin, &status, 0);

    // Gone, or a zombie waiting for whoever adopted it.
    auto running = [program] {
        const auto stat = readText ("/proc/" + std::to_string (program) + "/stat");
        // The stat line reads like "123 (name) S ...". The name may itself contain brackets, so
        // the last one is searched for, and the state letter stands two characters after it. If
        // the process is gone the text is empty and the lambda returns false.
        const auto close = stat.rfind (')');
        return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
    };
    // Allows 3 seconds. With at most 5 seconds of waiting before, this stays well under the 20
    // second delay, so the test cannot pass just because the program finished by itself.
    for (int i = 0; i < 60 && running(); ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
    EXPECT_FALSE (running());
    fs::remove (pidFile);
}

TEST_F (ExchangeSessionTest, AProgramThatCannotStartIsReported)
{
    std::string error;
    auto folder = ExchangeFolder::open (folderPath, error);
    ASSERT_TRUE (folder.has_value()) << error;
    const auto outcome = runSession (*folder, folderPath.parent_path() / "no-such-program", smallRgb(), std::nullopt, {});
    EXPECT_EQ (outcome.kind, SessionOutcome::Kind::failed);
    EXPECT_THAT (outcome.message, HasSubstr ("cannot start"));
    EXPECT_THAT (outcome.message, HasSubstr ("No such file"));
    // The picture files must be cleared away even though no program ever ran to read them.
    EXPECT_TRUE (noExchangeFileLeft());
}
