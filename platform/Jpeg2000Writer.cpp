/*
 * Splits interleaved RGBA pixels into the separate component planes OpenJPEG wants and compresses
 * them into a JP2 file at a target signal-to-noise ratio. The picture, codec and stream are each
 * held by a unique_ptr with its own deleter, so the early returns release whatever exists by then.
 * Error text from the library reaches the returned result through a callback. The output goes
 * straight to the given path, so protecting an earlier file there is up to the caller.
 */
#include "platform/Jpeg2000Writer.h"

#include <openjpeg.h>

#include <memory>
#include <thread>

namespace quillet::platform
{
namespace
{
constexpr float lowestPsnr = 23.0f;
constexpr float psnrRange = 27.0f;

// Keeps the first message only; later ones do not overwrite it. Trimming removes the line break,
// so the text fits inside the brackets of a failure message.
void rememberError (const char* message, void* client)
{
    auto& error = *static_cast<juce::String*> (client);
    if (error.isEmpty() && message != nullptr)
        error = juce::String::fromUTF8 (message).trim();
}

void ignoreMessage (const char*, void*) {}

struct CodecDeleter { void operator() (opj_codec_t* c) const { opj_destroy_codec (c); } };
struct ImageDeleter { void operator() (opj_image_t* i) const { opj_image_destroy (i); } };
struct StreamDeleter { void operator() (opj_stream_t* s) const { opj_stream_destroy (s); } };
} // namespace

// Linear in quality, with values outside 0 to 1 clamped: 0.5 gives 23 + 27 x 0.5 = 36.5 dB.
float Jpeg2000Writer::targetPsnr (float quality)
{
    return lowestPsnr + psnrRange * juce::jlimit (0.0f, 1.0f, quality);
}

juce::Result Jpeg2000Writer::writeLossy (const DecodedImage& image, float quality, const juce::File& file)
{
    if (! image.isValid())
        return juce::Result::fail ("there is no picture to save");

    constexpr int channels = 4;
    // Four unsigned 8-bit components of full size; a step of 1 in both directions means no
    // subsampling. The colour transform chosen below needs the first three to be of equal size.
    opj_image_cmptparm_t parameters[channels] {};
    for (auto& component : parameters)
    {
        component.dx = component.dy = 1;
        component.w = (OPJ_UINT32) image.width;
        component.h = (OPJ_UINT32) image.height;
        component.prec = 8;
        component.sgnd = 0;
    }
    std::unique_ptr<opj_image_t, ImageDeleter> picture (opj_image_create (channels, parameters, OPJ_CLRSPC_SRGB));
    if (picture == nullptr)
        return juce::Result::fail ("there is not enough memory");
    // Creating the image sizes its planes but not the image area, which has to be set separately.
    picture->x0 = picture->y0 = 0;
    picture->x1 = (OPJ_UINT32) image.width;
    picture->y1 = (OPJ_UINT32) image.height;
    // Marks the fourth component as opacity; otherwise readers would find an extra channel of no
    // stated meaning.
    picture->comps[3].alpha = 1;
    // Widened before multiplying: 50000 x 50000 would overflow an int.
    const size_t pixels = (size_t) image.width * (size_t) image.height;
    for (int c = 0; c < channels; ++c)
    {
        auto* plane = picture->comps[c].data;
        // Starts at the channel's own byte and steps by four, so green (1) reads bytes 1, 5, 9 and
        // so on.
        const auto* source = image.rgba.data() + c;
        for (size_t i = 0; i < pixels; ++i)
            plane[i] = source[i * channels];
    }

    opj_cparameters_t settings;
    opj_set_default_encoder_parameters (&settings);
    // Irreversible selects the 9/7 wavelet, and the colour transform acts on red, green and blue
    // but not alpha. With fixed quality on, the single layer's entry is read as a PSNR in dB, not
    // as a compression ratio.
    settings.irreversible = 1;
    settings.tcp_mct = 1;
    settings.tcp_numlayers = 1;
    settings.cp_fixed_quality = 1;
    settings.tcp_distoratio[0] = targetPsnr (quality);

    std::unique_ptr<opj_codec_t, CodecDeleter> codec (opj_create_compress (OPJ_CODEC_JP2));
    if (codec == nullptr)
        return juce::Result::fail ("the JPEG 2000 encoder could not be started");
    juce::String error;
    opj_set_error_handler (codec.get(), rememberError, &error);
    opj_set_warning_handler (codec.get(), ignoreMessage, nullptr);
    opj_set_info_handler (codec.get(), ignoreMessage, nullptr);
    if (! opj_setup_encoder (codec.get(), &settings, picture.get()))
        return juce::Result::fail ("the JPEG 2000 encoder refused its settings" + (error.isEmpty() ? juce::String() : " (" + error + ")"));
    // hardware_concurrency may answer 0 when the number is unknown.
    opj_codec_set_threads (codec.get(), (int) std::max (1u, std::thread::hardware_concurrency()));

    // Opened for writing only after the settings were accepted, so a refusal above leaves the path
    // untouched.
    std::unique_ptr<opj_stream_t, StreamDeleter> stream (
        opj_stream_create_default_file_stream (file.getFullPathName().toRawUTF8(), OPJ_FALSE));
    if (stream == nullptr)
        return juce::Result::fail ("the file could not be opened for writing");
    const bool ok = opj_start_compress (codec.get(), picture.get(), stream.get()) && opj_encode (codec.get(), stream.get())
                    && opj_end_compress (codec.get(), stream.get());
    stream.reset(); // closes the file
    if (! ok)
        return juce::Result::fail ("the JPEG 2000 encoder failed" + (error.isEmpty() ? juce::String() : " (" + error + ")"));
    return juce::Result::ok();
}
} // namespace quillet::platform
