#include "platform/ImageEncoder.h"

#include "platform/ImageMetadata.h"
#include "platform/Jpeg2000Writer.h"
#include "platform/ModernFormatWriters.h"
#include "platform/OiioErrorLine.h"

#include <OpenImageIO/imageio.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet::platform
{
namespace
{
constexpr float defaultQuality = 0.8f;
constexpr int maximumNameAttempts = 100;
// The JPEG 2000 writer uses six resolution levels, which needs 2^5 pixels a side.
constexpr int smallestJpeg2000Side = 32;

const char* writerName (ImageFileFormat format)
{
    switch (format)
    {
        case ImageFileFormat::jpeg:     return "jpeg";
        case ImageFileFormat::jpeg2000: return "jpeg2000";
        case ImageFileFormat::png:      return "png";
        case ImageFileFormat::tiff:     return "tiff";
        case ImageFileFormat::avif:     return "heif"; // the temporary file's extension picks AV1
        case ImageFileFormat::webp:
        case ImageFileFormat::jxl:      break; // written by their own libraries
    }
    return "";
}

juce::String systemError (int error)
{
    return juce::String (std::strerror (error));
}

/** A new, empty, hidden file beside the target. It carries the format's own
    extension, which the JPEG 2000 writer needs to pick its container. The
    mode is the usual one for new files (0666 less the umask). */
juce::File createSiblingTemporaryFile (const juce::File& target, ImageFileFormat format, juce::String& error)
{
    juce::Random random;
    for (int attempt = 0; attempt < maximumNameAttempts; ++attempt)
    {
        // Part of the target's name tells a user whose file it was; kept short
        // so that the temporary name stays within the file system's limit.
        const auto name = "." + target.getFileName().substring (0, 100) + "-" + juce::String::toHexString (random.nextInt64())
                        + "." + preferredExtension (format);
        const auto candidate = target.getSiblingFile (name);
        const int fd = ::open (candidate.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
        {
            ::close (fd);
            return candidate;
        }
        if (errno != EEXIST)
        {
            error = systemError (errno);
            return {};
        }
    }
    error = "no free temporary name";
    return {};
}

bool flushToDisk (const juce::File& file)
{
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync (fd) == 0;
    ::close (fd);
    return ok;
}

/** A replaced file keeps its permissions. */
void copyPermissions (const juce::File& from, const juce::File& to)
{
    struct stat info {};
    if (::stat (from.getFullPathName().toRawUTF8(), &info) == 0)
        ::chmod (to.getFullPathName().toRawUTF8(), info.st_mode & 07777);
}

OIIO::ImageSpec pixelSpec (const DecodedImage& image, const ImageProperties& properties, ImageFileFormat format, float quality)
{
    const bool keepsAlpha = format != ImageFileFormat::jpeg;
    OIIO::ImageSpec spec (image.width, image.height, keepsAlpha ? 4 : 3, OIIO::TypeDesc::UINT8);
    if (keepsAlpha)
    {
        spec.alpha_channel = 3;
        spec.attribute ("oiio:UnassociatedAlpha", 1); // our pixels are straight already
    }
    spec.attribute ("XResolution", properties.dpiX);
    spec.attribute ("YResolution", properties.dpiY);
    spec.attribute ("ResolutionUnit", "in");

    if (format == ImageFileFormat::jpeg)
    {
        const int jpegQuality = juce::jlimit (1, 100, (int) std::lround (quality * 100.0f));
        spec.attribute ("Compression", "jpeg:" + std::to_string (jpegQuality));
    }
    else if (format == ImageFileFormat::avif)
    {
        const int avifQuality = juce::jlimit (1, 100, (int) std::lround (quality * 100.0f));
        spec.attribute ("Compression", "avif:" + std::to_string (avifQuality));
    }
    else if (format == ImageFileFormat::tiff)
    {
        spec.attribute ("Compression", "lzw");
        // The vertical resolution is written as the horizontal one times this ratio.
        spec.attribute ("PixelAspectRatio", properties.dpiY / properties.dpiX);
        // EXIF is written afterwards, with everything else the picture carries.
        spec.attribute ("tiff:write_exif", 0);
    }
    return spec;
}

juce::Result writePixels (const DecodedImage& image, const ImageProperties& properties, ImageFileFormat format, float quality, const juce::File& file)
{
    // The image library writes JPEG 2000 losslessly only.
    if (format == ImageFileFormat::jpeg2000 && quality < 1.0f)
        return Jpeg2000Writer::writeLossy (image, quality, file);
    if (format == ImageFileFormat::webp || format == ImageFileFormat::jxl)
    {
        std::vector<uint8_t> encoded;
        const auto made = format == ImageFileFormat::webp ? modernFormatWriters::encodeWebp (image, quality, encoded)
                                                          : modernFormatWriters::encodeJxl (image, properties.iccProfile, quality, encoded);
        if (made.failed())
            return made;
        juce::FileOutputStream out (file);
        if (! out.openedOk() || ! out.write (encoded.data(), encoded.size()))
            return juce::Result::fail ("the file could not be written");
        out.flush();
        return out.getStatus();
    }

    auto output = OIIO::ImageOutput::create (writerName (format));
    if (output == nullptr)
        return juce::Result::fail ("no writer for this format: " + juce::String (oiioErrorLine (OIIO::geterror())));

    const auto spec = pixelSpec (image, properties, format, quality);
    const auto path = file.getFullPathName().toStdString();
    bool ok = output->open (path, spec)
           && output->write_image (OIIO::TypeDesc::UINT8, image.rgba.data(), 4, (OIIO::stride_t) image.width * 4);
    ok = output->close() && ok;
    // Some writers report a failed encode only through their error text.
    if (! ok || output->has_error())
        return juce::Result::fail (oiioErrorLine (output->geterror()));
    return juce::Result::ok();
}

/** Deletes the temporary file unless it became the target. */
struct TemporaryFileRemover
{
    juce::File file;
    bool renamed = false;
    ~TemporaryFileRemover()
    {
        if (! renamed)
            file.deleteFile();
    }
};

juce::Result writeTemporaryAndReplace (const DecodedImage& image, const ImageProperties& properties, ImageFileFormat format, float quality, const juce::File& target)
{
    juce::String error;
    TemporaryFileRemover temporary { createSiblingTemporaryFile (target, format, error) };
    if (temporary.file == juce::File())
        return juce::Result::fail ("a temporary file could not be created beside it (" + error + ")");

    if (auto written = writePixels (image, properties, format, quality, temporary.file); written.failed())
        return written;
    // The metadata library cannot write AVIF and JPEG XL files.
    const bool takesMetadata = format != ImageFileFormat::avif && format != ImageFileFormat::jxl;
    if (auto tagged = takesMetadata ? ImageMetadata::writeToFile (temporary.file, properties, image.width, image.height)
                                    : juce::Result::ok();
        tagged.failed())
        return tagged;
    if (! flushToDisk (temporary.file))
        return juce::Result::fail ("the data could not be written to the disk (" + systemError (errno) + ")");

    if (target.exists())
        copyPermissions (target, temporary.file);
    if (std::rename (temporary.file.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
        return juce::Result::fail ("it could not replace the target (" + systemError (errno) + ")");
    temporary.renamed = true;
    return juce::Result::ok();
}
} // namespace

juce::Result ImageEncoder::encode (const DecodedImage& image, ImageFileFormat format, float quality, const juce::File& requestedTarget)
{
    const auto failure = [&requestedTarget] (const juce::String& reason)
    { return juce::Result::fail ("Could not save \"" + requestedTarget.getFileName() + "\": " + reason + "."); };

    if (! image.isValid())
        return failure ("there is no picture to save");
    if (requestedTarget.isDirectory())
        return failure ("a folder has that name");

    // Saving over a link writes the file it points to, not a new file in the link's place.
    const auto target = requestedTarget.isSymbolicLink() ? requestedTarget.getLinkedTarget() : requestedTarget;
    if (! target.getParentDirectory().isDirectory())
        return failure ("its folder does not exist");

    if (format == ImageFileFormat::jpeg2000 && (image.width < smallestJpeg2000Side || image.height < smallestJpeg2000Side))
        return failure ("JPEG 2000 pictures must be at least " + juce::String (smallestJpeg2000Side) + " pixels wide and high");

    if (! std::isfinite (quality))
        quality = defaultQuality;
    quality = juce::jlimit (0.0f, 1.0f, quality);

    auto properties = image.properties;
    properties.dpiX = ImageProperties::usableDpi (properties.dpiX);
    properties.dpiY = ImageProperties::usableDpi (properties.dpiY);

    try
    {
        const auto result = writeTemporaryAndReplace (image, properties, format, quality, target);
        return result.wasOk() ? result : failure (result.getErrorMessage());
    }
    catch (const std::bad_alloc&)
    {
        return failure ("there is not enough memory");
    }
}
} // namespace quillet::platform
