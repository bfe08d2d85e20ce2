/*
 * Saves a document's property set together with its photo and resolution, and loads it back.
 * Writing makes its checks first, then puts the photo and the resolution into the set and passes
 * it to SxSettingsFile. Reading lets SxSettingsFile determine the format; the settings formats and
 * the older layout each fetch the photo their own way and meet again in one check of the result.
 * Failures come back as text for the user, and a loaded photo is a counted reference that Content
 * releases.
 */
#include "presets/ProjectFile.h"

#include "imaging/SxImageRgbaBytes.h"
#include "imaging/PixelBlobCodec.h"
#include "platform/ReaderLimits.h"
#include "presets/SxSettingsFile.h"
#include "presets/XmlText.h"
#include "presets/ZeroTerminatedReader.h"

#include <filesystem>

namespace
{
// These bytes are skipped without being looked at.
constexpr int legacyHeaderBytes = 4;

/** Write permission bits, which count even for a user the system would let
    write anyway: a file or folder marked read-only is meant to stay as it is. */
bool isMarkedReadOnly (const juce::File& file)
{
    // The error_code overload reports a failure instead of throwing.
    std::error_code error;
    const auto status = std::filesystem::status (file.getFullPathName().toStdString(), error);
    // A target that does not exist yet is not read-only, otherwise no new project could be saved.
    if (error || ! std::filesystem::exists (status))
        return false;
    using std::filesystem::perms;
    // The bits are tested on their own because root passes an access check even with all of them
    // cleared; hasWriteAccess then covers bits that are set, but not for this user.
    return (status.permissions() & (perms::owner_write | perms::group_write | perms::others_write)) == perms::none
        || ! file.hasWriteAccess();
}
} // namespace

// Takes over the photo's reference and leaves null behind, so that only one of the two objects
// releases it. The set is copied, so other keeps its own.
ProjectFile::Content::Content (Content&& other) noexcept
    : set (other.set), photo (std::exchange (other.photo, nullptr)), dpiX (other.dpiX), dpiY (other.dpiY),
      error (std::move (other.error))
{
}

ProjectFile::Content& ProjectFile::Content::operator= (Content&& other) noexcept
{
    // Without this test, assigning an object to itself would release its photo and then keep the
    // stale pointer.
    if (this != &other)
    {
        if (photo != nullptr)
            photo->release();
        set = other.set;
        photo = std::exchange (other.photo, nullptr);
        dpiX = other.dpiX;
        dpiY = other.dpiY;
        error = std::move (other.error);
    }
    return *this;
}

ProjectFile::Content::~Content()
{
    if (photo != nullptr)
        photo->release();
}

bool ProjectFile::isProjectName (const juce::String& path)
{
    return path.endsWithIgnoreCase (".nvp") || path.endsWithIgnoreCase (".nvr");
}

// An empty answer means that the photo fits. The side limit is tested first, so a long narrow
// photo gets the message naming that limit.
juce::String ProjectFile::whyPhotoDoesNotFit (int width, int height)
{
    if (width > PixelBlobCodec::maxCompressedSide || height > PixelBlobCodec::maxCompressedSide)
        return "A project holds photos of at most " + juce::String (PixelBlobCodec::maxCompressedSide)
             + " pixels a side; this one is " + juce::String (width) + " x " + juce::String (height) + ".";
    if (PixelBlobCodec::checkedByteCount (width, height, 4) < 0)
        return "The photo (" + juce::String (width) + " x " + juce::String (height)
             + ") is larger than a project can hold.";
    return {};
}

// documentSet is taken by value: the photo and resolution keys are added to this copy and do not
// appear in the caller's set.
juce::Result ProjectFile::write (const juce::File& target, SxPropertySet documentSet, const SxImageRgbaBytes& photo,
                                 float dpiX, float dpiY, const SxImageRgbaBytes* thumbnailSource)
{
    if (photo.isEmpty())
        return juce::Result::fail ("There is no photo to save.");
    if (const auto why = whyPhotoDoesNotFit (photo.width, photo.height); why.isNotEmpty())
        return juce::Result::fail (why);
    if (isMarkedReadOnly (target) || isMarkedReadOnly (target.getParentDirectory()))
        return juce::Result::fail ("The file or its folder is read-only.");

    if (! photo.writeToProperties (documentSet, imagePrefix, false))
        return juce::Result::fail ("The photo could not be stored.");
    // The reader refuses longer texts; a photo that compresses badly could
    // otherwise be saved into a file that never opens again.
    const auto dataKey = juce::String (imagePrefix) + "_data";
    // Counted in UTF-8 bytes, the unit of the limit; a text of exactly maxTextBytes still passes.
    if ((int64_t) documentSet.getValue (dataKey).getNumBytesAsUTF8() > quillet::readerlimits::maxTextBytes)
        return juce::Result::fail ("The photo is larger than a project can hold.");
    documentSet.setDouble (widthDpiKey, dpiX);
    documentSet.setDouble (heightDpiKey, dpiY);

    if (! SxSettingsFile::write (target, documentSet, thumbnailSource))
        return juce::Result::fail ("The file could not be written (is the disk full or the folder missing?).");
    return juce::Result::ok();
}

ProjectFile::Content ProjectFile::read (const juce::File& file)
{
    Content content;
    if (! file.existsAsFile())
    {
        content.error = "The file does not exist.";
        return content;
    }
    if (file.getSize() == 0)
    {
        content.error = "The file is empty.";
        return content;
    }
    juce::FileInputStream in (file);
    if (! in.openedOk())
    {
        content.error = "The file cannot be read.";
        return content;
    }
    return read (in);
}

ProjectFile::Content ProjectFile::read (juce::InputStream& stream)
{
    Content content;
    // Detecting the format moves the stream, and the older layout has to be read again from here.
    // The stream need not begin at 0.
    const auto start = stream.getPosition();
    const auto format = SxSettingsFile::read (stream, content.set);
    switch (format)
    {
        case SxSettingsFile::Format::unreadable:
            content.error = "The file is too short to be a project.";
            return content;

        case SxSettingsFile::Format::ver3:
        case SxSettingsFile::Format::ver2:
            // Tested before decoding, so that a project without a photo is told apart from one
            // whose photo is damaged.
            if (content.set.getValue (juce::String (imagePrefix) + "_data").isEmpty())
            {
                content.error = "The project holds no photo.";
                return content;
            }
            content.photo = SxImageRgbaBytes::createFromProperties (content.set, imagePrefix, false);
            break;

        case SxSettingsFile::Format::other:
        {
            // Projects from before the settings file: a header word, the
            // property list as text, then the photo record.
            const bool atStart = stream.setPosition (start);
            if (atStart)
                stream.skipNextBytes (legacyHeaderBytes);
            // The skip reports no failure itself, so the position shows whether the header was
            // there: from 0 it must now be 4.
            if (! atStart || stream.getPosition() != start + legacyHeaderBytes)
            {
                content.error = "The file is too short to be a project.";
                return content;
            }
            juce::String text;
            {
                // The photo record is read from the same stream afterwards, so finish() has to run
                // first, even when the text was incomplete.
                ZeroTerminatedReader reader (stream);
                const bool complete = reader.readText (text);
                reader.finish();
                // Clearing a cut-off text sends it down the same path as text that is not XML.
                if (! complete)
                    text.clear();
            }
            const auto xml = text.isNotEmpty() ? XmlText::parse (text) : nullptr;
            if (xml == nullptr)
            {
                content.error = "It is not a project Quillet Art can open.";
                return content;
            }
            content.set.fromPlistXml (*xml);
            if (stream.isExhausted())
            {
                content.error = "The project holds no photo.";
                return content;
            }
            content.photo = SxImageRgbaBytes::createFromStream (stream);
            break;
        }
    }

    // Both layouts end here. An image object can exist and still be empty; it is released before
    // the pointer is cleared, as the destructor would no longer see it.
    if (content.photo == nullptr || content.photo->isEmpty())
    {
        if (content.photo != nullptr)
            content.photo->release();
        content.photo = nullptr;
        content.error = "Its photo is damaged or larger than Quillet Art can open.";
        return content;
    }
    // A project that stores no resolution gets defaultDpi.
    content.dpiX = (float) content.set.getDoubleValue (widthDpiKey, defaultDpi);
    content.dpiY = (float) content.set.getDoubleValue (heightDpiKey, defaultDpi);
    return content;
}
