// What the program says before it opens a window: the usage, its version,
// and a plain line (not a crash) when there is no display to open.
#include "QuilletVersion.h"
#include "app/ProgramEntry.h"
#include "tests/common/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
// Runs the built program as a child process and checks what it prints and returns when there is no
// usable display. The child inherits its environment, so runProgram changes DISPLAY and
// XDG_RUNTIME_DIR in this process, starts the program, collects its output and sets the variables
// again before it returns. Those variables are shared by the whole process, so two calls must not
// overlap. A status of -1 means that the child did not start, and no expectation here accepts it.
struct Outcome
{
    int status = -1;
    juce::String output;
};

/** Runs the program with DISPLAY set to `display` (unset when null) and its
    own runtime folder, so no running instance answers. */
Outcome runProgram (const juce::StringArray& arguments, const char* display)
{
    const juce::File program (QUILLET_APP_PATH);
    const auto runtime = juce::File (quillet::test::testRootFolder()).getChildFile ("entry-runtime");
    runtime.createDirectory();

    const char* previous = std::getenv ("DISPLAY");
    const juce::String saved = previous != nullptr ? juce::String (previous) : juce::String();
    const juce::String savedRuntime = juce::String (std::getenv ("XDG_RUNTIME_DIR"));
    if (display != nullptr)
        ::setenv ("DISPLAY", display, 1);
    else
        ::unsetenv ("DISPLAY");
    ::setenv ("XDG_RUNTIME_DIR", runtime.getFullPathName().toRawUTF8(), 1);

    juce::StringArray command (program.getFullPathName());
    command.addArray (arguments);
    juce::ChildProcess child;
    Outcome outcome;
    if (child.start (command))
    {
        // Debug builds of JUCE announce their version first (the sanitizer
        // runs use one); that line is the framework's, not the program's.
        auto lines = juce::StringArray::fromLines (child.readAllProcessOutput());
        if (lines[0].startsWith ("JUCE v"))
            lines.remove (0);
        outcome.output = lines.joinIntoString ("\n");
        child.waitForProcessToFinish (30000);
        outcome.status = (int) child.getExitCode();
    }

    if (previous != nullptr)
        ::setenv ("DISPLAY", saved.toRawUTF8(), 1);
    else
        ::unsetenv ("DISPLAY");
    ::setenv ("XDG_RUNTIME_DIR", savedRuntime.toRawUTF8(), 1);
    return outcome;
}
} // namespace

TEST (ProgramEntry, WithoutADisplayItSaysSoAndExitsWithOne)
{
    // A missing variable, an empty one, a local display number, and a host under .invalid, a
    // reserved ending that does not resolve.
    for (const char* display : { (const char*) nullptr, "", ":4711", "nowhere.invalid:0" })
    {
        SCOPED_TRACE (display == nullptr ? "unset" : display);
        for (const auto& arguments : { juce::StringArray(), juce::StringArray ("photo.jpg") })
        {
            const auto outcome = runProgram (arguments, display);
            EXPECT_EQ (outcome.status, 1);
            EXPECT_EQ (outcome.output.trim(), quillet::app::noDisplayMessage);
        }
    }
}

TEST (ProgramEntry, HelpAndVersionNeedNoDisplay)
{
    const auto versionLine = std::string ("Quillet Art ") + quillet::version::text;
    struct Case
    {
        const char* argument;
        const char* expectedStart;
    };
    for (const auto& c : { Case { "--help", "usage: quillet-art [PHOTO | PROJECT.nvp]" },
                           Case { "-h", "usage: quillet-art [PHOTO | PROJECT.nvp]" },
                           Case { "--version", versionLine.c_str() } })
    {
        SCOPED_TRACE (c.argument);
        const auto outcome = runProgram (juce::StringArray (c.argument), nullptr);
        EXPECT_EQ (outcome.status, 0);
        EXPECT_TRUE (outcome.output.startsWith (c.expectedStart)) << outcome.output;
    }

    const auto help = runProgram (juce::StringArray ("--help"), nullptr).output;
    for (const char* mentioned : { "--render", "--preset", "--set", "--seed", "--preview", "--quality", "strokeStyle" })
        EXPECT_TRUE (help.contains (mentioned)) << mentioned;
}
