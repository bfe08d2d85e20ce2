// The effect's parameter table, its clamping of stored values, typed values
// and randomisation, and the numbers the render derives from them.

#include "layers/QuilletEffectParameters.h"
#include "layers/QuilletRenderValues.h"
#include "presets/SxPropertySet.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using P = QuilletEffectParameters;

TEST (QuilletEffectParameters, TableHoldsTheElevenKeysInStorageOrder)
{
    const char* expected[] = { "preSharpen", "preSharpenSize", "colorizeEdges", "strokeLength", "sharpen", "brightenLight",
                               "smoothing", "postSharpen", "saturation", "contrast", "strokeStyle" };
    // Stops the test on a wrong size, since the loop below indexes the table by the length of the
    // expected list.
    ASSERT_EQ (P::descriptors().size(), std::size (expected));
    for (size_t i = 0; i < std::size (expected); ++i)
        EXPECT_STREQ (P::descriptors()[i].key, expected[i]);

    // The highest value an integer parameter may take, inclusive: three detail sizes from 0 to 2
    // and two styles, 0 and 1.
    EXPECT_EQ (P::find ("preSharpenSize")->intMaximum, 2);
    EXPECT_EQ (P::find ("strokeStyle")->intMaximum, 1);
    EXPECT_EQ (P::find ("nothing"), nullptr);
}

TEST (QuilletEffectParameters, WritesFloatsAsNumbersAndIntegersAsIntegers)
{
    P p;
    p.preSharpenSize = 2;
    p.strokeStyle = 1;
    SxPropertySet set;
    p.writeTo (set);

    EXPECT_EQ (set.size(), 11);
    EXPECT_EQ (set.getValue ("preSharpenSize"), "2");
    EXPECT_EQ (set.getValue ("strokeStyle"), "1");
    // This initial value is an exact binary fraction, so its text is short and has no rounding
    // digits.
    EXPECT_EQ (set.getValue ("brightenLight"), "0.125");

    P read;
    // Moved off its initial value so that equality proves readFrom overwrote it. Most other fields
    // are at their initial values in both objects and would match even if they were never read.
    read.preSharpen = 0.9f;
    read.readFrom (set);
    EXPECT_EQ (read, p);
}

// One stored text and the value it must become. The expected value is a double so that one type
// serves float and integer parameters.
struct StoredCase
{
    const char* key;
    const char* stored;     // nullptr: the key is missing
    double expected;
};

void PrintTo (const StoredCase& c, std::ostream* os) { *os << c.key << "=" << (c.stored != nullptr ? c.stored : "(missing)"); }

class QuilletEffectStoredValues : public ::testing::TestWithParam<StoredCase> {};

TEST_P (QuilletEffectStoredValues, AreClampedIntoTheirRangesOnReading)
{
    const auto& c = GetParam();
    // Only the key under test deviates, so a case cannot be affected by other missing or odd
    // values.
    P full;   // every other key present with its initial value
    SxPropertySet set;
    full.writeTo (set);
    if (c.stored != nullptr)
        set.setText (c.key, c.stored);
    else
        set.removeValue (c.key);

    P read;
    read.readFrom (set);
    const auto& d = *P::find (c.key);
    // A descriptor points at either a float or an int member; a null float pointer means the
    // parameter is an integer.
    const double actual = d.floatField != nullptr ? (double) (read.*d.floatField) : (double) (read.*d.intField);
    EXPECT_DOUBLE_EQ (actual, c.expected) << c.key << " = " << (c.stored != nullptr ? c.stored : "(missing)");
}

// Finite numbers are clamped, even those far beyond the int range such as 1e300, so limiting comes
// before the conversion. Fractions of integers are cut off: 1.9 becomes 1. A float that is not
// finite falls back to its initial value, 0.25 for smoothing, while text without a number reads as
// 0. The last case expects 0.4f widened to double, because that differs from the double 0.4 by
// more than the comparison allows.
INSTANTIATE_TEST_SUITE_P (Hostile, QuilletEffectStoredValues, ::testing::Values (
    StoredCase { "preSharpenSize", "99", 2 },
    StoredCase { "preSharpenSize", "-7", 0 },
    StoredCase { "preSharpenSize", "1e300", 2 },
    StoredCase { "preSharpenSize", "99999999999999999999", 2 },
    StoredCase { "preSharpenSize", "1.9", 1 },
    StoredCase { "preSharpenSize", "nan", 0 },
    StoredCase { "strokeStyle", "3", 1 },
    StoredCase { "strokeStyle", "-inf", 0 },
    StoredCase { "strokeLength", "7.5", 1.0 },
    StoredCase { "strokeLength", "-0.5", 0.0 },
    StoredCase { "strokeLength", "1e60", 1.0 },
    StoredCase { "smoothing", "nan", 0.25 },
    StoredCase { "smoothing", "inf", 0.25 },
    StoredCase { "contrast", "words", 0.0 },
    StoredCase { "contrast", nullptr, 0.0 },              // missing keys read as 0
    StoredCase { "preSharpen", "0.4", (double) 0.4f }));

struct TypedCase
{
    const char* key;
    const char* text;
    bool accepted;
};

void PrintTo (const TypedCase& c, std::ostream* os) { *os << c.key << "=" << c.text; }

class QuilletEffectTypedValues : public ::testing::TestWithParam<TypedCase> {};

// Typed values follow a stricter rule than stored ones: what does not fit is refused with an error
// and not clamped.
TEST_P (QuilletEffectTypedValues, AreRangeCheckedWithAMessage)
{
    const auto& c = GetParam();
    P p;
    const P before = p;
    const auto result = p.setFromText (c.key, c.text);

    EXPECT_EQ (result.wasOk(), c.accepted) << c.key << "=" << c.text << ": " << result.getErrorMessage();
    if (! c.accepted)
    {
        EXPECT_EQ (p, before) << "a refused value changes nothing";
        // The message must name the key, so that someone setting several values can see which one
        // was refused.
        EXPECT_TRUE (result.getErrorMessage().contains (c.key)) << result.getErrorMessage();
    }
}

// Both ends of a range are allowed, and spaces around the number and a missing leading zero are
// accepted. A decimal comma, empty text and nan are refused. So is 1.5 for an integer, although a
// stored 1.9 would be cut to 1. An unknown key is refused like a bad value.
INSTANTIATE_TEST_SUITE_P (Text, QuilletEffectTypedValues, ::testing::Values (
    TypedCase { "contrast", "0.7", true },
    TypedCase { "contrast", "1", true },
    TypedCase { "contrast", " .5 ", true },
    TypedCase { "contrast", "1.01", false },
    TypedCase { "contrast", "-0.1", false },
    TypedCase { "contrast", "0,5", false },
    TypedCase { "contrast", "nan", false },
    TypedCase { "contrast", "", false },
    TypedCase { "strokeStyle", "1", true },
    TypedCase { "strokeStyle", "2", false },
    TypedCase { "preSharpenSize", "1.5", false },
    TypedCase { "preSharpenSize", "2", true },
    TypedCase { "thickness", "0.5", false }));

TEST (QuilletEffectParameters, SetFromTextStoresTheValue)
{
    P p;
    ASSERT_TRUE (p.setFromText ("saturation", "0.75").wasOk());
    ASSERT_TRUE (p.setFromText ("preSharpenSize", "2").wasOk());
    EXPECT_FLOAT_EQ (p.saturation, 0.75f);
    EXPECT_EQ (p.preSharpenSize, 2);
}

TEST (QuilletEffectParameters, RandomisationStaysInItsIntervalsAndKeepsTheTaperStyle)
{
    // Pointers to members let one loop check all nine float parameters. Both bounds are inclusive.
    struct Interval { float P::* field; float low; float high; };
    const Interval intervals[] = {
        { &P::preSharpen, 0.1f, 0.35f },   { &P::colorizeEdges, 0.0f, 0.2f }, { &P::strokeLength, 0.1f, 0.35f },
        { &P::sharpen, 0.1f, 0.45f },      { &P::brightenLight, 0.1f, 0.55f }, { &P::smoothing, 0.1f, 0.45f },
        { &P::postSharpen, 0.3f, 0.65f },  { &P::saturation, 0.2f, 0.55f },   { &P::contrast, 0.1f, 0.45f } };

    // Range checks alone would pass if the detail size never varied, so the loop also notes which
    // of the three sizes turned up over the 200 seeds.
    bool sawEachDetailStyle[3] = {};
    for (int seed = 1; seed <= 200; ++seed)
    {
        // Fixed seeds make the run repeatable, so a value outside its interval shows up every
        // time.
        juce::Random random (seed);
        P p;
        p.strokeStyle = 1;
        p.randomize (random);

        EXPECT_EQ (p.strokeStyle, 1);
        // These two stop the test at once, because the size is used as an array index just below.
        ASSERT_GE (p.preSharpenSize, 0);
        ASSERT_LE (p.preSharpenSize, 2);
        sawEachDetailStyle[p.preSharpenSize] = true;
        for (const auto& i : intervals)
        {
            EXPECT_GE (p.*i.field, i.low);
            EXPECT_LE (p.*i.field, i.high);
        }
    }
    EXPECT_TRUE (sawEachDetailStyle[0] && sawEachDetailStyle[1] && sawEachDetailStyle[2]);

    // Two generators with the same seed are needed, since drawing from one shared generator would
    // give the second object later numbers.
    juce::Random first (42), second (42);
    P a, b;
    a.randomize (first);
    b.randomize (second);
    EXPECT_EQ (a, b) << "a fixed seed gives fixed values";
    EXPECT_NE (a, P()) << "randomising changes the initial values";
}

TEST (QuilletRenderValues, DetailStyleChoosesTheSharpeningRadius)
{
    const float scale = 1.5f;
    // The radius grows with the render scale: at 1.5 the three styles give 10.5, 22.5 and 67.5.
    const float expected[] = { 7.0f * scale, 15.0f * scale, 45.0f * scale };
    for (int size = 0; size < 3; ++size)
    {
        P p;
        p.preSharpenSize = size;
        EXPECT_FLOAT_EQ (QuilletRenderValues (p, scale).labRadius, expected[size]) << "detail style " << size;
    }
}

TEST (QuilletRenderValues, TwelvePassAnglesRunFromMinus67AndAHalfDegreesInStepsOf15)
{
    // Passes are numbered from 1, so the first has no offset: pass 1 is at -67.5 degrees, pass 2
    // at -52.5 and pass 12 at 97.5.
    for (int i = 1; i <= QuilletRenderValues::strokePassCount; ++i)
    {
        const double degrees = QuilletRenderValues::strokeAngle (i) * 180.0 / juce::MathConstants<double>::pi;
        // The angle comes back in radians, and the small tolerance absorbs the rounding of the
        // conversion to degrees.
        EXPECT_NEAR (degrees, -67.5 + 15.0 * (i - 1), 1.0e-4) << "pass " << i;
    }
}

TEST (QuilletRenderValues, InitialParametersGiveTheDocumentedValues)
{
    // A scale of 2 and not 1, so that a length which fails to scale with the picture gives a wrong
    // number.
    const QuilletRenderValues v (P(), 2.0f);
    const auto pass = v.strokePass (1);

    EXPECT_FLOAT_EQ (v.orientationSmoothing, 7.5f);
    // The formula is kept in the expectation to show how the value arises: 0.25 * 0.9 + 0.1 is
    // 0.325, and three times that is 0.975.
    EXPECT_FLOAT_EQ (v.labLightness, (0.25f * 0.9f + 0.1f) * 3.0f);
    EXPECT_FLOAT_EQ (v.labColour, 1.25f);
    EXPECT_FLOAT_EQ (pass.flowLength, 3.25f);
    // The initial length of 0.5 gives 0.525, times 25 is 13.125, and the scale of 2 makes it
    // 26.25.
    EXPECT_FLOAT_EQ (pass.strokeLength, (0.5f * 0.95f + 0.05f) * 25.0f * 2.0f);
    EXPECT_FLOAT_EQ (pass.detailRadius, 3.0f);
    // Three parameters multiply here: 0.85 * 0.65 * 0.4 * 6 is 1.326. The first factor has a
    // negative weight, so raising that parameter weakens the detail while raising the other two
    // strengthens it.
    EXPECT_FLOAT_EQ (pass.detailAmount, (0.25f * -0.6f + 1.0f) * (0.5f * 0.7f + 0.3f) * (0.25f * 0.8f + 0.2f) * 6.0f);
    EXPECT_FLOAT_EQ (pass.glowRadius, 15.0f);
    EXPECT_FLOAT_EQ (pass.glowAmount, 0.1875f);
    EXPECT_FLOAT_EQ (v.strokeSaturation, 1.65f);
    EXPECT_FLOAT_EQ (v.photoSaturation, 0.5f);
    EXPECT_FLOAT_EQ (v.postSharpenRadius, 3.0f);
    EXPECT_FALSE (v.darkStyle);
}
} // namespace
