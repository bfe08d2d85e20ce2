// Seconds from Save to a complete file: the finished picture handed to the
// background writer as the Save flow hands it (its own copy of the pixels,
// the photo's resolution and EXIF), until the file is complete on disk.
// Prints "FORMAT SECONDS BYTES PEAK_RSS_MIB"; run one format per process so
// that the peak memory is that format's.
//
// usage: quillet-save-bench PICTURE FORMAT QUALITY OUTPUT
//   FORMAT: jpeg, jpeg2000, png or tiff; QUALITY 0...100

#include "app/ImageWriteQueue.h"
#include "imaging/SxImageRgbaBytes.h"
#include "platform/ImageDecoder.h"
#include "platform/ImageMetadata.h"

#include <sys/resource.h>

#include <cstdio>

int main (int argc, char** argv)
{
    using quillet::platform::ImageFileFormat;
    if (argc != 5)
    {
        std::fprintf (stderr, "usage: %s PICTURE FORMAT QUALITY OUTPUT\n", argv[0]);
        return 2;
    }
    const juce::String formatName (argv[2]);
    const juce::StringArray names { "jpeg", "jpeg2000", "png", "tiff" };
    if (! names.contains (formatName))
    {
        std::fprintf (stderr, "unknown format %s\n", argv[2]);
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI framework; // the writer reports through the message thread

    quillet::platform::DecodedImage decoded;
    if (auto read = quillet::platform::ImageDecoder::decode (juce::File (argv[1]), decoded); read.failed())
    {
        std::fprintf (stderr, "%s\n", read.getErrorMessage().toRawUTF8());
        return 1;
    }
    // What the full-size render leaves: the result buffer, with the photo's properties.
    auto* full = new SxImageRgbaBytes (decoded);
    auto properties = decoded.properties;
    properties.dpiX = properties.dpiY = 300.0f;
    quillet::platform::ImageMetadata::setExifValue (properties.exif, "Exif.Image.Make", "Bench Camera");
    decoded = {};

    juce::Result outcome = juce::Result::ok();
    ImageWriteQueue queue ([&outcome] (const juce::File&, const juce::Result& result) { outcome = result; });
    const double start = juce::Time::getMillisecondCounterHiRes();
    ImageWriteQueue::Job job;
    job.image = full->toDecodedImage();
    job.image.properties = properties;
    job.format = (ImageFileFormat) names.indexOf (formatName);
    job.quality = (float) juce::String (argv[3]).getIntValue() / 100.0f;
    job.target = juce::File (argv[4]);
    queue.add (std::move (job));
    queue.waitUntilIdle();
    const double seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    full->release();
    if (outcome.failed())
    {
        std::fprintf (stderr, "%s\n", outcome.getErrorMessage().toRawUTF8());
        return 1;
    }

    struct rusage usage {};
    ::getrusage (RUSAGE_SELF, &usage);
    std::printf ("%s %.2f %lld %.0f\n", argv[2], seconds, (long long) juce::File (argv[4]).getSize(), usage.ru_maxrss / 1024.0);
    return 0;
}
