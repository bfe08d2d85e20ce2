/*
 * Downloads bounded content for the online extras and checks it before use. A downloaded picture
 * goes to decodeBoundedPicture, which reads the declared size from the header and hands the bytes
 * to the decoder only when that size is within the limits. The other functions turn addresses into
 * ids, match bundle identifiers against lists, and read and write small files. No state is kept
 * between calls; a refusal or failure comes back as an empty optional, an invalid image or false.
 */
#include "online/OnlineFetch.h"

#include "platform/ImageDecoder.h"
#include "platform/PrivateTempFolder.h"

namespace quillet::online
{
std::optional<juce::MemoryBlock> fetchForOnline (const juce::String& address, std::size_t maximumBytes,
                                                 int timeoutSeconds, const FetchTrust& trust,
                                                 std::function<bool()> shouldStop)
{
    if (! platform::isFetchableAddress (address))
        return std::nullopt;
    platform::HttpsFetchOptions options;
    options.maximumBytes = maximumBytes;
    options.timeoutSeconds = timeoutSeconds;
    options.trustedCertificates = trust.trustedCertificates;
    options.shouldStop = std::move (shouldStop);
    auto result = platform::fetchHttps (address, options);
    // Only a plain 200 carries content: 204, 206 and friends are no list.
    if (! result.ok || result.status != 200)
        return std::nullopt;
    // The move is spelled out because body is a member of result, which a plain return would copy.
    // An empty 200 answer still gives a value, an empty block, so callers must check the content
    // themselves.
    return std::move (result.body);
}

bool isSafeId (const juce::String& id)
{
    if (id.isEmpty() || id.length() > limits::maximumIdLength)
        return false;
    // The dot and the slash are outside the alphabet, so "..", or an id with a folder in it, is
    // refused.
    for (auto c : id)
        if (! ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

juce::String idFromAddress (const juce::String& address)
{
    auto path = address.upToFirstOccurrenceOf ("?", false, false).upToFirstOccurrenceOf ("#", false, false);
    const auto schemeEnd = path.indexOf ("://");
    if (schemeEnd >= 0)
    {
        // Drops the host so that it is not taken for a file name: an address without a path gives
        // an empty id, which isSafeId refuses.
        path = path.substring (schemeEnd + 3);
        const auto slash = path.indexOfChar ('/');
        path = slash >= 0 ? path.substring (slash) : juce::String();
    }
    const auto name = path.fromLastOccurrenceOf ("/", false, false);
    return name.containsChar ('.') ? name.upToLastOccurrenceOf (".", false, false) : name;
}

namespace
{
uint32_t bigEndian32 (const uint8_t* p) { return (uint32_t (p[0]) << 24) | (uint32_t (p[1]) << 16) | (uint32_t (p[2]) << 8) | p[3]; }
int bigEndian16 (const uint8_t* p) { return (p[0] << 8) | p[1]; }

std::optional<juce::Point<int>> pngSize (const uint8_t* d, size_t n)
{
    static const uint8_t signature[] = { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a };
    // The 24 bytes are 8 of signature, 4 of chunk length, 4 of "IHDR" and 4 each for width and
    // height, so the reads at 16 and 20 stay inside the data.
    if (n < 24 || std::memcmp (d, signature, 8) != 0 || std::memcmp (d + 12, "IHDR", 4) != 0)
        return std::nullopt;
    const auto w = bigEndian32 (d + 16), h = bigEndian32 (d + 20);
    // A value above 0x7fffffff would not survive the casts to int below.
    if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff)
        return std::nullopt;
    return juce::Point<int> ((int) w, (int) h);
}

// Walks the segments from the start marker to the first frame header. Each round needs 4 bytes,
// for the marker and the length; data that ends sooner gives no size. The length counts its own
// two bytes but not the marker's, so a segment at 2 with length 16 is followed by one at 2 + 2 +
// 16 = 20.
std::optional<juce::Point<int>> jpegSize (const uint8_t* d, size_t n)
{
    if (n < 4 || d[0] != 0xff || d[1] != 0xd8)
        return std::nullopt;
    size_t at = 2;
    while (at + 4 <= n)
    {
        if (d[at] != 0xff)
            return std::nullopt;
        const auto marker = d[at + 1];
        if (marker == 0xff)
        {
            ++at; // fill byte
            continue;
        }
        // These markers stand alone without a length field, so only their two bytes are skipped.
        if (marker == 0xd8 || (marker >= 0xd0 && marker <= 0xd7) || marker == 0x01)
        {
            at += 2;
            continue;
        }
        const auto length = (size_t) bigEndian16 (d + at + 2);
        if (length < 2)
            return std::nullopt;
        // The three values left out lie in the same range but do not start a frame, so their bytes
        // hold no picture size.
        const bool frameHeader = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frameHeader)
        {
            // Height is at offsets 5 and 6 and width at 7 and 8, after the marker, the length and
            // a precision byte, hence 9 bytes. The smallest length is 2 + 1 + 2 + 2 = 7.
            if (at + 9 > n || length < 7)
                return std::nullopt;
            const int h = bigEndian16 (d + at + 5), w = bigEndian16 (d + at + 7);
            if (w == 0 || h == 0)
                return std::nullopt;
            return juce::Point<int> (w, h);
        }
        if (marker == 0xd9 || marker == 0xda)
            return std::nullopt; // image data before any frame header
        at += 2 + length;
    }
    return std::nullopt;
}
} // namespace

std::optional<juce::Point<int>> declaredPictureSize (const juce::MemoryBlock& data)
{
    const auto* bytes = static_cast<const uint8_t*> (data.getData());
    const auto size = data.getSize();
    if (auto png = pngSize (bytes, size))
        return png;
    return jpegSize (bytes, size);
}

juce::Image decodeBoundedPicture (const juce::MemoryBlock& data)
{
    if (data.getSize() == 0 || data.getSize() > limits::pictureBytes)
        return {};
    const auto size = declaredPictureSize (data);
    if (! size || size->x > limits::maximumPictureSide || size->y > limits::maximumPictureSide)
        return {};
    // Decoded by the photo reader, which survives damaged files (the
    // framework's PNG reader does not), from a file only this user can see.
    platform::PrivateTempFolder folder ("QuilletPicture");
    if (! folder.isValid())
        return {};
    // The size check has let only PNG and JPEG through, so the first byte is 0x89 or 0xff and is
    // enough to tell them apart.
    const bool png = static_cast<const uint8_t*> (data.getData())[0] == 0x89;
    const auto file = folder.getFolder().getChildFile (png ? "picture.png" : "picture.jpg");
    // The decoded size must equal the declared one, because the limits were checked against the
    // header alone.
    platform::DecodedImage decoded;
    if (! file.replaceWithData (data.getData(), data.getSize()) || platform::ImageDecoder::decode (file, decoded).failed()
        || ! decoded.isValid() || decoded.width != size->x || decoded.height != size->y)
        return {};
    // Left uncleared, since the loop below writes every pixel. The source holds four bytes a
    // pixel, in the order red, green, blue, alpha.
    juce::Image image (juce::Image::ARGB, decoded.width, decoded.height, false);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    const auto* source = decoded.rgba.data();
    for (int y = 0; y < decoded.height; ++y)
        for (int x = 0; x < decoded.width; ++x, source += 4)
            pixels.setPixelColour (x, y, juce::Colour (source[0], source[1], source[2], source[3]));
    return image;
}

juce::StringArray splitIdentifierList (const juce::String& list)
{
    juce::StringArray entries;
    entries.addTokens (list, ",", {});
    for (auto& entry : entries)
        entry = entry.trim().toLowerCase();
    // Comes after the trimming so that entries of blanks go too: " Com.A, ,b" gives "com.a" and
    // "b".
    entries.removeEmptyStrings (true);
    return entries;
}

bool isShownForIdentifier (const juce::String& bundleIdentifier, const juce::String& blacklist,
                           const juce::String& whitelist)
{
    // The blacklist is asked first, so it wins when both lists match. An entry matches anywhere in
    // the identifier: "com.a" also covers "com.abc.app".
    const auto identifier = bundleIdentifier.trim().toLowerCase();
    for (const auto& entry : splitIdentifierList (blacklist))
        if (identifier.contains (entry))
            return false;
    const auto allowed = splitIdentifierList (whitelist);
    if (allowed.isEmpty())
        return true;
    for (const auto& entry : allowed)
        if (identifier.contains (entry))
            return true;
    return false;
}

std::optional<juce::MemoryBlock> readBoundedFile (const juce::File& file, std::int64_t maximumBytes)
{
    if (! file.existsAsFile() || file.getSize() > maximumBytes)
        return std::nullopt;
    juce::MemoryBlock data;
    // The size is tested again because the file may have grown since it was first asked.
    if (! file.loadFileAsData (data) || (std::int64_t) data.getSize() > maximumBytes)
        return std::nullopt;
    return data;
}

bool writePrivateFile (const juce::File& file, const void* data, std::size_t size)
{
    // The content is complete and restrictToOwner has been called before the file takes its final
    // name. If writing the sibling fails, the existing file is left as it was.
    const auto temporary = file.getSiblingFile ("." + file.getFileName() + ".part");
    if (! temporary.replaceWithData (data, size))
        return false;
    platform::PrivateTempFolder::restrictToOwner (temporary);
    if (! temporary.moveFileTo (file))
    {
        temporary.deleteFile();
        return false;
    }
    return true;
}
} // namespace quillet::online
