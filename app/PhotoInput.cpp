#include "app/PhotoInput.h"

#include "imaging/SxImageRgbaBytes.h"
#include "platform/ColorProfiles.h"
#include "platform/ImageDecoder.h"
#include "platform/PhotoFormats.h"

#include <juce_data_structures/juce_data_structures.h>

namespace quillet::app::photoInput
{
namespace
{
constexpr const char* lastDirectoryKey = "LastDirectory";

juce::PropertiesFile::Options defaultsOptions (const juce::File& defaultsFile)
{
    // PropertiesFile puts its path together from parts, so the given file is taken apart:
    // /data/last.xml gives the name "last", the suffix ".xml" and the folder "/data".
    juce::PropertiesFile::Options options;
    options.applicationName = defaultsFile.getFileNameWithoutExtension();
    options.filenameSuffix = defaultsFile.getFileExtension();
    options.folderName = defaultsFile.getParentDirectory().getFullPathName();
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return options;
}
} // namespace

bool isOpenablePhotoName (const juce::String& path)
{
    return quillet::platform::photoFormats::isReadableName (path);
}

juce::File firstOpenablePhoto (const juce::StringArray& paths)
{
    for (const auto& path : paths)
    {
        if (path.isEmpty() || ! isOpenablePhotoName (path))
            continue;
        // juce::File expects an absolute path, so a relative one is resolved first.
        const auto file = juce::File::isAbsolutePath (path) ? juce::File (path)
                                                            : juce::File::getCurrentWorkingDirectory().getChildFile (path);
        if (file.existsAsFile())
            return file;
    }
    return {};
}

Photo read (const juce::File& file)
{
    Photo photo;
    if (! file.existsAsFile())
    {
        photo.error = "The file does not exist.";
        return photo;
    }
    if (file.getSize() == 0)
    {
        photo.error = "The file is empty.";
        return photo;
    }

    quillet::platform::DecodedImage decoded;
    const auto result = quillet::platform::ImageDecoder::decode (file, decoded);
    if (result.failed() || ! decoded.isValid())
    {
        // Decoding can also succeed without a valid picture; that case has no error message of its
        // own and gets one here.
        photo.error = result.failed() ? result.getErrorMessage() : juce::String ("The file holds no picture.");
        return photo;
    }

    // Work and save in sRGB: a photo's own profile goes here.
    quillet::platform::convertToSrgb (decoded);
    photo.properties = decoded.properties;
    photo.properties.dpiX = quillet::platform::ImageProperties::usableDpi (photo.properties.dpiX);
    photo.properties.dpiY = quillet::platform::ImageProperties::usableDpi (photo.properties.dpiY);
    photo.image = new SxImageRgbaBytes (decoded);
    // An image that comes out empty is released and nulled here, so the receiver has nothing to
    // free. The properties stay filled in, which means that the null image, not the properties,
    // tells of the failure.
    if (photo.image->isEmpty())
    {
        photo.image->release();
        photo.image = nullptr;
        photo.error = "There is not enough memory for the photo.";
    }
    return photo;
}

UneditedCopy writeUneditedCopy (const SxImageRgbaBytes& image)
{
    const auto file = SxImageRgbaBytes::rawFileLocation (uneditedCopyName);
    UneditedCopy copy;
    if (! image.saveRawFile (uneditedCopyName))
    {
        file.deleteFile();
        return copy;
    }
    copy.written = true;
    copy.width = image.width;
    copy.height = image.height;
    copy.modified = file.getLastModificationTime();
    return copy;
}

bool UneditedCopy::isIntact() const
{
    if (! written || width <= 0 || height <= 0)
        return false;
    const auto file = SxImageRgbaBytes::rawFileLocation (uneditedCopyName);
    if (! file.existsAsFile() || file.getSize() != 4 + (juce::int64) width * height * 4
        || file.getLastModificationTime() != modified)
        return false;
    juce::FileInputStream in (file);
    uint8_t header[4];
    if (! in.openedOk() || in.read (header, 4) != 4)
        return false;
    return (header[0] | header[1] << 8) == width && (header[2] | header[3] << 8) == height;
}

juce::File lastChooserFolder (const juce::File& defaultsFile)
{
    juce::PropertiesFile defaults (defaultsOptions (defaultsFile));
    const juce::URL address (defaults.getValue (lastDirectoryKey));
    // An address that is not a local file becomes an empty File, which is no folder, so the home
    // folder is answered.
    const auto folder = address.isLocalFile() ? address.getLocalFile() : juce::File();
    return folder.isDirectory() ? folder : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

void rememberChooserFolder (const juce::File& defaultsFile, const juce::File& folder)
{
    juce::PropertiesFile defaults (defaultsOptions (defaultsFile));
    defaults.setValue (lastDirectoryKey, juce::URL (folder).toString (false));
    defaults.saveIfNeeded();
}
} // namespace quillet::app::photoInput
