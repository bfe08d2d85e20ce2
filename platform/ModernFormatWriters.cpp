/*
 * Encodes RGBA pixels into a WebP or JPEG XL byte vector. WebP is a single library call whose
 * buffer is copied out. JPEG XL is set up step by step, in the order libjxl needs: basic info,
 * colour description, frame settings, pixels, close, and then a loop that collects the output.
 * After a failure the contents of the output vector are not meaningful.
 */
#include "platform/ModernFormatWriters.h"

#include <jxl/encode_cxx.h>
#include <jxl/thread_parallel_runner_cxx.h>
#include <webp/encode.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <thread>

namespace quillet::platform::modernFormatWriters
{
namespace
{
/** The encoder's distance for a quality, as the JPEG XL tools map it. */
float jxlDistance (float quality)
{
    // Smaller distances mean higher fidelity. Quality 0.9 gives q = 90 and 0.1 + 10 * 0.09 = 1.0.
    // Quality 0.1 takes the steeper branch: 6.4 + 2.5^4 / 6.25 = 12.65. Below a q of about 8 the
    // formula passes 15 and the clamp holds it there.
    const float q = quality * 100.0f;
    const float distance = q >= 30.0f ? 0.1f + (100.0f - q) * 0.09f : 6.4f + std::pow (2.5f, (30.0f - q) / 5.0f) / 6.25f;
    return std::clamp (distance, 0.0f, 15.0f);
}
} // namespace

juce::Result encodeWebp (const DecodedImage& image, float quality, std::vector<uint8_t>& encoded)
{
    // The format's own limit.
    if (image.width > WEBP_MAX_DIMENSION || image.height > WEBP_MAX_DIMENSION)
        return juce::Result::fail ("WebP pictures are at most " + juce::String (WEBP_MAX_DIMENSION) + " pixels wide and high");
    uint8_t* bytes = nullptr;
    const auto stride = image.width * 4;
    const size_t size = quality >= 1.0f ? WebPEncodeLosslessRGBA (image.rgba.data(), image.width, image.height, stride, &bytes)
                                        : WebPEncodeRGBA (image.rgba.data(), image.width, image.height, stride, quality * 100.0f, &bytes);
    // Takes ownership before the result is checked, so the library's buffer is released on the
    // failure path too. It has to go back through WebPFree, not delete.
    const std::unique_ptr<uint8_t, void (*) (void*)> owned (bytes, WebPFree);
    if (size == 0 || bytes == nullptr)
        return juce::Result::fail ("the WebP encoder failed");
    encoded.assign (bytes, bytes + size);
    return juce::Result::ok();
}

juce::Result encodeJxl (const DecodedImage& image, const std::vector<uint8_t>& iccProfile, float quality, std::vector<uint8_t>& encoded)
{
    auto encoder = JxlEncoderMake (nullptr);
    const auto threads = std::clamp ((size_t) std::thread::hardware_concurrency(), (size_t) 1, (size_t) 8);
    auto runner = JxlThreadParallelRunnerMake (nullptr, threads);
    if (encoder == nullptr || runner == nullptr
        || JxlEncoderSetParallelRunner (encoder.get(), JxlThreadParallelRunner, runner.get()) != JXL_ENC_SUCCESS)
        return juce::Result::fail ("the JPEG XL encoder could not be started");

    const bool lossless = quality >= 1.0f;
    JxlBasicInfo info;
    JxlEncoderInitBasicInfo (&info);
    info.xsize = (uint32_t) image.width;
    info.ysize = (uint32_t) image.height;
    info.bits_per_sample = 8;
    // Alpha counts as an extra channel in JPEG XL, so the four-channel pixels below need it
    // declared here with its depth.
    info.num_extra_channels = 1;
    info.alpha_bits = 8;
    // Lossless coding needs the pixels kept in their original colour space; otherwise libjxl
    // converts them to its own internal one, which cannot be undone exactly.
    info.uses_original_profile = lossless ? JXL_TRUE : JXL_FALSE;
    if (JxlEncoderSetBasicInfo (encoder.get(), &info) != JXL_ENC_SUCCESS)
        return juce::Result::fail ("the JPEG XL encoder refused the picture's size");

    bool described = false;
    // A profile the encoder refuses is not an error: described stays false and the picture is
    // marked as sRGB instead.
    if (! iccProfile.empty())
        described = JxlEncoderSetICCProfile (encoder.get(), iccProfile.data(), iccProfile.size()) == JXL_ENC_SUCCESS;
    if (! described)
    {
        JxlColorEncoding srgb;
        JxlColorEncodingSetToSRGB (&srgb, JXL_FALSE);
        if (JxlEncoderSetColorEncoding (encoder.get(), &srgb) != JXL_ENC_SUCCESS)
            return juce::Result::fail ("the JPEG XL encoder refused the colour description");
    }

    // The settings belong to the encoder and are released with it, so they are not freed here.
    auto* settings = JxlEncoderFrameSettingsCreate (encoder.get(), nullptr);
    const bool set = lossless ? JxlEncoderSetFrameLossless (settings, JXL_TRUE) == JXL_ENC_SUCCESS
                              : JxlEncoderSetFrameDistance (settings, jxlDistance (quality)) == JXL_ENC_SUCCESS;
    const JxlPixelFormat format { 4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0 };
    if (! set || JxlEncoderAddImageFrame (settings, &format, image.rgba.data(), image.rgba.size()) != JXL_ENC_SUCCESS)
        return juce::Result::fail ("the JPEG XL encoder refused the picture");
    // Announces that no more frames follow; without it the encoder would not finish the stream.
    JxlEncoderCloseInput (encoder.get());

    encoded.assign (64 * 1024, 0);
    size_t used = 0;
    for (;;)
    {
        // Computed afresh in each round, because the resize below may move the storage.
        auto* next = encoded.data() + used;
        auto available = encoded.size() - used;
        const auto status = JxlEncoderProcessOutput (encoder.get(), &next, &available);
        used = (size_t) (next - encoded.data());
        if (status == JXL_ENC_SUCCESS)
            break;
        if (status != JXL_ENC_NEED_MORE_OUTPUT)
            return juce::Result::fail ("the JPEG XL encoder failed");
        // Doubling keeps the bytes already written: a full 64 KiB buffer becomes 128 KiB and
        // writing resumes at used.
        encoded.resize (encoded.size() * 2);
    }
    encoded.resize (used);
    return juce::Result::ok();
}
} // namespace quillet::platform::modernFormatWriters
