#include "app/HostBridge.h"

#include "imaging/PixelOperations.h"
#include "imaging/SxImageAlphaByte.h"
#include "imaging/SxImageRgbaBytes.h"
#include "platform/ColorProfiles.h"
#include "platform/ExchangeFiles.h"
#include "platform/ImageEncoder.h"
#include "presets/SxPropertySet.h"
#include "presets/SxSettingsFile.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace exchange = quillet::platform::exchange;
namespace hx = quillet::app::hostexchange;
namespace hl = quillet::app::hostlaunch;

namespace
{
/** Where the host's selection leaves a pixel wholly alone (mask 255) the
    host gets its own pixel back exactly: composing a see-through pixel over
    the result would otherwise mix the two there. */
void restoreUnselected (SxImageRgbaBytes& full, const SxImageRgbaBytes& working, const SxImageAlphaByte& mask)
{
    const int width = juce::jmin (full.width, working.width, mask.width);
    const int height = juce::jmin (full.height, working.height, mask.height);
    for (int y = 0; y < height; ++y)
    {
        auto* out = full.getLine (y);
        const auto* in = working.getLine (y);
        const auto* m = mask.getLine (y);
        for (int x = 0; x < width; ++x)
            if (m[x] == 255)
                std::memcpy (out + x * 4, in + x * 4, 4);
    }
}
} // namespace

HostBridge::HostBridge (const hl::Launch& launchToUse, const juce::File& dataRootToUse)
    : launch (launchToUse), dataRoot (dataRootToUse), hostKind (launchToUse.hostKind)
{
}

HostBridge::~HostBridge()
{
    if (hostMask != nullptr)
        hostMask->release();
}

bool HostBridge::usesExchangeFiles() const noexcept
{
    return hostKind == hl::photoshopHost || hostKind == hl::paintShopHost || hostKind == hl::affinityHost
           || hostKind == hl::affinity2Host;
}

void HostBridge::resolveExchangePaths()
{
    paths = hl::resolveExchangePaths (launch, dataRoot);
}

bool HostBridge::checkFolder (std::string& why) const
{
    // Unresolved paths would name files of whatever folder the program was
    // started in: never read or write those.
    if (! paths.resolved)
    {
        why = "the exchange folder is not known (the host gave no arguments)";
        return false;
    }
    return exchange::isPrivateFolder (paths.folder.toStdString(), why);
}

bool HostBridge::readHostRequest (std::string& why)
{
    if (! checkFolder (why) || ! exchange::canOpenForReadWrite (paths.flag.toStdString(), why))
        return false;
    std::vector<uint8_t> bytes;
    if (! exchange::readFile (paths.image.toStdString(), maxRequestBytes, bytes, why))
        return false;
    const auto read = hx::readRequestHead (bytes.data(), bytes.size(), why);
    if (! read.has_value())
        return false;
    head = *read;
    return true;
}

bool HostBridge::loadHostImage (SxImageRgbaBytes*& workingImage, std::string& why)
{
    workingImage = nullptr;
    if (! checkFolder (why))
        return false;
    std::vector<uint8_t> bytes;
    if (! exchange::readFile (paths.image.toStdString(), maxRequestBytes, bytes, why))
        return false;
    auto request = hx::readRequest (bytes.data(), bytes.size(), why);
    bytes = {};
    if (! request.has_value())
        return false;

    head = request->head;
    header = request->header;
    profile = std::move (request->profile);
    auto pixels = hx::decodePixels (*request);
    request.reset();

    quillet::platform::convertArgbWithProfile (pixels.argb.data(), pixels.width, pixels.height, profile, true);
    auto* image = new SxImageRgbaBytes (pixels.width, pixels.height);
    if (image->isEmpty())
    {
        image->release();
        why = "no memory for the picture";
        return false;
    }
    std::memcpy (image->data, pixels.argb.data(), image->byteCount());

    if (hostMask != nullptr)
        hostMask->release();
    hostMask = nullptr;
    if (pixels.maskFilled)
    {
        hostMask = new SxImageAlphaByte (pixels.width, pixels.height);
        std::memcpy (hostMask->data, pixels.mask.data(), hostMask->byteCount());
    }
    exchange::removeFile (paths.image.toStdString());
    workingImage = image;
    return true;
}

SxImageAlphaByte* HostBridge::createSelectionMask() const
{
    if (hostMask == nullptr)
        return nullptr;
    auto* selection = new SxImageAlphaByte (hostMask->width, hostMask->height);
    for (size_t i = 0; i < hostMask->byteCount(); ++i)
        selection->data[i] = (uint8_t) (255 - hostMask->data[i]);
    return selection;
}

bool HostBridge::readActionData (SxPropertySet& settings, juce::String& effectName, std::string& why) const
{
    if (! checkFolder (why))
        return false;
    std::vector<uint8_t> bytes;
    if (! exchange::readFile (paths.actionData.toStdString(), maxActionDataBytes, bytes, why))
        return false;
    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes.data()), (int) bytes.size());
    if (! settings.fromPlistText (text))
    {
        why = paths.actionData.toStdString() + ": not a property list";
        return false;
    }
    effectName = settings.getValue (hx::effectNameKey, {});
    if (effectName.isEmpty())
    {
        why = paths.actionData.toStdString() + ": names no effect";
        return false;
    }
    return true;
}

juce::String HostBridge::actionDataText (const SxPropertySet& settings, const juce::String& effectName)
{
    SxPropertySet action (settings);
    action.setText (hx::effectNameKey, effectName);
    const auto xml = action.toPlistXml();
    if (xml == nullptr)
        return {};
    juce::XmlElement::TextFormat format;
    format.customEncoding = "UTF-8";
    format.lineWrapLength = 60;
    return xml->toString (format);
}

bool HostBridge::writeExchangeResult (SxImageRgbaBytes& full, const SxImageRgbaBytes& working,
                                      const juce::String& actionData, std::string& why)
{
    if (! checkFolder (why))
        return false;
    const int width = header.width(), height = header.height();
    if (hx::bytesPerPixel (header.mode, header.planes()) == 0 || width < 1 || height < 1 || full.isEmpty())
    {
        why = "there is no host picture to answer";
        return false;
    }

    // The host's own pixels outside its selection, and its transparency.
    SxImageAlphaByte* mask = nullptr;
    if (hostMask != nullptr)
        mask = resampledAlphaBilinear (*hostMask, full.width, full.height);
    if (mask != nullptr)
        compositeThroughMask (&full, &working, mask);
    multiplyAlpha (&full, &working);
    if (mask != nullptr)
        restoreUnselected (full, working, *mask);
    // The host reads exactly its own size back.
    if (full.width != width || full.height != height)
    {
        resize (&full, width, height, 1);
        if (mask != nullptr)
        {
            auto* fitted = resampledAlphaBilinear (*mask, width, height);
            mask->release();
            mask = fitted;
        }
    }
    quillet::platform::convertArgbWithProfile (full.data, full.width, full.height, profile, false);

    hx::HostResult result;
    result.applicationName = "Quillet Art";
    result.actionData = actionData.toStdString();
    result.pixels = hx::encodePixels (header, full.data, mask != nullptr ? mask->data : nullptr);
    if (mask != nullptr)
        mask->release();
    const auto bytes = hx::writeResult (result);

    // A stale marker must not tell the host an old result is ready.
    exchange::removeFile (paths.data.toStdString());
    if (! exchange::writeFileAtomically (paths.image.toStdString(), bytes.data(), bytes.size(), why))
        return false;
    const auto marker = hx::appliedMarkerBytes();
    return exchange::writeFileAtomically (paths.data.toStdString(), marker.data(), marker.size(), why);
}

bool HostBridge::writePhotoResult (SxImageRgbaBytes& full, const juce::File& photo,
                                   const quillet::platform::ImageProperties& properties, std::string& why)
{
    const auto extension = photo.getFileExtension();
    const bool jpeg = extension.equalsIgnoreCase (".jpg") || extension.equalsIgnoreCase (".jpeg");
    if (jpeg)
        flattenOntoColour (&full, 0xFFFFFFFFu);
    auto image = full.toDecodedImage();
    image.properties.dpiX = properties.dpiX;
    image.properties.dpiY = properties.dpiY;
    image.properties.exif = properties.exif;
    image.properties.iccProfile.clear(); // the pixels are sRGB
    const auto format = jpeg ? quillet::platform::ImageFileFormat::jpeg : quillet::platform::ImageFileFormat::tiff;
    const auto written = quillet::platform::ImageEncoder::encode (image, format, 0.9f, photo);
    if (written.failed())
        why = written.getErrorMessage().toStdString();
    return written.wasOk();
}

bool HostBridge::writePhotosData (const SxPropertySet& settings, std::string& why) const
{
    if (photosDataFile == juce::File())
    {
        why = "Photos gave no adjustment file";
        return false;
    }
    juce::MemoryOutputStream stream (SxSettingsFile::outputBufferSize);
    if (! stream.writeInt (SxSettingsFile::magicVer2) || ! settings.writeBinary (stream))
    {
        why = "the settings could not be written";
        return false;
    }
    return exchange::writeFileAtomically (photosDataFile.getFullPathName().toStdString(),
                                          static_cast<const uint8_t*> (stream.getData()), stream.getDataSize(), why);
}

void HostBridge::exitForExchangeFailure (const std::string& why)
{
    std::fprintf (stderr, "Quillet Art: the host's exchange files cannot be used: %s\n", why.c_str());
    std::fflush (stderr);
    ::_exit (exchangeFailureStatus);
}
