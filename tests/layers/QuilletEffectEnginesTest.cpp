// The CPU engine against the shader chain (the reference look) on whole
// renders of the effect: both styles, every detail size, no edge sharpening,
// a one-pixel-high picture, long strokes and a tiled reference.

#include "imaging/CpuEffectEngine.h"
#include "imaging/EffectEngine.h"
#include "imaging/GpuTiling.h"
#include "tests/gpu/GpuTestSupport.h"
#include "tests/layers/QuilletEffectTestSupport.h"

namespace
{
using namespace quillet::test;

struct LookCase
{
    const char* name;
    int width;
    int height;
    void (*adjust) (QuilletEffectParameters&);
    int tileLimit = 0;
};

EffectBuffer renderWith (EffectEngine::Kind kind, const LookCase& c, bool final, bool fieldOnGpu = false)
{
    EffectEngine::setForcedKind (kind);
    static_cast<CpuEffectEngine&> (EffectEngine::ofKind (EffectEngine::Kind::cpu)).setFieldOnGpu (fieldOnGpu);
    EffectStack stack (makeSyntheticPhoto (c.width, c.height));
    auto p = stack.effect->getParameters();
    c.adjust (p);
    stack.effect->setParameters (p);
    return stack.render (final);
}

class QuilletEffectEngines : public ::testing::TestWithParam<LookCase>
{
protected:
    void TearDown() override
    {
        setGpuTileLimitForTesting (0);
        static_cast<CpuEffectEngine&> (EffectEngine::ofKind (EffectEngine::Kind::cpu)).setFieldOnGpu (false);
        EffectEngine::setForcedKind (EffectEngine::Kind::gpu);
    }
};

TEST_P (QuilletEffectEngines, TheCpuEngineDrawsThePictureTheShadersDraw)
{
    const auto& c = GetParam();
    setGpuTileLimitForTesting (c.tileLimit);
    for (const bool final : { true, false })
    {
        const auto reference = renderWith (EffectEngine::Kind::gpu, c, final);
        ASSERT_NE (reference, nullptr);
        const char* label = final ? "final: " : "preview: ";

        // As chosen where the shaders run in software: the direction field
        // and the smoothing along it from the shaders, the rest native.
        const auto beside = renderWith (EffectEngine::Kind::cpu, c, final, true);
        ASSERT_NE (beside, nullptr);
        const auto withField = lookDifference (*reference, *beside);
        EXPECT_LE (withField.meanAbsolute, 1.0) << label << withField;
        EXPECT_GE (withField.withinEight, 0.995) << label << withField;

        // Without any GL context. The gap today (mean 1.4 to 2.7 levels, 91 %
        // within 8 at worst) is short of the aim: the native direction field
        // differs a little and the passes' sharpening carries that on. The
        // bound guards the look reached so far.
        const auto alone = renderWith (EffectEngine::Kind::cpu, c, final);
        ASSERT_NE (alone, nullptr);
        const auto difference = lookDifference (*reference, *alone);
        EXPECT_LE (difference.meanAbsolute, 3.5) << label << difference;
        EXPECT_GE (difference.withinEight, 0.89) << label << difference;
    }
}

INSTANTIATE_TEST_SUITE_P (Looks, QuilletEffectEngines, ::testing::Values (
    LookCase { "Light", 120, 90, [] (QuilletEffectParameters&) {} },
    LookCase { "Dark", 120, 90, [] (QuilletEffectParameters& p) { p.strokeStyle = 1; } },
    LookCase { "SoftDetail", 120, 90, [] (QuilletEffectParameters& p) { p.preSharpenSize = 1; p.colorizeEdges = 0.6f; } },
    LookCase { "GlowDetail", 120, 90, [] (QuilletEffectParameters& p) { p.preSharpenSize = 2; p.preSharpen = 0.8f; } },
    LookCase { "NoEdgeSharpening", 120, 90, [] (QuilletEffectParameters& p) { p.postSharpen = 0.0f; } },
    LookCase { "LongStrokesStrongGlow", 120, 90, [] (QuilletEffectParameters& p) { p.strokeLength = 1.0f; p.brightenLight = 1.0f; p.smoothing = 1.0f; } },
    LookCase { "OnePixelHigh", 150, 1, [] (QuilletEffectParameters&) {} },
    LookCase { "TiledReference", 160, 120, [] (QuilletEffectParameters&) {}, 64 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (QuilletEffectEngineChoice, FollowsTheRendererAndTheOverride)
{
    using Kind = EffectEngine::Kind;
    struct Case { const char* renderer; bool context; const char* override_; Kind expected; };
    const Case cases[] = {
        // Shaders run in software: the CPU engine draws the same faster.
        { "llvmpipe (LLVM 15.0.6, 256 bits) / 4.5 (Core Profile) Mesa 22.3.6", true, "", Kind::cpu },
        { "softpipe", true, "", Kind::cpu },
        { "Mesa X11 swrast", true, "", Kind::cpu },
        { "AMD Radeon RX 6600 (radeonsi) / 4.6 Mesa", true, "", Kind::gpu },
        { "", false, "", Kind::cpu },
        { "llvmpipe", true, "gpu", Kind::gpu },
        { "NVIDIA GeForce / 4.6", true, "CPU", Kind::cpu },
        { "NVIDIA GeForce / 4.6", true, "fast", Kind::gpu },
    };
    for (const auto& c : cases)
        EXPECT_EQ (EffectEngine::choose (c.renderer, c.context, c.override_), c.expected)
            << c.renderer << " / " << c.override_;

    Kind kind;
    EXPECT_TRUE (EffectEngine::parseKind (" gpu ", kind));
    EXPECT_EQ (kind, Kind::gpu);
    EXPECT_FALSE (EffectEngine::parseKind ("", kind));
}
} // namespace
