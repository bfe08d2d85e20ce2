// The render cycle as the user meets it, in the real window: open a photo,
// wait for its preview, then a full-size render; meanwhile a 5 ms timer on
// the message thread measures how long the window ever went unanswered.
// Prints "load S", "preview S", "full-size S", the longest stalls and the
// peak resident memory.
//
// usage: quillet-render-cycle-bench PHOTO   (needs a display; see bench/render-cycle)

#include "app/GenericAppComponent.h"
#include "app/Quillet.h"
#include "bench/tools/WindowBenchSupport.h"
#include "app/RenderScheduler.h"

#include <sys/resource.h>

#include <cstdio>

namespace
{
using namespace quillet::bench;

/** The longest gap between its ticks since the last reset. */
struct StallMeter : public juce::Timer
{
    StallMeter() { startTimer (5); }
    ~StallMeter() override { stopTimer(); }
    void timerCallback() override
    {
        const double t = nowMs();
        if (last > 0.0)
            longest = juce::jmax (longest, t - last);
        last = t;
    }
    void reset()
    {
        last = nowMs();
        longest = 0.0;
    }
    double last = 0.0, longest = 0.0;
};
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: %s PHOTO\n", argv[0]);
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI framework;
    auto application = startQuillet();
    auto& component = *application->getMainComponent();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (500); // panels settle

    StallMeter meter;
    const double loadStart = nowMs();
    if (! component.openImage (juce::File (argv[1]), true))
    {
        std::fprintf (stderr, "cannot read %s\n", argv[1]);
        return 3;
    }
    const double loaded = nowMs();
    std::printf ("load %.3f (decoding and the preview source, on the message thread)\n", (loaded - loadStart) / 1000.0);
    meter.reset();
    runUntil ([&] { return ! component.isRendering(); });
    const double previewed = nowMs();
    std::printf ("preview %.3f\n", (previewed - loaded) / 1000.0);
    std::printf ("longest message-thread stall during the preview %.1f ms\n", meter.longest);

    meter.reset();
    const double fullStart = nowMs();
    component.renderFullSize();
    std::printf ("full-size %.3f (the full-size pass and the preview after it)\n", (nowMs() - fullStart) / 1000.0);
    std::printf ("longest message-thread stall during the full-size render %.1f ms\n", meter.longest);

    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    std::printf ("peak memory %.0f MB\n", usage.ru_maxrss / 1024.0);
    std::fflush (stdout);

    application->shutdown();
    application.reset();
    return 0;
}
