#pragma once

// Shared by the GPU tests; each test file is its own executable and includes
// this once.

#include "gpu/GPUImageFilter.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPUImageRawDataInput.h"
#include "gpu/GPUImageTwoInputFilter.h"
#include "gpu/ShaderSources.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <random>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// Mesa's drivers keep allocations that LeakSanitizer reports at exit; the
// suppressions name only Mesa's and LLVM's own libraries, never ours.
extern "C" __attribute__ ((visibility ("default"), used)) const char* __lsan_default_options()
{
    return "suppressions=" QUILLET_SOURCE_DIR "/tests/gpu/mesa-leaks.supp:print_suppressions=0";
}
#endif

namespace quillet::test
{
/** Holds the GPU lock and the shared context for one test, as every GPU user must. */
class GpuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        lock = std::unique_lock<std::recursive_mutex> (GPUImageOpenGLESContext::gpuLock());
        ASSERT_TRUE (GPUImageOpenGLESContext::acquireContext()) << "no OpenGL context (set QUILLET_GL_DEBUG=1)";
    }

    void TearDown() override
    {
        GPUImageOpenGLESContext::releaseContext();
    }

private:
    std::unique_lock<std::recursive_mutex> lock;
};

inline std::vector<uint8_t> randomPixels (int width, int height, uint32_t seed)
{
    std::mt19937 generator (seed);
    std::uniform_int_distribution<int> byte (0, 255);
    std::vector<uint8_t> pixels ((size_t) width * (size_t) height * 4);

    for (auto& value : pixels)
        value = (uint8_t) byte (generator);

    return pixels;
}

/** width * height copies of one pixel given in buffer order (alpha, red, green, blue). */
inline std::vector<uint8_t> solidPixels (int width, int height, std::array<uint8_t, 4> argb)
{
    std::vector<uint8_t> pixels;
    pixels.reserve ((size_t) width * (size_t) height * 4);

    for (int i = 0; i < width * height; ++i)
        pixels.insert (pixels.end(), argb.begin(), argb.end());

    return pixels;
}

/** The element's result copied out of the shared read-back block. */
inline std::vector<uint8_t> readBack (GPUImageOutput& output)
{
    const GPUImagePixels pixels = output.readPixels();
    std::vector<uint8_t> bytes;

    if (pixels.data != nullptr)
        bytes.assign (pixels.data, pixels.data + (size_t) pixels.rowBytes * (size_t) pixels.height);

    output.releasePixels();
    return bytes;
}

/** Uploads the pixels, renders them through element and reads the result
    back. Disconnecting deletes element, so it must be a fresh heap object. */
inline std::vector<uint8_t> renderThrough (GPUImageOutput* element, const std::vector<uint8_t>& pixels, int width, int height)
{
    GPUImageRawDataInput input;
    input.connectTarget (element);
    EXPECT_TRUE (input.uploadBytes (pixels.data(), width, height));
    input.pushFrame();
    auto result = readBack (*element);
    input.disconnectTarget (element);
    return result;
}

/** A fragment shader: the channel-order prelude, then body. */
inline juce::String fragmentWith (const char* body)
{
    return ShaderSources::channelOrderPrelude() + body;
}

/** A filter class that counts its renders and, across all instances, its deletions. */
template <typename Base>
class Counted : public Base
{
public:
    ~Counted() override { ++deletions(); }

    void frameReady() override
    {
        ++renders;
        Base::frameReady();
    }

    static int& deletions()
    {
        static int count = 0;
        return count;
    }

    int renders = 0;
};

/** Within 1 of each other (GPU rounding of 8-bit values). */
inline bool closeBytes (const std::vector<uint8_t>& actual, size_t offset, std::array<int, 4> expected)
{
    for (size_t i = 0; i < 4; ++i)
        if (offset + i >= actual.size() || std::abs ((int) actual[offset + i] - expected[i]) > 1)
            return false;

    return true;
}
} // namespace quillet::test
