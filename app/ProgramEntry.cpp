#include "app/ProgramEntry.h"

#include "app/GenericApplication.h"
#include "app/OpenCommandLine.h"
#include "app/RenderCommand.h"
#include "app/RenderCommandOptions.h"
#include "platform/SingleInstance.h"

#include <cstdio>

namespace quillet::app
{
int runProgram (int argc, char* argv[], const juce::String& applicationName,
                juce::JUCEApplicationBase::CreateInstanceFunction createApplication)
{
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    // A headless render needs no window, no display and no running instance.
    if (RenderCommandOptions::isRenderCommand (arguments))
        return RenderCommand::run (arguments, juce::File::getCurrentWorkingDirectory(), RenderCommand::standardErrorSink());

    platform::SingleInstance instance (platform::SingleInstance::defaultOptions (applicationName));
    const auto commandLine = commandLineForHandOff (arguments, juce::File::getCurrentWorkingDirectory());
    switch (instance.claim (commandLine))
    {
        case platform::SingleInstance::Claim::handedOff:
            return 0;
        case platform::SingleInstance::Claim::noAnswer:
            std::fprintf (stderr, "%s is already running but did not answer; nothing was opened.\n",
                          applicationName.toRawUTF8());
            return 1;
        case platform::SingleInstance::Claim::unavailable:
            std::fprintf (stderr, "%s: no private folder for the single-instance hand-off in %s; "
                                  "later launches will start their own instance.\n",
                          applicationName.toRawUTF8(),
                          platform::SingleInstance::defaultFolder (applicationName).getFullPathName().toRawUTF8());
            break;
        case platform::SingleInstance::Claim::primary:
            GenericApplication::setInstanceChannel (&instance);
            break;
    }

    juce::JUCEApplicationBase::createInstance = createApplication;
    const int status = juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));
    GenericApplication::setInstanceChannel (nullptr);
    return status;
}
} // namespace quillet::app
