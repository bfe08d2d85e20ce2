// The plug-in inside GIMP 2.10's batch mode, with the stand-in playing the
// program: registration, what each kind of drawable sends, the selection, the
// write-back in the drawable's own precision, every failure leaving the image
// as it was, and Filters > Repeat replaying the kept settings.
#include "tests/hosts/GimpBatch.h"

#include <gmock/gmock.h>
#include <lcms2.h>

using namespace quillet::test;
using ::testing::HasSubstr;

namespace
{
const char* const prelude = R"(
(define (open-picture file) (car (gimp-file-load RUN-NONINTERACTIVE file file)))
(define (layer-of image) (car (gimp-image-get-active-drawable image)))
(define (save-picture image file)
  (file-png-save2 RUN-NONINTERACTIVE image (layer-of image) file file 0 9 0 0 0 0 0 0 0))
(define (quillet image mode action)
  (catch (gimp-message "QUILLET-FAILED")
    (plug-in-quillet-art mode image (layer-of image) action)
    (gimp-message "QUILLET-APPLIED")))
)";

// GoogleTest constructs a new fixture for each test, so the home member, and the first GIMP start
// whose outcome it holds, belong to one test alone.
class GimpPluginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so a GIMP that cannot start is
        // reported with its own log and not as a puzzling mismatch later. The environment set
        // below is process-wide and outlives a test; that is why the record folder is pointed at
        // this home again and a mode left by an earlier test is cleared.
        ASSERT_EQ (home.firstStart.status, 0) << home.firstStart.log;
        GimpTestHome::useProgramFolder (QUILLET_STANDIN_FOLDER);
        ::setenv ("QUILLET_STANDIN_RECORD", (home / "record").c_str(), 1);
        ::unsetenv ("QUILLET_STANDIN");
    }

    /** Opens input, optionally selects an ellipse, runs the filter non-interactively and saves output. */
    GimpRun filter (const fs::path& input, const fs::path& output, bool ellipse)
    {
        // The four numbers are the ellipse's x, y, width and height: it spans columns 16 to 48 and
        // rows 12 to 36, with its centre at (32, 24). An empty string stands for no selection.
        return home.run (pictureScript (prelude, input, output, ellipse ? "16 12 32 24" : "",
                                        "(quillet image RUN-NONINTERACTIVE \"<replay/>\")"));
    }

    bool exchangeFilesLeft() const { return GimpTestHome::exchangeFilesLeft(); }

    GimpTestHome home;
};
} // namespace

TEST_F (GimpPluginTest, TheFilterIsRegisteredUnderArtisticForColourAndGrey)
{
    // The first start registered the plug-in of the profile's plug-in folder only after a start that sees it.
    ASSERT_EQ (home.run ("(gimp-message \"started\")").status, 0);
    // GIMP caches what its plug-ins registered in pluginrc, so the registration can be checked
    // there without opening a menu.
    const auto pluginrc = readText (GimpTestHome::configHome() / "GIMP/2.10/pluginrc");
    EXPECT_THAT (pluginrc, HasSubstr ("(proc-def \"plug-in-quillet-art\""));
    EXPECT_THAT (pluginrc, HasSubstr ("\"Quillet Art...\""));
    EXPECT_THAT (pluginrc, HasSubstr ("(menu-path \"<Image>/Filters/Artistic\")"));
    // The asterisks take in the kinds with and without alpha; indexed images are not covered.
    EXPECT_THAT (pluginrc, HasSubstr ("\"RGB*, GRAY*\""));
}

TEST_F (GimpPluginTest, AnEllipseComesBackInsideAndEverythingElseStays)
{
    const auto photo = gradientPicture (64, 48, 3, false);
    ASSERT_TRUE (writePicture (home / "in.png", photo));

    const auto run = filter (home / "in.png", home / "out.png", true);

    ASSERT_THAT (run.log, HasSubstr ("QUILLET-APPLIED")) << run.log;
    const auto seen = readText (home / "record/seen.txt");
    EXPECT_THAT (seen, HasSubstr ("argument Photoshop\n"));
    // The header starts with the last and first plane, so 2 and 0 mean three planes. Then come
    // left, top, right and bottom, the image mode (3 here), and the bytes per row: 64 pixels x 3
    // samples = 192.
    EXPECT_THAT (seen, HasSubstr ("name Quillet Art\nextra 4\nheader 2 0 0 0 64 48 3 192 1 0 0 64 48 64\n"));
    // 192 bytes x 48 rows = 9216 for the pixels, and one byte per pixel gives 64 x 48 = 3072 for
    // the mask.
    EXPECT_THAT (seen, HasSubstr ("pixels 9216\nmask 3072\n"));
    EXPECT_EQ (readText (home / "record/action.xml"), "<replay/>");

    const auto mask = readText (home / "record/mask.bin");
    ASSERT_EQ (mask.size(), 64u * 48u);
    // The mask is stored row after row, so the centre (32, 24) is byte 24 * 64 + 32 = 1568. The
    // cast matters because 255 held in a signed char would compare as -1.
    EXPECT_EQ ((uint8_t) mask[24 * 64 + 32], 255); // centre of the ellipse
    EXPECT_EQ ((uint8_t) mask[0], 0);
    EXPECT_EQ ((uint8_t) mask[24 * 64 + 10], 0); // left of it

    const auto result = readPicture (home / "out.png");
    ASSERT_EQ (result.samples.size(), photo.samples.size());
    int inside = 0, outside = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
        {
            // The expectation follows the mask that was really sent, not a recomputed ellipse, so
            // the test does not depend on how GIMP rasterises the edge.
            const auto m = (uint8_t) mask[(size_t) y * 64 + (size_t) x];
            for (int c = 0; c < 3; ++c)
            {
                // Edge pixels with a mask value between 0 and 255 match neither branch and are not
                // checked here; the feathered selection test covers partial values.
                if (m == 255)
                    EXPECT_EQ (result.at (x, y, c), 255 - photo.at (x, y, c)) << x << "," << y;
                else if (m == 0)
                    EXPECT_EQ (result.at (x, y, c), photo.at (x, y, c)) << x << "," << y;
            }
            inside += m == 255;
            outside += m == 0;
        }
    // These bounds keep the loop above from passing on an empty or full mask. The ellipse covers
    // about pi x 16 x 12 = 603 of the 3072 pixels, which leaves some 2470 outside, so both limits
    // have room for edge pixels.
    EXPECT_GT (inside, 400);
    EXPECT_GT (outside, 2000);
    EXPECT_FALSE (exchangeFilesLeft());
}

TEST_F (GimpPluginTest, EachKindComesBackInItsOwnPrecisionAndModeWithAlphaKept)
{
    // The row bytes follow from planes x bytes per sample x 24 pixels: four planes at 16 bits give
    // 4 x 2 x 24 = 192, three give 144, and 8-bit grey with alpha gives 2 x 24 = 48. The 0 at the
    // end is the field that was 1 when a selection was sent.
    const struct
    {
        int channels;
        bool sixteenBit;
        const char* header;
    } cases[] = {
        { 4, true, "header 3 0 0 0 24 16 11 192 0" },
        { 3, true, "header 2 0 0 0 24 16 11 144 0" },
        { 1, false, "header 0 0 0 0 24 16 1 24 0" },
        { 2, false, "header 1 0 0 0 24 16 1 48 0" },
        { 1, true, "header 0 0 0 0 24 16 10 48 0" },
        { 2, true, "header 3 0 0 0 24 16 11 192 0" }, // grey with alpha at 16 bits travels as RGBA
    };
    for (const auto& c : cases)
    {
        // Names the case in failure messages, for example "4 x 16" for four channels at 16 bits,
        // since the cases share one test.
        const std::string what = std::to_string (c.channels) + (c.sixteenBit ? " x 16" : " x 8");
        const auto photo = gradientPicture (24, 16, c.channels, c.sixteenBit);
        ASSERT_TRUE (writePicture (home / "in.png", photo));

        const auto run = filter (home / "in.png", home / "out.png", false);

        ASSERT_THAT (run.log, HasSubstr ("QUILLET-APPLIED")) << what << run.log;
        EXPECT_THAT (readText (home / "record/seen.txt"), HasSubstr (c.header)) << what;
        const auto result = readPicture (home / "out.png");
        // Channel count and depth are checked before the samples, because the loop below indexes
        // the result with the input's layout.
        ASSERT_EQ (result.channels, c.channels) << what;
        ASSERT_EQ (result.sixteenBit, c.sixteenBit) << what;
        ASSERT_EQ (result.samples.size(), photo.samples.size()) << what;
        const int full = c.sixteenBit ? 65535 : 255;
        const int tolerance = c.sixteenBit ? 3 : 0;
        // Two channels are grey with alpha and four are RGB with alpha; in both the alpha is the
        // last channel.
        const bool alpha = c.channels == 2 || c.channels == 4;
        int worst = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 24; ++x)
                for (int ch = 0; ch < c.channels; ++ch)
                {
                    const bool isAlpha = alpha && ch == c.channels - 1;
                    // Alpha has to return as it went, while colour is inverted: an 8-bit 40
                    // becomes 215.
                    const int expected = isAlpha ? photo.at (x, y, ch) : full - photo.at (x, y, ch);
                    // Only the largest deviation is kept, so a broken case gives one failure and
                    // not one per sample.
                    worst = std::max (worst, std::abs (result.at (x, y, ch) - expected));
                }
        EXPECT_LE (worst, tolerance) << what;
    }
}

TEST_F (GimpPluginTest, EveryEndWithoutAResultLeavesTheImageAsItWasAndSaysWhy)
{
    const auto photo = gradientPicture (64, 48, 3, false);
    ASSERT_TRUE (writePicture (home / "in.png", photo));
    // Each mode is paired with the part of the message that tells it from the others. Signal 6 is
    // SIGABRT from abort(). Truncate leaves the length field at 9216 but cuts 4608 bytes off the
    // file's end, while short writes a consistent block of 9215 bytes, so the two reach different
    // checks.
    const struct
    {
        const char* mode;
        const char* message;
    } cases[] = {
        { "refuse", "could not read the picture GIMP handed over (exit status 174). The image is unchanged." },
        { "quit", "was closed without applying. The image is unchanged." },
        { "crash", "ended unexpectedly (signal 6). The image is unchanged." },
        { "truncate", "result could not be read: the pixel block is cut short. The image is unchanged." },
        { "short", "result could not be read: the pixel block holds 9215 bytes instead of 9216" },
    };
    for (const auto& c : cases)
    {
        ::setenv ("QUILLET_STANDIN", c.mode, 1);
        // A picture left by the previous case would otherwise pass for this one's output if GIMP
        // failed to save.
        fs::remove (home / "out.png");

        const auto run = filter (home / "in.png", home / "out.png", true);

        EXPECT_THAT (run.log, HasSubstr ("QUILLET-FAILED")) << c.mode;
        EXPECT_THAT (run.log, HasSubstr (c.message)) << c.mode << run.log;
        const auto result = readPicture (home / "out.png");
        // The comparison takes in the selected ellipse too, so even a partly written result would
        // show.
        EXPECT_EQ (result.samples, photo.samples) << c.mode;
        EXPECT_FALSE (exchangeFilesLeft()) << c.mode;
    }
}

TEST_F (GimpPluginTest, RepeatReplaysTheSettingsKeptFromTheLastApply)
{
    // The two pictures differ in size so that the recorded files tell which run they belong to.
    ASSERT_TRUE (writePicture (home / "a.png", gradientPicture (64, 48, 3, false)));
    ASSERT_TRUE (writePicture (home / "b.png", gradientPicture (32, 24, 3, false)));
    ::setenv ("QUILLET_STANDIN_RECORD", (home / "record-a").c_str(), 1);
    std::string scheme = prelude;
    // Both calls go into one script and so into one GIMP run. The second passes an empty action,
    // so the settings it uses have to come from what was kept after the first.
    scheme += "(let ((a (open-picture " + schemeString ((home / "a.png").string()) + "))\n"
              "      (b (open-picture " + schemeString ((home / "b.png").string()) + ")))\n"
              "  (quillet a RUN-NONINTERACTIVE \"<first/>\")\n"
              "  (quillet b RUN-WITH-LAST-VALS \"\")\n"
              "  (save-picture b " + schemeString ((home / "b-out.png").string()) + "))\n";

    const auto run = home.run (scheme);

    ASSERT_THAT (run.log, HasSubstr ("QUILLET-APPLIED")) << run.log;
    EXPECT_THAT (run.log, ::testing::Not (HasSubstr ("QUILLET-FAILED"))) << run.log;
    // The second run was handed what the first one's result recorded, and replayed without a window.
    const auto action = readText (home / "record-a/action.xml");
    EXPECT_THAT (action, HasSubstr ("<key>EffectName</key><string>StandIn</string>"));
    EXPECT_THAT (action, HasSubstr ("<string>64x48</string>"));
    // The header shows 32 x 24, so this record does come from the second run.
    EXPECT_THAT (readText (home / "record-a/seen.txt"), HasSubstr ("extra 4\nheader 2 0 0 0 32 24"));
    const auto b = readPicture (home / "b-out.png");
    const auto original = gradientPicture (32, 24, 3, false);
    ASSERT_EQ (b.samples.size(), original.samples.size());
    // One sample is enough to show that the repeat changed b.
    EXPECT_EQ (b.at (5, 5, 0), 255 - original.at (5, 5, 0));
}

TEST_F (GimpPluginTest, ANonInteractiveCallWithoutAnyActionDataIsRefused)
{
    ASSERT_TRUE (writePicture (home / "in.png", gradientPicture (16, 16, 3, false)));
    std::string scheme = prelude;
    scheme += "(quillet (open-picture " + schemeString ((home / "in.png").string()) + ") RUN-NONINTERACTIVE \"\")\n";

    const auto run = home.run (scheme);

    EXPECT_THAT (run.log, HasSubstr ("QUILLET-FAILED"));
    EXPECT_THAT (run.log, HasSubstr ("needs action data"));
    EXPECT_FALSE (fs::exists (home / "record/seen.txt")); // the program was never started
}

TEST_F (GimpPluginTest, TheImagesColourProfileTravelsWithThePixels)
{
    // A wide-gamut RGB profile of our own, assigned (not converted) in GIMP.
    const cmsCIExyY white { 0.3127, 0.3290, 1.0 };
    const cmsCIExyYTRIPLE primaries { { 0.64, 0.33, 1.0 }, { 0.21, 0.71, 1.0 }, { 0.15, 0.06, 1.0 } };
    cmsToneCurve* gamma = cmsBuildGamma (nullptr, 2.2);
    // One curve serves all three channels. It stays the caller's, so it is freed once and not
    // three times.
    cmsToneCurve* curves[3] { gamma, gamma, gamma };
    cmsHPROFILE profile = cmsCreateRGBProfile (&white, &primaries, curves);
    ASSERT_NE (profile, nullptr);
    cmsMLU* description = cmsMLUalloc (nullptr, 1);
    cmsMLUsetASCII (description, "en", "US", "Quillet test wide RGB");
    // Little CMS stores its own copy of the tag, so the description can be freed before the
    // profile is saved.
    cmsWriteTag (profile, cmsSigProfileDescriptionTag, description);
    cmsMLUfree (description);
    ASSERT_TRUE (cmsSaveProfileToFile (profile, (home / "wide.icc").c_str()));
    cmsCloseProfile (profile);
    cmsFreeToneCurve (gamma);
    const auto photo = gradientPicture (32, 24, 3, false);
    ASSERT_TRUE (writePicture (home / "in.png", photo));

    const auto icc = readText (home / "wide.icc");
    std::string byteVector = "#(";
    // Going through uint8_t keeps bytes above 127 positive: 0xE0 has to be written as 224, which a
    // signed char would turn into a huge unsigned number. The result is a Scheme vector literal
    // such as "#(0 0 2 )".
    for (char c : icc)
        byteVector += std::to_string ((unsigned) (uint8_t) c) + " ";
    byteVector += ")";
    std::string scheme = prelude;
    scheme += "(let ((image (open-picture " + schemeString ((home / "in.png").string()) + ")))\n"
              "  (gimp-image-set-color-profile image " + std::to_string (icc.size()) + " " + byteVector + ")\n"
              "  (quillet image RUN-NONINTERACTIVE \"<replay/>\"))\n";
    const auto run = home.run (scheme);

    ASSERT_THAT (run.log, HasSubstr ("QUILLET-APPLIED")) << run.log;
    const auto seen = readText (home / "record/seen.txt");
    EXPECT_THAT (seen, HasSubstr ("profile " + std::to_string (icc.size()) + "\n")) << seen;
    // The pixels are the image's own values in its own space, not converted to sRGB.
    const auto pixels = readText (home / "record/pixels.bin");
    // Equal sizes mean the rows were sent without padding: 32 x 24 x 3 = 2304 bytes. That lets the
    // loop compare both by one running index.
    ASSERT_EQ (pixels.size(), photo.samples.size());
    for (size_t i = 0; i < pixels.size(); ++i)
        ASSERT_EQ ((uint8_t) pixels[i], photo.samples[i]) << i;

    // Without a profile of its own the block is empty.
    ASSERT_THAT (filter (home / "in.png", home / "out.png", false).log, HasSubstr ("QUILLET-APPLIED"));
    EXPECT_THAT (readText (home / "record/seen.txt"), HasSubstr ("profile 0\n"));
}

TEST_F (GimpPluginTest, ALayerWiderThanTheExchangeCarriesIsRefusedBeforeAnythingIsWritten)
{
    std::string scheme = prelude;
    // The width is one more than the limit, while 32768 x 2 = 65536 pixels is far below the
    // megapixel limit, so only the side length can cause the refusal. The layer has to be inserted
    // first because layer-of asks the image for its active drawable.
    scheme += "(let* ((image (car (gimp-image-new 32768 2 RGB)))\n"
              "       (layer (car (gimp-layer-new image 32768 2 RGB-IMAGE \"wide\" 100 LAYER-MODE-NORMAL))))\n"
              "  (gimp-image-insert-layer image layer 0 0)\n"
              "  (quillet image RUN-NONINTERACTIVE \"<replay/>\"))\n";

    const auto run = home.run (scheme);

    EXPECT_THAT (run.log, HasSubstr ("QUILLET-FAILED"));
    EXPECT_THAT (run.log, HasSubstr ("up to 32767 pixels a side and 268 megapixels; this layer is 32768 x 2."));
    EXPECT_FALSE (fs::exists (home / "record/seen.txt"));
    EXPECT_FALSE (exchangeFilesLeft());
}

TEST_F (GimpPluginTest, AFeatheredSelectionIsBlendedOnceNotTwice)
{
    // The stand-in blends through the selection as the program does; GIMP's
    // merge must not blend the partly selected pixels a second time (it did:
    // up to 55 levels off at m = 141).
    ::setenv ("QUILLET_STANDIN", "masked", 1);
    const auto photo = gradientPicture (64, 48, 1, false);
    ASSERT_TRUE (writePicture (home / "in.png", photo));
    std::string scheme = prelude;
    // The layer is noted before the filter runs, so that the script can check afterwards that it
    // is still the active one, that the selection is not empty and that no channel was added. Only
    // then does it log the message the test looks for.
    scheme += "(let ((image (open-picture " + schemeString ((home / "in.png").string()) + ")))\n"
              "  (gimp-image-select-ellipse image CHANNEL-OP-REPLACE 8 6 48 36)\n"
              "  (gimp-selection-feather image 16)\n"
              "  (let ((layer (layer-of image)))\n"
              "    (quillet image RUN-NONINTERACTIVE \"<replay/>\")\n"
              "    (if (and (= (car (gimp-selection-is-empty image)) 0) (= (car (gimp-image-get-channels image)) 0)\n"
              "             (= (layer-of image) layer))\n"
              "        (gimp-message \"SELECTION-AND-LAYER-KEPT\")))\n"
              "  (save-picture image " + schemeString ((home / "out.png").string()) + "))\n";

    const auto run = home.run (scheme);

    ASSERT_THAT (run.log, HasSubstr ("QUILLET-APPLIED")) << run.log;
    // The selection was set aside for the merge only, and nothing of that is left.
    EXPECT_THAT (run.log, HasSubstr ("SELECTION-AND-LAYER-KEPT"));
    const auto mask = readText (home / "record/mask.bin");
    const auto result = readPicture (home / "out.png");
    ASSERT_EQ (mask.size(), 64u * 48u);
    ASSERT_EQ (result.samples.size(), photo.samples.size());
    int partly = 0, worst = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const int m = (uint8_t) mask[(size_t) y * 64 + (size_t) x];
            const int before = photo.at (x, y, 0);
            const int expected = before + ((255 - before) - before) * m / 255;
            partly += m > 0 && m < 255;
            worst = std::max (worst, std::abs (result.at (x, y, 0) - expected));
        }
    // Without enough partial values the comparison would prove nothing about blending.
    EXPECT_GT (partly, 300); // the feather made a wide ring of partly selected pixels
    EXPECT_LE (worst, 2);
}
