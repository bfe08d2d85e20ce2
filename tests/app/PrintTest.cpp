// Printing through a print server of the test's own (cupsd on a private
// socket, never the machine's): the printers and paper sizes offered, wide
// and tall pictures on one page each in their orientation and filling the
// paper, and the whole flow from the real window including a refusing queue.
#include "app/PrintFlow.h"
#include "platform/PrintQueue.h"
#include "platform/SpawnedProcess.h"
#include "tests/app/MainWindowTestSupport.h"
#include "tests/ui/GallerySupport.h"
#include "ui/SxAlertComponent.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <cstdlib>
#include <sys/stat.h>

namespace
{
using namespace quillet::test;
using quillet::platform::PrintQueue;

const juce::File cupsd ("/usr/sbin/cupsd");
// The PostScript printer description of the PDF printer: its paper sizes
// have no hardware margins. Its own backend writes into home folders by a
// system-wide setting, so the test queues write to a file of their own and
// the test turns the PostScript into PDF as that backend would.
const juce::File pdfPrinterDescription ("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");

struct CommandResult
{
    int exitCode = -1;
    juce::String output;
};

CommandResult runCommand (const juce::StringArray& arguments, int timeoutMs = 60000)
{
    juce::ChildProcess process;
    CommandResult result;
    if (! process.start (arguments, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return result;
    result.output = process.readAllProcessOutput();
    if (process.waitForProcessToFinish (timeoutMs))
        result.exitCode = (int) process.getExitCode();
    return result;
}

/** cupsd with its own configuration, spool and socket in a fresh folder;
    CUPS_SERVER points this process (and the commands it runs) at it. */
class PrintServer
{
public:
    bool start (juce::String& problem)
    {
        char pattern[] = "/tmp/quillet-cups-XXXXXX"; // short: the socket path has a length limit
        if (::mkdtemp (pattern) == nullptr)
            return (problem = "no temporary folder"), false;
        root = juce::File (pattern);
        for (auto name : { "conf", "spool", "cache", "state", "log", "tmp", "out" })
            root.getChildFile (name).createDirectory();
        // The filters run as the print system's own user: they must reach
        // the spool, write their temporary files and read nothing else here.
        ::chmod (root.getFullPathName().toRawUTF8(), 0755);
        for (auto name : { "conf", "spool", "cache", "state", "log", "out" })
            ::chmod (root.getChildFile (name).getFullPathName().toRawUTF8(), 0755);
        ::chmod (root.getChildFile ("tmp").getFullPathName().toRawUTF8(), 01777);

        socket = root.getChildFile ("cups.sock");
        root.getChildFile ("cupsd.conf").replaceWithText ("Listen " + socket.getFullPathName() + "\n"
                                                         "LogLevel debug\nBrowsing No\nWebInterface No\n"
                                                         "DefaultPolicy default\n"
                                                         "<Policy default>\n<Limit All>\nOrder allow,deny\nAllow all\n</Limit>\n</Policy>\n"
                                                         "<Location />\nOrder allow,deny\nAllow all\n</Location>\n");
        auto at = [this] (const char* name) { return root.getChildFile (name).getFullPathName(); };
        root.getChildFile ("cups-files.conf")
            .replaceWithText ("ServerRoot " + at ("conf") + "\nRequestRoot " + at ("spool") + "\nCacheDir " + at ("cache")
                              + "\nStateDir " + at ("state") + "\nTempDir " + at ("tmp") + "\nErrorLog " + at ("log/error_log")
                              + "\nAccessLog " + at ("log/access_log") + "\nPageLog " + at ("log/page_log")
                              + "\nPrintcap " + at ("printcap") + "\nFileDevice Yes\n");
        ::setenv ("CUPS_SERVER", socket.getFullPathName().toRawUTF8(), 1);

        quillet::platform::SpawnedProcess::Request request;
        request.arguments = { cupsd.getFullPathName().toStdString(), "-f", "-c", at ("cupsd.conf").toStdString(),
                              "-s", at ("cups-files.conf").toStdString() };
        int error = 0;
        daemon = quillet::platform::SpawnedProcess::start (request, error);
        if (daemon == nullptr)
            return (problem = "cupsd could not be started: " + juce::String (std::strerror (error))), false;
        for (int waited = 0; waited < 15000; waited += 100)
        {
            if (runCommand ({ "/usr/bin/lpstat", "-r" }).exitCode == 0)
                return true;
            juce::Thread::sleep (100);
        }
        problem = "cupsd did not answer: " + log();
        return false;
    }

    ~PrintServer()
    {
        if (daemon != nullptr)
        {
            daemon->terminate();
            daemon->wait();
        }
        ::unsetenv ("CUPS_SERVER");
        if (root != juce::File())
            root.deleteRecursively();
    }

    /** A queue of the PDF printer whose output goes to out/<name>.ps. */
    bool addQueue (const juce::String& name)
    {
        // A freshly started cupsd on a busy machine may still turn the first
        // request away; a few tries, then the answer goes to the log.
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            const auto added = runCommand ({ "/usr/sbin/lpadmin", "-p", name, "-E", "-v", "file://" + output (name).getFullPathName(),
                                             "-P", pdfPrinterDescription.getFullPathName() });
            if (added.exitCode == 0)
                return true;
            std::fprintf (stderr, "lpadmin -p %s: exit %d: %s\n", name.toRawUTF8(), added.exitCode, added.output.toRawUTF8());
            juce::Thread::sleep (500);
        }
        return false;
    }

    juce::File output (const juce::String& queue) const { return root.getChildFile ("out").getChildFile (queue + ".ps"); }
    juce::File folder() const { return root; }
    juce::String log() const { return root.getChildFile ("log/error_log").loadFileAsString().getLastCharacters (3000); }

    /** Waits until the queue has no job left; false when one is stuck. */
    bool waitUntilDone (const juce::String& queue) const
    {
        for (int waited = 0; waited < 90000; waited += 200)
        {
            const auto pending = runCommand ({ "/usr/bin/lpstat", "-o", queue });
            if (pending.exitCode == 0 && pending.output.trim().isEmpty())
                return output (queue).getSize() > 0;
            juce::Thread::sleep (200);
        }
        return false;
    }

private:
    juce::File root, socket;
    std::unique_ptr<quillet::platform::SpawnedProcess> daemon;
};

/** How a printed page looks, from the PDF made of the printer's output:
    its pages rendered at 20 dpi. */
struct PrintedPages
{
    int count = 0;
    juce::Image first;
};

PrintedPages readPrintedPages (const juce::File& postScript, const juce::File& work)
{
    const auto pdf = work.getChildFile (postScript.getFileNameWithoutExtension() + ".pdf");
    runCommand ({ "/usr/bin/gs", "-q", "-dSAFER", "-dNOPAUSE", "-dBATCH", "-sDEVICE=pdfwrite", "-sOutputFile=" + pdf.getFullPathName(),
                  postScript.getFullPathName() });
    const auto pagesFolder = work.getChildFile (postScript.getFileNameWithoutExtension() + "-pages");
    pagesFolder.createDirectory();
    runCommand ({ "/usr/bin/gs", "-q", "-dSAFER", "-dNOPAUSE", "-dBATCH", "-sDEVICE=png16m", "-r20",
                  "-sOutputFile=" + pagesFolder.getChildFile ("page-%d.png").getFullPathName(), pdf.getFullPathName() });
    PrintedPages pages;
    pages.count = pagesFolder.getNumberOfChildFiles (juce::File::findFiles, "page-*.png");
    pages.first = juce::ImageFileFormat::loadFrom (pagesFolder.getChildFile ("page-1.png"));
    return pages;
}

bool isWhite (juce::Colour c) { return c.getRed() > 240 && c.getGreen() > 240 && c.getBlue() > 240; }
bool isRed (juce::Colour c) { return c.getRed() > 200 && c.getGreen() < 60 && c.getBlue() < 60; }
bool isBlue (juce::Colour c) { return c.getRed() < 60 && c.getGreen() < 60 && c.getBlue() > 200; }

/** The part of the page that is not white. */
juce::Rectangle<int> inkBounds (const juce::Image& page)
{
    int left = page.getWidth(), top = page.getHeight(), right = -1, bottom = -1;
    for (int y = 0; y < page.getHeight(); ++y)
        for (int x = 0; x < page.getWidth(); ++x)
            if (! isWhite (page.getPixelAt (x, y)))
            {
                left = std::min (left, x);
                right = std::max (right, x);
                top = std::min (top, y);
                bottom = std::max (bottom, y);
            }
    return right < 0 ? juce::Rectangle<int>() : juce::Rectangle<int>::leftTopRightBottom (left, top, right + 1, bottom + 1);
}

/** Red on the first half of the long side, blue on the second. */
quillet::platform::DecodedImage twoHalves (int width, int height)
{
    quillet::platform::DecodedImage image;
    image.width = width;
    image.height = height;
    image.rgba.resize ((size_t) width * (size_t) height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const bool first = width > height ? x < width / 2 : y < height / 2;
            auto* p = &image.rgba[((size_t) y * (size_t) width + (size_t) x) * 4];
            p[0] = first ? 255 : 0;
            p[1] = 0;
            p[2] = first ? 0 : 255;
            p[3] = 255;
        }
    return image;
}

/** One server for the whole test process: the print client keeps the
    server it first found for the life of its thread. Null, with the reason,
    when it does not start. */
PrintServer* sharedPrintServer (juce::String& problem)
{
    static std::unique_ptr<PrintServer> server;
    static juce::String startProblem;
    if (server == nullptr && startProblem.isEmpty())
    {
        server = std::make_unique<PrintServer>();
        if (! server->start (startProblem))
            server.reset();
    }
    problem = startProblem;
    return server.get();
}

/** Skips when there is no cupsd to run; fails when it does not start. */
void startPrintServer (PrintServer*& server)
{
    if (! cupsd.existsAsFile())
        GTEST_SKIP() << "cupsd is not installed (package cups), so there is no print server to test against";
    juce::String problem;
    server = sharedPrintServer (problem);
    ASSERT_NE (server, nullptr) << problem;
}

class PrintService : public ::testing::Test
{
protected:
    void SetUp() override { startPrintServer (server); }
    juce::ScopedJuceInitialiser_GUI gui;
    PrintServer* server = nullptr;
};

class PrintFromWindow : public MainWindowTest
{
protected:
    void SetUp() override
    {
        startPrintServer (server);
        if (server != nullptr)
            MainWindowTest::SetUp();
    }
    PrintServer* server = nullptr;
};
} // namespace

TEST_F (PrintService, TheDefaultPrinterComesFirstWithItsPaperSizes)
{
    ASSERT_TRUE (server->addQueue ("archive"));
    ASSERT_TRUE (server->addQueue ("studio"));
    ASSERT_EQ (runCommand ({ "/usr/sbin/lpadmin", "-d", "studio" }).exitCode, 0);
    ASSERT_EQ (runCommand ({ "/usr/sbin/lpadmin", "-p", "studio", "-o", "media-default=iso_a4_210x297mm" }).exitCode, 0);

    const auto destinations = PrintQueue::destinations();
    ASSERT_GE (destinations.size(), 2u);
    EXPECT_EQ (destinations[0].name, "studio");
    EXPECT_TRUE (destinations[0].isDefault);
    EXPECT_EQ (destinations[1].name, "archive") << "the others follow in the server's order";
    EXPECT_FALSE (destinations[1].isDefault);

    const auto papers = PrintQueue::paperSizes ("studio");
    ASSERT_GT (papers.size(), 3u);
    // The printer's default paper first: A4 (its description gives it in points).
    EXPECT_NEAR (papers[0].width, 21000, 30) << papers[0].name;
    EXPECT_NEAR (papers[0].length, 29700, 30);
    EXPECT_TRUE (PrintQueue::paperSizes ("nowhere").empty());

    // The dialog offers the same, in the same order.
    PrintDialog dialog (destinations, true, &PrintQueue::paperSizes);
    EXPECT_EQ (dialog.getPrinterBox().getText(), "studio (default)");
    EXPECT_EQ (dialog.getPaperBox().getNumItems(), (int) papers.size());
    EXPECT_TRUE (dialog.getPaperBox().getText().startsWith ("A4 (210 x 297 mm)")) << dialog.getPaperBox().getText();
    dialog.getPrinterBox().setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_EQ (dialog.getChoice().destination, "archive");
    EXPECT_EQ (dialog.getChoice().paper, PrintQueue::paperSizes ("archive")[0].name);
    EXPECT_TRUE (dialog.getPlacementText().startsWith ("Landscape"));

    PrintDialog empty ({}, false, &PrintQueue::paperSizes);
    EXPECT_FALSE (empty.getPrintButton().isEnabled()) << "nothing to print to";
    EXPECT_EQ (empty.getPlacementText(), "No printers are set up.");
}

TEST_F (PrintService, WideAndTallPicturesFillOnePageInTheirOrientation)
{
    struct Case
    {
        const char* queue;
        int width, height;
    };
    for (const auto& c : { Case { "wide", 300, 200 }, Case { "tall", 200, 300 } })
    {
        SCOPED_TRACE (c.queue);
        ASSERT_TRUE (server->addQueue (c.queue));
        int jobId = 0;
        const auto sent = quillet::app::PrintFlow::send (twoHalves (c.width, c.height), { c.queue, "iso_a4_210x297mm" },
                                                         "line art", jobId);
        ASSERT_TRUE (sent.wasOk()) << sent.getErrorMessage();
        EXPECT_GT (jobId, 0);
        EXPECT_FALSE (quillet::app::PrintFlow::lastSentFile().exists()) << "the private copy is removed";
        EXPECT_FALSE (quillet::app::PrintFlow::lastSentFile().getParentDirectory().exists());
        ASSERT_TRUE (server->waitUntilDone (c.queue)) << server->log();

        const auto pages = readPrintedPages (server->output (c.queue), server->folder());
        ASSERT_EQ (pages.count, 1);
        const auto& page = pages.first;
        ASSERT_TRUE (page.isValid());
        EXPECT_NEAR (page.getWidth(), 165, 1) << "A4 at 20 dpi";
        EXPECT_NEAR (page.getHeight(), 234, 1);

        // The picture reaches both ends of the page's long side, centred
        // across: fitted with no margin.
        const auto ink = inkBounds (page);
        EXPECT_EQ (ink.getY(), 0);
        EXPECT_EQ (ink.getBottom(), page.getHeight());
        EXPECT_NEAR (ink.getX(), page.getWidth() - ink.getRight(), 1);
        EXPECT_GT (ink.getWidth(), page.getWidth() * 9 / 10);

        // Along the long side of the paper lies the picture's long side: for
        // the wide picture it is turned (landscape), for the tall one not.
        const auto upper = page.getPixelAt (page.getWidth() / 2, page.getHeight() / 4);
        const auto lower = page.getPixelAt (page.getWidth() / 2, page.getHeight() * 3 / 4);
        EXPECT_TRUE ((isRed (upper) && isBlue (lower)) || (isBlue (upper) && isRed (lower)))
            << upper.toDisplayString (false) << " " << lower.toDisplayString (false);
        if (c.height > c.width)
            EXPECT_TRUE (isRed (upper)) << "portrait keeps the top up";
    }
}

TEST_F (PrintFromWindow, PrintRendersAsksSendsAndShowsARefusal)
{
    ASSERT_TRUE (server->addQueue ("desk"));
    ASSERT_EQ (runCommand ({ "/usr/sbin/lpadmin", "-d", "desk" }).exitCode, 0);
    openPhoto();

    int asked = 0;
    RepeatingAction answer;
    answer.action = [&] {
        juce::DialogWindow* window = nullptr;
        if (auto* dialog = findShowingDialog<PrintDialog> (&window))
        {
            EXPECT_TRUE (component().isBusyForOpening()) << "no photo opens while printing";
            EXPECT_EQ (dialog->getChoice().destination, "desk");
            if (asked == 0)
                EXPECT_TRUE (writeGalleryImage (window->createComponentSnapshot (window->getLocalBounds()), "print-dialog"));
            ++asked;
            dialog->getPrintButton().triggerClick();
            answer.stopTimer();
        }
    };
    answer.startTimer (100);
    component().print();
    EXPECT_EQ (asked, 1);
    EXPECT_EQ (component().getRenderScheduler().getFullResult(), nullptr) << "released after printing";
    ASSERT_TRUE (server->waitUntilDone ("desk")) << server->log();
    const auto pages = readPrintedPages (server->output ("desk"), server->folder());
    EXPECT_EQ (pages.count, 1);
    EXPECT_EQ (findChild<SxAlertComponent> ("printFailedAlert"), nullptr);

    // A queue that refuses jobs: the reason is shown.
    ASSERT_EQ (runCommand ({ "/usr/sbin/cupsreject", "desk" }).exitCode, 0);
    answer.startTimer (100);
    component().print();
    EXPECT_EQ (asked, 2);
    auto* alert = findChild<SxAlertComponent> ("printFailedAlert");
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getTitleLabel().getText(), "Cannot Print");
    EXPECT_TRUE (alert->getMessage().getText().containsIgnoreCase ("not accepting")) << alert->getMessage().getText();
}
