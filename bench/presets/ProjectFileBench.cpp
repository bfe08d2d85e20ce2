/*
 * Times a project file's round trip through one fixed path in the temp folder: one benchmark
 * writes a 4000 x 3000 picture with a 1500 x 1125 preview there on each iteration, the other reads
 * such a file back. The pictures are synthetic and made before the loops, so their cost stays out
 * of the figures. The reading benchmark writes its own input first, so it can run without the
 * other, and deletes it afterwards.
 */
#include "bench/presets/PhotoLikeImage.h"
#include "presets/ProjectFile.h"

#include <benchmark/benchmark.h>

namespace
{
juce::File benchProject()
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("bench-project.nvp");
}

SxPropertySet lookAndColours()
{
    SxPropertySet set;
    set.setInt ("LayerCount", 1);
    set.setInt ("SelectedLayer", 1);
    set.setText ("ClassName1", "QuilletEffect");
    set.setText ("EffectDictionary1", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Effect strokeLength=\"0.25\"/>");
    set.setInt ("totalColors", 0);
    return set;
}
} // namespace

// A 12 MP photo with a preview-sized thumbnail, as the Save Project window writes it.
static void BM_ProjectSave4000x3000 (benchmark::State& state)
{
    const auto photo = makePhotoLikeImage (4000, 3000);
    const auto preview = makePhotoLikeImage (1500, 1125);
    const auto target = benchProject();
    for (auto _ : state)
        if (ProjectFile::write (target, lookAndColours(), *photo, 300.0f, 300.0f, preview.get()).failed())
            state.SkipWithError ("not written");
    // Taken after the loop, so this is the size of the last file written, in units of 1,000,000
    // bytes.
    state.counters["file_MB"] = (double) target.getSize() / 1.0e6;
}
BENCHMARK (BM_ProjectSave4000x3000)->Unit (benchmark::kMillisecond)->Iterations (3);

// Reading it back, checks included (what Open Project does before the document changes).
static void BM_ProjectOpen4000x3000 (benchmark::State& state)
{
    const auto photo = makePhotoLikeImage (4000, 3000);
    const auto target = benchProject();
    ProjectFile::write (target, lookAndColours(), *photo, 300.0f, 300.0f, nullptr);
    for (auto _ : state)
    {
        const auto content = ProjectFile::read (target);
        if (! content.isValid())
            state.SkipWithError ("not read");
    }
    target.deleteFile();
}
BENCHMARK (BM_ProjectOpen4000x3000)->Unit (benchmark::kMillisecond)->Iterations (3);
