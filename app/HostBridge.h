#pragma once

#include "app/HostExchangeFormat.h"
#include "app/HostLaunch.h"
#include "platform/ImageProperties.h"

#include <juce_core/juce_core.h>

#include <string>

class SxImageAlphaByte;
class SxImageRgbaBytes;
class SxPropertySet;

/** The program's side of a host editor's plug-in, without the window: which
    host started it, its exchange files, reading the request, and writing
    the result back (exchange files for Photoshop, PaintShop and Affinity
    Photo; the photo itself, and for Photos the adjustment data, for
    Lightroom and Photos).

    Every operation answers whether it worked and why not; the main
    component decides what a failure means (at start-up, the exit status
    174). Writes replace a file only with a complete new one, and the
    applied marker follows only a complete result. */
class HostBridge
{
public:
    /** Exit status of a session whose exchange files failed. */
    static constexpr int exchangeFailureStatus = 174;
    /** The largest request or action file read. */
    static constexpr int64_t maxRequestBytes = int64_t (1) << 31;
    static constexpr int64_t maxActionDataBytes = 16 * 1024 * 1024;

    HostBridge (const quillet::app::hostlaunch::Launch& launch, const juce::File& dataRoot);
    ~HostBridge();

    const quillet::app::hostlaunch::Launch& getLaunch() const noexcept { return launch; }
    int getHostKind() const noexcept { return hostKind; }
    /** Photoshop, PaintShop, Affinity Photo 1 and 2: the exchange-file hosts. */
    bool usesExchangeFiles() const noexcept;

    void resolveExchangePaths();
    const quillet::app::hostlaunch::ExchangePaths& getPaths() const noexcept { return paths; }

    /** The flag file opened for reading and writing (never made) and the
        head of the request; for the exchange-file hosts only. */
    bool readHostRequest (std::string& why);
    const quillet::app::hostexchange::RequestHead& getHead() const noexcept { return head; }
    bool isReplay() const noexcept { return head.extraDataLength != 0; }

    /** Reads the whole request, converts it into a working image (handed
        over, sRGB) and keeps the header, profile and host mask; the request
        file is then removed. */
    bool loadHostImage (SxImageRgbaBytes*& workingImage, std::string& why);
    /** The host's selection in the program's sense (255 outside it), or
        null when the host sent none. Owned by the bridge. */
    SxImageAlphaByte* getHostMask() const noexcept { return hostMask; }
    /** A new mask in the host's sense (255 selected) for the preview, or null. */
    SxImageAlphaByte* createSelectionMask() const;

    /** The recorded action of a replay: its settings and "EffectName". */
    bool readActionData (SxPropertySet& settings, juce::String& effectName, std::string& why) const;

    /** The action data written back: the settings plus "EffectName", as an
        XML document (UTF-8, lines wrapped at 60). */
    static juce::String actionDataText (const SxPropertySet& settings, const juce::String& effectName);

    /** Composes the full result with the host's picture (outside the
        selection, and its alpha), converts it back into the host profile,
        lays it out as the host sent it and writes the image exchange file,
        then the data file's 32. Nothing is marked applied on failure. The
        full result is changed in place. */
    bool writeExchangeResult (SxImageRgbaBytes& fullResult, const SxImageRgbaBytes& workingImage,
                              const juce::String& actionData, std::string& why);

    /** Lightroom and Photos: the full result over the photo's own file, JPEG
        on white for ".jpg" and ".jpeg" (any case), TIFF otherwise, with the
        photo's resolution and EXIF. */
    static bool writePhotoResult (SxImageRgbaBytes& fullResult, const juce::File& photo,
                                  const quillet::platform::ImageProperties& properties, std::string& why);

    // Photos.
    /** From now on a Photos session. */
    void enterPhotosMode() { hostKind = quillet::app::hostlaunch::photosHost; }
    void setPhotosDataFile (const juce::File& file) { photosDataFile = file; }
    const juce::File& getPhotosDataFile() const noexcept { return photosDataFile; }
    /** "VER2" and the settings in binary form, replacing the file whole. */
    bool writePhotosData (const SxPropertySet& settings, std::string& why) const;

    /** One line on standard error, then the exit status 174 at once. */
    [[noreturn]] static void exitForExchangeFailure (const std::string& why);

private:
    bool checkFolder (std::string& why) const;

    quillet::app::hostlaunch::Launch launch;
    juce::File dataRoot;
    int hostKind = 0;
    quillet::app::hostlaunch::ExchangePaths paths;
    quillet::app::hostexchange::RequestHead head;
    quillet::app::hostexchange::ImageHeader header;
    std::vector<uint8_t> profile;
    SxImageAlphaByte* hostMask = nullptr;
    juce::File photosDataFile;

    JUCE_DECLARE_NON_COPYABLE (HostBridge)
};
