#pragma once

#include "platform/PrintQueue.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include <vector>

/** "Print": the printer ("printerBox", the default one first) and its paper
    sizes ("paperBox", the printer's default first), with a line telling
    how the picture goes on the page. Without printers it says so and Print
    stays off. */
class PrintDialog : public juce::Component,
                    private juce::Button::Listener,
                    private juce::ComboBox::Listener
{
public:
    struct Choice
    {
        juce::String destination;
        juce::String paper;
    };
    using PaperLookup = std::function<std::vector<quillet::platform::PaperSize> (const juce::String& destination)>;

    PrintDialog (std::vector<quillet::platform::PrintDestination> destinations, bool landscape, PaperLookup paperSizes);
    ~PrintDialog() override;

    /** Runs the dialog modally over the component; nothing on cancel. */
    static std::optional<Choice> runModal (juce::Component* over, std::vector<quillet::platform::PrintDestination> destinations,
                                           bool landscape, PaperLookup paperSizes);

    Choice getChoice() const;
    juce::ComboBox& getPrinterBox() noexcept { return printerBox; }
    juce::ComboBox& getPaperBox() noexcept { return paperBox; }
    juce::Button& getPrintButton() noexcept { return printButton; }
    juce::Button& getCancelButton() noexcept { return cancelButton; }
    juce::String getPlacementText() const { return placementLabel.getText(); }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void destinationChanged();

    std::vector<quillet::platform::PrintDestination> destinations;
    std::vector<quillet::platform::PaperSize> papers;
    PaperLookup paperSizes;
    const bool landscape;
    juce::Label printerLabel { "printerLabel", "Printer" }, paperLabel { "paperLabel", "Paper" };
    juce::ComboBox printerBox { "printerBox" }, paperBox { "paperBox" };
    juce::Label placementLabel { "placementLabel", {} };
    juce::TextButton cancelButton { "Cancel" }, printButton { "Print" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrintDialog)
};
