#include "platform/ImageDecoder.h"

#include "platform/ImageMetadata.h"
#include "platform/JxlReader.h"
#include "platform/PhotoFormats.h"
#include "platform/OiioErrorLine.h"

#include <OpenImageIO/imageio.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <optional>

namespace quillet::platform
{
namespace
{
constexpr int maximumChannels = 64;

juce::String quoted (const juce::File& file)
{
    return "\"" + file.getFileName() + "\"";
}

bool isRawPhotoName (const juce::File& file)
{
    return file.hasFileExtension ("nef;cr2");
}

constexpr const char* jxlReaderName = "jxl";

/** The reader for a file's contents, by the leading bytes of the common
    formats; nothing for other contents, which the library's readers are then
    asked about. */
std::optional<std::string> readerForContents (const juce::File& file)
{
    std::array<uint8_t, 12> head {};
    juce::FileInputStream stream (file);
    const auto length = stream.openedOk() ? stream.read (head.data(), (int) head.size()) : 0;
    if (length >= 2 && jxlReader::hasSignature (head.data(), (size_t) length))
        return jxlReaderName;
    if (length < 4)
        return std::nullopt;

    const auto startsWith = [&head] (std::initializer_list<uint8_t> bytes)
    { return std::equal (bytes.begin(), bytes.end(), head.begin()); };

    if (startsWith ({ 0xff, 0xd8, 0xff }))
        return "jpeg";
    if (startsWith ({ 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a }))
        return "png";
    if (startsWith ({ 'I', 'I', 42, 0 }) || startsWith ({ 'M', 'M', 0, 42 })
        || startsWith ({ 'I', 'I', 43, 0 }) || startsWith ({ 'M', 'M', 0, 43 }))
        return "tiff";
    if (startsWith ({ 'B', 'M' }))
        return "bmp";
    if (startsWith ({ '8', 'B', 'P', 'S' }))
        return "psd";
    if (startsWith ({ 0, 0, 0, 0x0c, 'j', 'P', ' ', ' ', 0x0d, 0x0a, 0x87, 0x0a }) || startsWith ({ 0xff, 0x4f, 0xff, 0x51 }))
        return "jpeg2000";
    return std::nullopt;
}

/** Whether a TIFF-structured file names a camera or is a DNG: most raw
    formats are TIFF inside, and the TIFF reader would show only the small
    preview they carry. Reads the first directory's tags only. */
bool looksLikeCameraTiff (const juce::File& file)
{
    juce::FileInputStream stream (file);
    uint8_t header[8] {};
    if (! stream.openedOk() || stream.read (header, 8) != 8)
        return false;
    const bool little = header[0] == 'I';
    const auto value = [little] (const uint8_t* b, int n)
    {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= (uint32_t) b[little ? i : n - 1 - i] << (8 * (little ? i : n - 1 - i));
        return v;
    };
    if (value (header + 2, 2) != 42) // BigTIFF is not a camera format
        return false;
    const auto directory = value (header + 4, 4);
    uint8_t count[2] {};
    if (! stream.setPosition (directory) || stream.read (count, 2) != 2)
        return false;
    const auto entries = std::min<uint32_t> (value (count, 2), 512);
    for (uint32_t i = 0; i < entries; ++i)
    {
        uint8_t entry[12] {};
        if (stream.read (entry, 12) != 12)
            return false;
        const auto tag = value (entry, 2);
        if (tag == 271 /* Make */ || tag == 50706 /* DNGVersion */)
            return true;
    }
    return false;
}

/** Opens the file with one named reader; the error text when that fails. */
std::unique_ptr<OIIO::ImageInput> openWithReader (const juce::File& file, const std::string& reader, std::string& error)
{
    OIIO::ImageSpec config;
    // Keep straight alpha as the file stores it instead of premultiplying.
    config.attribute ("oiio:UnassociatedAlpha", 1);
    if (reader == "raw")
        config.attribute ("raw:auto_bright", 1); // the brightness a camera's own rendering has

    auto input = OIIO::ImageInput::create (reader, false, &config);
    if (input == nullptr)
    {
        // There is no reader object to ask yet, so the error comes from the library's global slot;
        // further down the reader holds its own.
        error = oiioErrorLine (OIIO::geterror());
        return nullptr;
    }
    OIIO::ImageSpec spec;
    if (! input->open (file.getFullPathName().toStdString(), spec, config))
    {
        error = oiioErrorLine (input->geterror());
        return nullptr;
    }
    return input;
}

/** The first of the library's readers that takes the file's contents. */
std::unique_ptr<OIIO::ImageInput> openWithAnyReader (const juce::File& file, std::string& error)
{
    const auto path = file.getFullPathName().toStdString();
    for (const auto& name : photoFormats::libraryReaders())
    {
        auto probe = OIIO::ImageInput::create (name, false);
        if (probe == nullptr || ! probe->valid_file (path))
            continue;
        std::string failure;
        if (auto input = openWithReader (file, name, failure))
            return input;
        error = failure;
    }
    // Some readers' content checks refuse files their own open takes (SGI);
    // the raw reader has had its turn above.
    if (error.empty())
        for (const auto& name : photoFormats::libraryReaders())
        {
            std::string ignored;
            if (name != "raw")
                if (auto input = openWithReader (file, name, ignored))
                    return input;
        }
    OIIO::geterror(); // the probes' complaints are not the user's concern
    return nullptr;
}

/** Formats that hold linear scene light, shown as sRGB display values. */
bool holdsLinearLight (const OIIO::ImageInput& input)
{
    const std::string name = input.format_name();
    return name == "openexr" || name == "hdr";
}

float srgbEncoded (float linear)
{
    if (! (linear > 0.0f)) // NaN too
        return 0.0f;
    if (linear >= 1.0f)
        return 1.0f;
    return linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow (linear, 1.0f / 2.4f) - 0.055f;
}

/** Copies the channels [first, end) of the first image into every pixel's
    bytes from `pixelOffset` on; linear light is read as floats, encoded as
    sRGB (alpha as it is) and clamped. */
bool readChannelRange (OIIO::ImageInput& input, int first, int end, DecodedImage& image, int pixelOffset)
{
    if (! holdsLinearLight (input))
        return input.read_image (0, 0, first, end, OIIO::TypeDesc::UINT8, image.rgba.data() + pixelOffset,
                                 4, (OIIO::stride_t) image.width * 4);

    const int channels = end - first;
    const auto count = (size_t) image.width * (size_t) image.height;
    std::vector<float> values (count * (size_t) channels);
    if (! input.read_image (0, 0, first, end, OIIO::TypeDesc::FLOAT, values.data()))
        return false;
    const int alpha = input.spec().alpha_channel;
    for (size_t i = 0; i < count; ++i)
    {
        for (int c = 0; c < channels; ++c)
        {
            const float v = values[i * (size_t) channels + (size_t) c];
            const float shown = first + c == alpha ? std::clamp (std::isnan (v) ? 0.0f : v, 0.0f, 1.0f) : srgbEncoded (v);
            image.rgba[i * 4 + (size_t) (pixelOffset + c)] = (uint8_t) std::lround (shown * 255.0f);
        }
    }
    return true;
}

void unpremultiply (DecodedImage& image)
{
    auto* pixel = image.rgba.data();
    for (size_t i = 0, n = (size_t) image.width * (size_t) image.height; i < n; ++i, pixel += 4)
    {
        const unsigned alpha = pixel[3];
        // Undoes colour = straight * alpha / 255, rounding to nearest: 64 at alpha 128 gives
        // (16320 + 64) / 128 = 128. Colour above its alpha would overflow a byte, as 200 at alpha
        // 100 gives 510, so it is capped at 255. Fully transparent pixels become black, which also
        // avoids dividing by zero.
        for (int c = 0; c < 3; ++c)
            pixel[c] = alpha == 0 ? 0 : (uint8_t) std::min (255u, (pixel[c] * 255u + alpha / 2) / alpha);
    }
}

juce::Result readPixels (OIIO::ImageInput& input, DecodedImage& image)
{
    const auto& spec = input.spec();
    if (spec.width <= 0 || spec.height <= 0 || spec.depth > 1 || spec.nchannels <= 0 || spec.nchannels > maximumChannels)
        return juce::Result::fail ("it holds no picture the program can use");
    if (const auto size = ImageDecoder::checkSize (spec.width, spec.height); size.failed())
        return size;

    const int alpha = spec.alpha_channel >= 0 && spec.alpha_channel < spec.nchannels ? spec.alpha_channel : -1;
    std::vector<int> colour;
    for (int c = 0; c < spec.nchannels && colour.size() < 3; ++c)
        if (c != alpha)
            colour.push_back (c);
    if (colour.size() < 3)
        colour.resize (1); // grey (a lone second colour channel has no meaning for us)
    if (colour.empty())
        return juce::Result::fail ("it holds no colour channels");

    image.width = spec.width;
    image.height = spec.height;
    image.rgba.assign ((size_t) spec.width * (size_t) spec.height * 4, 0);

    const int colourCount = (int) colour.size();
    const bool colourContiguous = colour.front() == 0 && colour.back() == colourCount - 1;
    int alphaByte = 3;
    bool ok = true;
    if (colourContiguous && (alpha < 0 || alpha == colourCount))
    {
        ok = readChannelRange (input, 0, colourCount + (alpha < 0 ? 0 : 1), image, 0);
        alphaByte = colourCount;
    }
    else
    {
        for (int i = 0; ok && i < colourCount; ++i)
            ok = readChannelRange (input, colour[(size_t) i], colour[(size_t) i] + 1, image, i);
        if (ok && alpha >= 0)
            ok = readChannelRange (input, alpha, alpha + 1, image, 3);
    }
    // Some readers note damaged data only in their error text.
    if (! ok || input.has_error())
        return juce::Result::fail (oiioErrorLine (input.geterror()));

    auto* pixel = image.rgba.data();
    for (size_t i = 0, n = (size_t) image.width * (size_t) image.height; i < n; ++i, pixel += 4)
    {
        const auto a = alpha < 0 ? uint8_t { 255 } : pixel[alphaByte];
        if (colourCount == 1)
            pixel[1] = pixel[2] = pixel[0];
        pixel[3] = a;
    }

    // Asked to, every reader keeps straight alpha as it is. Only TIFF may
    // store premultiplied colour, and its reader marks the straight kind.
    const bool premultiplied = std::strcmp (input.format_name(), "tiff") == 0
                            && spec.get_int_attribute ("oiio:UnassociatedAlpha", 0) == 0;
    if (alpha >= 0 && premultiplied)
        unpremultiply (image);
    return juce::Result::ok();
}

/** Turns pixels stored in EXIF orientation 2 to 8 upright. */
void turnUpright (DecodedImage& image, int orientation)
{
    // Orientation 1 is already upright, and values outside the EXIF range leave the picture as
    // stored.
    if (orientation < 2 || orientation > 8)
        return;
    const int w = image.width, h = image.height;
    const bool swapsSides = orientation >= 5;
    const int outWidth = swapsSides ? h : w, outHeight = swapsSides ? w : h;

    // The turn cannot be done in place, so for a moment the pixels take twice the memory. If this
    // allocation fails, decode() catches it.
    std::vector<uint8_t> upright (image.rgba.size());
    for (int y = 0; y < outHeight; ++y)
    {
        for (int x = 0; x < outWidth; ++x)
        {
            // Works backwards: for each output pixel (x, y) it finds the stored pixel (sx, sy).
            // With orientation 6 and a stored picture 3 wide and 2 high, the output is 2 by 3, and
            // its top left pixel comes from sx = 0, sy = 1, the stored bottom left.
            int sx = x, sy = y;
            switch (orientation)
            {
                case 2: sx = w - 1 - x; sy = y;         break; // mirrored
                case 3: sx = w - 1 - x; sy = h - 1 - y; break; // upside down
                case 4: sx = x;         sy = h - 1 - y; break; // mirrored top to bottom
                case 5: sx = y;         sy = x;         break; // transposed
                case 6: sx = y;         sy = h - 1 - x; break; // needs a quarter turn clockwise
                case 7: sx = w - 1 - y; sy = h - 1 - x; break; // transversed
                case 8: sx = w - 1 - y; sy = x;         break; // needs a quarter turn anticlockwise
                default: break;
            }
            std::memcpy (upright.data() + ((size_t) y * (size_t) outWidth + (size_t) x) * 4,
                         image.rgba.data() + ((size_t) sy * (size_t) w + (size_t) sx) * 4, 4);
        }
    }
    image.rgba = std::move (upright);
    image.width = outWidth;
    image.height = outHeight;
    // After a quarter turn the stored horizontal resolution describes the vertical direction, so
    // the two must already be filled in here.
    if (swapsSides)
        std::swap (image.properties.dpiX, image.properties.dpiY);
}

/** A resolution the reader found, in dots per inch; 0 when there is none. */
float readerDpi (const OIIO::ImageSpec& spec, const char* name)
{
    if (spec.find_attribute (name) == nullptr)
        return 0.0f;
    const auto value = spec.get_float_attribute (name, 0.0f);
    if (! std::isfinite (value) || value <= 0.0f)
        return 0.0f;
    // A resolution without a unit counts as dots per inch.
    const auto unit = juce::String (spec.get_string_attribute ("ResolutionUnit", "in")).toLowerCase();
    if (unit == "in" || unit == "inch" || unit == "inches")
        return value;
    // Dots per centimetre times the centimetres in an inch: 118.11 becomes about 300.
    if (unit == "cm" || unit == "centimeter" || unit == "centimetre")
        return value * ImageProperties::centimetresPerInch;
    return 0.0f; // only an aspect ratio
}

/** EXIF keeps the resolution as an exact fraction, where JFIF and PNG round it. */
float firstUsableDpi (float fromExif, float fromReader)
{
    // Chosen for each axis separately: EXIF first, then the reader's value, then the default.
    if (fromExif > 0.0f)
        return fromExif;
    return fromReader > 0.0f ? fromReader : ImageProperties::defaultDpi;
}

std::vector<uint8_t> readerIccProfile (const OIIO::ImageSpec& spec)
{
    const auto* icc = spec.find_attribute ("ICCProfile");
    if (icc == nullptr || icc->type().basetype != OIIO::TypeDesc::UINT8 || icc->nvalues() <= 0)
        return {};
    const auto* bytes = static_cast<const uint8_t*> (icc->data());
    std::vector<uint8_t> profile (bytes, bytes + icc->nvalues());
    // An implausible profile is returned as empty, which makes addProperties() fall back to the
    // one from the file's metadata.
    return ImageMetadata::isPlausibleIccProfile (profile) ? profile : std::vector<uint8_t> {};
}

void addProperties (const juce::File& file, const OIIO::ImageSpec& spec, bool decodedAsRaw, DecodedImage& image)
{
    const auto metadata = ImageMetadata::readFromFile (file);

    auto& properties = image.properties;
    properties.dpiX = firstUsableDpi (metadata.exifDpiX, readerDpi (spec, "XResolution"));
    properties.dpiY = firstUsableDpi (metadata.exifDpiY, readerDpi (spec, "YResolution"));
    properties.exif = metadata.exif;
    properties.xmpPacket = metadata.xmpPacket;
    properties.iptc = metadata.iptc;
    properties.iccProfile = readerIccProfile (spec);
    if (properties.iccProfile.empty())
        properties.iccProfile = metadata.iccProfile;

    // The raw decoder has already turned the picture.
    if (! decodedAsRaw)
        turnUpright (image, spec.get_int_attribute ("Orientation", metadata.orientation));
}
} // namespace

bool ImageDecoder::recognises (const juce::File& file)
{
    if (! file.existsAsFile() || file.getSize() == 0)
        return false;
    if (isRawPhotoName (file) || readerForContents (file).has_value())
        return true;
    // Only the readers' content checks: nothing is decoded here.
    const auto path = file.getFullPathName().toStdString();
    for (const auto& name : photoFormats::libraryReaders())
        if (auto probe = OIIO::ImageInput::create (name, false); probe != nullptr && probe->valid_file (path))
            return true;
    OIIO::geterror();
    return false;
}

juce::Result ImageDecoder::checkSize (int64_t width, int64_t height)
{
    if (width > maximumSide || height > maximumSide || width * height > maximumPixels)
        return juce::Result::fail ("the picture is too large (" + juce::String (width) + " x " + juce::String (height) + " pixels)");
    return juce::Result::ok();
}

juce::Result ImageDecoder::decode (const juce::File& file, DecodedImage& image)
{
    // Drops the caller's earlier picture before decoding, so its pixels do not take memory beside
    // the new ones.
    image = {};
    try
    {
        return decodeInto (file, image);
    }
    catch (const std::bad_alloc&)
    {
        // The exception may come after the pixel buffer was filled, for example while turning, so
        // the partial picture is cleared again.
        image = {};
        return juce::Result::fail ("Could not read " + quoted (file) + ": there is not enough memory for its pixels");
    }
}

juce::Result ImageDecoder::decodeInto (const juce::File& file, DecodedImage& image)
{
    if (! file.existsAsFile())
        return juce::Result::fail ("The file " + quoted (file) + " does not exist.");
    if (file.getSize() == 0)
        return juce::Result::fail ("The file " + quoted (file) + " is empty.");

    const auto contentsReader = readerForContents (file);
    std::string error;
    std::unique_ptr<OIIO::ImageInput> input;
    bool decodedAsRaw = false;

    if (isRawPhotoName (file))
    {
        input = openWithReader (file, "raw", error);
        decodedAsRaw = input != nullptr;
        // A picture that was merely renamed still opens; a TIFF-structured file
        // is left alone, because the TIFF reader would show only the small
        // preview a damaged raw photo carries.
        std::string ignored;
        if (input == nullptr && contentsReader.has_value() && *contentsReader != "tiff")
            input = openWithReader (file, *contentsReader, ignored);
        if (input == nullptr)
            return juce::Result::fail ("Could not decode the raw photo " + quoted (file) + ": " + juce::String (error));
    }
    else if (contentsReader == jxlReaderName)
    {
        const auto read = jxlReader::decode (file, image, checkSize);
        if (read.failed())
        {
            image = {};
            return juce::Result::fail ("Could not read " + quoted (file) + ": " + read.getErrorMessage());
        }
        const auto metadata = ImageMetadata::readFromFile (file);
        image.properties.dpiX = firstUsableDpi (metadata.exifDpiX, 0.0f);
        image.properties.dpiY = firstUsableDpi (metadata.exifDpiY, 0.0f);
        image.properties.exif = metadata.exif;
        return juce::Result::ok();
    }
    else
    {
        // A camera's TIFF-structured raw file is decoded from its raw data.
        if (contentsReader == "tiff" && looksLikeCameraTiff (file))
        {
            std::string ignored;
            input = openWithReader (file, "raw", ignored);
            decodedAsRaw = input != nullptr;
        }
        if (input == nullptr && contentsReader.has_value())
            input = openWithReader (file, *contentsReader, error);
        else if (input == nullptr)
            input = openWithAnyReader (file, error);
        if (input == nullptr && ! contentsReader.has_value() && error.empty())
            return juce::Result::fail ("The file " + quoted (file) + " is not a picture in a format the program reads ("
                                       + photoFormats::namesForMessage() + ").");
        if (input == nullptr)
            return juce::Result::fail ("Could not read " + quoted (file) + ": " + juce::String (error));
    }

    const auto pixels = readPixels (*input, image);
    const auto spec = input->spec();
    input->close();
    if (pixels.failed())
    {
        image = {};
        return juce::Result::fail ("Could not read " + quoted (file) + ": " + pixels.getErrorMessage());
    }

    addProperties (file, spec, decodedAsRaw, image);
    return juce::Result::ok();
}
} // namespace quillet::platform
