/*
 * Works out which host editor, if any, started the program and where the files exchanged with it
 * lie. detectForThisProcess gathers the arguments, the parent's name and the data root, and detect
 * turns them into a Launch. resolveExchangePaths needs that Launch, since its host kind picks the
 * folder and its argument count can decide whether paths are resolved at all. The Launch last
 * given to setCurrent is kept in one static object, which current reads.
 */
#include "app/HostLaunch.h"

#include "app/HostExchangeFormat.h"
#include "platform/AppFolders.h"
#include "platform/ProcessLookup.h"

namespace quillet::app::hostlaunch
{
namespace
{
Launch& currentLaunch()
{
    // Built on first use, so current() gives a default Launch with noHost until setCurrent has
    // been called.
    static Launch launch;
    return launch;
}
} // namespace

int hostKindForName (const juce::String& hostName)
{
    if (hostName.containsIgnoreCase ("lightroom"))
        return lightroomHost;
    if (hostName.containsIgnoreCase ("photoshop"))
        return photoshopHost;
    if (hostName.containsIgnoreCase ("paintShop"))
        return paintShopHost;
    // Compared whole, since a search for "Affinity" would also match "Affinity2".
    if (hostName.equalsIgnoreCase ("Affinity"))
        return affinityHost;
    if (hostName.equalsIgnoreCase ("Affinity2"))
        return affinity2Host;
    return noHost;
}

bool isPhotosPath (const juce::String& path)
{
    return path.containsIgnoreCase ("Container") && path.containsIgnoreCase ("PhotosPlugin");
}

juce::File containerFolder (const juce::File& dataRoot, const juce::String& identifier)
{
    return dataRoot.getChildFile (identifier).getChildFile ("Data").getChildFile ("Documents");
}

juce::File exchangeFolder (const juce::File& dataRoot, int hostKind)
{
    if (hostKind == affinityHost)
        return containerFolder (dataRoot, affinityIdentifier);
    if (hostKind == affinity2Host)
        return containerFolder (dataRoot, affinity2Identifier);
    return dataRoot.getChildFile (hostexchange::commonFolderName);
}

Launch detect (const Inputs& inputs)
{
    Launch launch;
    launch.arguments = inputs.arguments;
    // Counted before markers are taken off, so a launch with nothing but a marker still counts 2
    // and makes resolveExchangePaths resolve.
    launch.argumentCount = inputs.arguments.size() + 1;
    launch.parentKnown = inputs.parentIdentifier.has_value();
    launch.parentIdentifier = inputs.parentIdentifier.value_or (juce::String());

    // A running Affinity Photo is no proof that it started this process, so its image and flag
    // files must both exist as well.
    const auto holdsRequest = [&inputs] (const juce::String& identifier) {
        const auto folder = containerFolder (inputs.dataRoot, identifier);
        return folder.getChildFile (hostexchange::imageFileName).existsAsFile()
               && folder.getChildFile (hostexchange::flagFileName).existsAsFile();
    };
    if (launch.parentIdentifier.containsIgnoreCase (lightroomIdentifier))
        launch.hostName = "lightroom";
    else if (inputs.isRunning != nullptr && inputs.isRunning (affinityIdentifier) && holdsRequest (affinityIdentifier))
        launch.hostName = "Affinity";
    else if (inputs.isRunning != nullptr && inputs.isRunning (affinity2Identifier) && holdsRequest (affinity2Identifier))
        launch.hostName = "Affinity2";

    // A marker counts only as the whole first argument: a photo path that
    // merely contains the word is a photo path.
    if (launch.arguments[0] == photoshopMarker)
    {
        // A marker overrides the host name found from the parent or the running programs.
        launch.hostName = photoshopMarker;
        launch.arguments.remove (0);
    }
    // Tests the first argument that is left now: "Photoshop", "PHOTOS", "a.jpg" ends with the host
    // name "PHOTOS" and only "a.jpg" remaining. On an emptied list, operator[] gives an empty
    // string, so nothing matches.
    if (launch.arguments[0] == photosMarker)
    {
        launch.hostName = photosMarker;
        launch.arguments.remove (0);
    }
    // For "PHOTOS" this yields noHost, yet isHostLaunch still answers true because the host name
    // is set.
    launch.hostKind = hostKindForName (launch.hostName);
    for (const auto& argument : launch.arguments)
        launch.photosPaths = launch.photosPaths || isPhotosPath (argument);
    return launch;
}

Launch detectForThisProcess (const juce::StringArray& arguments)
{
    Inputs inputs;
    inputs.arguments = arguments;
    // Without a name the optional stays empty, which detect records as parentKnown being false.
    if (const auto parent = platform::processes::parentExecutableName())
        inputs.parentIdentifier = juce::String::fromUTF8 (parent->c_str());
    inputs.isRunning = [] (const juce::String& name) { return platform::processes::isUserProgramRunning (name.toStdString()); };
    inputs.dataRoot = platform::userDataRoot();
    return detect (inputs);
}

ExchangePaths resolveExchangePaths (const Launch& launch, const juce::File& dataRoot)
{
    ExchangePaths paths;
    bool resolve = launch.argumentCount >= 2;
    if (! resolve)
    {
        resolve = ! launch.parentKnown || launch.hostKind == affinityHost || launch.hostKind == affinity2Host;
        for (const char* editor : { "com.adobe.pse11editor", "com.adobe.pse12editor", "com.adobe.pse13editor" })
            resolve = resolve || containerFolder (dataRoot, editor).getChildFile (hostexchange::imageFileName).existsAsFile();
    }
    if (! resolve)
        return paths;

    const auto folder = exchangeFolder (dataRoot, launch.hostKind);
    paths.folder = folder.getFullPathName();
    paths.image = folder.getChildFile (hostexchange::imageFileName).getFullPathName();
    paths.flag = folder.getChildFile (hostexchange::flagFileName).getFullPathName();
    paths.data = folder.getChildFile (hostexchange::dataFileName).getFullPathName();
    paths.actionData = folder.getChildFile (hostexchange::actionDataFileName).getFullPathName();
    paths.resolved = true;
    return paths;
}

void setCurrent (const Launch& launch) { currentLaunch() = launch; }
// Hands out a reference to the shared object, so a later setCurrent changes what its holder sees.
const Launch& current() { return currentLaunch(); }
} // namespace quillet::app::hostlaunch
