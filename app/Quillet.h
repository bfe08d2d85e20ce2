#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// Minimal application object; the full start-up sequence replaces it.
class Quillet : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Quillet Art"; }
    const juce::String getApplicationVersion() override { return "1.1.13"; }
    void initialise (const juce::String&) override
    {
        window = std::make_unique<juce::DocumentWindow> ("Quillet Art", juce::Colours::grey, juce::DocumentWindow::allButtons);
        window->setSize (1024, 660);
        window->setVisible (true);
    }
    void shutdown() override { window.reset(); }
private:
    std::unique_ptr<juce::DocumentWindow> window;
};
