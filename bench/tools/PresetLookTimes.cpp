// The preset strip's looks on the user's photo, in the real window: how long
// after the first preview all thumbnails show the photo ("looks-ready S"),
// and how long a preview takes alone and while the looks render
// ("preview-alone S", "preview-during-looks S", medians of five).
//
// usage: quillet-preset-look-bench PHOTO   (needs a display; see bench/preset-looks)

#include "app/GenericAppComponent.h"
#include "app/PresetBrowserController.h"
#include "app/Quillet.h"
#include "app/RenderScheduler.h"
#include "bench/tools/WindowBenchSupport.h"

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace quillet::bench;

namespace
{
double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values[values.size() / 2];
}

double timePreview (GenericAppComponent& component)
{
    const double start = nowMs();
    component.getRenderScheduler().renderNow();
    runUntil ([&] { return ! component.isRendering(); });
    return (nowMs() - start) / 1000.0;
}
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
    auto* browser = component.getPresetBrowser();
    if (browser == nullptr || ! component.openImage (juce::File (argv[1]), true))
        return 3;
    runUntil ([&] { return ! component.isRendering(); });

    auto& looks = browser->getLooks();
    double start = nowMs();
    runUntil ([&] { return looks.getRenderer().isIdle(); });
    std::printf ("looks-ready %.3f (%d thumbnails)\n", (nowMs() - start) / 1000.0,
                 browser->getBrowser().getList().getNumItems());

    std::vector<double> alone, during;
    int stillRendering = 0;
    for (int i = 0; i < 5; ++i)
    {
        alone.push_back (timePreview (component));
        looks.settingChanged(); // every look asked for again
        during.push_back (timePreview (component));
        stillRendering += looks.getRenderer().isIdle() ? 0 : 1;
        runUntil ([&] { return looks.getRenderer().isIdle(); });
    }
    std::printf ("preview-alone %.3f\npreview-during-looks %.3f (%d of 5 ended with looks still rendering)\n",
                 median (alone), median (during), stillRendering);
    std::fflush (stdout);

    application->shutdown();
    application.reset();
    return 0;
}
