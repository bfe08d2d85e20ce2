/*
 * Drives the image encoder and decoder together through real files: a generated picture is encoded
 * to a temporary folder, decoded again, and its pixels, resolution, EXIF values and colour profile
 * are compared with what went in. One table of formats feeds both the parameterised round trip and
 * the loops over formats, so a new row widens several tests at once. Further tests cover quality,
 * replacing an existing file, saves that must fail without touching the target, the choice of
 * format by extension, and the checks on raw EXIF and ICC bytes.
 */
#include "ImageCodecTestImages.h"

#include "platform/ImageDecoder.h"
#include "platform/ImageEncoder.h"
#include "platform/ImageFormat.h"
#include "platform/ImageMetadata.h"

#include <gtest/gtest.h>
#include "tests/platform/ProfileBytes.h"

#include <lcms2.h>

#include <sys/stat.h>

using namespace quillet::platform;
using quillet::test::gradientImage;
using quillet::test::pixelAt;

namespace
{
struct ScratchFolder
{
    // createTempFile only picks an unused name and creates nothing, so the constructor has to make
    // the directory before file() is of use.
    juce::File folder = juce::File::createTempFile ("codec-test");
    ScratchFolder() { folder.createDirectory(); }
    // Removes the whole tree at the end of the scope, also when an ASSERT returns early from the
    // test.
    ~ScratchFolder() { folder.deleteRecursively(); }
    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }
};

std::vector<uint8_t> srgbProfile()
{
    // takeProfileBytes closes the handle made here, so nothing is left to release.
    return quillet::test::takeProfileBytes (cmsCreate_sRGBProfile());
}

/** Largest difference of one channel over the picture (alpha included unless told). */
int largestDifference (const DecodedImage& a, const DecodedImage& b, bool includeAlpha = true)
{
    int largest = 0;
    // The bound comes from a alone, so b must hold at least as many bytes. The round-trip test
    // checks size and validity before it calls this. Bytes are in RGBA order, which makes every
    // index with i % 4 == 3 an alpha value.
    for (size_t i = 0; i < a.rgba.size(); ++i)
        if (includeAlpha || i % 4 != 3)
            largest = std::max (largest, std::abs ((int) a.rgba[i] - (int) b.rgba[i]));
    return largest;
}

struct FormatCase
{
    const char* fileName;
    ImageFileFormat format;
    float quality;
    // When false, the test saves an opaque picture, leaves alpha out of the comparison and expects
    // 255 throughout after decoding.
    bool keepsAlpha;
    int tolerance; // largest allowed channel difference after the round trip
};

// GoogleTest finds this overload by argument type and prints the file name for a failing case
// instead of the raw bytes of the struct.
void PrintTo (const FormatCase& testCase, std::ostream* out) { *out << testCase.fileName; }

// Tolerance 0 demands identical bytes. PNG and TIFF get quality 0.5 together with tolerance 0, so
// the quality setting must not cost them anything. File names must stay unique, because they also
// give the test names and the targets inside one shared folder.
const FormatCase formatCases[] = {
    { "result.jpg", ImageFileFormat::jpeg, 0.95f, false, 24 },
    { "result.jp2", ImageFileFormat::jpeg2000, 1.0f, true, 0 },
    { "lossy.jp2", ImageFileFormat::jpeg2000, 0.9f, true, 16 },
    { "result.png", ImageFileFormat::png, 0.5f, true, 0 },
    { "result.tiff", ImageFileFormat::tiff, 0.5f, true, 0 },
};

class ImageCodecRoundTrip : public testing::TestWithParam<FormatCase>
{
protected:
    // GoogleTest builds a new fixture object for each parameter, so every format starts with an
    // empty folder.
    ScratchFolder scratch;
};
} // namespace

TEST_P (ImageCodecRoundTrip, PixelsDpiExifAndProfileSurvive)
{
    const auto& testCase = GetParam();
    // Both sides differ and are odd, which exposes swapped dimensions and row-length mistakes, and
    // both are above the 32 pixels that JPEG 2000 needs here.
    auto image = gradientImage (37, 33, ! testCase.keepsAlpha);
    image.properties.dpiX = 300.0f;
    // Differs from dpiX so that exchanged axes show up, and has a fraction so that rounding to
    // whole dpi fails the check.
    image.properties.dpiY = 150.5f;
    image.properties.iccProfile = srgbProfile();
    ASSERT_TRUE (ImageMetadata::setExifValue (image.properties.exif, "Exif.Image.Make", "Quillet Test Camera"));
    ASSERT_TRUE (ImageMetadata::setExifValue (image.properties.exif, "Exif.Photo.UserComment", "drawn in lines"));
    // The pixels handed over are upright, whatever the EXIF claimed before.
    ASSERT_TRUE (ImageMetadata::setExifValue (image.properties.exif, "Exif.Image.Orientation", "6"));

    const auto target = scratch.file (testCase.fileName);
    const auto saved = ImageEncoder::encode (image, testCase.format, testCase.quality, target);
    ASSERT_TRUE (saved.wasOk()) << saved.getErrorMessage();

    DecodedImage decoded;
    const auto read = ImageDecoder::decode (target, decoded);
    ASSERT_TRUE (read.wasOk()) << read.getErrorMessage();
    // These have to be assertions that stop the test, since the comparison below indexes both
    // pixel blocks with the same offsets.
    ASSERT_EQ (decoded.width, 37);
    ASSERT_EQ (decoded.height, 33);
    ASSERT_TRUE (decoded.isValid());

    EXPECT_LE (largestDifference (image, decoded, testCase.keepsAlpha), testCase.tolerance);
    if (! testCase.keepsAlpha)
        for (size_t i = 3; i < decoded.rgba.size(); i += 4)
            ASSERT_EQ (decoded.rgba[i], 255);

    // The margin leaves room for unit conversion. PNG stores whole pixels per metre: 150.5 dpi is
    // 5925.2, saved as 5925, which reads back as 150.495 and is 0.005 off.
    EXPECT_NEAR (decoded.properties.dpiX, 300.0f, 0.01f);
    EXPECT_NEAR (decoded.properties.dpiY, 150.5f, 0.01f);
    EXPECT_EQ (ImageMetadata::exifValue (decoded.properties.exif, "Exif.Image.Make"), "Quillet Test Camera");
    // EXIF stores this tag with a character-code prefix, yet the value has to come back as the
    // plain text.
    EXPECT_EQ (ImageMetadata::exifValue (decoded.properties.exif, "Exif.Photo.UserComment"), "drawn in lines");
    // The 6 set above must have become 1, the upright value; otherwise a viewer would turn pixels
    // that are already upright.
    EXPECT_EQ (ImageMetadata::exifValue (decoded.properties.exif, "Exif.Image.Orientation"), "1");
    EXPECT_EQ (decoded.properties.iccProfile, image.properties.iccProfile);
}

INSTANTIATE_TEST_SUITE_P (Formats, ImageCodecRoundTrip, testing::ValuesIn (formatCases),
                          [] (const auto& info) {
                              // Test names must be unique and consist of letters, digits and
                              // underscores. "result.jpg" becomes "jpg", while "lossy.jp2" becomes
                              // "lossy_jp2" and so does not collide with the "jp2" from
                              // "result.jp2".
                              const juce::File file (info.param.fileName);
                              const auto kind = file.getFileExtension().substring (1);
                              return (file.getFileNameWithoutExtension() == "result" ? kind : file.getFileNameWithoutExtension() + "_" + kind).toStdString();
                          });

TEST (ImageCodecEncoder, WithoutPropertiesTheFileSays72DpiAndCarriesNoProfile)
{
    ScratchFolder scratch;
    for (const auto& testCase : formatCases)
    {
        // The table's file names differ, so one folder serves all formats without one save
        // replacing another.
        const auto target = scratch.file (testCase.fileName);
        const auto saved = ImageEncoder::encode (gradientImage(), testCase.format, 0.8f, target);
        ASSERT_TRUE (saved.wasOk()) << saved.getErrorMessage();
        DecodedImage decoded;
        ASSERT_TRUE (ImageDecoder::decode (target, decoded).wasOk()) << testCase.fileName;
        EXPECT_NEAR (decoded.properties.dpiX, 72.0f, 0.01f) << testCase.fileName;
        EXPECT_NEAR (decoded.properties.dpiY, 72.0f, 0.01f) << testCase.fileName;
        EXPECT_TRUE (decoded.properties.iccProfile.empty()) << testCase.fileName;
    }
}

TEST (ImageCodecEncoder, LowerQualityGivesSmallerFilesAndQualityIsClamped)
{
    ScratchFolder scratch;
    const auto image = gradientImage (64, 64, true);
    for (auto [extension, format] : { std::pair<const char*, ImageFileFormat> { "jpg", ImageFileFormat::jpeg },
                                      { "jp2", ImageFileFormat::jpeg2000 } })
    {
        SCOPED_TRACE (extension);
        // The outer two values lie outside the range from 0 to 1 and must be accepted and clamped,
        // not refused.
        const float qualities[] = { -1.0f, 0.1f, 0.9f, 2.0f };
        std::vector<int64_t> sizes;
        for (auto quality : qualities)
        {
            // The number of sizes gathered so far names the file, giving q0 to q3, so each quality
            // is written to a new file.
            const auto target = scratch.file ("q" + juce::String (sizes.size()) + "." + extension);
            ASSERT_TRUE (ImageEncoder::encode (image, format, quality, target).wasOk());
            sizes.push_back (target.getSize());

            DecodedImage decoded;
            ASSERT_TRUE (ImageDecoder::decode (target, decoded).wasOk());
            EXPECT_EQ (decoded.width, 64);
            EXPECT_EQ (decoded.height, 64);
        }
        // Equality is allowed here because -1 is clamped to the bottom of the range and may give
        // the same size as 0.1. The other two steps must grow strictly, so 2.0 has to act as more
        // than 0.9.
        EXPECT_LE (sizes[0], sizes[1]);
        EXPECT_LT (sizes[1], sizes[2]);
        EXPECT_LT (sizes[2], sizes[3]);
    }
}

TEST (ImageCodecEncoder, SavingOverAFileReplacesItAndKeepsItsPermissions)
{
    ScratchFolder scratch;
    const auto target = scratch.file ("picture.png");
    ASSERT_TRUE (target.replaceWithText ("old contents"));
    // chmod is not subject to the umask, so the mode is exactly 0640 before the save, whatever the
    // environment.
    ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), 0640), 0);

    ASSERT_TRUE (ImageEncoder::encode (gradientImage(), ImageFileFormat::png, 1.0f, target).wasOk());

    DecodedImage decoded;
    EXPECT_TRUE (ImageDecoder::decode (target, decoded).wasOk());
    struct stat info {};
    ASSERT_EQ (::stat (target.getFullPathName().toRawUTF8(), &info), 0);
    // The mask drops the file type bits and keeps the permissions along with the setuid, setgid
    // and sticky bits.
    EXPECT_EQ (info.st_mode & 07777, 0640u);
    // Counted without and then with hidden files, so a failure tells a visible leftover from a
    // hidden temporary file.
    EXPECT_EQ (scratch.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
    EXPECT_EQ (scratch.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}

TEST (ImageCodecEncoder, UpperCaseJpeg2000ExtensionAndALongNameStillWrite)
{
    ScratchFolder scratch;
    // The name is 244 characters long. With the usual limit of 255 bytes only 11 remain, so a
    // temporary name made by adding a longer suffix to it would not fit.
    const auto target = scratch.file (juce::String::repeatedString ("n", 240) + ".JP2");
    const auto saved = ImageEncoder::encode (gradientImage(), ImageFileFormat::jpeg2000, 1.0f, target);
    ASSERT_TRUE (saved.wasOk()) << saved.getErrorMessage();
    DecodedImage decoded;
    EXPECT_TRUE (ImageDecoder::decode (target, decoded).wasOk());
    EXPECT_EQ (decoded.width, 37);
}

TEST (ImageCodecEncoder, Jpeg2000NeedsAtLeast32PixelsASide)
{
    struct Case
    {
        int width, height;
        bool writes;
    };
    // The rows sit on both sides of the limit: 31 fails as width and as height even though the
    // other side is 40, and 32 by 32 is the smallest size that writes.
    const Case cases[] = { { 31, 40, false }, { 40, 31, false }, { 1, 1, false }, { 32, 32, true } };
    for (const auto& testCase : cases)
    {
        // A new folder for each size means the existence check below can only see a file written
        // by this very case.
        ScratchFolder scratch;
        const auto target = scratch.file ("small.jp2");
        const auto saved = ImageEncoder::encode (gradientImage (testCase.width, testCase.height), ImageFileFormat::jpeg2000, 1.0f, target);
        EXPECT_EQ (saved.wasOk(), testCase.writes) << testCase.width << " x " << testCase.height << ": " << saved.getErrorMessage();
        EXPECT_EQ (target.existsAsFile(), testCase.writes);
        if (! testCase.writes)
            EXPECT_TRUE (saved.getErrorMessage().contains ("at least 32 pixels")) << saved.getErrorMessage();
    }
}

TEST (ImageCodecEncoder, AFailedSaveLeavesTheExistingFileAndNoLeftovers)
{
    struct FailureCase
    {
        const char* what;
        DecodedImage image;
    };
    auto damagedExif = gradientImage();
    // The pixels stay intact and just the EXIF block is unusable, so the encoder can get far
    // before it fails.
    damagedExif.properties.exif = { 'n', 'o', 't', ' ', 'e', 'x', 'i', 'f' };
    auto wrongSize = gradientImage();
    // A picture of 37 by 33 needs 4884 bytes; 10 contradict the stated size and must be noticed
    // before the pixels are read.
    wrongSize.rgba.resize (10);

    const FailureCase cases[] = {
        { "damaged EXIF, found after the pixels were written", damagedExif },
        { "pixel block shorter than the size says", wrongSize },
        { "no picture", DecodedImage {} },
    };
    for (const auto& testCase : cases)
    {
        // Each damaged picture is tried with every format, since each has to clean up after
        // itself.
        for (const auto& format : formatCases)
        {
            ScratchFolder scratch;
            const auto target = scratch.file (format.fileName);
            ASSERT_TRUE (target.replaceWithText ("precious"));

            const auto saved = ImageEncoder::encode (testCase.image, format.format, 0.8f, target);
            EXPECT_TRUE (saved.failed()) << testCase.what;
            EXPECT_TRUE (saved.getErrorMessage().contains (format.fileName)) << saved.getErrorMessage();
            EXPECT_EQ (target.loadFileAsString(), "precious") << testCase.what;
            // The count includes hidden files, so the single entry has to be the untouched target
            // and no temporary file may remain.
            EXPECT_EQ (scratch.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1) << testCase.what;
        }
    }
}

TEST (ImageCodecEncoder, TargetsThatCannotBeWrittenGiveAnError)
{
    ScratchFolder scratch;
    const auto folderTarget = scratch.file ("folder.png");
    ASSERT_TRUE (folderTarget.createDirectory());
    // The first target is itself a directory, the second lies in a directory that does not exist.
    const juce::File targets[] = { folderTarget, scratch.file ("missing/picture.png") };
    for (const auto& target : targets)
    {
        const auto saved = ImageEncoder::encode (gradientImage(), ImageFileFormat::png, 1.0f, target);
        EXPECT_TRUE (saved.failed()) << target.getFullPathName();
        EXPECT_TRUE (folderTarget.isDirectory());
    }
}

TEST (ImageCodecFormat, ExtensionsChooseTheSaveFormatIgnoringCase)
{
    struct Case
    {
        const char* name;
        std::optional<ImageFileFormat> format;
    };
    // A bare extension, one with its dot and a full file name are all accepted. The part after the
    // last dot decides: "a.b.JpEg" is a JPEG, "photo.jpg.txt" is nothing that can be saved.
    const Case cases[] = {
        { "jpg", ImageFileFormat::jpeg },         { "photo.JPG", ImageFileFormat::jpeg },
        { ".jpeg", ImageFileFormat::jpeg },       { "a.b.JpEg", ImageFileFormat::jpeg },
        { "x.jp2", ImageFileFormat::jpeg2000 },   { "X.JP2", ImageFileFormat::jpeg2000 },
        { "beach.PNG", ImageFileFormat::png },    { "tif", ImageFileFormat::tiff },
        { "scan.TIFF", ImageFileFormat::tiff },   { "raw.NEF", std::nullopt },
        { "picture.gif", std::nullopt },          { "", std::nullopt },
        { "noextension", std::nullopt },          { "photo.jpg.txt", std::nullopt },
    };
    for (const auto& testCase : cases)
        EXPECT_EQ (imageFileFormatForExtension (testCase.name), testCase.format) << testCase.name;

    // The extension offered for a format must lead back to that same format.
    for (auto format : { ImageFileFormat::jpeg, ImageFileFormat::jpeg2000, ImageFileFormat::png, ImageFileFormat::tiff })
        EXPECT_EQ (imageFileFormatForExtension (preferredExtension (format)), format);
}

TEST (ImageCodecMetadata, ExifValuesAreSetReadAndRejectedSafely)
{
    std::vector<uint8_t> exif;
    // An empty block counts as having no values, and the next call must be able to start a new
    // block from it.
    EXPECT_EQ (ImageMetadata::exifValue (exif, "Exif.Image.Make"), "");
    ASSERT_TRUE (ImageMetadata::setExifValue (exif, "Exif.Image.Artist", "Someone"));
    EXPECT_EQ (ImageMetadata::exifValue (exif, "Exif.Image.Artist"), "Someone");

    // Kept to prove that a refused key leaves the bytes as they were, with no half-made change.
    const auto before = exif;
    EXPECT_FALSE (ImageMetadata::setExifValue (exif, "Exif.NoSuchGroup.Thing", "x"));
    EXPECT_FALSE (ImageMetadata::setExifValue (exif, "not a key", "x"));
    EXPECT_EQ (exif, before);

    // A proper little-endian TIFF header whose directory offset is 0x7fffffff, far beyond these 11
    // bytes. Reading has to give an empty string and must not follow the offset.
    std::vector<uint8_t> damaged { 'I', 'I', 42, 0, 0xff, 0xff, 0xff, 0x7f, 1, 2, 3 };
    EXPECT_EQ (ImageMetadata::exifValue (damaged, "Exif.Image.Artist"), "");
    std::vector<uint8_t> notExif { 1, 2, 3 };
    EXPECT_FALSE (ImageMetadata::setExifValue (notExif, "Exif.Image.Artist", "x"));
}

TEST (ImageCodecMetadata, IccProfilesAreCheckedBeforeUse)
{
    auto profile = srgbProfile();
    EXPECT_TRUE (ImageMetadata::isPlausibleIccProfile (profile));
    auto truncated = profile;
    // The ICC header records the profile's total size, so a block one byte short contradicts
    // itself.
    truncated.resize (profile.size() - 1);
    EXPECT_FALSE (ImageMetadata::isPlausibleIccProfile (truncated));
    auto unsigned_ = profile;
    // Bytes 36 to 39 of an ICC header hold the signature "acsp"; changing the first of them breaks
    // it while the size still fits.
    unsigned_[36] = 'x';
    EXPECT_FALSE (ImageMetadata::isPlausibleIccProfile (unsigned_));
    EXPECT_FALSE (ImageMetadata::isPlausibleIccProfile ({}));
}
