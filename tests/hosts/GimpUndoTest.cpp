// One undo step restores the picture. GIMP's procedure database has no undo, so
// this runs GIMP with its window on the test's X server, drives it through
// Script-Fu's server and presses Ctrl+Z as a user would (QUILLET_TEST_RUN_SERIAL:
// the real keyboard is used). The stand-in plays the program.
#include "tests/hosts/GimpBatch.h"

#include <gmock/gmock.h>

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Starts a windowed GIMP as a child process, talks to its Script-Fu server over a local socket and
// compares saved pictures before and after one Ctrl+Z. The order matters: the test waits until the
// server answers, applies the filter, checks that the picture changed, presses the keys and then
// saves again and again until the original returns. Each request opens its own connection, and
// images are named by Scheme expressions that the server evaluates anew every time. The child is
// ended by a scope guard, also when an assertion leaves the test early.
extern char** environ;

using namespace quillet::test;
using ::testing::HasSubstr;

namespace
{
/** One request to Script-Fu's server: 'G', a 16-bit length, the expression;
    the answer: 'G', an error byte, a 16-bit length, the output. */
std::pair<bool, std::string> evaluate (int port, const std::string& expression)
{
    // A new socket is made for each call, so a refused attempt while GIMP is still starting leaves
    // nothing behind for the next.
    const int fd = ::socket (AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons ((uint16_t) port);
    address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    if (::connect (fd, reinterpret_cast<sockaddr*> (&address), sizeof address) != 0)
    {
        ::close (fd);
        return { false, "no connection" };
    }
    std::string request = "G";
    // The length goes out high byte first: 300 characters are sent as 1 and 44. Two bytes hold at
    // most 65535, so expressions have to stay within that.
    request += (char) ((expression.size() >> 8) & 0xff);
    request += (char) (expression.size() & 0xff);
    request += expression;
    (void) ::write (fd, request.data(), request.size());
    unsigned char head[4] {};
    size_t got = 0;
    // A stream socket may deliver fewer bytes than asked for, so the four header bytes are
    // gathered in a loop. If the connection ends early, got stays below 4 and the call reports
    // failure.
    while (got < 4)
    {
        const auto n = ::read (fd, head + got, 4 - got);
        if (n <= 0)
            break;
        got += (size_t) n;
    }
    std::string output ((size_t) (head[2] << 8 | head[3]), '\0');
    size_t read = 0;
    while (got == 4 && read < output.size())
    {
        const auto n = ::read (fd, output.data() + read, output.size() - read);
        if (n <= 0)
            break;
        read += (size_t) n;
    }
    ::close (fd);
    // Success needs a complete header, the letter G and an error byte of 0; the output is returned
    // either way, so a failure can be printed.
    return { got == 4 && head[0] == 'G' && head[1] == 0, output };
}

// True only when the shell could be started and the command ended with status 0.
bool run (const std::string& command) { return std::system (command.c_str()) == 0; }
} // namespace

TEST (GimpUndoTest, OneUndoStepRestoresThePicture)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_FAIL() << "needs an X server (run under xvfb-run -a)";
    GimpTestHome home;
    ASSERT_EQ (home.firstStart.status, 0) << home.firstStart.log;
    GimpTestHome::useProgramFolder (QUILLET_STANDIN_FOLDER);
    ::unsetenv ("QUILLET_STANDIN");
    const auto original = gradientPicture (64, 48, 3, false);
    ASSERT_TRUE (writePicture (home / "photo.png", original));

    // Deriving the port from the process id keeps test runs at the same time apart: id 54321 gives
    // 20000 + 14321 = 34321. The result lies between 20000 and 39999.
    const int port = 20000 + (int) (::getpid() % 20000);
    const std::string server = "(plug-in-script-fu-server RUN-NONINTERACTIVE \"127.0.0.1\" " + std::to_string (port) + " \""
                               + (home / "server.log").string() + "\")";
    const auto gimpLog = home / "gimp-window.log";
    // The -n option asks for an instance of its own, so a GIMP that is already open does not take
    // the photo over. There is no option for running without an interface, because the test needs
    // the window.
    std::vector<std::string> arguments { "gimp", "-n", "-d", "-f", "--no-splash", (home / "photo.png").string(), "-b", server };
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back (argument.data());
    argv.push_back (nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    // The actions run in the order they were added: standard output is opened onto the log first,
    // and standard error is then made a copy of it.
    posix_spawn_file_actions_addopen (&actions, 1, gimpLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2 (&actions, 1, 2);
    pid_t gimp = -1;
    ASSERT_EQ (posix_spawnp (&gimp, "gimp", &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy (&actions);
    // Ends and reaps GIMP on every way out of the test. It is declared after home and so destroyed
    // before it, which means GIMP is gone by the time the home is torn down. Until waitpid has
    // run, the process id cannot be given to another process, so the signal is also harmless after
    // GIMP has quit by itself.
    struct Ender
    {
        pid_t pid;
        ~Ender()
        {
            ::kill (pid, SIGTERM);
            int status = 0;
            ::waitpid (pid, &status, 0);
        }
    } ender { gimp };

    // The server answers once GIMP has started and opened the photo.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (120);
    bool ready = false;
    while (! ready && std::chrono::steady_clock::now() < deadline)
    {
        // The image list is printed with a vector, so "#(" tells a real answer from "no
        // connection".
        ready = evaluate (port, "(gimp-image-list)").second.find ("#(") != std::string::npos;
        if (! ready)
            std::this_thread::sleep_for (std::chrono::milliseconds (500));
    }
    ASSERT_TRUE (ready) << readText (gimpLog);

    // The list call returns a count and then a vector of ids; this takes the first id, that of the
    // photo.
    const std::string image = "(vector-ref (cadr (gimp-image-list)) 0)";
    const std::string layer = "(car (gimp-image-get-active-drawable " + image + "))";
    auto save = [&] (const std::string& name) {
        const auto file = schemeString ((home / name).string());
        return evaluate (port, "(file-png-save2 RUN-NONINTERACTIVE " + image + " " + layer + " " + file + " " + file
                                   + " 0 9 0 0 0 0 0 0 0)");
    };
    // The selection is made before the filter runs, so the filter is the newest undo step and a
    // single Ctrl+Z reaches it.
    const auto applied = evaluate (port, "(begin (gimp-image-select-ellipse " + image + " CHANNEL-OP-REPLACE 16 12 32 24)"
                                         " (plug-in-quillet-art RUN-NONINTERACTIVE " + image + " " + layer + " \"<replay/>\")"
                                         " (gimp-displays-flush))");
    ASSERT_TRUE (applied.first) << applied.second;
    ASSERT_TRUE (save ("applied.png").first);
    // Without a visible change the undo check below would pass even if the filter had done
    // nothing.
    EXPECT_NE (readPicture (home / "applied.png").samples, original.samples);

    // Ctrl+Z over the image window, as a user presses it.
    const auto window = home / "window.txt";
    ASSERT_TRUE (run ("xdotool search --onlyvisible --name ' – GIMP$' > '" + window.string() + "'")) << readText (gimpLog);
    const auto id = readText (window).substr (0, readText (window).find ('\n'));
    // The key press names no window and goes wherever the keyboard input is directed, so the
    // pointer is first moved over the image window and given half a second.
    ASSERT_TRUE (run ("xdotool mousemove --window " + id + " 600 400 && sleep 0.5 && xdotool key ctrl+z"));

    // The undo is done on GIMP's own time; wait for the picture to come back.
    bool restored = false;
    // Forty attempts of 250 ms allow about ten seconds.
    for (int attempt = 0; attempt < 40 && ! restored; ++attempt)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (250));
        ASSERT_TRUE (save ("undone.png").first);
        restored = readPicture (home / "undone.png").samples == original.samples;
    }
    EXPECT_TRUE (restored);
    // The answer is ignored, since GIMP may close the connection while quitting.
    evaluate (port, "(gimp-quit 1)");
}
