#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace quillet::platform
{
/** A printer or class the print system offers. */
struct PrintDestination
{
    juce::String name;
    /** The printer's description when it has one, else its name. */
    juce::String displayName;
    bool isDefault = false;
};

/** A paper size a destination supports. */
struct PaperSize
{
    /** The media keyword sent with the job, e.g. "iso_a4_210x297mm". */
    juce::String name;
    juce::String displayName;
    /** Hundredths of a millimetre. */
    int width = 0, length = 0;
};

struct PrintRequest
{
    juce::String destination;
    /** A PaperSize name; the destination's default when empty. */
    juce::String paper;
    juce::File file;
    juce::String title;
    bool landscape = false;
};

/** The system's print service (CUPS). The server comes from the usual
    places (CUPS_SERVER, client.conf), so a test can point it elsewhere. */
class PrintQueue
{
public:
    /** Every destination, the default one first. */
    static std::vector<PrintDestination> destinations();

    /** The paper sizes of a destination, its default one first; empty when
        the destination is unknown or cannot be asked. */
    static std::vector<PaperSize> paperSizes (const juce::String& destination);

    /** Sends a picture file as one job: scaled to fit the page, no margins,
        centred, in the requested orientation. The job id, or the server's
        reason when it refused the job. */
    static juce::Result print (const PrintRequest& request, int& jobId);
};
} // namespace quillet::platform
