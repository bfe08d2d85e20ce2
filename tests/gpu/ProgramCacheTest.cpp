/*
 * Checks how shader programs are shared by name through ProgramCache: storing and removing
 * entries, sharing one program between filters, and using one name for two different sources. A
 * filter that verifies replaces an entry whose source differs from its own, while one that does
 * not takes whatever is stored. The tests work on the same cache instance, so each stores under
 * names of its own, and sizes are compared with a value read beforehand.
 */
#include "gpu/ProgramCache.h"

#include "GpuTestSupport.h"

using namespace quillet::test;

namespace
{
const char* const redBody = "void main() { gl_FragColor = swizzleOut(vec4(1.0, 0.0, 0.0, 1.0)); }";
const char* const greenBody = "void main() { gl_FragColor = swizzleOut(vec4(0.0, 1.0, 0.0, 1.0)); }";

class ProgramCacheTest : public GpuTest {};

/** A filter under a shared program name, cached, optionally verifying its source. */
GPUImageFilter* namedFilter (const juce::String& name, const char* body, bool verify)
{
    // The name and both flags are set before initFragmentShader, so that they are in place when
    // the program is looked up or built. The caller owns the filter.
    auto* filter = new GPUImageFilter();
    filter->setProgramName (name);
    filter->setUsesProgramCache (true);
    filter->setVerifiesCachedSource (verify);
    filter->initFragmentShader (fragmentWith (body));
    return filter;
}

/** Renders a 2 x 2 frame through filter and returns its first pixel. */
std::vector<uint8_t> firstPixelOf (GPUImageFilter& filter)
{
    // The frame is opaque black, so any red or green in the result comes from the shader. All
    // pixels are alike, so the first stands for the rest.
    const auto pixels = solidPixels (2, 2, { 255, 0, 0, 0 });
    GPUImageRawDataInput input;
    input.connectTarget (&filter);
    input.uploadBytes (pixels.data(), 2, 2);
    input.pushFrame();
    // The filter belongs to the caller, so it is detached with disconnectAll; disconnectTarget
    // would delete it. Its result can still be read afterwards.
    input.disconnectAll();
    auto bytes = readBack (filter);
    // An empty read-back becomes four zeros here, which match neither expected colour, so a failed
    // render does not pass.
    bytes.resize (4);
    return bytes;
}

// In buffer order, alpha first: the leading 255 is alpha and the second one is the colour.
const std::vector<uint8_t> opaqueRed { 255, 255, 0, 0 };
const std::vector<uint8_t> opaqueGreen { 255, 0, 255, 0 };
} // namespace

TEST_F (ProgramCacheTest, StoreFindAndRemoveByName)
{
    auto& cache = ProgramCache::instance();
    // The texts "a" and "b" are not valid shaders. That does not matter here, as the programs are
    // only stored and compared, never used to render.
    auto first = std::make_shared<GLProgram> (GPUImageFilter::defaultVertexShader(), "a");
    auto second = std::make_shared<GLProgram> (GPUImageFilter::defaultVertexShader(), "b");
    const int sizeBefore = cache.size();

    cache.storeProgram (first, "cacheTestEntry", "a");
    cache.storeProgram (second, "cacheTestEntry", "b");

    // Two stores under one name make one entry, and the later program and source win.
    EXPECT_EQ (cache.size(), sizeBefore + 1);
    ASSERT_TRUE (cache.findProgram ("cacheTestEntry").has_value());
    EXPECT_EQ (cache.findProgram ("cacheTestEntry")->program, second);
    EXPECT_EQ (cache.findProgram ("cacheTestEntry")->fragmentSource, juce::String ("b"));

    cache.removeProgram ("cacheTestEntry");
    EXPECT_FALSE (cache.findProgram ("cacheTestEntry").has_value());
    EXPECT_EQ (cache.size(), sizeBefore);
}

TEST_F (ProgramCacheTest, CachedFiltersShareOneProgramAndUncachedOnesDoNot)
{
    std::unique_ptr<GPUImageFilter> first (namedFilter ("sharedRed", redBody, false));
    std::unique_ptr<GPUImageFilter> second (namedFilter ("sharedRed", redBody, false));
    EXPECT_EQ (first->getProgram(), second->getProgram());
    EXPECT_EQ (ProgramCache::instance().findProgram ("sharedRed")->program.get(), first->getProgram());

    GPUImageFilter uncachedA, uncachedB;
    uncachedA.initFragmentShader (fragmentWith (redBody));
    uncachedB.initFragmentShader (fragmentWith (redBody));
    EXPECT_NE (uncachedA.getProgram(), uncachedB.getProgram());
    // Neither filter turned the cache on, so no entry may appear under the class name either.
    EXPECT_FALSE (ProgramCache::instance().findProgram ("GPUImageFilter").has_value());
}

TEST_F (ProgramCacheTest, VerifyingFiltersSharingANameRebuildEachOthersProgram)
{
    auto& cache = ProgramCache::instance();
    std::unique_ptr<GPUImageFilter> red (namedFilter ("verifiedShared", redBody, true));
    // red keeps this program alive for the whole test. If it were freed, a new program could get
    // the same address and the comparison below would mean nothing.
    GLProgram* redProgram = red->getProgram();
    EXPECT_EQ (cache.findProgram ("verifiedShared")->program.get(), redProgram);

    // Same name, other source: verification notices the difference, so a new program is built and
    // takes over the entry.
    std::unique_ptr<GPUImageFilter> green (namedFilter ("verifiedShared", greenBody, true));
    EXPECT_NE (green->getProgram(), redProgram);
    EXPECT_EQ (cache.findProgram ("verifiedShared")->program.get(), green->getProgram());
    EXPECT_EQ (cache.findProgram ("verifiedShared")->fragmentSource, fragmentWith (greenBody));

    // The entry now holds the green source, so going back to red replaces it once more. Filters
    // that alternate under one name therefore rebuild each time instead of sharing.
    std::unique_ptr<GPUImageFilter> redAgain (namedFilter ("verifiedShared", redBody, true));
    EXPECT_NE (redAgain->getProgram(), green->getProgram());
    EXPECT_EQ (cache.findProgram ("verifiedShared")->program.get(), redAgain->getProgram());

    // Replaced programs stay alive for the filters still holding them.
    EXPECT_EQ (firstPixelOf (*red), opaqueRed);
    EXPECT_EQ (firstPixelOf (*green), opaqueGreen);
    EXPECT_EQ (firstPixelOf (*redAgain), opaqueRed);
}

TEST_F (ProgramCacheTest, WithoutVerificationTheFirstProgramOfANameIsReused)
{
    std::unique_ptr<GPUImageFilter> red (namedFilter ("unverifiedShared", redBody, false));
    std::unique_ptr<GPUImageFilter> green (namedFilter ("unverifiedShared", greenBody, false));

    EXPECT_EQ (green->getProgram(), red->getProgram());
    // The green source has no effect: the filter took the stored red program and draws red.
    // Without verification, filters that share a name must also share their source.
    EXPECT_EQ (firstPixelOf (*green), opaqueRed);
}
