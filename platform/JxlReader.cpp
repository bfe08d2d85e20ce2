/*
 * Turns a JPEG XL file into upright 8-bit RGBA pixels plus a colour profile. The whole file is
 * handed to libjxl at once, and a loop then answers the events the decoder reports: header,
 * colour, buffer request, finished picture. The header must come first, because the dimensions it
 * leaves in info are used again when the pixel buffer is sized. A failure part way can leave the
 * image partly filled, so callers should use it only when the result is ok.
 */
#include "platform/JxlReader.h"

#include <jxl/decode_cxx.h>
#include <jxl/thread_parallel_runner_cxx.h>

#include <algorithm>
#include <thread>

namespace quillet::platform::jxlReader
{
bool hasSignature (const uint8_t* head, size_t length)
{
    // A head too short to decide gives a third answer from libjxl and counts as no signature here.
    const auto kind = JxlSignatureCheck (head, length);
    return kind == JXL_SIG_CODESTREAM || kind == JXL_SIG_CONTAINER;
}

juce::Result decode (const juce::File& file, DecodedImage& image,
                     const std::function<juce::Result (int64_t, int64_t)>& sizeAllowed)
{
    juce::MemoryBlock data;
    if (! file.loadFileAsData (data))
        return juce::Result::fail ("it cannot be read");

    auto decoder = JxlDecoderMake (nullptr);
    // hardware_concurrency may answer 0 when the count is unknown; the clamp turns that into one
    // thread and stops at eight.
    const auto threads = std::clamp ((size_t) std::thread::hardware_concurrency(), (size_t) 1, (size_t) 8);
    auto runner = JxlThreadParallelRunnerMake (nullptr, threads);
    if (decoder == nullptr || runner == nullptr
        || JxlDecoderSubscribeEvents (decoder.get(), JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING | JXL_DEC_FULL_IMAGE) != JXL_DEC_SUCCESS
        || JxlDecoderSetParallelRunner (decoder.get(), JxlThreadParallelRunner, runner.get()) != JXL_DEC_SUCCESS)
        return juce::Result::fail ("the JPEG XL decoder could not be started");

    // The first frame only; the picture comes out turned as its orientation says.
    JxlDecoderSetKeepOrientation (decoder.get(), JXL_FALSE);
    // The decoder reads straight from this block and does not copy it, so data must stay alive and
    // unchanged until decoding ends.
    JxlDecoderSetInput (decoder.get(), static_cast<const uint8_t*> (data.getData()), data.getSize());
    JxlDecoderCloseInput (decoder.get());

    // Four 8-bit channels with alignment 0, meaning rows follow each other without padding. The
    // size check further down relies on this.
    const JxlPixelFormat format { 4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0 };
    JxlBasicInfo info {};
    for (;;)
    {
        switch (JxlDecoderProcessInput (decoder.get()))
        {
            case JXL_DEC_BASIC_INFO:
            {
                if (JxlDecoderGetBasicInfo (decoder.get(), &info) != JXL_DEC_SUCCESS)
                    return juce::Result::fail ("its JPEG XL header is damaged");
                // Orientations from transpose (5) upwards exchange the sides. The buffer step
                // repeats this calculation, and both must agree so that the size approved here is
                // the size allocated there.
                const bool turned = info.orientation >= JXL_ORIENT_TRANSPOSE;
                const int64_t width = turned ? info.ysize : info.xsize, height = turned ? info.xsize : info.ysize;
                if (const auto allowed = sizeAllowed (width, height); allowed.failed())
                    return allowed;
                break;
            }
            case JXL_DEC_COLOR_ENCODING:
            {
                size_t size = 0;
                // The profile is optional: if it is missing, 16 MiB or larger, or cannot be
                // fetched, decoding goes on without it. The target is the data profile, which
                // describes the pixels as they are handed out.
                if (JxlDecoderGetICCProfileSize (decoder.get(), &format, JXL_COLOR_PROFILE_TARGET_DATA, &size) == JXL_DEC_SUCCESS
                    && size > 0 && size < (1u << 24))
                {
                    std::vector<uint8_t> profile (size);
                    if (JxlDecoderGetColorAsICCProfile (decoder.get(), &format, JXL_COLOR_PROFILE_TARGET_DATA,
                                                        profile.data(), size) == JXL_DEC_SUCCESS)
                        image.properties.iccProfile = std::move (profile);
                }
                break;
            }
            case JXL_DEC_NEED_IMAGE_OUT_BUFFER:
            {
                const bool turned = info.orientation >= JXL_ORIENT_TRANSPOSE;
                image.width = (int) (turned ? info.ysize : info.xsize);
                image.height = (int) (turned ? info.xsize : info.ysize);
                size_t size = 0;
                // The product is formed in size_t, since width * height * 4 could overflow an int.
                // For 3000 by 2000 pixels the decoder must ask for exactly 24,000,000 bytes.
                if (JxlDecoderImageOutBufferSize (decoder.get(), &format, &size) != JXL_DEC_SUCCESS
                    || size != (size_t) image.width * (size_t) image.height * 4)
                    return juce::Result::fail ("its JPEG XL picture has an unexpected size");
                image.rgba.assign (size, 0);
                // The decoder keeps this pointer and writes through it in later rounds, so rgba
                // must not be resized before the full image event.
                if (JxlDecoderSetImageOutBuffer (decoder.get(), &format, image.rgba.data(), size) != JXL_DEC_SUCCESS)
                    return juce::Result::fail ("the JPEG XL decoder refused the picture buffer");
                break;
            }
            case JXL_DEC_FULL_IMAGE:
                // Grey pictures come out as RGBA already; without alpha, alpha is opaque.
                return image.isValid() ? juce::Result::ok() : juce::Result::fail ("its JPEG XL picture is empty");
            // A full image returns above, so reaching the end of the stream here means no frame
            // was delivered.
            case JXL_DEC_SUCCESS:
                return juce::Result::fail ("the JPEG XL file holds no picture");
            case JXL_DEC_NEED_MORE_INPUT:
                return juce::Result::fail ("the JPEG XL file is cut short");
            case JXL_DEC_ERROR:
            default:
                return juce::Result::fail ("the JPEG XL data is damaged");
        }
    }
}
} // namespace quillet::platform::jxlReader
