// Milliseconds from a click on the crop button to the open panel, and from
// Apply to the first preview of the cropped document, in the real window.
// Prints "open MS" and "apply-to-preview MS" for each round and their medians.
//
// usage: quillet-crop-bench PHOTO [ROUNDS]   (needs an X server)

#include "app/CropFlow.h"
#include "app/MainLayout.h"
#include "bench/tools/WindowBenchSupport.h"
#include "layers/crop/CropController.h"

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
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: %s PHOTO [ROUNDS]\n", argv[0]);
        return 2;
    }
    const int rounds = argc > 2 ? juce::jmax (1, juce::String (argv[2]).getIntValue()) : 3;
    juce::ScopedJuceInitialiser_GUI framework;
    auto application = quillet::bench::startQuillet();
    auto& component = *application->getMainComponent();

    std::vector<double> openMs, applyMs;
    for (int i = 0; i < rounds; ++i)
    {
        // Each round crops the whole photo again, from a fresh opening.
        if (! component.openImage (juce::File (argv[1]), false))
            return 1;
        quillet::bench::runUntil ([&] { return ! component.isRendering(); });
        auto* cropButton = component.getLayout()->getCropButton();
        if (cropButton == nullptr)
            return 1;

        double start = quillet::bench::nowMs();
        component.buttonClicked (cropButton);
        auto* panel = component.getCropFlow().getPanel();
        if (panel == nullptr)
            return 1;
        // Until the panel has been drawn once.
        panel->getInside().repaint();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        openMs.push_back (quillet::bench::nowMs() - start);

        panel->getInside().setNormalisedRect ({ 0.1f, 0.1f, 0.9f, 0.9f });
        start = quillet::bench::nowMs();
        component.getCropFlow().controlChanged (&panel->getApplyButton());
        quillet::bench::runUntil ([&] { return component.getCurrentResult() != nullptr && ! component.isRendering(); });
        applyMs.push_back (quillet::bench::nowMs() - start);
        std::printf ("round %d open %.0f apply-to-preview %.0f\n", i + 1, openMs.back(), applyMs.back());
    }
    std::printf ("open %.0f\napply-to-preview %.0f\n", median (openMs), median (applyMs));
    application->shutdown();
    application.reset();
    return 0;
}
