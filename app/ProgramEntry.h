#pragma once

#include <juce_events/juce_events.h>

namespace quillet::app
{
/** The program's main(): prints the usage (--help, -h) or the version
    (--version) and answers 0; runs a headless render when the first argument
    is --render (RenderCommand); otherwise hands the command line to the
    user's running instance when there is one (and answers 0); otherwise,
    with no display to open, says so on stderr and answers 1; otherwise runs
    the framework's application made by createApplication and answers its
    exit status. */
/** What --help prints. */
juce::String programUsage();
/** What --version prints: the name and the version, e.g. "Quillet Art 1.2.0". */
juce::String programVersionLine (const juce::String& applicationName);
/** The line printed when no display can be opened. */
inline constexpr const char* noDisplayMessage =
    "quillet-art: cannot open a display; set DISPLAY, or use --render for headless work";

int runProgram (int argc, char* argv[], const juce::String& applicationName,
                juce::JUCEApplicationBase::CreateInstanceFunction createApplication);
} // namespace quillet::app
