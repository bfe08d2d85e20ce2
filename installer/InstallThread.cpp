/*
 * Runs an installation on a background thread and reports it to a listener on the message thread.
 * The run method first counts the per-user items, then does the system part and, if that was
 * authorised, the user part. Each part either copies in this process or starts a helper whose
 * output lines are parsed into events; both ways end in handleEvent, which keeps the counters and
 * posts progress. The counters belong to the running thread, while currentProcess is shared with
 * the destructor under processLock.
 */
#include "installer/InstallThread.h"

#include "installer/InstallHelperMode.h"
#include "installer/InstallPlan.h"
#include "platform/SpawnedProcess.h"

#include <juce_events/juce_events.h>

namespace quillet::installer
{
namespace
{
    // pkexec's answers when the user dismissed the dialog or was not authorised.
    constexpr int elevationDismissed = 126;
    constexpr int elevationNotAuthorised = 127;
    constexpr int copyStartDelayMs = 400;

    // Plain text replacement, not printf formatting: the format "Copy Rights Unsuccessful: %d"
    // with 126 gives "Copy Rights Unsuccessful: 126".
    juce::String logLine (const char* format, int value)
    {
        return juce::String (format).replace ("%d", juce::String (value));
    }
} // namespace

/** Hands calls to the message thread; cleared when the thread object goes, so
    that a call still queued then does nothing. */
struct InstallThread::Delivery
{
    // Has no lock. Posted calls read it on the message thread, so the InstallThread should be
    // destroyed there as well.
    InstallListener* listener = nullptr;
};

InstallThread::InstallThread (InstallOptions installOptions, InstallListener& listener)
    : juce::Thread ("Quillet install"), options (std::move (installOptions)), delivery (std::make_shared<Delivery>())
{
    delivery->listener = &listener;
}

InstallThread::~InstallThread()
{
    // The order matters: the exit flag is set first, so that the read loop stops at its next line,
    // and ending the helper then releases a readLine that is still blocked.
    signalThreadShouldExit();
    {
        // Holding the lock keeps runHelperProcess from clearing the pointer and destroying the
        // process during terminate.
        const std::lock_guard<std::mutex> lock (processLock);
        if (currentProcess != nullptr)
            currentProcess->terminate();
    }
    // A negative timeout waits as long as needed; a finite one could kill the thread in the middle
    // of a copy.
    stopThread (-1);
    delivery->listener = nullptr;
}

void InstallThread::start()
{
    startThread();
}

bool InstallThread::needsElevation (const InstallOptions& options)
{
    // A normal user without --dest-root needs elevation; the same user with it does not, unless
    // alwaysElevate is set.
    return options.alwaysElevate || (! platform::runningAsRoot() && options.destRoot.empty());
}

void InstallThread::post (std::function<void (InstallListener&)> call)
{
    // Captures the shared Delivery and not this, so a queued call stays valid after the
    // InstallThread is gone.
    juce::MessageManager::callAsync ([target = delivery, call = std::move (call)] {
        if (target->listener != nullptr)
            call (*target->listener);
    });
}

void InstallThread::run()
{
    // The per-user count is known before anything runs, so the bar moves evenly.
    HelperArguments userArguments;
    userArguments.scope = TargetScope::user;
    userArguments.bundle = options.bundle;
    userArguments.userHome = options.userHome;
    // Follows the same choice as runUserPart: a given --user-home wins, then the invoking user's
    // home. Otherwise the count could be for a different folder.
    if (userArguments.userHome.empty())
        if (const auto uid = platform::invokingUserId())
            if (const auto account = platform::findUserAccount (*uid))
                userArguments.userHome = account->home;
    expectedUserItems = (int) buildInstallPlan (TargetScope::user, InstallBundle (options.bundle),
                                                InstallTargetMap (userArguments.roots())).size();

    // A refusal has already been reported through authorisationFailed, so installationFinished is
    // not sent as well.
    if (! runSystemPart())
        return;
    runUserPart();
    post ([failed = failures] (InstallListener& listener) { listener.installationFinished (failed); });
}

bool InstallThread::runSystemPart()
{
    HelperArguments arguments;
    arguments.scope = TargetScope::system;
    arguments.bundle = options.bundle;
    arguments.destRoot = options.destRoot;

    if (! needsElevation (options))
    {
        post ([] (InstallListener& listener) { listener.installationAuthorised(); });
        // The installation page shows a moment before the bar moves.
        wait (copyStartDelayMs);
        runInstallPart (arguments, [this] (const InstallEvent& event) { handleEvent (event); });
        return true;
    }

    auto command = arguments.toArguments();
    command.insert (command.begin(), options.helperProgram.string());
    // Inserted last so that it ends up first: elevation program, helper program, then the helper's
    // arguments.
    command.insert (command.begin(), options.elevationProgram.string());
    const auto [status, wasReady] = runHelperProcess (command, std::nullopt);
    // Without "Ready" the rights were not obtained, even if the exit status is 0. A negative
    // status is a start error with its sign turned, so -2 is logged as 2; 126 and 127 get the
    // refusal text.
    if (! wasReady)
    {
        const auto line = status < 0 ? logLine ("Error Creating Initial Authorization: %d", -status)
                          : (status == elevationDismissed || status == elevationNotAuthorised)
                              ? logLine ("Copy Rights Unsuccessful: %d", status)
                              : logLine ("Error Creating Initial Authorization: %d", status);
        post ([line] (InstallListener& listener) { listener.authorisationFailed (line); });
        return false;
    }
    // Statuses 0 and 1 count as a helper that ran to its end; its failed items have already been
    // counted from its events.
    if (status != 0 && status != 1)
    {
        // The helper stopped before it could report all its items.
        ++failures;
        post ([status = status] (InstallListener& listener) {
            listener.itemFailed (status, "the system helper ended early");
        });
    }
    return true;
}

void InstallThread::runUserPart()
{
    // From here on, a "Ready" line is not announced again and an item count no longer overwrites
    // systemItems.
    countingUserPart = true;
    const auto invokingUser = platform::invokingUserId();
    if (! invokingUser.has_value())
    {
        HelperArguments arguments;
        arguments.scope = TargetScope::user;
        arguments.bundle = options.bundle;
        arguments.userHome = options.userHome;
        runInstallPart (arguments, [this] (const InstallEvent& event) { handleEvent (event); });
        return;
    }

    // Root on someone's behalf: their files are written by a helper that has
    // become them, so that nothing in their home is written with root's rights.
    const auto account = platform::findUserAccount (*invokingUser);
    // Counts as one failure and leaves the system part in place; run still reports the end.
    if (! account.has_value())
    {
        ++failures;
        post ([uid = *invokingUser] (InstallListener& listener) {
            listener.itemFailed (ESRCH, "no account for user " + juce::String ((int) uid));
        });
        return;
    }
    HelperArguments arguments;
    arguments.scope = TargetScope::user;
    arguments.bundle = options.bundle;
    arguments.userHome = options.userHome.empty() ? std::filesystem::path (account->home) : options.userHome;
    auto command = arguments.toArguments();
    command.insert (command.begin(), options.helperProgram.string());
    const auto [status, wasReady] = runHelperProcess (command, account);
    // Adds one failure on top of those the helper reported itself.
    if (! wasReady || (status != 0 && status != 1))
    {
        ++failures;
        post ([status = status] (InstallListener& listener) {
            listener.itemFailed (status < 0 ? -status : status, "the per-user helper could not run as the user");
        });
    }
}

std::pair<int, bool> InstallThread::runHelperProcess (const std::vector<std::string>& arguments,
                                                      const std::optional<platform::UserAccount>& runAs)
{
    platform::SpawnedProcess::Request request;
    request.arguments = arguments;
    request.runAs = runAs;
    // This process is root here, so the home and the names come from the target account.
    if (runAs.has_value())
        request.environment = std::vector<std::string> { "HOME=" + runAs->home, "USER=" + runAs->name,
                                                         "LOGNAME=" + runAs->name, "PATH=/usr/bin:/bin",
                                                         "LANG=C.UTF-8" };
    int error = 0;
    auto process = platform::SpawnedProcess::start (request, error);
    // EIO stands in when no error was given, since a status of 0 would look like a normal exit.
    if (process == nullptr)
        return { -(error != 0 ? error : EIO), false };
    {
        const std::lock_guard<std::mutex> lock (processLock);
        currentProcess = process.get();
    }

    bool ready = false;
    std::string line;
    // Ends when the helper's output does. The exit flag is looked at after a line arrives, so a
    // silent helper is stopped by the destructor's terminate.
    while (process->readLine (line))
    {
        if (threadShouldExit())
        {
            process->terminate();
            break;
        }
        const auto event = parseInstallEvent (line);
        // Output that is not an event is skipped, and events before the first "Ready" are dropped
        // below.
        if (! event.has_value())
            continue;
        if (event->kind == InstallEvent::Kind::ready && ! ready)
        {
            ready = true;
            if (! countingUserPart)
                handleEvent (*event);
        }
        else if (ready)
        {
            handleEvent (*event);
        }
    }
    {
        // Cleared before the process object goes out of scope, so the destructor cannot reach a
        // destroyed one.
        const std::lock_guard<std::mutex> lock (processLock);
        currentProcess = nullptr;
    }
    return { process->wait(), ready };
}

void InstallThread::handleEvent (const InstallEvent& event)
{
    switch (event.kind)
    {
        case InstallEvent::Kind::ready:
            post ([] (InstallListener& listener) { listener.installationAuthorised(); });
            return;
        case InstallEvent::Kind::itemCount:
            if (! countingUserPart)
                systemItems = event.number;
            return;
        case InstallEvent::Kind::itemFailed:
            // A failed item also moves the bar, because the break leads to the shared progress
            // step below.
            ++failures;
            post ([number = event.number, text = juce::String::fromUTF8 (event.text.c_str())] (InstallListener& listener) {
                listener.itemFailed (number, text);
            });
            break;
        case InstallEvent::Kind::itemDone:
            break;
        case InstallEvent::Kind::finished:
            // Ends one part, not the installation; run sends installationFinished itself.
            return;
    }
    ++itemsDone;
    // With 6 system and 4 user items, the third item gives 0.3. The 1 prevents a division by zero,
    // and the cap below holds the bar at full if more items arrive than were counted.
    const int total = std::max (1, systemItems + expectedUserItems);
    post ([progress = std::min (1.0, (double) itemsDone / total)] (InstallListener& listener) {
        listener.itemFinished (progress);
    });
}
} // namespace quillet::installer
