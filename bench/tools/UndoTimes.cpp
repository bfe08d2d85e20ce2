// Milliseconds from Ctrl+Z (and Ctrl+Shift+Z) to the finished preview in the
// real window: the photo opens, the look changes, then undo and redo take
// turns, each followed by a plain render request for comparison. Prints
// "undo MS", "redo MS" and "render MS" (medians) and the rounds' figures.
//
// usage: quillet-undo-bench PHOTO [ROUNDS]   (needs an X server)

#include "bench/tools/WindowBenchSupport.h"
#include "layers/Layer.h"
#include "presets/SxPropertySet.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{
double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

/** Invokes the command as its key does and waits for the preview it starts. */
double timedCommand (GenericAppComponent& component, juce::CommandID command)
{
    const double start = quillet::bench::nowMs();
    component.getCommandManager().invokeDirectly (command, false);
    quillet::bench::runUntil ([&] { return ! component.isRendering(); });
    return quillet::bench::nowMs() - start;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: %s PHOTO [ROUNDS]\n", argv[0]);
        return 2;
    }
    const int rounds = argc > 2 ? juce::jmax (1, juce::String (argv[2]).getIntValue()) : 5;
    juce::ScopedJuceInitialiser_GUI framework;
    auto application = quillet::bench::startQuillet();
    auto& component = *application->getMainComponent();
    if (! component.openImage (juce::File (argv[1]), false))
        return 1;
    quillet::bench::runUntil ([&] { return ! component.isRendering(); });

    auto* effect = component.getCurrentEffect();
    SxPropertySet look;
    effect->saveSettings (look, false, 0);
    look.setText ("strokeLength", "0.8");
    effect->loadSettings (look, false);
    component.layerChanged (effect);
    component.renderNow();
    quillet::bench::runUntil ([&] { return ! component.isRendering(); });

    std::vector<double> undoMs, redoMs, renderMs;
    for (int i = 0; i < rounds; ++i)
    {
        undoMs.push_back (timedCommand (component, quillet::app::commands::undo));
        redoMs.push_back (timedCommand (component, quillet::app::commands::redo));
        // The yardstick: the same preview started by a plain render request.
        const double start = quillet::bench::nowMs();
        component.renderNow();
        quillet::bench::runUntil ([&] { return ! component.isRendering(); });
        renderMs.push_back (quillet::bench::nowMs() - start);
        std::printf ("round %d undo %.0f redo %.0f render %.0f\n", i + 1, undoMs.back(), redoMs.back(), renderMs.back());
    }
    std::printf ("undo %.0f\nredo %.0f\nrender %.0f\n", median (undoMs), median (redoMs), median (renderMs));
    application->shutdown();
    application.reset();
    return 0;
}
