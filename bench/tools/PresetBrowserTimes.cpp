// The preset browser as the user meets it, in the real window with fresh
// folders: how long the strip takes to appear the first time (factory files
// written and every thumbnail decoded), a rebuild after that, and a click on
// a thumbnail until its preview shows.
// Prints "strip-cold S", "strip-rebuild S" and "click-to-preview S" (median
// over the factory looks clicked).
//
// usage: quillet-preset-browser-bench PHOTO   (needs a display; see bench/preset-browser)

#include "app/GenericAppComponent.h"
#include "app/PresetBrowserController.h"
#include "app/Quillet.h"
#include "bench/tools/WindowBenchSupport.h"

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace quillet::bench;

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
    if (browser == nullptr)
        return 3;

    // The start-up work again, from an empty folder: files written, strip built.
    const auto folder = browser->currentFolder();
    folder.deleteRecursively();
    double start = nowMs();
    browser->rebuildDefaultPresets();
    std::printf ("strip-cold %.3f (%d thumbnails)\n", (nowMs() - start) / 1000.0,
                 browser->getBrowser().getList().getNumItems());
    start = nowMs();
    browser->presetListChanged();
    std::printf ("strip-rebuild %.3f\n", (nowMs() - start) / 1000.0);

    if (! component.openImage (juce::File (argv[1]), true))
    {
        std::fprintf (stderr, "cannot read %s\n", argv[1]);
        return 3;
    }
    runUntil ([&] { return ! component.isRendering(); });

    std::vector<double> seconds;
    for (auto name : { "18 Dark Lines", "05 Colorize Medium", "13 Long Lines", "01 Quillet", "22 Glow Soft" })
    {
        start = nowMs();
        browser->presetSelected (folder.getChildFile (juce::String (name) + ".pre"));
        runUntil ([&] { return ! component.isRendering(); });
        seconds.push_back ((nowMs() - start) / 1000.0);
        std::printf ("click %s %.3f\n", name, seconds.back());
    }
    std::sort (seconds.begin(), seconds.end());
    std::printf ("click-to-preview %.3f (median of %d)\n", seconds[seconds.size() / 2], (int) seconds.size());
    std::fflush (stdout);

    application->shutdown();
    application.reset();
    return 0;
}
