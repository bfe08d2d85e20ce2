/*
 * Times property sets in their stored forms: a binary set with a 50 MB text value is read back
 * from memory and from a file, and a small settings file is written along with a picture. Input is
 * built before each timed loop, and each read fills a fresh set, so nothing carries over between
 * iterations.
 */
#include "bench/presets/PhotoLikeImage.h"
#include "imaging/SxImageRgbaBytes.h"
#include "presets/SxPropertySet.h"
#include "presets/SxSettingsFile.h"

#include <benchmark/benchmark.h>

namespace
{

    juce::File benchFolder()
    {
        auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("quillet-bench-presets");
        folder.createDirectory();
        return folder;
    }
}

static void BM_ReadBinaryWith50MBValue (benchmark::State& state)
{
    SxPropertySet set;
    set.setText ("small", "1");
    set.setText ("ORIG_IMAGE_data", juce::String::repeatedString ("AbCd", 50 * 1000 * 1000 / 4));
    juce::MemoryOutputStream out;
    set.writeBinary (out);
    const auto bytes = out.getMemoryBlock();

    for (auto _ : state)
    {
        // False makes the stream refer to the block instead of copying it, so bytes must outlive
        // it and no extra 50 MB copy is timed.
        juce::MemoryInputStream in (bytes, false);
        SxPropertySet back;
        back.readBinary (in);
        benchmark::DoNotOptimize (back.size());
    }
    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) bytes.getSize());
}
BENCHMARK (BM_ReadBinaryWith50MBValue)->Unit (benchmark::kMillisecond);

static void BM_ReadBinaryWith50MBValueFromFile (benchmark::State& state)
{
    SxPropertySet set;
    set.setText ("ORIG_IMAGE_data", juce::String::repeatedString ("AbCd", 50 * 1000 * 1000 / 4));
    const auto file = benchFolder().getChildFile ("big.bin");
    // A FileOutputStream starts at the end of an existing file, so a leftover would be appended
    // to.
    file.deleteFile();
    {
        // This stream's scope ends before the loop, which flushes and closes the file ahead of the
        // first read.
        juce::FileOutputStream out (file);
        set.writeBinary (out);
    }
    for (auto _ : state)
    {
        juce::FileInputStream in (file);
        SxPropertySet back;
        back.readBinary (in);
        benchmark::DoNotOptimize (back.size());
    }
    file.deleteFile();
}
BENCHMARK (BM_ReadBinaryWith50MBValueFromFile)->Unit (benchmark::kMillisecond);

static void BM_SettingsFileWriteWithThumbnail (benchmark::State& state)
{
    const auto composite = makePhotoLikeImage ((int) state.range (0), (int) state.range (1));
    SxPropertySet set;
    for (int i = 0; i < 31; ++i)
        set.setDouble ("key" + juce::String (i), 0.25f * (float) i);
    const auto target = benchFolder().getChildFile ("bench.pre");
    for (auto _ : state)
        benchmark::DoNotOptimize (SxSettingsFile::write (target, set, composite.get()));
    target.deleteFile();
}
BENCHMARK (BM_SettingsFileWriteWithThumbnail)->Args ({ 1500, 1000 })->Args ({ 4000, 3000 })->Unit (benchmark::kMillisecond);
