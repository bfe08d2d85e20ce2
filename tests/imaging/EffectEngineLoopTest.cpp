// What both engines share: the input ranges, the stroke-pass loop with its
// lighten merge, and failure reports.

#include "imaging/EffectEngine.h"
#include "imaging/PixelOperations.h"
#include "imaging/SxImageRgbaBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
// Writes the four bytes in the order the buffer stores them: alpha, red, green, blue. Nothing
// checks x and y, so callers must stay inside the image.
void setPixel (SxImageRgbaBytes& image, int x, int y, uint8_t a, uint8_t r, uint8_t g, uint8_t b)
{
    uint8_t* p = image.getLine (y) + (size_t) x * 4;
    p[0] = a; p[1] = r; p[2] = g; p[3] = b;
}

/** An engine whose passes fill their result with the pass number (opaque)
    and whose operations record what they were given; pass failAt fails. */
class RecordingEngine : public EffectEngine
{
public:
    Kind kind() const override { return Kind::cpu; }
    SxImageRgbaBytes* smoothAlongField (const SxImageRgbaBytes& source, const SxImageRgbaBytes*, float, float) override
    {
        return new SxImageRgbaBytes (source);
    }

    // Compared with pass numbers that start at 1, so -1 lets each pass succeed.
    int failAt = -1;
    // Counts on over the engine's whole life; a second drawStrokes on the same engine carries on
    // from the old number.
    int passesDrawn = 0;
    // Replaced by each operation and each pass, so after a loop it holds the last pass's values
    // only.
    std::vector<float> received;

protected:
    bool orientationFieldOf (SxImageRgbaBytes&, bool, float preBlur, float smoothing) override
    {
        received = { preBlur, smoothing };
        return true;
    }
    bool labSharpenOf (SxImageRgbaBytes&, float radius, float lightness, float colourA, float colourB) override
    {
        received = { radius, lightness, colourA, colourB };
        return true;
    }
    bool unsharpOf (SxImageRgbaBytes&, float radius, float amount) override
    {
        received = { radius, amount };
        // Fails on purpose: a caller that gets true back from unsharp knows this hook was not
        // reached.
        return false;
    }
    bool saturateContrastGammaOf (SxImageRgbaBytes&, float saturation, float contrast, float gamma,
                                  const std::array<float, 4>& w) override
    {
        received = { saturation, contrast, gamma, w[0], w[1], w[2], w[3] };
        return true;
    }
    std::unique_ptr<StrokePasses> startStrokePasses (const SxImageRgbaBytes&, float, float) override
    {
        struct Passes : StrokePasses
        {
            // Keeps a reference, so the engine must outlive its passes; the counters live there
            // and can be read after the loop.
            explicit Passes (RecordingEngine& e) : engine (e) {}
            bool draw (SxImageRgbaBytes& result, const StrokePassValues& pass) override
            {
                // Counted before the failure check, so a failing pass is included in passesDrawn.
                const int number = ++engine.passesDrawn;
                engine.received = { pass.strokeLength, (float) pass.angle, pass.detailRadius, pass.detailAmount,
                                    pass.glowRadius, pass.glowAmount };
                if (number == engine.failAt)
                    return false;
                // The loops below write exactly 4 by 2 pixels, so the result is brought to that
                // size whatever size it came in.
                resize (&result, 4, 2, resampleNone);
                // Pass n is brightest in channel n % 3: the merge keeps each maximum.
                for (int y = 0; y < 2; ++y)
                    for (int x = 0; x < 4; ++x)
                        setPixel (result, x, y, 255, (uint8_t) (number % 3 == 0 ? 200 : 10 * number),
                                  (uint8_t) (number % 3 == 1 ? 200 : 10 * number), (uint8_t) (number % 3 == 2 ? 200 : 10 * number));
                return true;
            }
            RecordingEngine& engine;
        };
        return std::make_unique<Passes> (*this);
    }
};

// Only the angle changes from pass to pass (0, 0.1, 0.2 and so on). A count of 0 gives a set with
// nothing to draw.
StrokeSet passes (int count)
{
    StrokeSet set { 2.0f, 1.0f, {} };
    for (int i = 0; i < count; ++i)
        set.passes.push_back ({ 5.0f, 0.1 * i, 1.5f, 1.0f, 7.5f, 0.5f });
    return set;
}

TEST (EffectEngineLoop, TheFirstPassGoesIntoTheMergedImageAndTheOthersAreLightenedIn)
{
    RecordingEngine engine;
    SxImageRgbaBytes smoothed (4, 2), merged (4, 2);
    std::vector<int> reported;
    EXPECT_TRUE (engine.drawStrokes (merged, smoothed, passes (4), nullptr, [&] (int done, int count)
    {
        EXPECT_EQ (count, 4);
        reported.push_back (done);
    }));

    EXPECT_EQ (engine.passesDrawn, 4);
    EXPECT_EQ (reported, (std::vector<int> { 1, 2, 3, 4 }));
    // The last pixel of the last row, so a merge that stops short shows here. The passes leave
    // (10, 200, 10), (20, 20, 200), (200, 30, 30) and (40, 200, 40) as red, green and blue; the
    // maximum of each channel is 200, which no single pass has in all three.
    const uint8_t* p = merged.getLine (1) + 3 * 4;
    EXPECT_EQ (p[0], 255);
    EXPECT_EQ (p[1], 200) << "pass 3";
    EXPECT_EQ (p[2], 200) << "passes 1 and 4";
    EXPECT_EQ (p[3], 200) << "pass 2";
}

TEST (EffectEngineLoop, AFailingPassStopsTheLoopAndIsReported)
{
    RecordingEngine engine;
    engine.failAt = 3;
    SxImageRgbaBytes smoothed (4, 2), merged (4, 2);
    int reported = 0;
    EXPECT_FALSE (engine.drawStrokes (merged, smoothed, passes (12), nullptr, [&] (int done, int) { reported = done; }));
    EXPECT_EQ (engine.passesDrawn, 3);
    // Progress is reported after a pass has succeeded: pass 3 fails, so the last report is 2, and
    // passes 4 to 12 are never started.
    EXPECT_EQ (reported, 2);

    auto image = SxImageRgbaBytes (4, 2);
    EXPECT_FALSE (engine.unsharp (&image, 1.0f, 1.0f)) << "an operation's failure comes back to the caller";
    EXPECT_TRUE (engine.unsharp (nullptr, 1.0f, 1.0f)) << "nothing to do is no failure";
    EXPECT_TRUE (engine.drawStrokes (merged, smoothed, passes (0), nullptr, {}));
}

// A NaN equals nothing, itself included, so one that slipped through would make the vector
// comparisons fail. It has to be replaced before the hook is called, and by a value that depends
// on the parameter: 1 for saturation, 0 for the others tried here.
TEST (EffectEngineLoop, ValuesFromOutsideArriveInRangeForEitherEngine)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float huge = 1.0e30f;
    RecordingEngine engine;
    SxImageRgbaBytes image (10, 5);

    engine.labSharpen (&image, huge, nan, -huge, 0.5f);
    EXPECT_EQ (engine.received, (std::vector<float> { 60.0f, 0.0f, -1.0e6f, 0.5f })) << "radius at most 4 * (10 + 5)";

    engine.saturateContrastGamma (&image, nan, nan, nan, { nan, 0.2f, huge, 0.1f });
    EXPECT_EQ (engine.received, (std::vector<float> { 1.0f, 0.0f, 0.0f, 0.0f, 0.2f, 1.0e6f, 0.1f }));

    SxImageRgbaBytes smoothed (10, 5), merged (10, 5);
    // In order: the negative length becomes 0, the NaN angle 0, the huge detail radius 60 (again 4
    // * (10 + 5)), the NaN amount 0; the glow radius of 2 is in range and stays, and the huge glow
    // amount stops at 1.0e6.
    StrokeSet set { 1.0f, 1.0f, { { -3.0f, (double) nan, huge, nan, 2.0f, huge } } };
    // A pass is really drawn here with an empty progress callback, so the loop must manage without
    // one.
    engine.drawStrokes (merged, smoothed, set, nullptr, {});
    EXPECT_EQ (engine.received, (std::vector<float> { 0.0f, 0.0f, 60.0f, 0.0f, 2.0f, 1.0e6f }));
}

TEST (LightenMerge, KeepsTheLargerColourOfOpaquePixelsAndMixesTowardsTranslucentOnes)
{
    // Five pixels a row: the first four go through the four-at-a-time path
    // (or not, when one of them is translucent), the fifth alone.
    struct Case { const char* name; uint8_t passAlpha; uint8_t expectedAlpha; uint8_t expectedRed; uint8_t expectedGreen; };
    // Green is 80 in each case because the pass's 80 is both the larger value and the pass's own
    // colour; only red tells the maximum (100), the mix (70) and the plain pass colour (40) apart.
    const Case cases[] = {
        { "opaque", 255, 255, 100, 80 },        // larger of (100, 30) and (40, 80)
        { "transparent", 0, 0, 40, 80 },        // the pass's own colour
        { "half", 128, 128, 70, 80 },           // 100 * 0.502 + 40 * 0.498 = 70.1
    };

    for (const auto& c : cases)
        for (int column = 0; column < 5; ++column)
        {
            // Made afresh for each column, since the merge writes its result into merged.
            SxImageRgbaBytes merged (5, 1), pass (5, 1);
            for (int x = 0; x < 5; ++x)
            {
                // Red is larger here and green is larger in the pass, so the opaque result (100,
                // 80) matches neither input and copying either image would fail.
                setPixel (merged, x, 0, 255, 100, 30, 0);
                setPixel (pass, x, 0, 255, 40, 80, 0);
            }
            setPixel (pass, column, 0, c.passAlpha, 40, 80, 0);

            lightenMerge (merged, pass);
            const uint8_t* p = merged.getLine (0) + (size_t) column * 4;
            EXPECT_EQ (p[0], c.expectedAlpha) << c.name << " at " << column;
            EXPECT_EQ (p[1], c.expectedRed) << c.name << " at " << column;
            EXPECT_EQ (p[2], c.expectedGreen) << c.name << " at " << column;
            // For columns 0 to 3 this neighbour lies in the same group of four as the changed
            // pixel, so it shows that one translucent pixel does not alter how the opaque ones
            // beside it are merged.
            const uint8_t* other = merged.getLine (0) + (size_t) (column == 0 ? 1 : 0) * 4;
            EXPECT_EQ (other[0], 255);
            EXPECT_EQ (other[1], 100) << c.name << ": the opaque neighbours keep the larger colour";
        }
}
} // namespace
