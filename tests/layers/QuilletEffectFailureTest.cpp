// A render whose image operation fails (on the GPU: a GL failure) is
// reported and leaves no picture; the next render that works shows one again.

#include "imaging/CpuEffectEngine.h"
#include "tests/layers/QuilletEffectTestSupport.h"

namespace
{
using namespace quillet::test;

// Picks the one operation that fails in a render; nothing gives an engine that behaves like its
// base class.
enum class Failing
{
    nothing,
    orientation,
    detail,
    smoothing,
    // Fails in the middle of the stroke passes, after two of them have already drawn.
    thirdPass,
    colour,
    edgeSharpening
};

/** The CPU engine with one operation that fails. */
class FailingEngine : public CpuEffectEngine
{
public:
    explicit FailingEngine (Failing which) : failing (which) {}

    // This operation hands back an image, so its failure is a null pointer; the overrides below
    // report theirs by returning false.
    SxImageRgbaBytes* smoothAlongField (const SxImageRgbaBytes& source, const SxImageRgbaBytes* orientation,
                                        float flowLength, float scale) override
    {
        if (failing == Failing::smoothing)
            return nullptr;
        return CpuEffectEngine::smoothAlongField (source, orientation, flowLength, scale);
    }

protected:
    // The failing case stops at the first operand, so the base class is not called and the image
    // stays as it was. The three overrides below work the same way.
    bool orientationFieldOf (SxImageRgbaBytes& image, bool fullSize, float preBlur, float smoothing) override
    {
        return failing != Failing::orientation && CpuEffectEngine::orientationFieldOf (image, fullSize, preBlur, smoothing);
    }
    bool labSharpenOf (SxImageRgbaBytes& image, float radius, float lightness, float colourA, float colourB) override
    {
        return failing != Failing::detail && CpuEffectEngine::labSharpenOf (image, radius, lightness, colourA, colourB);
    }
    bool unsharpOf (SxImageRgbaBytes& image, float radius, float amount) override
    {
        return failing != Failing::edgeSharpening && CpuEffectEngine::unsharpOf (image, radius, amount);
    }
    bool saturateContrastGammaOf (SxImageRgbaBytes& image, float saturation, float contrast, float gamma,
                                  const std::array<float, 4>& weights) override
    {
        return failing != Failing::colour && CpuEffectEngine::saturateContrastGammaOf (image, saturation, contrast, gamma, weights);
    }
    // Starting the passes is left to the base class. Its result is wrapped, so that a failure can
    // come from a single draw later on.
    std::unique_ptr<StrokePasses> startStrokePasses (const SxImageRgbaBytes& smoothed, float flowLength, float scale) override
    {
        struct Passes : StrokePasses
        {
            Passes (std::unique_ptr<StrokePasses> inner, bool failThird) : passes (std::move (inner)), fail (failThird) {}
            bool draw (SxImageRgbaBytes& result, const StrokePassValues& pass) override
            {
                // The counter moves just when fail is set. Draws 1 and 2 go through to the wrapped
                // passes; draw 3 makes the count 3 and returns false without drawing.
                return ! (fail && ++drawn == 3) && passes->draw (result, pass);
            }
            std::unique_ptr<StrokePasses> passes;
            bool fail;
            // Belongs to one set of passes, so a newly started set counts from zero again.
            int drawn = 0;
        };
        return std::make_unique<Passes> (CpuEffectEngine::startStrokePasses (smoothed, flowLength, scale),
                                         failing == Failing::thirdPass);
    }

private:
    Failing failing;
};

// One row of the table: the operation to break and whether the render is the final one or a
// preview.
struct FailureCase
{
    const char* name;
    Failing failing;
    bool final;
};

class QuilletEffectFailure : public ::testing::TestWithParam<FailureCase>
{
};

TEST_P (QuilletEffectFailure, IsReportedAndLeavesNoPictureUntilARenderWorks)
{
    const auto& c = GetParam();
    EffectStack stack (makeSyntheticPhoto (40, 30));
    // Both engines are locals of the test, so they outlive the renders that use them.
    FailingEngine failingEngine (c.failing);
    FailingEngine workingEngine (Failing::nothing);

    stack.effect->renderWith (failingEngine);
    // The returned picture is ignored; the checks below look at the state the effect itself keeps.
    stack.render (c.final);
    // The case with nothing failing is the control: it shows that the wrapping engine does not
    // cause a failure by itself.
    const bool fails = c.failing != Failing::nothing;
    EXPECT_EQ (stack.effect->lastRenderFailed(), fails);
    EXPECT_EQ (stack.effect->resultImage == nullptr, fails) << "a failed render keeps no result";

    stack.effect->renderWith (workingEngine);
    // Marks the effect as out of date, so the second render does not depend on the change of
    // engine being noticed.
    stack.effect->setDirty (true);
    const auto picture = stack.render (c.final);
    EXPECT_FALSE (stack.effect->lastRenderFailed());
    // An assertion, because the next line reads through the pointer.
    ASSERT_NE (stack.effect->resultImage, nullptr);
    EXPECT_EQ (stack.effect->resultImage->width, 40);
}

// The third pass is broken in both a preview and a final render. The case names become part of the
// test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P (Operations, QuilletEffectFailure, ::testing::Values (
    FailureCase { "Nothing", Failing::nothing, false },
    FailureCase { "Orientation", Failing::orientation, false },
    FailureCase { "Detail", Failing::detail, false },
    FailureCase { "Smoothing", Failing::smoothing, false },
    FailureCase { "ThirdPass", Failing::thirdPass, false },
    FailureCase { "Colour", Failing::colour, false },
    FailureCase { "EdgeSharpeningAtFullSize", Failing::edgeSharpening, true },
    FailureCase { "ThirdPassAtFullSize", Failing::thirdPass, true }),
    [] (const auto& info) { return std::string (info.param.name); });
} // namespace
