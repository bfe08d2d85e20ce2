// GIMP -> Quillet Art -> GIMP with the real program, in GIMP's batch mode: a
// replay inside an elliptic selection against the program's own render, the
// drawable kinds coming back in their own precision, and a refused request.
#include "tests/hosts/GimpBatch.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace quillet::test;
using ::testing::HasSubstr;

namespace
{
// The quillet helper catches a plug-in error and reports the outcome as a message, which the tests
// find in the captured log. After a caught error the script still goes on to save-picture, so
// out.png can be written for a failed request too, and a test has to look for the marker rather
// than for the file.
const char* const prelude = R"(
(define (open-picture file) (car (gimp-file-load RUN-NONINTERACTIVE file file)))
(define (layer-of image) (car (gimp-image-get-active-drawable image)))
(define (save-picture image file)
  (file-png-save2 RUN-NONINTERACTIVE image (layer-of image) file file 0 9 0 0 0 0 0 0 0))
(define (quillet image action)
  (catch (gimp-message "QUILLET-FAILED")
    (plug-in-quillet-art RUN-NONINTERACTIVE image (layer-of image) action)
    (gimp-message "QUILLET-APPLIED")))
)";

/** Fixed settings, as the action data and as the render command's options. */
const std::vector<std::pair<std::string, std::string>> settings {
    { "preSharpen", "0.2" },  { "preSharpenSize", "1" }, { "colorizeEdges", "0.1" }, { "strokeLength", "0.35" },
    { "sharpen", "0.3" },     { "brightenLight", "0.2" }, { "smoothing", "0.2" },    { "postSharpen", "0.2" },
    { "saturation", "0.5" },  { "contrast", "0.5" },      { "strokeStyle", "0" },
};

// Builds the property list the plug-in receives as its action. The effect name is a parameter so
// that one test can send a name the program refuses.
std::string actionData (const std::string& effectName = "Quillet")
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist><dict><key>EffectName</key><string>" + effectName
                      + "</string>";
    for (const auto& [key, value] : settings)
        xml += "<key>" + key + "</key><string>" + value + "</string>";
    return xml + "</dict></plist>\n";
}

/** Squares of colour under a gradient: edges everywhere for the strokes to follow. */
Picture photo (int width, int height, int channels, bool sixteenBit)
{
    auto picture = gradientPicture (width, height, channels, sixteenBit);
    const bool alpha = channels == 2 || channels == 4;
    // Darkens the colour samples of every other 8 x 8 square to a quarter and leaves alpha alone.
    // In the top row at 8 bits and width 160, x = 159 has red 255 and lies in square 19, which is
    // odd, so it becomes 63.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (((x / 8) + (y / 8)) % 2 == 1)
                for (int c = 0; c < channels - (alpha ? 1 : 0); ++c)
                    picture.samples[((size_t) y * (size_t) width + (size_t) x) * (size_t) channels + (size_t) c] /= 4;
    return picture;
}

class GimpBridgeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so a GIMP that can't start is
        // reported with its own log.
        ASSERT_EQ (home.firstStart.status, 0) << home.firstStart.log;
        GimpTestHome::useProgramFolder (fs::path (QUILLET_PROGRAM_PATH).parent_path());
    }

    GimpRun replay (const fs::path& input, const fs::path& output, const std::string& action, bool ellipse)
    {
        // The numbers are x, y, width and height, giving centre (80, 60) and half axes 40 and 30.
        // The distance formulas in the tests repeat these values and must change with them.
        // schemeString escapes the quotes in the XML, which would otherwise end the Scheme string
        // early.
        return home.run (pictureScript (prelude, input, output, ellipse ? "40 30 80 60" : "",
                                        "(quillet image " + schemeString (action) + ")"));
    }

    bool exchangeFilesLeft() const { return GimpTestHome::exchangeFilesLeft(); }

    // Built anew for each test, before SetUp, and its constructor already runs GIMP once to create
    // the profile.
    GimpTestHome home;
};
} // namespace

TEST_F (GimpBridgeTest, AReplayInsideAnEllipseEqualsTheProgramsRenderThereAndLeavesTheRest)
{
    const auto original = photo (160, 120, 3, false);
    ASSERT_TRUE (writePicture (home / "photo.png", original));

    const auto run = replay (home / "photo.png", home / "out.png", actionData(), true);
    ASSERT_THAT (run.log, HasSubstr ("QUILLET-APPLIED")) << run.log;
    EXPECT_FALSE (exchangeFilesLeft());

    std::string command = std::string ("'") + QUILLET_PROGRAM_PATH + "' --render '" + (home / "photo.png").string() + "' '"
                          + (home / "rendered.png").string() + "'";
    // Passes the same list that actionData() writes into the replay, so both renders work from
    // equal settings and their pixels can be compared.
    for (const auto& [key, value] : settings)
        command += " --set " + key + "=" + value;
    command += " 2>/dev/null";
    ASSERT_EQ (std::system (command.c_str()), 0);

    const auto result = readPicture (home / "out.png");
    const auto rendered = readPicture (home / "rendered.png");
    // Picture::at() doesn't check bounds, and readPicture() returns no samples for a file it can't
    // read, so the size is settled before the loops index into it.
    ASSERT_EQ (result.samples.size(), original.samples.size());
    ASSERT_EQ (rendered.width, 160);
    // The render may carry more channels than the photo. The loops compare the first three, and
    // at() steps by each picture's own channel count.
    ASSERT_GE (rendered.channels, 3);

    double insideToRender = 0, insideToPhoto = 0;
    int inside = 0, outsideChanged = 0, outside = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x)
        {
            // The ellipse of the selection: centre (80, 60), half axes 40 and 30.
            const double dx = (x + 0.5 - 80.0) / 40.0, dy = (y + 0.5 - 60.0) / 30.0;
            const double distance = std::sqrt (dx * dx + dy * dy);
            for (int c = 0; c < 3; ++c)
            {
                // Distance is 1 on the ellipse itself. The band from 0.85 to 1.15 is left out
                // because pixels there can be partly selected and hold a blend. On row 60, x = 80
                // gives about 0.02 and counts as inside, x = 119 gives about 0.99 and is skipped,
                // and x = 0 gives about 1.99 and counts as outside.
                if (distance < 0.85)
                {
                    insideToRender += std::abs (result.at (x, y, c) - rendered.at (x, y, c));
                    insideToPhoto += std::abs (result.at (x, y, c) - original.at (x, y, c));
                    ++inside;
                }
                else if (distance > 1.15)
                {
                    outsideChanged += result.at (x, y, c) != original.at (x, y, c);
                    ++outside;
                }
            }
        }
    // The sums and the counter run over samples, not pixels, so this is a mean difference of at
    // most two 8-bit levels per colour sample.
    EXPECT_LE (insideToRender / inside, 2.0);
    EXPECT_GT (insideToPhoto / inside, 5.0); // line art, not the photo
    EXPECT_EQ (outsideChanged, 0) << "of " << outside;
}

namespace
{
struct KindCase
{
    int channels;
    bool sixteenBit;
};
// 16-bit RGBA, 8-bit grey, and 8-bit grey with alpha. Neighbouring entries differ in channel
// count, so an out.png left over from the previous pass would fail the channel or size check of
// the next one.
const KindCase kinds[] = { { 4, true }, { 1, false }, { 2, false } };

std::string describe (const KindCase& c) { return std::to_string (c.channels) + (c.sixteenBit ? " x 16" : " x 8"); }

/** Where a pixel lies against the test's elliptic selection. */
enum class Place { inside, edge, outside };
// Uses the same ellipse and the same 0.85 and 1.15 limits as the comparison with the program's
// render.
Place placeOf (int x, int y)
{
    const double dx = (x + 0.5 - 80.0) / 40.0, dy = (y + 0.5 - 60.0) / 30.0;
    const double distance = std::sqrt (dx * dx + dy * dy);
    return distance < 0.85 ? Place::inside : distance > 1.15 ? Place::outside : Place::edge;
}
} // namespace

TEST_F (GimpBridgeTest, SixteenBitRgbaAndEightBitGreyComeBackInTheirOwnPrecisionAndMode)
{
    for (const auto& c : kinds)
    {
        const auto original = photo (160, 120, c.channels, c.sixteenBit);
        ASSERT_TRUE (writePicture (home / "in.png", original));

        const auto run = replay (home / "in.png", home / "out.png", actionData(), true);

        ASSERT_THAT (run.log, HasSubstr ("QUILLET-APPLIED")) << describe (c) << run.log;
        const auto result = readPicture (home / "out.png");
        ASSERT_EQ (result.channels, c.channels) << describe (c);
        ASSERT_EQ (result.sixteenBit, c.sixteenBit) << describe (c);
        ASSERT_EQ (result.samples.size(), original.samples.size()) << describe (c);
        const bool alpha = c.channels == 2 || c.channels == 4;
        int outsideChanged = 0;
        long colourChange = 0;
        // Alpha is left out of this loop, since SeeThroughPixelsKeepTheirAlpha checks it with a
        // tolerance. Colour outside the selection has to match exactly, even at 16 bits, where a
        // trip through the coarser exchange scale alone could shift a sample by a step or so.
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x)
                for (int ch = 0; ch < c.channels - (alpha ? 1 : 0); ++ch)
                {
                    const int in = original.at (x, y, ch), out = result.at (x, y, ch);
                    if (placeOf (x, y) == Place::outside)
                        outsideChanged += in != out; // the full precision stays outside the selection
                    else if (placeOf (x, y) == Place::inside)
                        colourChange += std::abs (out - in);
                }
        EXPECT_EQ (outsideChanged, 0) << describe (c);
        // Guards against a replay that reports success but hands the input back, which the check
        // outside the selection would accept.
        EXPECT_GT (colourChange, 0) << describe (c);
    }
}

// Apply once handed alpha a back as a * a / 255: the result already carried
// the photo's alpha and was multiplied by it again.
TEST_F (GimpBridgeTest, SeeThroughPixelsKeepTheirAlpha)
{
    for (const auto& c : kinds)
    {
        if (c.channels != 2 && c.channels != 4)
            continue;
        const auto original = photo (160, 120, c.channels, c.sixteenBit);
        ASSERT_TRUE (writePicture (home / "in.png", original));

        const auto run = replay (home / "in.png", home / "out.png", actionData(), true);

        ASSERT_THAT (run.log, HasSubstr ("QUILLET-APPLIED")) << describe (c) << run.log;
        const auto result = readPicture (home / "out.png");
        ASSERT_EQ (result.samples.size(), original.samples.size()) << describe (c);
        // One 8-bit step, plus at 16 bits the truncations of GIMP's 0..65535
        // to the exchange's 0..32768 and back.
        const int step = c.sixteenBit ? 257 + 4 : 1;
        int worst = 0;
        std::string example;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x)
            {
                const int in = original.at (x, y, c.channels - 1), out = result.at (x, y, c.channels - 1);
                // Both sides of the selection are checked, without the edge band. At (80, 60) the
                // 8-bit alpha is 63 + 96 = 159; multiplied by itself again it would be 159 * 159 /
                // 255 = 99, an error of 60 against a permitted 1.
                if (placeOf (x, y) != Place::edge && std::abs (out - in) > worst)
                {
                    worst = std::abs (out - in);
                    example = std::to_string (in) + " came back as " + std::to_string (out);
                }
            }
        EXPECT_LE (worst, step) << describe (c) << ": alpha " << example; // within one 8-bit step
    }
}

TEST_F (GimpBridgeTest, ARequestTheProgramRefusesLeavesTheImageUnchangedWithGimpsMessage)
{
    // The picture is smaller than the ellipse's bounding box, but its lower right corner still
    // lies inside: pixel (63, 47) is at distance 0.59. The request therefore has selected pixels
    // that a faulty apply could change.
    const auto original = photo (64, 48, 3, false);
    ASSERT_TRUE (writePicture (home / "photo.png", original));

    const auto run = replay (home / "photo.png", home / "out.png", actionData ("NoSuchEffect"), true);

    EXPECT_THAT (run.log, HasSubstr ("QUILLET-FAILED"));
    EXPECT_THAT (run.log, HasSubstr ("exit status 174). The image is unchanged."));
    // Compares every sample, edge band included. A missing out.png would give an empty list and
    // fail as well.
    EXPECT_EQ (readPicture (home / "out.png").samples, original.samples);
    EXPECT_FALSE (exchangeFilesLeft());
}
