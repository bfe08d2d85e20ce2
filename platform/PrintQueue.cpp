/*
 * Lists printers and their papers through CUPS and sends a picture file to one of them. The names
 * link the steps: a destination's name selects the printer for its paper list and for the job, and
 * a paper's name is the media keyword the job carries, while display names are only for showing.
 * Each listing fetches the destinations afresh, so nothing is cached between calls.
 */
#include "platform/PrintQueue.h"

#include <cups/cups.h>

#include <memory>

namespace quillet::platform
{
namespace
{
// Owns the array CUPS allocates. Copying is forbidden because two owners would free it twice. The
// pointer from find leads into this array, so it is valid only while the list lives, and is null
// for an unknown name.
struct DestinationList
{
    cups_dest_t* dests = nullptr;
    int count = 0;

    DestinationList() { count = cupsGetDests2 (CUPS_HTTP_DEFAULT, &dests); }
    ~DestinationList() { cupsFreeDests (count, dests); }
    DestinationList (const DestinationList&) = delete;
    DestinationList& operator= (const DestinationList&) = delete;

    cups_dest_t* find (const juce::String& name) const
    {
        return cupsGetDest (name.toRawUTF8(), nullptr, count, dests);
    }
};

// CUPS remembers only its latest status, so this has to be asked before another request replaces
// it.
juce::String lastError()
{
    const auto* text = cupsLastErrorString();
    return text != nullptr && *text != 0 ? juce::String::fromUTF8 (text) : juce::String ("the print service did not answer");
}

/** "iso_a4_210x297mm_borderless" reads "A4 (210 x 297 mm), borderless";
    names of another form stay as they are. */
juce::String readablePaperName (const juce::String& keyword)
{
    // The parts are region, name, dimensions and any extras. "na_index-4x6_4x6in" splits into
    // "na", "index-4x6" and "4x6in" and reads "Index 4x6 (4 x 6 in)"; the region is left out.
    juce::StringArray parts;
    parts.addTokens (keyword, "_", {});
    if (parts.size() < 3 || parts[1].isEmpty())
        return keyword;
    const auto& dimensions = parts[2];
    const auto unit = dimensions.endsWith ("mm") ? juce::String ("mm") : dimensions.endsWith ("in") ? juce::String ("in") : juce::String();
    if (unit.isEmpty() || ! dimensions.containsChar ('x'))
        return keyword;
    const auto sizes = dimensions.dropLastCharacters (unit.length());
    auto name = parts[1].replaceCharacter ('-', ' ');
    name = name.substring (0, 1).toUpperCase() + name.substring (1);
    auto readable = name + " (" + sizes.upToFirstOccurrenceOf ("x", false, false) + " x "
                    + sizes.fromFirstOccurrenceOf ("x", false, false) + " " + unit + ")";
    for (int i = 3; i < parts.size(); ++i)
        readable << ", " << parts[i];
    return readable;
}

// Keeps the keyword as the name, since that is what a job must send as its media. CUPS gives width
// and length in hundredths of a millimetre, so A4 is 21000 by 29700.
PaperSize paperFrom (http_t* http, cups_dest_t* dest, cups_dinfo_t* info, cups_size_t& size)
{
    PaperSize paper;
    paper.name = juce::String::fromUTF8 (size.media);
    const char* localized = cupsLocalizeDestMedia (http, dest, info, CUPS_MEDIA_FLAGS_DEFAULT, &size);
    // Without a translation the print client hands the keyword back.
    paper.displayName = localized != nullptr && *localized != 0 && paper.name != localized
                            ? juce::String::fromUTF8 (localized)
                            : readablePaperName (paper.name);
    paper.width = size.width;
    paper.length = size.length;
    return paper;
}
} // namespace

std::vector<PrintDestination> PrintQueue::destinations()
{
    DestinationList list;
    std::vector<PrintDestination> found;
    for (int i = 0; i < list.count; ++i)
    {
        const auto& dest = list.dests[i];
        if (dest.instance != nullptr)
            continue; // lpoptions instances are option sets, not printers
        PrintDestination destination;
        destination.name = juce::String::fromUTF8 (dest.name);
        const char* info = cupsGetOption ("printer-info", dest.num_options, dest.options);
        destination.displayName = info != nullptr && *info != 0 ? juce::String::fromUTF8 (info) : destination.name;
        destination.isDefault = dest.is_default != 0;
        // Puts the default printer first; the others keep the order CUPS gave them.
        if (destination.isDefault)
            found.insert (found.begin(), destination);
        else
            found.push_back (destination);
    }
    return found;
}

// The printer's default paper leads the list and is skipped when it comes up again by index. An
// unknown printer, or one whose details cannot be had, gives an empty list.
std::vector<PaperSize> PrintQueue::paperSizes (const juce::String& destination)
{
    DestinationList list;
    auto* dest = list.find (destination);
    if (dest == nullptr)
        return {};
    // Has to be released by hand, so a new early return between here and cupsFreeDestInfo would
    // leak it.
    cups_dinfo_t* info = cupsCopyDestInfo (CUPS_HTTP_DEFAULT, dest);
    if (info == nullptr)
        return {};

    std::vector<PaperSize> sizes;
    cups_size_t size {};
    juce::String defaultName;
    if (cupsGetDestMediaDefault (CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA_FLAGS_DEFAULT, &size) != 0)
    {
        sizes.push_back (paperFrom (CUPS_HTTP_DEFAULT, dest, info, size));
        defaultName = sizes.back().name;
    }
    const int count = cupsGetDestMediaCount (CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA_FLAGS_DEFAULT);
    for (int i = 0; i < count; ++i)
        if (cupsGetDestMediaByIndex (CUPS_HTTP_DEFAULT, dest, info, i, CUPS_MEDIA_FLAGS_DEFAULT, &size) != 0
            && juce::String::fromUTF8 (size.media) != defaultName)
            sizes.push_back (paperFrom (CUPS_HTTP_DEFAULT, dest, info, size));
    cupsFreeDestInfo (info);
    return sizes;
}

// Success means the queue accepted the job, not that it has been printed. The job number is
// cleared first, so it is 0 after every failure.
juce::Result PrintQueue::print (const PrintRequest& request, int& jobId)
{
    jobId = 0;
    if (request.destination.isEmpty())
        return juce::Result::fail ("No printer was chosen.");
    if (! request.file.existsAsFile())
        return juce::Result::fail ("The picture to print is missing.");

    // cupsAddOption may move the array and returns the new count, so both have to be passed on
    // from call to call.
    cups_option_t* options = nullptr;
    int count = 0;
    // The whole picture on one page, as large as the paper allows, no margins.
    count = cupsAddOption ("fit-to-page", "true", count, &options);
    count = cupsAddOption ("print-scaling", "fit", count, &options);
    count = cupsAddOption ("position", "center", count, &options);
    for (const char* margin : { "page-left", "page-right", "page-top", "page-bottom" })
        count = cupsAddOption (margin, "0", count, &options);
    // IPP numbers the orientations: 3 is portrait, 4 is landscape.
    count = cupsAddOption ("orientation-requested", request.landscape ? "4" : "3", count, &options);
    // Without a paper the option is left out, and the choice falls to the printer's own default.
    if (request.paper.isNotEmpty())
        count = cupsAddOption ("media", request.paper.toRawUTF8(), count, &options);

    jobId = cupsPrintFile (request.destination.toRawUTF8(), request.file.getFullPathName().toRawUTF8(),
                           request.title.toRawUTF8(), count, options);
    // Freed before the result is looked at, so that success and failure both release the options.
    cupsFreeOptions (count, options);
    if (jobId <= 0)
    {
        jobId = 0;
        return juce::Result::fail (lastError());
    }
    return juce::Result::ok();
}
} // namespace quillet::platform
