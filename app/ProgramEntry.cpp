/*
 * Decides what one start of the program becomes, from the cheapest answer to the full application.
 * Help, version and headless rendering return before any single-instance work. After that a start
 * is either a host's plug-in request, which stays in this process, or an ordinary one, which first
 * tries to reach a running instance. Only a start that still has work and a display enters the
 * framework's main loop. The instance channel given to GenericApplication points at a local
 * variable here, so it is cleared before that variable goes.
 */
#include "app/ProgramEntry.h"

#include "app/GenericApplication.h"
#include "app/HostLaunch.h"
#include "app/HostReplay.h"
#include "app/OpenCommandLine.h"
#include "app/RenderCommand.h"
#include "app/RenderCommandOptions.h"
#include "platform/DisplayCheck.h"
#include "platform/SingleInstance.h"
#include "QuilletVersion.h"

#include <cstdio>

namespace quillet::app
{
// The pieces are joined into one string, so each must carry its own line end. As an example of the
// sharding rule, --shard 1/3 takes the photos at positions 1, 4, 7 and so on, counting from 0.
juce::String programUsage()
{
    return "usage: quillet-art [PHOTO | PROJECT.nvp]\n"
           "       quillet-art --render INPUT OUTPUT [--preset FILE] [--set KEY=VALUE]... [--seed N] [--preview] [--quality 0-100]\n"
           "       quillet-art --render INPUT... --output-dir DIR [--format EXT] [--suffix TEXT] [--seed-each]\n"
           "                   [-j N] [--overwrite] [--recursive] [--shard I/N] and the options above\n"
           "       quillet-art --help | --version\n"
           "\n"
           "With a photo or project, opens it (in the running window when there is one).\n"
           "--render draws INPUT as line art into OUTPUT (format from its extension) without a window.\n"
           "  --preset FILE   start from a saved preset\n"
           "  --set KEY=VALUE set one value: preSharpen, preSharpenSize, colorizeEdges, strokeLength, sharpen,\n"
           "                  brightenLight, smoothing, postSharpen, saturation, contrast, strokeStyle\n"
           "  --seed N        random values from seed N\n"
           "  --preview       render at preview size (longer side at most 1500)\n"
           "  --quality Q     JPEG / JPEG 2000 quality, 0-100\n"
           "With --output-dir, each INPUT photo (or every photo in an INPUT folder) is drawn into DIR as its\n"
           "name + TEXT + .EXT; outputs newer than their photo are skipped.\n"
           "  --format EXT    jpg, jp2, png or tiff (default: the photo's own, else jpg)\n"
           "  --seed-each     with --seed, each photo its own random values\n"
           "  -j N            use at most N processors\n"
           "  --overwrite     render again even when the output is newer\n"
           "  --recursive     subfolders too, mirrored in DIR\n"
           "  --shard I/N     only every N-th photo of the sorted list, starting at I (0 <= I < N)\n";
}

juce::String programVersionLine (const juce::String& applicationName)
{
    // Has no line end of its own, unlike the usage text; the caller adds it.
    return applicationName + " " + quillet::version::text;
}

int runProgram (int argc, char* argv[], const juce::String& applicationName,
                juce::JUCEApplicationBase::CreateInstanceFunction createApplication)
{
    // The program's own name in argv[0] is left out, so arguments[0] is the first thing the user
    // typed.
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    // Help and version count only when they stand alone; with further arguments the start goes on
    // to the checks below.
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h"))
    {
        std::fputs (programUsage().toRawUTF8(), stdout);
        return 0;
    }
    if (arguments.size() == 1 && arguments[0] == "--version")
    {
        std::printf ("%s\n", programVersionLine (applicationName).toRawUTF8());
        return 0;
    }

    // A headless render needs no window, no display and no running instance.
    if (RenderCommandOptions::isRenderCommand (arguments))
        return RenderCommand::run (arguments, juce::File::getCurrentWorkingDirectory(), RenderCommand::standardErrorSink(),
                                  RenderCommand::terminalProgressLine());

    // A host's plug-in waits for this very process: it never hands its
    // request to a window that is already open.
    const auto launch = hostlaunch::detectForThisProcess (arguments);
    // Stored before the application is created, so that code running later can ask how this
    // process was started.
    hostlaunch::setCurrent (launch);
    // Must live until the framework's main loop has returned, because the application may hold a
    // pointer to it through the instance channel.
    platform::SingleInstance instance (platform::SingleInstance::defaultOptions (applicationName));
    // The current folder goes along because relative paths typed here would mean something else in
    // the running instance's folder.
    const auto commandLine = commandLineForHandOff (arguments, juce::File::getCurrentWorkingDirectory());
    // For a host launch claim() is not called at all; the value "unavailable" merely leads it past
    // the hand-off.
    const auto claim = launch.isHostLaunch() ? platform::SingleInstance::Claim::unavailable : instance.claim (commandLine);
    switch (claim)
    {
        case platform::SingleInstance::Claim::handedOff:
            return 0;
        case platform::SingleInstance::Claim::noAnswer:
            // The other instance may still be alive, so this start ends with 1 and does not open a
            // second window beside it.
            std::fprintf (stderr, "%s is already running but did not answer; nothing was opened.\n",
                          applicationName.toRawUTF8());
            return 1;
        case platform::SingleInstance::Claim::unavailable:
            // A host launch gets here by design, so it goes on without the warning meant for a
            // missing folder.
            if (launch.isHostLaunch())
                break;
            std::fprintf (stderr, "%s: no private folder for the single-instance hand-off in %s; "
                                  "later launches will start their own instance.\n",
                          applicationName.toRawUTF8(),
                          platform::SingleInstance::defaultFolder (applicationName).getFullPathName().toRawUTF8());
            break;
        case platform::SingleInstance::Claim::primary:
            // Only the primary instance gets a channel; in the other cases none is set here.
            GenericApplication::setInstanceChannel (&instance);
            break;
    }

    // Without a display the framework would die making the first window;
    // a host's replay needs none.
    if (! platform::canOpenDisplay())
    {
        // A replay that gives no value falls through to the display message. No channel needs
        // clearing before this return, since a host launch never becomes primary.
        if (launch.isHostLaunch())
            if (const auto replayed = replayWithoutWindow (launch))
                return *replayed;
        GenericApplication::setInstanceChannel (nullptr);
        std::fprintf (stderr, "%s\n", noDisplayMessage);
        return 1;
    }

    // The framework's main() creates the application through this pointer, so it has to be set
    // first.
    juce::JUCEApplicationBase::createInstance = createApplication;
    const int status = juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));
    GenericApplication::setInstanceChannel (nullptr);
    return status;
}
} // namespace quillet::app
