// The headless render command: arguments, exit statuses, the order in which
// parameters are applied, preview size, and what is carried into the output.
// Renders are tiny (GPU, llvmpipe).

#include "app/RenderCommand.h"
#include "imaging/PreviewSource.h"
#include "layers/LayerDictionary.h"
#include "layers/LayerKeys.h"
#include "platform/ImageDecoder.h"
#include "platform/ImageEncoder.h"
#include "platform/ImageMetadata.h"
#include "presets/SxPropertySet.h"
#include "presets/SxSettingsFile.h"
#include "tests/common/TestEnvironment.h"
#include "tests/gpu/GpuTestSupport.h"
#include "tests/platform/ImageCodecTestImages.h"
#include "tests/platform/ProfileBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

namespace
{
using quillet::app::RenderCommand;
namespace platform = quillet::platform;

// Runs the render command inside the test process, against a scratch folder that starts each test
// with one 64 by 48 picture, photo.png. run() hands that folder over, so the tests can give bare
// file names. What the command reports is collected in lines, so a test calls run() first and then
// reads parameter() or the joined text, which both describe the last run only.
class RenderCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = juce::File (quillet::test::testRootFolder()).getChildFile ("render-command");
        // The tests of this fixture share one folder name. An out.png left by an earlier test
        // would break the check that a failed run writes nothing, so the folder is emptied first.
        folder.deleteRecursively();
        ASSERT_TRUE (folder.createDirectory().wasOk());
        writePhoto (folder.getChildFile ("photo.png"), 64, 48, false);
    }

    /** An opaque gradient; with transparentLeft the left quarter is transparent. */
    void writePhoto (const juce::File& file, int width, int height, bool transparentLeft,
                     const platform::ImageProperties& properties = {})
    {
        auto image = quillet::test::gradientImage (width, height, true);
        image.properties = properties;
        // The flag sits in the loop condition, so an opaque picture skips the loop. Only the alpha
        // byte is cleared and the colours stay: at width 96, columns 0 to 23 become transparent. A
        // width below 4 clears nothing.
        for (int y = 0; transparentLeft && y < height; ++y)
            for (int x = 0; x < width / 4; ++x)
                image.rgba[((size_t) y * (size_t) width + (size_t) x) * 4 + 3] = 0;
        ASSERT_TRUE (platform::ImageEncoder::encode (image, platform::ImageFileFormat::png, 1.0f, file).wasOk());
    }

    // Takes the arguments by value, so that adding "--render" in front leaves the caller's list
    // alone. The result is the exit status the program would give.
    int run (juce::StringArray arguments)
    {
        arguments.insert (0, "--render");
        // Without this, parameter() could find the line of an earlier run, since it takes the
        // first match.
        lines.clear();
        return RenderCommand::run (arguments, folder, [this] (const juce::String& line) { lines.add (line); });
    }

    /** The value of one key in the "parameters:" line of the last run. */
    juce::String parameter (const juce::String& key) const
    {
        // The line holds pairs parted by spaces, so "contrast=0.250 strokeStyle=0" gives "0.250"
        // for contrast. The value stays text, which is why the tests compare with all its
        // decimals. A key that is not found gives an empty string.
        for (const auto& line : lines)
            if (line.contains ("] parameters: "))
            {
                auto pairs = juce::StringArray::fromTokens (line.fromFirstOccurrenceOf ("parameters: ", false, false), " ", "");
                for (const auto& pair : pairs)
                    if (pair.upToFirstOccurrenceOf ("=", false, false) == key)
                        return pair.fromFirstOccurrenceOf ("=", false, false);
            }
        return {};
    }

    juce::File folder;
    juce::StringArray lines;
};

// One row of the table below: the arguments after "--render" and the exit status they must give.
// The description appears in failure messages.
struct StatusCase
{
    const char* description;
    std::vector<const char*> arguments;
    int status;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StatusCase. Without it a failing case would be printed as raw bytes.
void PrintTo (const StatusCase& c, std::ostream* os) { *os << c.description; }

class RenderCommandStatus : public RenderCommandTest,
                            public ::testing::WithParamInterface<StatusCase> {};

TEST_P (RenderCommandStatus, AnswersWithItsExitStatusAndWritesNothingOnFailure)
{
    const auto& c = GetParam();
    // Every case gets the same obstacles, whether it uses them or not: a folder that bears a
    // picture's name, and plain text under a picture's and a preset's name.
    folder.getChildFile ("folder.png").createDirectory();
    folder.getChildFile ("not-a-photo.png").replaceWithText ("hello");
    folder.getChildFile ("not-a-preset.pre").replaceWithText ("hello");
    // A property list cut inside a multi-byte sequence: malformed UTF-8 at the very end.
    const char brokenText[] = "<?xml version=\"1.0\"?><plist><dict><key>contrast\xe2\x82";
    // sizeof counts the closing zero byte of the literal. Leaving it out makes the file end on
    // 0x82, the second byte of a three-byte character.
    folder.getChildFile ("broken-text.pre").replaceWithData (brokenText, sizeof (brokenText) - 1);

    juce::StringArray arguments;
    for (const auto* argument : c.arguments)
        arguments.add (argument);

    EXPECT_EQ (run (arguments), c.status) << c.description << "\n" << lines.joinIntoString ("\n");
    EXPECT_FALSE (lines.isEmpty()) << "every outcome says something";
    // A failed run may leave neither the output nor a hidden file beside it; the pattern matches
    // names that begin with a dot. The other branch expects out.png, so a new case with status 0
    // has to write to that name.
    if (c.status != RenderCommand::success)
    {
        EXPECT_FALSE (folder.getChildFile ("out.png").exists());
        EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false, ".*").size(), 0) << "no temporary file is left";
    }
    else
    {
        EXPECT_TRUE (folder.getChildFile ("out.png").existsAsFile());
    }
}

// Status 2 goes with arguments that cannot be used, among them a preset that is missing or
// unreadable. Status 3 goes with an input that cannot be read, and 4 with an output that cannot be
// written. For a batch, a file in place of the output folder gives 3. A shard number equal to its
// count is already refused. The numbers are written out, so a renumbered constant in RenderCommand
// fails here.
INSTANTIATE_TEST_SUITE_P (Cases, RenderCommandStatus, ::testing::Values (
    StatusCase { "renders", { "photo.png", "out.png", "--quality", "90", "--seed", "7" }, 0 },
    StatusCase { "no paths", {}, 2 },
    StatusCase { "one path", { "photo.png" }, 2 },
    StatusCase { "three paths", { "photo.png", "out.png", "more.png" }, 2 },
    StatusCase { "unknown format", { "photo.png", "out.gif" }, 2 },
    StatusCase { "no extension", { "photo.png", "png" }, 2 },
    StatusCase { "unknown option", { "photo.png", "out.png", "--fast" }, 2 },
    StatusCase { "value out of range", { "photo.png", "out.png", "--set", "contrast=1.5" }, 2 },
    StatusCase { "unknown key", { "photo.png", "out.png", "--set", "width=0.5" }, 2 },
    StatusCase { "no value", { "photo.png", "out.png", "--set" }, 2 },
    StatusCase { "quality above 100", { "photo.png", "out.png", "--quality", "101" }, 2 },
    StatusCase { "seed not a number", { "photo.png", "out.png", "--seed", "x1" }, 2 },
    StatusCase { "missing preset", { "photo.png", "out.png", "--preset", "none.pre" }, 2 },
    StatusCase { "preset that is no settings file", { "photo.png", "out.png", "--preset", "not-a-preset.pre" }, 2 },
    StatusCase { "preset with malformed text", { "photo.png", "out.png", "--preset", "broken-text.pre" }, 2 },
    StatusCase { "missing input", { "none.png", "out.png" }, 3 },
    StatusCase { "input that is no picture", { "not-a-photo.png", "out.png" }, 3 },
    StatusCase { "output folder missing", { "photo.png", "missing/out.png" }, 4 },
    StatusCase { "output is a folder", { "photo.png", "folder.png" }, 4 },
    StatusCase { "engine without a name", { "photo.png", "out.png", "--engine" }, 2 },
    StatusCase { "unknown engine", { "photo.png", "out.png", "--engine", "fast" }, 2 },
    StatusCase { "on the shaders", { "photo.png", "out.png", "--engine", "gpu" }, 0 },
    StatusCase { "on the CPU engine", { "photo.png", "out.png", "--engine", "cpu" }, 0 },
    StatusCase { "batch without inputs", { "--output-dir", "batch" }, 2 },
    StatusCase { "batch without a folder", { "photo.png", "--output-dir" }, 2 },
    StatusCase { "batch format not written", { "photo.png", "--output-dir", "batch", "--format", "gif" }, 2 },
    StatusCase { "batch format with a name", { "photo.png", "--output-dir", "batch", "--format", "a.png" }, 2 },
    StatusCase { "suffix with a folder", { "photo.png", "--output-dir", "batch", "--suffix", "x/y" }, 2 },
    StatusCase { "no processors", { "photo.png", "--output-dir", "batch", "-j", "0" }, 2 },
    StatusCase { "shard past the count", { "photo.png", "--output-dir", "batch", "--shard", "3/3" }, 2 },
    StatusCase { "shard without a count", { "photo.png", "--output-dir", "batch", "--shard", "1" }, 2 },
    StatusCase { "batch option without --output-dir", { "photo.png", "out.png", "--overwrite" }, 2 },
    StatusCase { "batch of a missing photo", { "none.png", "--output-dir", "batch" }, 3 },
    StatusCase { "batch into a file", { "photo.png", "--output-dir", "photo.png" }, 3 }));

// Contrast is set at all three levels and shows their order: 0.250 with no preset, 0.9 in the
// preset, 0.1 from --set. Saturation and strokeStyle are only in the preset, so they show that
// --set replaces single keys and leaves the rest of the preset in force.
TEST_F (RenderCommandTest, ParametersStartAtTheInitialValuesThenThePresetThenEachSet)
{
    ASSERT_EQ (run ({ "photo.png", "out.png" }), RenderCommand::success);
    EXPECT_EQ (parameter ("contrast"), "0.250");
    EXPECT_EQ (parameter ("strokeStyle"), "0");

    SxPropertySet preset;
    preset.setDouble ("contrast", 0.9f);
    // As a float, 0.7 is about 0.69999999. The parameters line rounds to three decimals, so it
    // still reads "0.700".
    preset.setDouble ("saturation", 0.7f);
    preset.setInt ("strokeStyle", 1);
    ASSERT_TRUE (SxSettingsFile::write (folder.getChildFile ("look.pre"), preset, nullptr));

    ASSERT_EQ (run ({ "photo.png", "out.png", "--preset", "look.pre", "--set", "contrast=0.1" }), RenderCommand::success)
        << lines.joinIntoString ("\n");
    EXPECT_EQ (parameter ("contrast"), "0.100") << "--set comes last";
    EXPECT_EQ (parameter ("saturation"), "0.700");
    EXPECT_EQ (parameter ("strokeStyle"), "1");
    EXPECT_EQ (parameter ("smoothing"), "0.000") << "a key the preset lacks reads as 0";
}

// The effect's settings are nested: they are turned into text and stored as one value of the
// stack, under keys numbered from 1. The command has to unpack that text to reach strokeLength,
// which is no key of the outer set.
TEST_F (RenderCommandTest, APresetMayHoldAWholeLayerStack)
{
    SxPropertySet effect;
    effect.setDouble ("strokeLength", 0.8f);
    effect.setInt ("preSharpenSize", 2);
    SxPropertySet stack;
    stack.setInt (LayerKeys::layerCount, 1);
    stack.setText (LayerKeys::classNameKey (1), "QuilletEffect");
    stack.setText (LayerKeys::effectDictionaryKey (1), LayerDictionary::toEffectText (effect));
    ASSERT_TRUE (SxSettingsFile::write (folder.getChildFile ("project-like.pre"), stack, nullptr));

    ASSERT_EQ (run ({ "photo.png", "out.png", "--preset", "project-like.pre" }), RenderCommand::success)
        << lines.joinIntoString ("\n");
    EXPECT_EQ (parameter ("strokeLength"), "0.800");
    EXPECT_EQ (parameter ("preSharpenSize"), "2");

    // A well-formed settings file whose one layer has another class name. It is refused with the
    // same status as a preset that cannot be read, and is not rendered with default values.
    SxPropertySet other;
    other.setInt (LayerKeys::layerCount, 1);
    other.setText (LayerKeys::classNameKey (1), "SomeOtherEffect");
    ASSERT_TRUE (SxSettingsFile::write (folder.getChildFile ("other.pre"), other, nullptr));
    EXPECT_EQ (run ({ "photo.png", "out.png", "--preset", "other.pre" }), RenderCommand::badArguments);
}

TEST_F (RenderCommandTest, ASeedGivesRepeatableRandomisedParameters)
{
    ASSERT_EQ (run ({ "photo.png", "out.png", "--seed", "12345" }), RenderCommand::success);
    // Three values are joined into one string, so a difference in a single one is enough to fail
    // the comparison.
    const auto first = parameter ("smoothing") + parameter ("postSharpen") + parameter ("preSharpenSize");
    ASSERT_EQ (run ({ "photo.png", "out.png", "--seed", "12345" }), RenderCommand::success);
    EXPECT_EQ (parameter ("smoothing") + parameter ("postSharpen") + parameter ("preSharpenSize"), first);
    // Two runs that both ignored the seed would also agree with each other, so one value must
    // differ from 0.250 as well.
    EXPECT_NE (parameter ("postSharpen"), "0.250");
}

// The expected size comes from PreviewSource and not from fixed numbers, so the test follows a
// change of the preview limits. The long, low picture would show a size fitted without regard to
// its proportions.
TEST_F (RenderCommandTest, PreviewRendersAtThePreviewSourceSize)
{
    writePhoto (folder.getChildFile ("wide.png"), 300, 40, false);
    ASSERT_EQ (run ({ "wide.png", "preview.png", "--preview" }), RenderCommand::success) << lines.joinIntoString ("\n");

    platform::DecodedImage written;
    ASSERT_TRUE (platform::ImageDecoder::decode (folder.getChildFile ("preview.png"), written).wasOk());
    const auto expected = PreviewSource::fittedSize (300, 40);
    EXPECT_EQ (written.width, expected.width);
    EXPECT_EQ (written.height, expected.height);
    // The lines are joined because the pass may be named in any of them. Finding the twelfth of
    // twelve shows that progress was reported up to the last pass.
    EXPECT_TRUE (lines.joinIntoString ("\n").contains ("stroke pass 12 of 12")) << "progress names the passes";
}

// The same half-clear picture is rendered to a format without alpha and to one with it, so the two
// results show that flattening belongs to the JPEG output and not to the render.
TEST_F (RenderCommandTest, JpegIsFlattenedOntoWhiteAndKeepsResolutionAndExif)
{
    platform::ImageProperties properties;
    // The two resolutions differ on purpose: a writer that swapped them or used one for both would
    // fail below.
    properties.dpiX = 300.0f;
    properties.dpiY = 240.0f;
    ASSERT_TRUE (platform::ImageMetadata::setExifValue (properties.exif, "Exif.Image.Make", "Quillet Test Camera"));
    writePhoto (folder.getChildFile ("clear.png"), 96, 64, true, properties);

    ASSERT_EQ (run ({ "clear.png", "out.jpg", "--quality", "95" }), RenderCommand::success) << lines.joinIntoString ("\n");
    ASSERT_EQ (run ({ "clear.png", "out.png" }), RenderCommand::success);

    platform::DecodedImage jpeg, png;
    ASSERT_TRUE (platform::ImageDecoder::decode (folder.getChildFile ("out.jpg"), jpeg).wasOk());
    ASSERT_TRUE (platform::ImageDecoder::decode (folder.getChildFile ("out.png"), png).wasOk());
    ASSERT_EQ (jpeg.width, 96);
    ASSERT_EQ (jpeg.height, 64);

    // Well inside the transparent quarter: white in the JPEG, still transparent in the PNG.
    const size_t inside = ((size_t) 32 * 96 + 8) * 4;
    // The sample is row 32, column 8, which is byte (32 * 96 + 8) * 4 = 12320. The transparent
    // part ends at column 23, so paint and JPEG blur from the opaque side have 15 columns to fade.
    // The limit of 245 instead of 255 leaves room for the loss of JPEG.
    for (int c = 0; c < 3; ++c)
        EXPECT_GE (jpeg.rgba[inside + (size_t) c], 245) << "channel " << c;
    EXPECT_LT (png.rgba[inside + 3], 16);

    EXPECT_FLOAT_EQ (jpeg.properties.dpiX, 300.0f);
    EXPECT_FLOAT_EQ (jpeg.properties.dpiY, 240.0f);
    EXPECT_EQ (platform::ImageMetadata::exifValue (jpeg.properties.exif, "Exif.Image.Make"), "Quillet Test Camera");
}
} // namespace

namespace
{
/** An RGB profile from its primaries (x, y for red, green, blue), D65 white
    unless given, and one gamma. */
std::vector<uint8_t> rgbProfile (const cmsCIExyYTRIPLE& primaries, double gamma, cmsCIExyY white = { 0.3127, 0.3290, 1.0 })
{
    // One curve serves all three channels. The profile stores its own copy, so the curve is freed
    // here, and just once although the array lists it three times.
    cmsToneCurve* curve = cmsBuildGamma (nullptr, gamma);
    cmsToneCurve* curves[3] = { curve, curve, curve };
    cmsHPROFILE profile = cmsCreateRGBProfile (&white, &primaries, curves);
    cmsFreeToneCurve (curve);
    return quillet::test::takeProfileBytes (profile);
}

// The name also forms the input and output file names of the case, so it has to be unique and
// valid in a path.
struct ChartCase
{
    const char* name;
    std::vector<uint8_t> profile;
};

// Averages over the colour bytes and skips alpha, every fourth byte. A 64 by 48 picture has 12288
// bytes, of which 12288 / 4 * 3 = 9216 count. Both pictures must have the same size, because the
// loop runs over the first and indexes the second.
double meanLevelDifference (const platform::DecodedImage& a, const platform::DecodedImage& b)
{
    double sum = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i)
        if (i % 4 != 3)
            sum += std::abs ((int) a.rgba[i] - (int) b.rgba[i]);
    return sum / (double) (a.rgba.size() / 4 * 3);
}
} // namespace

// Renders a plain chart as the reference, then the same colours encoded under other profiles. If
// the command converts by the embedded profile, each render starts from nearly the same picture
// and ends close to the reference.
TEST_F (RenderCommandTest, AChartUnderAnyProfileRendersLikeTheSrgbChart)
{
    // The same generator and size as in writePhoto(), so the chart in memory matches the file that
    // gives the reference render.
    const auto srgbChart = quillet::test::gradientImage (64, 48, true);
    writePhoto (folder.getChildFile ("srgb.png"), 64, 48, false);
    ASSERT_EQ (run ({ folder.getChildFile ("srgb.png").getFullPathName(), folder.getChildFile ("srgb-out.png").getFullPathName() }), 0);
    platform::DecodedImage expected;
    ASSERT_TRUE (platform::ImageDecoder::decode (folder.getChildFile ("srgb-out.png"), expected).wasOk());

    // The cases cover wider primaries, another gamma and another white point (D50 for prophoto).
    // With the swapped primaries an ignored profile cannot pass as a small error, since red and
    // green would change places.
    const std::vector<ChartCase> cases {
        { "adobe-rgb", rgbProfile ({ { 0.64, 0.33, 1 }, { 0.21, 0.71, 1 }, { 0.15, 0.06, 1 } }, 2.2) },
        { "prophoto", rgbProfile ({ { 0.7347, 0.2653, 1 }, { 0.1596, 0.8404, 1 }, { 0.0366, 0.0001, 1 } }, 1.8, { 0.3457, 0.3585, 1 }) },
        // sRGB's red and green primaries swapped: the pixels hold red in green.
        { "swapped", rgbProfile ({ { 0.30, 0.60, 1 }, { 0.64, 0.33, 1 }, { 0.15, 0.06, 1 } }, 2.2) },
    };
    for (const auto& c : cases)
    {
        // The sRGB chart's colours written in the case's profile.
        const cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        const cmsHPROFILE target = cmsOpenProfileFromMem (c.profile.data(), (cmsUInt32Number) c.profile.size());
        // Relative colorimetric intent maps white to white, so the D50 white of prophoto does not
        // tint the chart.
        const auto transform = cmsCreateTransform (srgb, TYPE_RGBA_8, target, TYPE_RGBA_8, INTENT_RELATIVE_COLORIMETRIC,
                                                   cmsFLAGS_COPY_ALPHA | cmsFLAGS_HIGHRESPRECALC);
        auto chart = srgbChart;
        // Converts in place, which works because both formats use four bytes a pixel. The count is
        // in pixels, here 64 * 48 = 3072, not in bytes.
        cmsDoTransform (transform, chart.rgba.data(), chart.rgba.data(), (cmsUInt32Number) (chart.width * chart.height));
        // Released before the next ASSERT, which leaves the test on failure and would skip the
        // calls.
        cmsDeleteTransform (transform);
        cmsCloseProfile (target);
        cmsCloseProfile (srgb);
        // The bytes now mean these colours only together with the profile. Without it they would
        // be read as different colours and the comparison would fail.
        chart.properties.iccProfile = c.profile;
        const auto input = folder.getChildFile (juce::String (c.name) + ".png");
        const auto output = folder.getChildFile (juce::String (c.name) + "-out.png");
        ASSERT_TRUE (platform::ImageEncoder::encode (chart, platform::ImageFileFormat::png, 1.0f, input).wasOk());

        ASSERT_EQ (run ({ input.getFullPathName(), output.getFullPathName() }), 0) << c.name;
        platform::DecodedImage rendered;
        ASSERT_TRUE (platform::ImageDecoder::decode (output, rendered).wasOk());
        EXPECT_TRUE (rendered.properties.iccProfile.empty()) << c.name << ": the input's profile no longer describes the pixels";
        // Stops the test before meanLevelDifference() could index past the end of the smaller
        // picture.
        ASSERT_EQ (rendered.rgba.size(), expected.rgba.size());
        const auto difference = meanLevelDifference (rendered, expected);
        std::cout << "[ chart    ] " << c.name << ": mean level difference " << difference << "\n";
        // The limit is one level of 255 on average. It allows for rounding to 8 bits in the
        // conversions, but not for a visible shift of colour.
        EXPECT_LT (difference, 1.0) << c.name;
    }
}

// No format option is given, so the extension alone decides. Decoding the result shows that a
// readable picture was written, and 64 by 48 that it was rendered at full size.
TEST_F (RenderCommandTest, TheNewerFormatsAreTakenFromTheOutputName)
{
    for (const auto* name : { "art.webp", "art.avif", "art.jxl" })
    {
        const auto output = folder.getChildFile (name);
        ASSERT_EQ (run ({ folder.getChildFile ("photo.png").getFullPathName(), output.getFullPathName(), "--quality", "90" }), 0) << name;
        platform::DecodedImage written;
        ASSERT_TRUE (platform::ImageDecoder::decode (output, written).wasOk()) << name;
        EXPECT_EQ (written.width, 64) << name;
        EXPECT_EQ (written.height, 48) << name;
    }
}
