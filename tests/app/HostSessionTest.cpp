// The program as each host editor's plug-in meets it, through the fake host:
// a Photoshop replay hands back line art inside the selection and the
// photo untouched outside it, requests that cannot be used end with 174 and
// nothing written, Affinity Photo finds its container, a host launch runs
// its own session beside an open window, and Lightroom and Photos get their
// photo rewritten when the user applies (Ctrl+S, through the X server); a
// replay also runs where no display can be opened.
// QUILLET_TEST_RUN_SERIAL: it types into the one display's windows.
#include "app/HostBridge.h"
#include "app/HostExchangeFormat.h"
#include "layers/QuilletEffect.h"
#include "platform/AppFolders.h"
#include "platform/DecodedImage.h"
#include "platform/ImageDecoder.h"
#include "platform/ImageEncoder.h"
#include "platform/ImageMetadata.h"
#include "presets/SxPropertySet.h"
#include "tests/common/ProgramRuns.h"
#include "tests/common/TestEnvironment.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <sys/stat.h>

namespace hx = quillet::app::hostexchange;
using quillet::platform::DecodedImage;

namespace
{
using quillet::test::runTool;
using quillet::test::waitFor;

// The sizes feed the expected row bytes and the ellipse checks below. Results must come back at
// exactly this size.
constexpr int photoWidth = 160;
constexpr int photoHeight = 120;

/** Stripes and a disc: something for the strokes to follow. */
DecodedImage makePhoto()
{
    DecodedImage photo;
    photo.width = photoWidth;
    photo.height = photoHeight;
    photo.rgba.resize ((size_t) photoWidth * photoHeight * 4);
    // Diagonal bands 12 pixels wide alternate between a flat colour and a ramp, and the disc
    // overrides both. Pixel (0, 0) is a stripe with 230, 200, 90, while (12, 0) falls in the ramp
    // and gets 72, 40, 150. The ramp peaks at 60 + 159 = 219 and 40 + 119 = 159, so no value
    // overflows its byte.
    for (int y = 0; y < photoHeight; ++y)
        for (int x = 0; x < photoWidth; ++x)
        {
            auto* p = &photo.rgba[((size_t) y * photoWidth + (size_t) x) * 4];
            const bool stripe = ((x + y) / 12) % 2 == 0;
            const bool disc = std::hypot (x - 100.0, y - 50.0) < 25.0;
            p[0] = (uint8_t) (disc ? 20 : stripe ? 230 : 60 + x);
            p[1] = (uint8_t) (disc ? 30 : stripe ? 200 : 40 + y);
            p[2] = (uint8_t) (disc ? 40 : stripe ? 90 : 150);
            p[3] = 255;
        }
    // Resolution and camera make are here so that the Lightroom test can tell whether a rewrite
    // kept them.
    photo.properties.dpiX = photo.properties.dpiY = 240.0f;
    EXPECT_TRUE (quillet::platform::ImageMetadata::setExifValue (photo.properties.exif, "Exif.Image.Make", "Quillet Host Test"));
    return photo;
}

// Squared distance from the centre, scaled so that the inscribed ellipse lies at 1. It measures
// from pixel centres, hence the 0.5. In a 160 x 120 picture the corner (0, 0) gives about 0.988 +
// 0.983 = 1.97, and the pixel (80, 60) almost 0.
double ellipseDistance (int x, int y, int width, int height)
{
    const double dx = (x + 0.5 - width / 2.0) / (width / 2.0), dy = (y + 0.5 - height / 2.0) / (height / 2.0);
    return dx * dx + dy * dy;
}

struct Outcome
{
    juce::String output;
    bool applied() const { return output.contains ("status: applied"); }
    // Output without "exit: " also reads as 0, because the empty rest of the string parses to 0.
    // Tests therefore look at a second sign too, such as applied() or the rewritten file.
    int exitStatus() const { return output.fromFirstOccurrenceOf ("exit: ", false, false).getIntValue(); }
};

// Each test starts the fake host as a child process, and that in turn runs the program given with
// --app. What the tests check is the host's printed report and the files left in the exchange and
// work folders.
class HostSession : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failure here is fatal, so GoogleTest skips the test body. AReplayNeedsNoDisplay also
        // passes through this check and relies on DISPLAY being set when it begins.
        if (std::getenv ("DISPLAY") == nullptr)
            GTEST_FAIL() << "needs an X server (run under xvfb-run -a)";
        ASSERT_TRUE (program.existsAsFile()) << program.getFullPathName();
        ASSERT_TRUE (fakeHost.existsAsFile()) << fakeHost.getFullPathName();
        // Both folders start out empty of earlier results. A marker left by a previous test would
        // otherwise look like a successful apply.
        work.deleteRecursively();
        ASSERT_TRUE (work.createDirectory());
        exchange.deleteRecursively();
        photoFile = work.getChildFile ("photo.png");
        ASSERT_TRUE (quillet::platform::ImageEncoder::encode (makePhoto(), quillet::platform::ImageFileFormat::png, 1.0f, photoFile).wasOk());
    }

    void TearDown() override
    {
        // The open window must not survive its test: later tests search the same display by window
        // title, and photo.png is a name they could meet again.
        if (other.isRunning())
            other.kill();
    }

    /** Action data as the program itself records it: the effect's settings. */
    juce::File recordedAction (const juce::String& effectName = "Quillet")
    {
        // The settings are those of a freshly made effect. effectName only labels them, so
        // recordedAction ("Watercolour") gives well-formed data whose one flaw is a name the
        // program does not know.
        QuilletEffect effect;
        SxPropertySet settings;
        effect.saveSettings (settings, false, 0);
        const auto file = work.getChildFile ("action-" + effectName + ".xml");
        EXPECT_TRUE (file.replaceWithText (HostBridge::actionDataText (settings, effectName)));
        return file;
    }

    /** Runs the fake host (as `as`, one of its copies, or itself); while it
        waits, drive() is called every second with the window's title. */
    Outcome host (const juce::StringArray& options, const juce::String& as = {}, const juce::String& title = {})
    {
        // With `as` the command is a file of that name in the fake host's folder, so the program
        // meets a host process called, for example, com.seriflabs.affinityphoto2.
        juce::StringArray command (as.isEmpty() ? fakeHost.getFullPathName()
                                                : juce::File (QUILLET_FAKEHOST_DIR).getChildFile (as).getFullPathName());
        command.addArray ({ "--app", program.getFullPathName(), "--timeout", "240" });
        command.addArray (options);
        juce::ChildProcess child;
        EXPECT_TRUE (child.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));
        // The keys have to go out before the output is read, because readAllProcessOutput blocks
        // until the child closes its end. An empty title means a replay or a refused request,
        // where nobody has to press anything.
        if (title.isNotEmpty())
            applyByKeys (child, title);
        Outcome outcome { child.readAllProcessOutput() };
        // This limit of 300 seconds lies above the 240 given to the host as its own timeout, so
        // the host gets to report a timeout first.
        child.waitForProcessToFinish (300000);
        return outcome;
    }

    /** The user's Apply: Ctrl+S in the window of that title, again every few
        seconds (the first may come before the picture) until the host ends. */
    void applyByKeys (juce::ChildProcess& child, const juce::String& title)
    {
        juce::String window;
        // The name is a regular expression, anchored at both ends so that a longer title does not
        // match. The wait also stops when the host has ended, so an early exit does not cost the
        // full two minutes; window is then empty and the loop below does not run. Only the first
        // id is kept if several windows match.
        ASSERT_TRUE (waitFor (120000, [&] {
            window = runTool ({ "xdotool", "search", "--onlyvisible", "--name", "^" + title + "$" }).upToFirstOccurrenceOf ("\n", false, false);
            return window.isNotEmpty() || ! child.isRunning();
        })) << "no window \"" << title << "\"";
        // Sixty rounds of up to four seconds give about 240 seconds, in line with the host's
        // timeout. Each round checks first that the host still runs, so no key is sent after it
        // has finished.
        for (int attempt = 0; attempt < 60 && child.isRunning(); ++attempt)
        {
            runTool ({ "xdotool", "windowactivate", "--sync", window });
            // The shortcut goes out in two ways. With --window xdotool sends a synthetic event to
            // that window, which a toolkit may ignore; without it the key is typed through XTEST
            // into whichever window has the focus, which is why the window is activated first.
            runTool ({ "xdotool", "key", "--clearmodifiers", "--window", window, "ctrl+s" });
            runTool ({ "xdotool", "key", "--clearmodifiers", "ctrl+s" });
            waitFor (4000, [&] { return ! child.isRunning(); });
        }
    }

    // A missing file gives an empty vector, so comparing with the expected marker fails instead of
    // crashing.
    std::vector<uint8_t> exchangeFile (const char* name) const
    {
        juce::MemoryBlock bytes;
        exchange.getChildFile (name).loadFileAsData (bytes);
        return { (const uint8_t*) bytes.getData(), (const uint8_t*) bytes.getData() + bytes.getSize() };
    }

    const juce::File program { QUILLET_APP_PATH };
    const juce::File fakeHost { QUILLET_FAKEHOST };
    const juce::File work = juce::File (quillet::test::testRootFolder()).getChildFile ("host-session");
    const juce::File exchange = quillet::platform::userDataRoot().getChildFile (hx::commonFolderName);
    juce::File photoFile;
    // A member rather than a local, so that TearDown can end it even when a failed assertion
    // leaves the test early.
    juce::ChildProcess other;
};
} // namespace

TEST_F (HostSession, PhotoshopReplayHandsBackLineArtInsideTheSelectionOnly)
{
    // These two files are written by the host from what it reads back, so they show the result as
    // the host sees it.
    const auto png = work.getChildFile ("result.png"), xml = work.getChildFile ("result.xml");
    const auto outcome = host ({ "--host", "photoshop", "--image", photoFile.getFullPathName(), "--mask", "ellipse",
                                 "--action-data", recordedAction().getFullPathName(), "--result-png", png.getFullPathName(),
                                 "--result-xml", xml.getFullPathName() });
    ASSERT_TRUE (outcome.applied()) << outcome.output;
    EXPECT_EQ (outcome.exitStatus(), 0) << outcome.output;
    // The marker must be exactly these four bytes.
    EXPECT_EQ (exchangeFile (hx::dataFileName), (std::vector<uint8_t> { 32, 0, 0, 0 }));
    // Mode 3, four planes, rows of 160 * 4 + 3 bytes.
    EXPECT_TRUE (outcome.output.contains ("application: Quillet Art")) << outcome.output;
    // One row takes 160 * 4 + 3 = 643 bytes, and 120 rows make a block of 77160. The three extra
    // bytes per row show that the row length in the header is honoured instead of being worked out
    // from the width.
    EXPECT_TRUE (outcome.output.contains ("block: " + juce::String ((160 * 4 + 3) * 120))) << outcome.output;
    EXPECT_TRUE (xml.loadFileAsString().contains ("<key>EffectName</key>"));

    DecodedImage sent, result;
    // The comparison uses the decoded file that the host was given, not a second makePhoto(), so
    // both sides have gone through the same PNG decoder.
    ASSERT_TRUE (quillet::platform::ImageDecoder::decode (photoFile, sent).wasOk());
    ASSERT_TRUE (quillet::platform::ImageDecoder::decode (png, result).wasOk());
    ASSERT_EQ (result.width, photoWidth);
    ASSERT_EQ (result.height, photoHeight);
    int outside = 0, outsideSame = 0, inside = 0, insideChanged = 0;
    for (int y = 0; y < photoHeight; ++y)
        for (int x = 0; x < photoWidth; ++x)
        {
            const auto at = ((size_t) y * photoWidth + (size_t) x) * 4;
            const bool same = std::equal (&sent.rgba[at], &sent.rgba[at] + 4, &result.rgba[at]);
            const auto d = ellipseDistance (x, y, photoWidth, photoHeight);
            // Pixels between 0.8 and 1.15 count for neither side, as they lie on the edge of the
            // selection. The values are squared distances, so the band runs from about 0.89 to
            // 1.07 of the ellipse's radius.
            if (d > 1.15)
                ++outside, outsideSame += same ? 1 : 0;
            else if (d < 0.8)
                ++inside, insideChanged += same ? 0 : 1;
        }
    EXPECT_EQ (outsideSame, outside) << "outside the selection the photo comes back untouched";
    // A third is enough, since a drawn pixel may happen to keep its old colour.
    EXPECT_GT (insideChanged, inside / 3) << "inside it, line art";
}

TEST_F (HostSession, RequestsThatCannotBeUsedEndWith174AndWriteNothing)
{
    // A small request that is valid in itself, so that each damaged copy below differs in one
    // respect only. Planes 0 to 2 make three, 4 pixels of 3 bytes make a row of 12, and 3 rows
    // need the 36 bytes assigned to pixels.
    const auto good = hx::writeRequest ([] {
        hx::HostRequest r;
        r.head.documentName = "Quillet";
        r.header.highPlane = 2;
        r.header.right = 4;
        r.header.bottom = 3;
        r.header.mode = hx::rgbMode;
        r.header.rowBytes = 12;
        r.pixels.assign (36, 128);
        return r;
    }());
    const auto truncated = work.getChildFile ("truncated.dat");
    // Five bytes are missing at the end while the header still promises the full size.
    ASSERT_TRUE (truncated.replaceWithData (good.data(), good.size() - 5));
    auto modeBytes = good;
    // The sum is byte 40, where the mode starts in the bytes that writeRequest produces. The
    // offset is fixed, so a change to the fields ahead of the mode, or to their sizes, has to be
    // followed here.
    modeBytes[4 + 8 + 4 + 6 * 4] = 7; // image mode 7
    const auto unknownMode = work.getChildFile ("mode.dat");
    ASSERT_TRUE (unknownMode.replaceWithData (modeBytes.data(), modeBytes.size()));
    const auto garbage = work.getChildFile ("garbage.xml");
    ASSERT_TRUE (garbage.replaceWithText ("not a property list"));

    struct Case
    {
        const char* what;
        juce::StringArray options;
    };
    // The options cover missing files, damaged content, an unsuitable link or folder mode, and
    // action data that cannot be replayed. All of them must end in the same way.
    const Case cases[] = {
        { "no flag file", { "--no-flag" } },
        { "no request", { "--no-request" } },
        { "a cut request", { "--raw", truncated.getFullPathName() } },
        { "an unknown mode", { "--raw", unknownMode.getFullPathName() } },
        { "a linked request", { "--link-request" } },
        { "a folder others may write", { "--folder-mode", "777" } },
        { "a replay of an unknown effect", { "--action-data", recordedAction ("Watercolour").getFullPathName() } },
        { "a replay without a property list", { "--action-data", garbage.getFullPathName() } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // SetUp clears the folder once per test, but this loop runs the host eight times. Without
        // a fresh folder each time, the check for an absent marker would depend on the case
        // before.
        exchange.deleteRecursively();
        auto options = c.options;
        options.addArray ({ "--host", "photoshop", "--size", "40x30" });
        const auto outcome = host (options);
        EXPECT_FALSE (outcome.applied()) << outcome.output;
        EXPECT_TRUE (outcome.output.contains ("status: exit 174")) << outcome.output;
        // The host's captured text holds both output streams. Exactly one line must start with
        // this prefix: none would leave the user without a reason, and two would mean the failure
        // was reported twice.
        int lines = 0; // the program says why in one line
        for (const auto& line : juce::StringArray::fromLines (outcome.output))
            lines += line.startsWith ("Quillet Art: the host's exchange files cannot be used: ") ? 1 : 0;
        EXPECT_EQ (lines, 1) << outcome.output;
        EXPECT_FALSE (exchange.getChildFile (hx::dataFileName).exists());
    }
}

TEST_F (HostSession, AffinityPhotoOneAndTwoUseTheirOwnContainers)
{
    const auto action = recordedAction();
    // The identifier serves twice, as the name of the fake host's copy and as the name of the
    // container folder. That ties each version to its own place.
    for (const juce::String identifier : { "com.seriflabs.affinityphoto", "com.seriflabs.affinityphoto2" })
    {
        SCOPED_TRACE (identifier);
        // The exchange has to happen below the identifier, in Data/Documents, and not in the
        // common folder used for Photoshop.
        const auto container = quillet::platform::userDataRoot().getChildFile (identifier).getChildFile ("Data").getChildFile ("Documents");
        // The trailing 2 is the only difference between the identifiers, so it also picks the host
        // option.
        const auto outcome = host ({ "--host", identifier.endsWith ("2") ? "affinity2" : "affinity", "--size", "48x32",
                                     "--action-data", action.getFullPathName() },
                                   identifier);
        EXPECT_TRUE (outcome.applied()) << outcome.output;
        EXPECT_EQ (outcome.exitStatus(), 0) << outcome.output;
        juce::MemoryBlock marker;
        EXPECT_TRUE (container.getChildFile (hx::dataFileName).loadFileAsData (marker));
        EXPECT_EQ (marker.getSize(), 4u);
        // SetUp removed the common folder's contents, so a marker found there could only come from
        // this test.
        EXPECT_FALSE (exchange.getChildFile (hx::dataFileName).exists()) << "nothing in the common folder";
    }
}

TEST_F (HostSession, AHostLaunchBesideAnOpenWindowRunsItsOwnSession)
{
    ASSERT_TRUE (other.start (juce::StringArray { program.getFullPathName(), photoFile.getFullPathName() }));
    // start() returns before any window exists. Waiting for the title makes sure that the host
    // launch really meets a running program with an open photo.
    ASSERT_TRUE (waitFor (60000, [] {
        return runTool ({ "xdotool", "search", "--onlyvisible", "--name", "^photo.png$" }).isNotEmpty();
    }));
    const auto outcome = host ({ "--host", "photoshop", "--size", "48x32", "--action-data", recordedAction().getFullPathName() });
    EXPECT_TRUE (outcome.applied()) << outcome.output;
    EXPECT_EQ (outcome.exitStatus(), 0) << outcome.output;
    // The second launch must neither hand its request to the first process nor end it.
    EXPECT_TRUE (other.isRunning()) << "the open window is left alone";
}

TEST_F (HostSession, AWordLikeAHostMarkerInAPhotoPathIsJustAPath)
{
    // Both folder names resemble words that identify a host. The program is started directly with
    // a path, so the photo must simply open under its file name.
    for (const juce::String folderName : { "PHOTOS", "Photoshop" })
    {
        SCOPED_TRACE (folderName);
        const auto folder = work.getChildFile (folderName);
        ASSERT_TRUE (folder.createDirectory());
        const auto photo = folder.getChildFile ("marked.png");
        ASSERT_TRUE (photoFile.copyFileTo (photo));
        juce::ChildProcess app;
        ASSERT_TRUE (app.start (juce::StringArray { program.getFullPathName(), photo.getFullPathName() }));
        EXPECT_TRUE (waitFor (60000, [] {
            return runTool ({ "xdotool", "search", "--onlyvisible", "--name", "^marked.png$" }).isNotEmpty();
        })) << "the photo opened";
        // Both rounds wait for the same title, marked.png. The first process has to be gone before
        // the second starts, or its window would satisfy the next search.
        app.kill();
        app.waitForProcessToFinish (10000);
    }
}

TEST_F (HostSession, LightroomRewritesThePhotoInItsOwnFormatKeepingItsExif)
{
    struct Case
    {
        const char* name;
        bool jpeg;
    };
    // The cases mix TIFF with two spellings of the JPEG extension, one of them in capitals, so the
    // choice of format must not depend on the case of the letters.
    for (const auto& c : { Case { "edit.tif", false }, Case { "EDIT.JPG", true }, Case { "edit.jpeg", true } })
    {
        SCOPED_TRACE (c.name);
        const auto photo = work.getChildFile (c.name);
        auto pixels = makePhoto();
        ASSERT_TRUE (quillet::platform::ImageEncoder::encode (pixels, c.jpeg ? quillet::platform::ImageFileFormat::jpeg
                                                                             : quillet::platform::ImageFileFormat::tiff,
                                                              0.95f, photo).wasOk());
        const auto before = photo.getLastModificationTime();
        // The pause exceeds one second, so the new modification time is strictly later even where
        // file times count in whole seconds.
        juce::Thread::sleep (1100);
        // The window carries the photo's file name, which is what applyByKeys searches for. No
        // action data is passed, so the host waits until the keys have applied the edit.
        const auto outcome = host ({ "--host", "lightroom", "--photo", photo.getFullPathName() }, "com.adobe.lightroom-fake", c.name);
        EXPECT_EQ (outcome.exitStatus(), 0) << outcome.output;
        EXPECT_GT (photo.getLastModificationTime(), before) << "rewritten";

        juce::MemoryBlock head;
        ASSERT_TRUE (photo.loadFileAsData (head));
        // The first bytes tell the true format whatever the extension says: JPEG starts with FF
        // D8, and TIFF with II or MM depending on its byte order.
        const auto* b = (const uint8_t*) head.getData();
        if (c.jpeg)
            EXPECT_TRUE (b[0] == 0xFF && b[1] == 0xD8) << "JPEG";
        else
            EXPECT_TRUE ((b[0] == 'I' && b[1] == 'I') || (b[0] == 'M' && b[1] == 'M')) << "TIFF";
        DecodedImage rewritten;
        ASSERT_TRUE (quillet::platform::ImageDecoder::decode (photo, rewritten).wasOk());
        EXPECT_EQ (rewritten.width, photoWidth);
        // Half a dot of tolerance allows for rounding when a format stores the resolution.
        EXPECT_NEAR (rewritten.properties.dpiX, 240.0f, 0.5f);
        // The value set in makePhoto has by now survived two writes, the test's own encoding and
        // the program's rewrite.
        EXPECT_EQ (quillet::platform::ImageMetadata::exifValue (rewritten.properties.exif, "Exif.Image.Make"), "Quillet Host Test");
    }
}

TEST_F (HostSession, PhotosGetsThePhotoAndItsAdjustmentDataBack)
{
    const auto plugin = work.getChildFile ("Containers").getChildFile ("com.example.PhotosPlugin").getChildFile ("Data");
    ASSERT_TRUE (plugin.createDirectory());
    const auto photo = plugin.getChildFile ("photos-edit.jpg");
    ASSERT_TRUE (quillet::platform::ImageEncoder::encode (makePhoto(), quillet::platform::ImageFileFormat::jpeg, 0.95f, photo).wasOk());
    // Nothing exists at this path yet, so the first run has no earlier adjustments to start from.
    const auto data = plugin.getChildFile ("edit.photosData");

    const auto outcome = host ({ "--host", "photos", "--photo", photo.getFullPathName(), "--photos-data", data.getFullPathName() },
                               {}, photo.getFileName());
    EXPECT_EQ (outcome.exitStatus(), 0) << outcome.output;
    juce::MemoryBlock bytes;
    ASSERT_TRUE (data.loadFileAsData (bytes));
    ASSERT_GT (bytes.getSize(), 8u);
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) bytes.getData(), 4), "VER2");
    const std::string key = "strokeLength";
    const auto* begin = (const char*) bytes.getData();
    // Searching the raw bytes for the key name is enough here; the block below reads the data
    // properly.
    EXPECT_NE (std::search (begin, begin + bytes.getSize(), key.begin(), key.end()), begin + bytes.getSize()) << "the effect's settings";

    // The next edit of the photo starts from the adjustments kept last time.
    SxPropertySet kept;
    {
        // The stream reads straight from bytes without a copy, so bytes has to outlive it.
        juce::MemoryInputStream in (bytes, false);
        // This is the VER2 tag seen as a number. readInt takes the low byte first, so 56 45 52 32
        // in the file becomes 0x32524556. It must be consumed before readBinary, which expects the
        // settings to start right after it.
        ASSERT_EQ (in.readInt(), 0x32524556);
        kept.readBinary (in);
    }
    // Only this value is changed, and the tag is written back in front, so the file keeps the
    // shape the program gave it. 0.75 is exact in binary, which lets the final comparison be
    // strict.
    kept.setDouble ("strokeLength", 0.75f);
    {
        juce::MemoryOutputStream out;
        out.writeInt (0x32524556);
        ASSERT_TRUE (kept.writeBinary (out));
        ASSERT_TRUE (data.replaceWithData (out.getData(), out.getDataSize()));
    }
    // The second run gets the same two paths and no settings on its command line. The 0.75 can
    // therefore reach the session only through the data file.
    const auto again = host ({ "--host", "photos", "--photo", photo.getFullPathName(), "--photos-data", data.getFullPathName() },
                             {}, photo.getFileName());
    EXPECT_EQ (again.exitStatus(), 0) << again.output;
    SxPropertySet written;
    {
        juce::FileInputStream in (data);
        ASSERT_EQ (in.readInt(), 0x32524556);
        written.readBinary (in);
    }
    EXPECT_FLOAT_EQ (written.getValue ("strokeLength").getFloatValue(), 0.75f);
}

TEST_F (HostSession, AReplayNeedsNoDisplay)
{
    // The value is copied before the variable is removed, because the pointer from getenv need not
    // stay valid afterwards. Child processes inherit the environment, so both runs below have to
    // start before DISPLAY is restored.
    const juce::String display (std::getenv ("DISPLAY"));
    ::unsetenv ("DISPLAY");
    const auto png = work.getChildFile ("headless.png");
    const auto replay = host ({ "--host", "photoshop", "--image", photoFile.getFullPathName(), "--mask", "ellipse",
                                "--action-data", recordedAction().getFullPathName(), "--result-png", png.getFullPathName() });
    // The replay leaves its marker and result behind. They are cleared so that the second run
    // starts from nothing.
    exchange.deleteRecursively();
    // Without action data this is an interactive session, which needs a window.
    const auto interactive = host ({ "--host", "photoshop", "--size", "40x30" });
    ::setenv ("DISPLAY", display.toRawUTF8(), 1);

    // The checks begin only after DISPLAY is back, so a fatal one cannot leave later tests in this
    // process without a display.
    EXPECT_TRUE (replay.applied()) << replay.output;
    EXPECT_EQ (replay.exitStatus(), 0) << replay.output;
    DecodedImage sent, result;
    ASSERT_TRUE (quillet::platform::ImageDecoder::decode (photoFile, sent).wasOk());
    ASSERT_TRUE (quillet::platform::ImageDecoder::decode (png, result).wasOk());
    int changedInside = 0, changedOutside = 0;
    for (int y = 0; y < photoHeight; ++y)
        for (int x = 0; x < photoWidth; ++x)
        {
            const auto at = ((size_t) y * photoWidth + (size_t) x) * 4;
            const bool same = std::equal (&sent.rgba[at], &sent.rgba[at] + 4, &result.rgba[at]);
            const auto d = ellipseDistance (x, y, photoWidth, photoHeight);
            changedInside += d < 0.8 && ! same ? 1 : 0;
            changedOutside += d > 1.15 && ! same ? 1 : 0;
        }
    // The inner region holds about 0.8 * pi * 80 * 60, or 12000 pixels, so 1000 changed ones show
    // real drawing and not stray differences.
    EXPECT_GT (changedInside, 1000);
    EXPECT_EQ (changedOutside, 0);

    // An interactive session does need the window: the usual message, nothing written.
    EXPECT_FALSE (interactive.applied()) << interactive.output;
    // The status is 1 here and not 174, which keeps a missing display apart from exchange files
    // that cannot be used.
    EXPECT_EQ (interactive.exitStatus(), 1) << interactive.output;
    EXPECT_TRUE (interactive.output.contains ("cannot open a display")) << interactive.output;
}
