#pragma once

#include "installer/InstallBundle.h"
#include "installer/InstallReport.h"
#include "platform/UserAccount.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>

namespace quillet::platform
{
class SpawnedProcess;
}

namespace quillet::installer
{
/** How the installation is carried out. */
struct InstallOptions
{
    std::filesystem::path bundle;
    /** --dest-root: system targets below this folder, written in this process. */
    std::filesystem::path destRoot;
    /** --user-home: per-user targets below <home>/.local/share. */
    std::filesystem::path userHome;
    /** The program started as the helper (this installer). */
    std::filesystem::path helperProgram;
    /** What starts the helper with root's rights. */
    std::filesystem::path elevationProgram = "/usr/bin/pkexec";
    /** Starts the system helper through elevationProgram even when this process
        could write the system targets itself (root, or --dest-root). Tests use
        it to stand in for pkexec. */
    bool alwaysElevate = false;
};

/** What the installation reports. Every call arrives on the message thread. */
class InstallListener
{
public:
    virtual ~InstallListener() = default;
    /** The rights for the system targets were granted; copying begins. */
    virtual void installationAuthorised() = 0;
    /** The rights were refused or the helper could not start; nothing was
        installed. logLine is "Copy Rights Unsuccessful: %d" or "Error Creating
        Initial Authorization: %d". */
    virtual void authorisationFailed (const juce::String& logLine) = 0;
    /** Progress 0–1 after an item. */
    virtual void itemFinished (double progress) = 0;
    virtual void itemFailed (int errorNumber, const juce::String& description) = 0;
    virtual void installationFinished (int failures) = 0;
};

/** Runs one installation: first the system targets (through the privileged
    helper started once, or in this process when it may write them), then the
    per-user targets as the user (in this process, or, when this process is
    root on someone's behalf, in a helper that has become that user). */
class InstallThread : private juce::Thread
{
public:
    InstallThread (InstallOptions options, InstallListener& listener);
    /** Waits for the run to end; no listener call arrives after this. */
    ~InstallThread() override;

    void start();
    bool isRunning() const { return isThreadRunning(); }

    /** Whether the system helper goes through elevationProgram for these options. */
    static bool needsElevation (const InstallOptions& options);

private:
    void run() override;
    bool runSystemPart();
    void runUserPart();
    /** Runs a helper process and forwards its lines; answers its exit status
        (or -errno when it could not start) and whether it said "Ready". */
    std::pair<int, bool> runHelperProcess (const std::vector<std::string>& arguments,
                                           const std::optional<platform::UserAccount>& runAs);
    void handleEvent (const InstallEvent& event);
    void post (std::function<void (InstallListener&)> call);

    struct Delivery;

    std::mutex processLock;
    platform::SpawnedProcess* currentProcess = nullptr;

    InstallOptions options;
    std::shared_ptr<Delivery> delivery;
    int expectedUserItems = 0;
    int systemItems = 0;
    int itemsDone = 0;
    int failures = 0;
    bool countingUserPart = false;
};
} // namespace quillet::installer
