/*
 * Takes a picture through the question, the background work and the report of a failure. run()
 * stays with the window and waits, while send() does the file and print work on the activity
 * window's thread and hands its outcome back as a Result. The temporary folder lives exactly as
 * long as one send() call, so every way out of it drops the private copy.
 */
#include "app/PrintFlow.h"

#include "app/ThreadedActivityWindow.h"
#include "platform/ImageEncoder.h"
#include "platform/PrivateTempFolder.h"
#include "ui/SxAlertComponent.h"

#include <mutex>

namespace quillet::app
{
namespace
{
// Guards lastSent, which send() may assign on one thread while lastSentFile() copies it on
// another.
std::mutex lastSentLock;
juce::File lastSent;

void showPrintFailure (const juce::String& reason)
{
    auto* alert = new SxAlertComponent ("printFailedAlert", "Cannot Print", "The picture could not be printed: " + reason, nullptr);
    // The alert is deleted here only when show() answers false; otherwise it must be left alone.
    if (! alert->show())
        delete alert;
}
} // namespace

PrintFlow::PrintFlow (juce::Component& viewToUse, SxModalHost& hostToUse) : view (viewToUse), host (hostToUse)
{
    // The printers are looked up anew for each question. The function captures this object, so it
    // must not be called after the PrintFlow has gone.
    ask = [this] (bool landscape) {
        return PrintDialog::runModal (view.getTopLevelComponent(), platform::PrintQueue::destinations(), landscape,
                                      &platform::PrintQueue::paperSizes);
    };
}

juce::File PrintFlow::lastSentFile()
{
    const std::lock_guard<std::mutex> lock (lastSentLock);
    return lastSent;
}

juce::Result PrintFlow::send (const platform::DecodedImage& picture, const PrintDialog::Choice& choice,
                              const juce::String& title, int& jobId)
{
    // Set first, so that every early return leaves 0 and not the caller's old value.
    jobId = 0;
    platform::PrivateTempFolder folder ("quillet-print");
    if (! folder.isValid())
        return juce::Result::fail (folder.getError());
    const auto file = folder.getFolder().getChildFile ("picture.png");
    {
        // Noted before anything is written, so the path is known even when encoding fails.
        const std::lock_guard<std::mutex> lock (lastSentLock);
        lastSent = file;
    }
    if (auto written = platform::ImageEncoder::encode (picture, platform::ImageFileFormat::png, 1.0f, file); written.failed())
        return written;
    // The rights are narrowed before the print service is given the path, and a failure here means
    // no job is sent.
    if (auto restricted = platform::PrivateTempFolder::restrictToOwner (file); restricted.failed())
        return restricted;

    platform::PrintRequest request;
    request.destination = choice.destination;
    request.paper = choice.paper;
    request.file = file;
    request.title = title;
    // The same test as in run(), so the page matches what the dialog announced: 3000 x 2000 is
    // landscape, while a square picture counts as portrait.
    request.landscape = picture.width > picture.height;
    // The service keeps its own copy of an accepted job, so ours goes when
    // the folder does, on the way out of here.
    return platform::PrintQueue::print (request, jobId);
}

bool PrintFlow::run (const platform::DecodedImage& picture, const juce::String& title)
{
    if (! picture.isValid())
        return false;
    const auto choice = ask (picture.width > picture.height);
    if (! choice.has_value())
        return false;

    struct PrintingWindow : public ThreadedActivityWindow
    {
        PrintingWindow (juce::Component& parent, SxModalHost& modalHost, const platform::DecodedImage& pictureToSend,
                        const PrintDialog::Choice& where, const juce::String& jobTitle)
            : ThreadedActivityWindow ("Printing...", 10000, parent, modalHost), picture (pictureToSend), choice (where),
              title (jobTitle)
        {
        }
        void run() override
        {
            int jobId = 0;
            result = send (picture, choice, title, jobId);
        }
        // Only a reference, so the caller's picture must stay unchanged until runWindow() has
        // returned.
        const platform::DecodedImage& picture;
        const PrintDialog::Choice choice;
        const juce::String title;
        juce::Result result = juce::Result::ok();
    } window (view, host, picture, *choice, title);
    window.runWindow();

    // The outcome was stored by run() on the other thread, so it is read only after runWindow().
    if (window.result.failed())
    {
        showPrintFailure (window.result.getErrorMessage());
        return false;
    }
    return true;
}
} // namespace quillet::app
