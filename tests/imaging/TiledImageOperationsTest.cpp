/*
 * Runs the tiled picture operations over synthetic photos and compares the results byte by byte. A
 * picture made with one seed can be made again, originals are kept as copies because most
 * operations overwrite their argument, and a comparison is summed up as the largest gap and the
 * share of gaps beyond two. The tile limit lives outside the test object: a test sets it, runs an
 * operation, then sets it back to 0 or leaves that to the teardown. Limit 0 gives the reference
 * picture, and a small limit cuts the same input into many tiles.
 */
#include "imaging/GpuFilterChain.h"
#include "imaging/GpuTiling.h"
#include "imaging/PixelOperations.h"
#include "gpu/GPUImageLightenMode.h"
#include "imaging/StrokePassSession.h"
#include "imaging/SxImageRgbaBytes.h"
#include "imaging/TiledImageOperations.h"

#include "tests/gpu/GpuTestSupport.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

using namespace quillet::test;

namespace
{
// Alpha sits in the lowest byte and blue in the highest, which on a little-endian machine puts the
// bytes in memory as A, R, G, B. argb (255, 50, 200, 90) gives 0x5AC832FF. The values must already
// lie in 0 to 255, or they spill into the neighbouring channels.
uint32_t argb (int a, int r, int g, int b)
{
    return (uint32_t) a | (uint32_t) r << 8 | (uint32_t) g << 16 | (uint32_t) b << 24;
}

/** Photo-like content with what the filters react to: rings, stripes, hard
    edges, smooth shading and grain. */
std::unique_ptr<SxImageRgbaBytes> testPhoto (int width, int height, uint32_t seed)
{
    auto image = std::make_unique<SxImageRgbaBytes> (width, height);
    std::mt19937 random (seed);
    std::uniform_int_distribution<int> grain (-12, 12);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // The seed sets the ring spacing as well as the grain: seed 3 divides the distance by
            // 2.0 and seed 4 by 3.0, so two pictures used together differ in structure too.
            const double ring = 0.5 + 0.5 * std::cos (std::hypot (x - width * 0.4, y - height * 0.6) / (2.0 + seed % 3));
            // In a 300 x 200 picture this covers columns 101 to 199 and rows 27 to 105.
            const bool square = std::abs (x - width / 2) < width / 6 && std::abs (y - height / 3) < height / 5;
            const int red = (int) (200.0 * ring) + grain (random);
            const int green = ((x + 2 * y) / 7 % 2 == 0 ? 170 : 60) + grain (random);
            // No grain is drawn inside the square, which keeps it flat with a hard edge. Outside,
            // the shading is integer arithmetic: row 100 of 200 adds 60, giving 150 before grain.
            const int blue = square ? 20 : 90 + 120 * y / height + grain (random);
            // Grain can take red down to -12. Without the clamp a negative value would set bits in
            // the higher channels when argb shifts it.
            image->setPixel (argb (255, std::clamp (red, 0, 255), std::clamp (green, 0, 255), std::clamp (blue, 0, 255)), x, y);
        }

    return image;
}

std::unique_ptr<SxImageRgbaBytes> copyOf (const SxImageRgbaBytes& image)
{
    return std::make_unique<SxImageRgbaBytes> (image);
}

struct Difference
{
    int largest = 0;
    double shareBeyondTwo = 0.0;   // of all channel values
};

Difference differenceOf (const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
{
    // Two bytes differ by at most 255, so 1000 exceeds any upper limit asked for here. Pictures of
    // different size therefore fail a sameness check, and so do two empty ones, which also keeps
    // the division below away from zero.
    if (a.width != b.width || a.height != b.height || a.byteCount() == 0)
        return { 1000, 1.0 };

    Difference difference;
    size_t beyondTwo = 0;

    for (size_t i = 0; i < a.byteCount(); ++i)
    {
        const int d = std::abs ((int) a.data[i] - (int) b.data[i]);
        difference.largest = std::max (difference.largest, d);
        beyondTwo += d > 2;
    }

    difference.shareBeyondTwo = (double) beyondTwo / (double) a.byteCount();
    return difference;
}

int largestDifference (const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
{
    return differenceOf (a, b).largest;
}

// The order follows the pixel bytes A, R, G, B: alpha has no weight, and the other three sum to 1.
constexpr std::array<float, 4> luminanceWeights { 0.0f, 0.2125f, 0.7154f, 0.0721f };

class TiledImageOperationsTest : public GpuTest
{
protected:
    void TearDown() override
    {
        // The limit would otherwise outlast the test and cut up the pictures of the next one. Some
        // tests here rely on this reset and never set the limit back themselves.
        setGpuTileLimitForTesting (0);
        GpuTest::TearDown();
    }

    /** The operation run once over a single tile and once over tiles of
        tileLimit: returns both results. */
    template <typename Operation>
    std::pair<std::unique_ptr<SxImageRgbaBytes>, std::unique_ptr<SxImageRgbaBytes>>
    wholeAndTiled (const SxImageRgbaBytes& input, int tileLimit, Operation operation)
    {
        // The operation works in place, so each run needs its own copy of the input. This first
        // run uses the limit as it stands, which must be 0 on entry for the result to serve as the
        // reference.
        auto whole = copyOf (input);
        operation (*whole);

        auto tiled = copyOf (input);
        setGpuTileLimitForTesting (tileLimit);
        operation (*tiled);
        setGpuTileLimitForTesting (0);
        return { std::move (whole), std::move (tiled) };
    }
};

/** A pass-through filter that counts its deletions. */
GPUImageFilter* countedPassThrough()
{
    // The raw pointer is handed to a chain by append, and the chain deletes the filter. The caller
    // must not delete it as well.
    auto* filter = new Counted<GPUImageFilter>();
    filter->setUsesProgramCache (true);
    filter->initFragmentShader (GPUImageFilter::defaultFragmentShader());
    return filter;
}
} // namespace

TEST_F (TiledImageOperationsTest, EveryTileGetsAFreshChainColumnByColumnAndLandsInPlace)
{
    const auto input = testPhoto (203, 151, 1);
    auto image = copyOf (*input);
    std::vector<std::pair<int, int>> order;
    // The counter keeps running across tests, so only its growth during this run means anything.
    const int deletionsBefore = Counted<GPUImageFilter>::deletions();

    // Three tiles of 64 cover only 192 of the 203 columns and two cover 128 of the 151 rows, so
    // four columns and three rows are needed: 12 tiles, and 12 filters to delete.
    setGpuTileLimitForTesting (64);
    runTiled (image.get(), [&] (GpuFilterChain& chain, const GpuTile& tile)
    {
        order.emplace_back (tile.column, tile.row);
        chain.append (countedPassThrough());
    },
    2000, 9.0);

    const std::vector<std::pair<int, int>> columnMajor { { 0, 0 }, { 0, 1 }, { 0, 2 }, { 1, 0 }, { 1, 1 }, { 1, 2 },
                                                          { 2, 0 }, { 2, 1 }, { 2, 2 }, { 3, 0 }, { 3, 1 }, { 3, 2 } };
    EXPECT_EQ (order, columnMajor);
    EXPECT_EQ (Counted<GPUImageFilter>::deletions() - deletionsBefore, 12) << "each tile's chain is deleted after use";
    EXPECT_EQ (largestDifference (*image, *input), 0) << "inner parts land exactly where they came from";
}

TEST_F (TiledImageOperationsTest, ResultTakesTheSourceSizeAndContextUseIsBalanced)
{
    const auto source = testPhoto (130, 70, 2);
    const int useCount = GPUImageOpenGLESContext::useCount();

    for (const int tileLimit : { 0, 50 })
    {
        SCOPED_TRACE (tileLimit);
        // The wrong starting size matters: if runTiledInto kept it, differenceOf would answer
        // 1000. The second round uses limit 50, so the 130 x 70 source no longer fits in one tile.
        SxImageRgbaBytes result (3, 3);
        setGpuTileLimitForTesting (tileLimit);
        runTiledInto (&result, source.get(), [] (GpuFilterChain& chain, const GpuTile&) { chain.append (countedPassThrough()); },
                      2000, 4.0);

        EXPECT_EQ (largestDifference (result, *source), 0);
        EXPECT_EQ (GPUImageOpenGLESContext::useCount(), useCount);
        EXPECT_TRUE (GPUImageOpenGLESContext::isCurrentOnThisThread());
    }
}

// The apron must be wide enough that tiling cannot be seen: every operation
// over many small tiles gives the picture of one tile within two levels.
// The stroke pass alone may differ by more in a few scattered values: the
// position arithmetic of its flow smoothing rounds differently in a tile of
// another size (one level at most, see the first case), and its sharpening
// and 8-bit Lab stages amplify such a level. An apron that is too narrow
// would instead spoil whole bands along the tile edges.
TEST_F (TiledImageOperationsTest, ManyTilesGiveTheSamePictureAsOne)
{
    const auto input = testPhoto (300, 200, 3);
    const auto other = testPhoto (300, 200, 4);
    auto smallOther = copyOf (*other);
    // Both resized versions also have other proportions than the 300 x 200 input, so the
    // horizontal and vertical scales differ and a tile must map its place in the other image
    // separately for each axis.
    resize (smallOther.get(), 110, 90, resampleBilinear);
    auto largeOther = copyOf (*other);
    resize (largeOther.get(), 420, 260, resampleBilinear);

    auto field = copyOf (*input);
    // Without the full size flag the field's longer side becomes 1000, so this one is larger than
    // the picture it steers. The 150 x 100 copy below covers the opposite case.
    orientationField (field.get(), false, 1.0f, 7.5f);
    auto smallField = copyOf (*field);
    resize (smallField.get(), 150, 100, resampleBilinear);

    const auto strokes = [] (const SxImageRgbaBytes* orientation, float detailAmount, float glowAmount)
    {
        return [=] (SxImageRgbaBytes& image)
        {
            // The pass reads a source and writes a separate destination. Copying the picture first
            // gives it the in-place form that wholeAndTiled expects. The orientation pointer is
            // captured as it is, so the fields must outlive the cases.
            const auto source = copyOf (image);
            directionalStrokePass (&image, source.get(), orientation, 3.25f, 13.1f, 0.5236, 1.5f, detailAmount, 7.5f,
                                   glowAmount, 1.0f);
        };
    };

    // The defaults allow no value to be off by more than two. The stroke cases set wider limits: a
    // 300 x 200 picture has 240000 channel values, so a share of 0.0005 permits 120 of them beyond
    // two and 0.001 permits 240.
    struct Case
    {
        const char* name;
        int tileLimit;
        std::function<void (SxImageRgbaBytes&)> operation;
        int largest = 2;
        double shareBeyondTwo = 0.0;
    };

    const Case cases[] = {
        { "unsharp", 64, [] (SxImageRgbaBytes& image) { unsharp (&image, 6.0f, 1.5f); } },
        { "labSharpen", 64, [] (SxImageRgbaBytes& image) { labSharpen (&image, 10.0f, 0.9f, 1.25f, 1.25f); } },
        { "saturateContrastGamma", 64,
          [] (SxImageRgbaBytes& image) { saturateContrastGamma (&image, 1.65f, 0.25f, 0.0f, luminanceWeights); } },
        { "lightenCombine", 64, [&] (SxImageRgbaBytes& image) { lightenCombine (&image, other.get(), 1.0f); } },
        { "lightenCombine, smaller other", 64, [&] (SxImageRgbaBytes& image) { lightenCombine (&image, smallOther.get(), 1.0f); } },
        { "lightenCombine, larger other", 64, [&] (SxImageRgbaBytes& image) { lightenCombine (&image, largeOther.get(), 1.0f); } },
        { "orientationField", 100, [] (SxImageRgbaBytes& image) { orientationField (&image, false, 1.0f, 7.5f); } },
        { "directionalStrokePass, no sharpening", 64, strokes (field.get(), 0.0f, 0.0f), 4, 0.0005 },
        { "directionalStrokePass, larger field", 64, strokes (field.get(), 1.5f, 0.375f), 8, 0.001 },
        { "directionalStrokePass, smaller field", 64, strokes (smallField.get(), 1.5f, 0.375f), 8, 0.001 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto [whole, tiled] = wholeAndTiled (*input, c.tileLimit, c.operation);
        const Difference difference = differenceOf (*tiled, *whole);

        // An operation that did nothing would make both runs agree perfectly, so the comparison
        // below needs this check to carry weight.
        EXPECT_GT (largestDifference (*whole, *input), 20) << "the operation changes the picture";
        EXPECT_LE (difference.largest, c.largest);
        EXPECT_LE (difference.shareBeyondTwo, c.shareBeyondTwo);
        std::printf ("[ figure ] %s over %d-pixel tiles: largest difference %d, %.4f %% of values beyond 2\n", c.name,
                     c.tileLimit, difference.largest, difference.shareBeyondTwo * 100.0);
    }
}

TEST_F (TiledImageOperationsTest, ASessionSmoothsOnceAndItsPassesEqualSinglePasses)
{
    const auto source = testPhoto (120, 80, 6);
    auto field = copyOf (*source);
    orientationField (field.get(), false, 1.0f, 7.5f);

    auto sessionSource = copyOf (*source);
    // The values 3.25 and 1.0 are fixed for the session, while the remaining ones go to each pass.
    // Together they must match the argument list of the single pass below. The session gets its
    // own source copy because that copy is blackened next, and the single pass still needs the
    // original.
    const StrokePassSession session (sessionSource.get(), field.get(), 3.25f, 1.0f);
    // The session keeps what it needs: its inputs may change afterwards.
    fillAll (sessionSource.get(), argb (255, 0, 0, 0));

    for (const double angle : { 0.0, 1.0 })
    {
        SCOPED_TRACE (angle);
        SxImageRgbaBytes fromSession, single;
        session.pass (&fromSession, 13.1f, angle, 1.5f, 1.5f, 7.5f, 0.375f);
        directionalStrokePass (&single, source.get(), field.get(), 3.25f, 13.1f, angle, 1.5f, 1.5f, 7.5f, 0.375f, 1.0f);

        EXPECT_EQ (largestDifference (fromSession, single), 0);
        EXPECT_GT (largestDifference (fromSession, *source), 20);
    }

    // A session without a source is allowed: its pass leaves the destination as it was, here still
    // 4 wide, and it has no smoothed picture to offer.
    const StrokePassSession empty (nullptr, field.get(), 3.25f, 1.0f);
    SxImageRgbaBytes untouched (4, 4);
    empty.pass (&untouched, 13.1f, 0.0, 1.5f, 1.5f, 7.5f, 0.375f);
    EXPECT_EQ (untouched.width, 4);
    EXPECT_EQ (empty.smoothedSource(), nullptr);
}

// The effect's merge of opaque passes runs on the CPU; it must give the
// shader's bytes. Other cases go through the shader.
TEST_F (TiledImageOperationsTest, LightenCombineOfOpaqueImagesGivesTheShadersBytes)
{
    const int width = 97, height = 61;
    auto image = std::make_unique<SxImageRgbaBytes> (width, height);
    auto other = std::make_unique<SxImageRgbaBytes> (width, height);
    const auto imageBytes = randomPixels (width, height, 11);
    const auto otherBytes = randomPixels (width, height, 12);
    std::copy (imageBytes.begin(), imageBytes.end(), image->data);
    std::copy (otherBytes.begin(), otherBytes.end(), other->data);

    // Only the other image is made opaque; the first keeps its random alpha. Byte 0 of each four
    // is alpha.
    for (int i = 0; i < width * height; ++i)
        other->data[i * 4] = 255;

    struct Case { const char* name; uint8_t cornerAlpha; float mix; };
    const Case cases[] = { { "opaque, full strength (CPU)", 255, 1.0f },
                           { "one transparent pixel (shader)", 0, 1.0f },
                           { "half strength (shader)", 255, 0.5f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // One alpha byte decides whether the other image still counts as opaque. It is written
        // anew for each case, so the 0 of the second case does not leak into the third.
        other->data[0] = c.cornerAlpha;

        auto merged = copyOf (*image);
        lightenCombine (merged.get(), other.get(), c.mix);

        auto shaded = copyOf (*image);
        runTiled (shaded.get(), [&] (GpuFilterChain& chain, const GpuTile&)
        {
            auto* lighten = chain.append (new GPUImageLightenMode());
            lighten->prepare();
            lighten->setSecondImage (spanOf (other.get()));
            lighten->setStrength (c.mix);
        },
        2000, 0.0);

        EXPECT_EQ (largestDifference (*merged, *shaded), 0);
        EXPECT_EQ (merged->getPixel (0, 0) & 0xffu, c.cornerAlpha) << "the result takes the other image's alpha";
    }
}

TEST_F (TiledImageOperationsTest, LightenCombineStretchesAnOtherOfAnySize)
{
    for (const int otherWidth : { 40, 90, 200 })
    {
        for (const int tileLimit : { 0, 32 })
        {
            SCOPED_TRACE (std::to_string (otherWidth) + " wide other, tile limit " + std::to_string (tileLimit));
            SxImageRgbaBytes image (90, 60);
            // Lightening keeps the larger value of each colour channel: red max (50, 120) = 120,
            // green max (200, 100) = 200, blue 90. With flat colours any stretch must give the
            // same pixel everywhere, and a spot the other image failed to reach would show red 50.
            fillAll (&image, argb (255, 50, 200, 90));
            SxImageRgbaBytes other (otherWidth, otherWidth / 2);
            fillAll (&other, argb (255, 120, 100, 90));

            setGpuTileLimitForTesting (tileLimit);
            lightenCombine (&image, &other, 1.0f);
            setGpuTileLimitForTesting (0);

            ASSERT_EQ (image.width, 90);
            ASSERT_EQ (image.height, 60);

            for (const auto& [x, y] : { std::pair { 0, 0 }, std::pair { 45, 31 }, std::pair { 89, 59 } })
            {
                const uint32_t pixel = image.getPixel (x, y);
                for (const auto& [shift, wanted] : { std::pair { 0, 255 }, std::pair { 8, 120 }, std::pair { 16, 200 }, std::pair { 24, 90 } })
                    EXPECT_NEAR ((int) ((pixel >> shift) & 0xff), wanted, 1) << "channel at bit " << shift;
            }
        }
    }
}

TEST_F (TiledImageOperationsTest, OrientationFieldWorksOnAnImageWhoseLongerSideIs1000)
{
    // The scale is 1000 divided by the longer side, and it enlarges as well as shrinks: 4000 x
    // 3000 becomes 1000 x 750, and 500 x 200 becomes 1000 x 400. With fullSize the picture keeps
    // its own size.
    struct Case { int width, height; bool fullSize; int fieldWidth, fieldHeight; };
    const Case cases[] = {
        { 4000, 3000, false, 1000, 750 },
        { 3000, 4000, false, 750, 1000 },
        { 500, 200, false, 1000, 400 },
        { 1000, 1000, false, 1000, 1000 },
        { 300, 200, true, 300, 200 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.width) + " x " + std::to_string (c.height));
        SxImageRgbaBytes image (c.width, c.height);
        fillAll (&image, argb (255, 90, 90, 90));
        orientationField (&image, c.fullSize, 1.0f, 7.5f);

        EXPECT_EQ (image.width, c.fieldWidth);
        EXPECT_EQ (image.height, c.fieldHeight);

        // orientationFieldSize takes no full size flag, so it can only be compared for the scaled
        // cases.
        if (! c.fullSize)
            EXPECT_EQ (orientationFieldSize (c.width, c.height), std::make_pair (c.fieldWidth, c.fieldHeight));
    }
}

TEST_F (TiledImageOperationsTest, EmptyImagesAndUnboundedLengthsAreHarmless)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    const std::function<void (SxImageRgbaBytes*)> operations[] = {
        [] (SxImageRgbaBytes* image) { orientationField (image, false, 1.0f, 7.5f); },
        [] (SxImageRgbaBytes* image) { unsharp (image, 1.5f, 0.25f); },
        [] (SxImageRgbaBytes* image) { labSharpen (image, 7.0f, 0.9f, 1.25f, 1.25f); },
        [] (SxImageRgbaBytes* image) { saturateContrastGamma (image, 1.65f, 0.25f, 0.0f, luminanceWeights); },
        [] (SxImageRgbaBytes* image) { lightenCombine (image, image, 1.0f); },
    };

    for (const auto& operation : operations)
    {
        SxImageRgbaBytes empty;
        SxImageRgbaBytes noRows (10, 0);
        operation (nullptr);
        operation (&empty);
        operation (&noRows);
        EXPECT_TRUE (empty.isEmpty());
        EXPECT_EQ (noRows.width, 0);
    }

    // Lightening with nothing changes nothing.
    const auto photo = testPhoto (30, 20, 7);
    auto lightened = copyOf (*photo);
    SxImageRgbaBytes emptyOther;
    lightenCombine (lightened.get(), nullptr, 1.0f);
    lightenCombine (lightened.get(), &emptyOther, 1.0f);
    EXPECT_EQ (largestDifference (*lightened, *photo), 0);

    SxImageRgbaBytes result;
    SxImageRgbaBytes emptySource;
    directionalStrokePass (&result, &emptySource, nullptr, 3.25f, 13.0f, 0.0, 1.5f, 1.5f, 7.5f, 0.375f, 1.0f);
    EXPECT_TRUE (result.isEmpty());

    // Lengths from user settings: huge, negative or not numbers must not break the tiling.
    const auto source = testPhoto (24, 16, 5);
    for (const float length : { 1.0e30f, -50.0f, nan })
    {
        setGpuTileLimitForTesting (8);
        // Comparisons with NaN are false, so a plain range check would let it through to the tile
        // arithmetic. Limit 8 makes the 24 x 16 source need several tiles. Only the sizes are
        // checked afterwards, as no particular pixels are expected from such lengths.
        directionalStrokePass (&result, source.get(), nullptr, length, length, 0.3, length, 1.5f, length, 0.375f, 1.0f);
        auto image = copyOf (*source);
        unsharp (image.get(), length, 0.5f);
        labSharpen (image.get(), length, 0.9f, 1.25f, 1.25f);
        setGpuTileLimitForTesting (0);

        EXPECT_EQ (result.width, 24);
        EXPECT_EQ (result.height, 16);
        EXPECT_EQ (image->width, 24);
    }
}
