#pragma once

#include "app/PrintDialog.h"
#include "platform/DecodedImage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

class SxModalHost;

namespace quillet::app
{
/** From a finished picture to the printer: the Print dialog, then, behind a
    "Printing..." activity panel, the picture written as a PNG that only this
    user can read (in a folder of its own under the temporary directory),
    handed to the print service and removed again. What the print service
    refuses is shown in the alert "Cannot Print". */
class PrintFlow
{
public:
    PrintFlow (juce::Component& view, SxModalHost& host);

    /** Asks where to print, then sends the picture; true when a job was
        accepted. The dialog offers the print service's printers. */
    bool run (const platform::DecodedImage& picture, const juce::String& title);

    /** Writes the private copy, sends it and removes it (any thread). */
    static juce::Result send (const platform::DecodedImage& picture, const PrintDialog::Choice& choice,
                              const juce::String& title, int& jobId);

    /** The question before printing; the modal Print dialog by default
        (tests answer it). */
    std::function<std::optional<PrintDialog::Choice> (bool landscape)> ask;

    /** The file sent last, which is gone by the time send() returns (tests). */
    static juce::File lastSentFile();

private:
    juce::Component& view;
    SxModalHost& host;
};
} // namespace quillet::app
