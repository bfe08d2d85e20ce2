#pragma once

#include <juce_events/juce_events.h>

namespace quillet::app
{
/** The program's main(): runs a headless render when the first argument is
    --render (RenderCommand); otherwise hands the command line to the user's running
    instance when there is one (and answers 0), otherwise runs the framework's
    application made by createApplication and answers its exit status. */
int runProgram (int argc, char* argv[], const juce::String& applicationName,
                juce::JUCEApplicationBase::CreateInstanceFunction createApplication);
} // namespace quillet::app
