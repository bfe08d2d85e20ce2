/*
 * Moves EXIF, XMP, IPTC and ICC data between picture files and memory through Exiv2. Reading
 * reduces a photo's EXIF to the tags that stay true in another file and stores them as one block
 * of bytes; writing decodes that block, filters it again, sets the tags that depend on the new
 * picture and puts everything into a file whose pixels are already written. Two further methods
 * get and set one tag inside such a block. The public methods that use Exiv2 first run its
 * one-time setup, and they report Exiv2 exceptions from parsing and writing as an empty, partial
 * or failed result.
 */
#include "platform/ImageMetadata.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations" // Exiv2 0.27 still names std::auto_ptr
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>

namespace quillet::platform
{
namespace
{
// Runs ahead of the Exiv2 work in each public method that needs the library. With call_once, a
// second thread arriving during the setup waits until it has finished, so it cannot parse with a
// half-prepared XMP toolkit.
void initialiseExiv2Once()
{
    static std::once_flag once;
    std::call_once (once, []
    {
        // Exiv2 reports every oddity of a file on stderr; damaged metadata is
        // simply left out here, so keep quiet.
        Exiv2::LogMsg::setLevel (Exiv2::LogMsg::mute);
        // The XMP toolkit must be set up once before threads use Exiv2.
        Exiv2::XmpParser::initialize();
    });
}

std::string utf8Path (const juce::File& file)
{
    return file.getFullPathName().toStdString();
}

// An EXIF block begins like a TIFF file: a byte order mark, the number 42 in that order, then a
// four-byte offset, eight bytes in all. "II" is therefore followed by 42, 0 and "MM" by 0, 42.
bool hasTiffHeader (const std::vector<uint8_t>& block)
{
    if (block.size() < 8)
        return false;
    const bool little = block[0] == 'I' && block[1] == 'I' && block[2] == 42 && block[3] == 0;
    const bool big = block[0] == 'M' && block[1] == 'M' && block[2] == 0 && block[3] == 42;
    return little || big;
}

/** IFD0 tags that describe how one particular file stores its pixels, or that
    embed other metadata kept elsewhere. Copied into another file they would
    lie about it. */
bool isLayoutOrEmbeddedTag (uint16_t tag)
{
    // Orientation (0x0112) and the resolution tags (0x011a, 0x011b, 0x0128) are absent from the
    // list on purpose: they pass the filter, and prepareExifForWriting gives them values that fit
    // the new file.
    switch (tag)
    {
        case 0x00fe: case 0x00ff:                               // (New)SubfileType
        case 0x0100: case 0x0101: case 0x0102: case 0x0103:     // size, bits, compression
        case 0x0106: case 0x0107: case 0x0108: case 0x0109:     // photometric, thresholding, cells
        case 0x010a: case 0x0111: case 0x0115: case 0x0116:     // fill order, strips, samples
        case 0x0117: case 0x0118: case 0x0119: case 0x011c:     // strip counts, sample range, planar
        case 0x0124: case 0x0125: case 0x013d: case 0x0140:     // fax options, predictor, colour map
        case 0x0141: case 0x0142: case 0x0143: case 0x0144:     // halftone, tiles
        case 0x0145: case 0x014a: case 0x014c: case 0x0152:     // tile counts, sub-IFDs, ink set, extra samples
        case 0x0153: case 0x0154: case 0x0155: case 0x015b:     // sample format, JPEG tables
        case 0x0200: case 0x0201: case 0x0202:                  // old-style JPEG
        case 0x02bc: case 0x83bb: case 0x8649: case 0x8773:     // XMP, IPTC, Photoshop resources, ICC
        case 0x935c: case 0xc4a5:                               // Photoshop layer data, print matching
            return true;
        default:
            // DNG tags describe the raw data of that one file.
            return tag >= 0xc612 && tag <= 0xcd3f;
    }
}

// Works as a list of allowed groups, so a group not named here is dropped, among them the embedded
// thumbnail, which would go on showing the old picture, and the decoded maker note entries.
bool keepsTag (const Exiv2::Exifdatum& datum)
{
    const auto group = datum.groupName();
    if (group == "Image")
        return ! isLayoutOrEmbeddedTag (datum.tag());
    if (group == "Photo")
        return datum.tag() != 0x927c; // the maker note belongs to the camera's own layout
    return group == "GPSInfo" || group == "Iop";
}

// Applied both on reading and on writing, because a block handed to writeToFile may have been
// changed since it was read.
Exiv2::ExifData portableExif (const Exiv2::ExifData& source)
{
    Exiv2::ExifData kept;
    for (const auto& datum : source)
        if (keepsTag (datum))
            kept.add (datum);
    return kept;
}

// An empty block counts as success and leaves no tags, so a picture without EXIF can still be
// saved and edited. False means damaged data only.
bool decodeExif (const std::vector<uint8_t>& block, Exiv2::ExifData& exif)
{
    if (block.empty())
        return true;
    // The parser takes a 32-bit length, so a larger block is refused here instead of being cut
    // short by the cast below.
    if (! hasTiffHeader (block) || block.size() > std::numeric_limits<uint32_t>::max())
        return false;
    try
    {
        Exiv2::ExifParser::decode (exif, block.data(), (uint32_t) block.size());
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

// No tags give an empty block, which decodeExif accepts again. Exceptions are not caught here;
// both callers call this inside their own try block.
std::vector<uint8_t> encodeExif (const Exiv2::ExifData& exif, Exiv2::ByteOrder byteOrder)
{
    if (exif.empty())
        return {};
    Exiv2::Blob blob;
    // The null pointer and zero size mean there is no earlier block to update, so the whole block
    // is built anew. A picture without a byte order of its own gets little endian.
    Exiv2::ExifParser::encode (blob, nullptr, 0, byteOrder == Exiv2::invalidByteOrder ? Exiv2::littleEndian : byteOrder, exif);
    return { blob.begin(), blob.end() };
}

// Zero stands for "no usable resolution": the tag is missing, empty, not finite, not positive, or
// has no absolute unit. With unit 3, a value of 118 per centimetre becomes about 300 per inch.
float dotsPerInch (const Exiv2::ExifData& exif, const char* key)
{
    const auto found = exif.findKey (Exiv2::ExifKey (key));
    if (found == exif.end() || found->count() < 1)
        return 0.0f;

    auto unit = 2L; // inches unless the file says otherwise
    const auto unitFound = exif.findKey (Exiv2::ExifKey ("Exif.Image.ResolutionUnit"));
    if (unitFound != exif.end() && unitFound->count() >= 1)
        unit = unitFound->toLong();

    const auto value = found->toFloat();
    if (! std::isfinite (value) || value <= 0.0f)
        return 0.0f;
    if (unit == 2)
        return value;
    if (unit == 3)
        return value * ImageProperties::centimetresPerInch;
    return 0.0f; // no absolute unit: only an aspect ratio
}

/** A resolution as an EXIF rational, exact for whole and tenth-of-a-dot values. */
Exiv2::URational resolutionRational (float dpi)
{
    const auto rounded = std::round (dpi);
    // A value within 0.0001 of a whole number is stored over 1, so 300 becomes 300/1. Others are
    // stored in ten-thousandths: 72.5 becomes 725000/10000.
    if (std::abs (dpi - rounded) < 1.0e-4f && rounded <= (float) std::numeric_limits<uint32_t>::max())
        return { (uint32_t) rounded, 1 };
    constexpr uint32_t denominator = 10000;
    const auto scaled = std::round (dpi * (float) denominator);
    // Above roughly 429,496 dpi the scaled numerator no longer fits 32 bits, so the fraction is
    // given up: 500000.5 is stored as 500001/1.
    if (scaled >= (float) std::numeric_limits<uint32_t>::max())
        return { (uint32_t) std::min (rounded, 4.0e9f), 1 };
    return { (uint32_t) scaled, denominator };
}

// Changes a tag the photo already has and never adds one. The text is parsed into the type the tag
// holds, so a short stays a short.
void setIfPresent (Exiv2::ExifData& exif, const char* key, uint32_t value)
{
    const auto found = exif.findKey (Exiv2::ExifKey (key));
    if (found != exif.end())
        found->setValue (std::to_string (value));
}

void prepareExifForWriting (Exiv2::ExifData& exif, const ImageProperties& properties, int width, int height)
{
    setIfPresent (exif, "Exif.Image.Orientation", 1);
    setIfPresent (exif, "Exif.Photo.PixelXDimension", (uint32_t) width);
    setIfPresent (exif, "Exif.Photo.PixelYDimension", (uint32_t) height);

    // Unlike the tags above, these three are created when missing, because operator[] adds the
    // key. They are set together since the two numbers mean nothing without the unit, 2 for
    // inches.
    exif["Exif.Image.XResolution"] = resolutionRational (ImageProperties::usableDpi (properties.dpiX));
    exif["Exif.Image.YResolution"] = resolutionRational (ImageProperties::usableDpi (properties.dpiY));
    exif["Exif.Image.ResolutionUnit"] = uint16_t { 2 };
}
/** The photo's XMP, with the tool and the time of this save, and its IPTC;
    nothing for a photo that had none. */
void writeXmpAndIptc (Exiv2::Image& image, const ImageProperties& properties)
{
    if (! properties.xmpPacket.empty())
    {
        Exiv2::XmpData xmp;
        // A packet that does not parse is passed over and the save goes on; the IPTC block below
        // is treated the same way.
        if (Exiv2::XmpParser::decode (xmp, properties.xmpPacket) == 0)
        {
            xmp["Xmp.xmp.CreatorTool"] = "Quillet Art";
            xmp["Xmp.xmp.ModifyDate"] = juce::Time::getCurrentTime().toISO8601 (true).toStdString();
            image.setXmpData (xmp);
        }
    }
    if (! properties.iptc.empty())
    {
        Exiv2::IptcData iptc;
        if (Exiv2::IptcParser::decode (iptc, properties.iptc.data(), (uint32_t) properties.iptc.size()) == 0)
            image.setIptcData (iptc);
    }
}
} // namespace

// Checks the header only: the profile's first four bytes give its total length, big endian, and
// "acsp" stands at offset 36. A profile of 3144 bytes has to begin with 00 00 0C 48. The length
// test comes first because it makes the later reads stay within the data.
bool ImageMetadata::isPlausibleIccProfile (const std::vector<uint8_t>& profile)
{
    constexpr size_t headerSize = 128, tagCountSize = 4;
    if (profile.size() < headerSize + tagCountSize)
        return false;
    const auto statedSize = ((uint32_t) profile[0] << 24) | ((uint32_t) profile[1] << 16)
                          | ((uint32_t) profile[2] << 8) | (uint32_t) profile[3];
    return statedSize == profile.size() && std::memcmp (profile.data() + 36, "acsp", 4) == 0;
}

// Fields are filled one after another, so when Exiv2 throws halfway, those already set are
// returned and the rest keep their defaults.
ImageMetadata::FileMetadata ImageMetadata::readFromFile (const juce::File& file)
{
    initialiseExiv2Once();
    FileMetadata result;
    try
    {
        auto image = Exiv2::ImageFactory::open (utf8Path (file), false);
        if (image.get() == nullptr)
            return result;
        image->readMetadata();

        if (image->iccProfileDefined())
        {
            const auto* icc = image->iccProfile();
            if (icc->pData_ != nullptr && icc->size_ > 0)
            {
                // Copied because the buffer belongs to the image object, which is gone when this
                // method returns.
                std::vector<uint8_t> profile (icc->pData_, icc->pData_ + icc->size_);
                if (isPlausibleIccProfile (profile))
                    result.iccProfile = std::move (profile);
            }
        }

        const auto& exif = image->exifData();
        const auto orientation = exif.findKey (Exiv2::ExifKey ("Exif.Image.Orientation"));
        if (orientation != exif.end() && orientation->count() >= 1)
        {
            const auto value = orientation->toLong();
            // EXIF defines orientations 1 to 8; any other number leaves the default in place.
            if (value >= 1 && value <= 8)
                result.orientation = (int) value;
        }
        result.exifDpiX = dotsPerInch (exif, "Exif.Image.XResolution");
        result.exifDpiY = dotsPerInch (exif, "Exif.Image.YResolution");

        if (! image->xmpPacket().empty())
            result.xmpPacket = image->xmpPacket();
        if (! image->iptcData().empty())
        {
            // Kept as encoded bytes, the form writeXmpAndIptc decodes on saving.
            const auto iptc = Exiv2::IptcParser::encode (image->iptcData());
            if (iptc.pData_ != nullptr && iptc.size_ > 0)
                result.iptc.assign (iptc.pData_, iptc.pData_ + iptc.size_);
        }

        // The caller gets the original orientation in its own field, while the kept block already
        // says upright. Without that reset, a viewer would turn the upright pixels a second time.
        auto kept = portableExif (exif);
        setIfPresent (kept, "Exif.Image.Orientation", 1);
        result.exif = encodeExif (kept, image->byteOrder());
    }
    catch (const std::exception&)
    {
        // Unknown or damaged metadata: the photo is still usable without it.
    }
    return result;
}

juce::Result ImageMetadata::writeToFile (const juce::File& file, const ImageProperties& properties, int width, int height)
{
    initialiseExiv2Once();

    Exiv2::ExifData given;
    // Damaged EXIF stops the save before the file is opened, unlike damaged XMP, IPTC or ICC data,
    // which is left out.
    if (! decodeExif (properties.exif, given))
        return juce::Result::fail ("the EXIF data to be written is damaged");
    auto exif = portableExif (given);
    prepareExifForWriting (exif, properties, width, height);

    try
    {
        auto image = Exiv2::ImageFactory::open (utf8Path (file), false);
        if (image.get() == nullptr)
            return juce::Result::fail ("the written picture could not be opened for its metadata");
        // Loads what the file already holds, so that metadata not replaced below is written back
        // with the rest.
        image->readMetadata();
        image->setExifData (exif);
        writeXmpAndIptc (*image, properties);
        if (isPlausibleIccProfile (properties.iccProfile))
        {
            Exiv2::DataBuf profile (properties.iccProfile.data(), (long) properties.iccProfile.size());
            image->setIccProfile (profile, true);
        }
        // The setters above change only the image object in memory; this call is what alters the
        // file.
        image->writeMetadata();
        return juce::Result::ok();
    }
    catch (const std::exception& error)
    {
        return juce::Result::fail ("the metadata could not be written (" + juce::String (error.what()) + ")");
    }
}

// An empty string can mean a damaged block, an absent tag, an invalid key or a tag whose text is
// empty; callers cannot tell these apart.
juce::String ImageMetadata::exifValue (const std::vector<uint8_t>& exifBlock, const juce::String& key)
{
    initialiseExiv2Once();
    Exiv2::ExifData exif;
    if (! decodeExif (exifBlock, exif))
        return {};
    try
    {
        const auto found = exif.findKey (Exiv2::ExifKey (key.toStdString()));
        if (found == exif.end())
            return {};
        const auto& value = found->value();
        // For a comment, toString would put the character set's name in front of the text;
        // comment() gives the text alone.
        if (value.typeId() == Exiv2::comment)
            return juce::String (static_cast<const Exiv2::CommentValue&> (value).comment());
        return juce::String (found->toString());
    }
    catch (const std::exception&)
    {
        return {};
    }
}

// The block is replaced only after the new one has been encoded, so on false it is unchanged. An
// empty block is allowed and becomes a new one holding just this tag.
bool ImageMetadata::setExifValue (std::vector<uint8_t>& exifBlock, const juce::String& key, const juce::String& value)
{
    initialiseExiv2Once();
    Exiv2::ExifData exif;
    if (! decodeExif (exifBlock, exif))
        return false;
    try
    {
        const Exiv2::ExifKey exifKey (key.toStdString());
        // The tag's standard type decides how the text is read, so text that does not parse as
        // that type is refused.
        auto typed = Exiv2::Value::create (exifKey.defaultTypeId());
        if (typed->read (value.toStdString()) != 0)
            return false;
        exif[key.toStdString()] = *typed;
        // A block starting with "M" stays big endian; any other, including an empty one, is
        // written little endian.
        const auto byteOrder = exifBlock.size() >= 2 && exifBlock[0] == 'M' ? Exiv2::bigEndian : Exiv2::littleEndian;
        exifBlock = encodeExif (exif, byteOrder);
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}
} // namespace quillet::platform
