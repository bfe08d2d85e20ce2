#pragma once

#include "platform/HostExchangeLayout.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>

/** How the program was started: alone, or by a host editor's plug-in, and
    where that host's exchange files are. Decided before the window exists
    (a host session never hands its request to an instance already running),
    from plain inputs so that it is testable without processes. */
namespace quillet::app::hostlaunch
{
/** Host kinds: who started this process. */
enum HostKind : int
{
    noHost = 0,
    anyHost = 1, // only as a question: is any host there?
    photoshopHost = 2,
    lightroomHost = 4,
    photosHost = 8,
    paintShopHost = 9,
    affinityHost = 10,
    affinity2Host = 11
};

constexpr const char* photoshopMarker = "Photoshop";
constexpr const char* photosMarker = "PHOTOS";
constexpr const char* lightroomIdentifier = "com.adobe.lightroom";
constexpr const char* affinityIdentifier = "com.seriflabs.affinityphoto";
constexpr const char* affinity2Identifier = "com.seriflabs.affinityphoto2";

/** What detection looks at. */
struct Inputs
{
    /** The launch arguments without the program itself. */
    juce::StringArray arguments;
    /** The parent's executable file name; nothing when it could not be asked. */
    std::optional<juce::String> parentIdentifier;
    /** Whether a program of this user with that executable name runs. */
    std::function<bool (const juce::String&)> isRunning;
    /** The user's data folder ($XDG_DATA_HOME). */
    juce::File dataRoot;
};

struct Launch
{
    int hostKind = noHost;
    juce::String hostName;
    /** The arguments with a leading host marker taken off. */
    juce::StringArray arguments;
    /** The launch arguments counted as the system counts them (the program too). */
    int argumentCount = 1;
    bool parentKnown = true;
    juce::String parentIdentifier;
    /** Set when an argument is a path the Photos extension hands over. */
    bool photosPaths = false;

    /** A session for a host: it keeps out of the single-instance hand-off. */
    bool isHostLaunch() const { return hostKind != noHost || photosPaths || hostName.isNotEmpty(); }
};

/** The host kind a host name stands for. */
int hostKindForName (const juce::String& hostName);
/** Whether a path is one the Photos extension hands over. */
bool isPhotosPath (const juce::String& path);
/** The sandbox container's document folder of an identifier. */
juce::File containerFolder (const juce::File& dataRoot, const juce::String& identifier);
/** The folder holding the exchange files of a host kind. */
juce::File exchangeFolder (const juce::File& dataRoot, int hostKind);

Launch detect (const Inputs& inputs);

/** Detection for this process (its arguments, parent and /proc). */
Launch detectForThisProcess (const juce::StringArray& arguments);

/** The four exchange files; relative defaults until resolved. */
struct ExchangePaths
{
    juce::String image { platform::hostexchange::unresolvedPath (platform::hostexchange::imageFileName) };
    juce::String flag { platform::hostexchange::unresolvedPath (platform::hostexchange::flagFileName) };
    juce::String data { platform::hostexchange::unresolvedPath (platform::hostexchange::dataFileName) };
    juce::String actionData { platform::hostexchange::unresolvedPath (platform::hostexchange::actionDataFileName) };
    bool resolved = false;
    juce::String folder;
};

/** Resolves the paths into the host's exchange folder when the launch asks
    for it (two or more launch arguments; with fewer, when the parent cannot
    be asked, a Photoshop Elements sandbox holds a request, or the host is
    Affinity Photo); otherwise they stay unresolved. */
ExchangePaths resolveExchangePaths (const Launch& launch, const juce::File& dataRoot);

/** The launch of this process, set once at start (tests may set their own). */
void setCurrent (const Launch& launch);
const Launch& current();
} // namespace quillet::app::hostlaunch
