// The program as a user meets it: started with a photo, driven only through
// the X server (keys and pointer by xdotool, screenshots by ImageMagick), it
// shows line art, follows a slider, saves a picture that keeps the photo's
// EXIF and resolution, opens a second photo, and quits cleanly.
// QUILLET_TEST_RUN_SERIAL: it moves the one X pointer of the display.
#include "platform/DecodedImage.h"
#include "platform/ImageDecoder.h"
#include "platform/ImageEncoder.h"
#include "platform/ImageMetadata.h"
#include "tests/common/ProgramRuns.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/XPointer.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstdlib>
#include <functional>

namespace
{
using quillet::test::runTool;
using quillet::test::waitFor;
using quillet::platform::DecodedImage;

constexpr int photoWidth = 480;
constexpr int photoHeight = 320;
constexpr const char* exifMake = "Quillet End To End";

/** A photo with smooth areas, edges and colour. */
DecodedImage makePhoto (juce::Colour from, juce::Colour to)
{
    juce::Image pixels (juce::Image::ARGB, photoWidth, photoHeight, true);
    {
        juce::Graphics g (pixels);
        g.setGradientFill (juce::ColourGradient (from, 0, 0, to, (float) photoWidth, (float) photoHeight, false));
        g.fillAll();
        g.setColour (juce::Colours::white);
        for (int x = 20; x < photoWidth; x += 60)
            g.drawLine ((float) x, 0.0f, (float) x + 80.0f, (float) photoHeight, 4.0f);
        g.setColour (juce::Colours::black);
        g.fillEllipse (150.0f, 90.0f, 160.0f, 120.0f);
    }
    DecodedImage photo;
    photo.width = photoWidth;
    photo.height = photoHeight;
    photo.rgba.resize ((size_t) photoWidth * photoHeight * 4);
    const juce::Image::BitmapData data (pixels, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < photoHeight; ++y)
        for (int x = 0; x < photoWidth; ++x)
        {
            const auto c = data.getPixelColour (x, y);
            auto* p = &photo.rgba[((size_t) y * photoWidth + (size_t) x) * 4];
            p[0] = c.getRed();
            p[1] = c.getGreen();
            p[2] = c.getBlue();
            p[3] = 255;
        }
    photo.properties.dpiX = photo.properties.dpiY = 300.0f;
    EXPECT_TRUE (quillet::platform::ImageMetadata::setExifValue (photo.properties.exif, "Exif.Image.Make", exifMake));
    return photo;
}

/** The whole screen of the test's X server. */
struct Screenshot
{
    juce::Image image;

    /** The mean difference of the area against another screenshot. */
    double difference (const Screenshot& other, juce::Rectangle<int> area) const
    {
        area = area.getIntersection (image.getBounds()).getIntersection (other.image.getBounds());
        double sum = 0.0;
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); y += 2)
            for (int x = area.getX(); x < area.getRight(); x += 2)
            {
                const auto a = image.getPixelAt (x, y), b = other.image.getPixelAt (x, y);
                sum += std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
                ++count;
            }
        return count > 0 ? sum / count : 0.0;
    }
};

class EndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv ("DISPLAY") == nullptr)
            GTEST_FAIL() << "needs an X server (run under xvfb-run -a)";
        ASSERT_TRUE (program.existsAsFile()) << program.getFullPathName();
        ASSERT_TRUE (quillet::test::xpointer::available());
        for (auto* tool : { "xdotool", "import" })
            ASSERT_TRUE (runTool ({ "sh", "-c", juce::String ("command -v ") + tool }).isNotEmpty()) << tool << " is missing";
        folder.deleteRecursively();
        ASSERT_TRUE (folder.createDirectory());
        shots.deleteRecursively();
        ASSERT_TRUE (shots.createDirectory());
    }

    void TearDown() override
    {
        if (app.isRunning())
            app.kill();
        if (! HasFailure())
            shots.deleteRecursively();
        else
            std::cout << "screenshots kept in " << shots.getFullPathName() << std::endl;
    }

    /** The window whose title is exactly name, or empty. */
    juce::String findWindow (const juce::String& name)
    {
        return runTool ({ "xdotool", "search", "--onlyvisible", "--name", "^" + name + "$" }).upToFirstOccurrenceOf ("\n", false, false);
    }

    juce::Rectangle<int> geometry (const juce::String& window)
    {
        juce::StringArray lines;
        lines.addLines (runTool ({ "xdotool", "getwindowgeometry", "--shell", window }));
        juce::StringPairArray values;
        for (auto& line : lines)
            values.set (line.upToFirstOccurrenceOf ("=", false, false), line.fromFirstOccurrenceOf ("=", false, false));
        return { values["X"].getIntValue(), values["Y"].getIntValue(), values["WIDTH"].getIntValue(), values["HEIGHT"].getIntValue() };
    }

    Screenshot shoot (const juce::String& name)
    {
        const auto file = shots.getChildFile (juce::String (++shotCount).paddedLeft ('0', 2) + " " + name + ".png");
        runTool ({ "import", "-window", "root", file.getFullPathName() });
        return { juce::ImageFileFormat::loadFrom (file) };
    }

    void xdotool (const juce::StringArray& arguments)
    {
        juce::StringArray command ("xdotool");
        command.addArray (arguments);
        runTool (command);
        juce::Thread::sleep (150);
    }

    /** The document view's middle, inside the window: left of the effect
        panel, between the tool bars and the preset strip. */
    static juce::Rectangle<int> viewArea (juce::Rectangle<int> window)
    {
        return { window.getX() + 40, window.getY() + 110, window.getWidth() - 256 - 80, window.getHeight() - 110 - 180 };
    }

    /** The tool bar's Original button: it sits right of the window's middle. */
    static juce::Point<int> originalButton (juce::Rectangle<int> window) { return { window.getCentreX() + 118, window.getY() + 38 }; }

    /** Waits until the view holds still and shows something else than the
        photo: holding Original shows the photo, letting go the result. */
    Screenshot waitForLineArt (juce::Rectangle<int> window, const juce::String& name)
    {
        Screenshot last, result;
        double lastDifference = 0.0;
        const bool shown = waitFor (180000, [&] {
            auto now = shoot (name);
            const bool still = last.image.isValid() && now.difference (last, viewArea (window)) < 0.5;
            last = now;
            if (! still)
                return false;
            const auto button = originalButton (window);
            xdotool ({ "mousemove", juce::String (button.x), juce::String (button.y) });
            xdotool ({ "mousedown", "1" });
            juce::Thread::sleep (300);
            const auto original = shoot (name + " original");
            xdotool ({ "mouseup", "1" });
            juce::Thread::sleep (300);
            result = shoot (name + " result");
            lastDifference = result.difference (original, viewArea (window));
            return lastDifference > 4.0 && result.difference (now, viewArea (window)) < 0.5;
        });
        EXPECT_TRUE (shown) << "no line art in the view; it differs from the photo by " << lastDifference;
        return result;
    }

    const juce::File program { QUILLET_APP_PATH };
    const juce::File folder = juce::File (quillet::test::testRootFolder()).getChildFile ("end-to-end");
    const juce::File shots = juce::File::getCurrentWorkingDirectory().getChildFile ("end-to-end-screenshots");
    int shotCount = 0;
    juce::ChildProcess app;
};
} // namespace

TEST_F (EndToEnd, OpenRenderChangeSaveOpenAgainAndQuit)
{
    const auto started = juce::Time::getMillisecondCounter();
    const auto photoFile = folder.getChildFile ("e2e-photo.jpg");
    const auto secondFile = folder.getChildFile ("e2e-second.jpg");
    const auto photo = makePhoto (juce::Colour (40, 70, 160), juce::Colour (230, 150, 60));
    ASSERT_TRUE (quillet::platform::ImageEncoder::encode (photo, quillet::platform::ImageFileFormat::jpeg, 0.95f, photoFile).wasOk());
    ASSERT_TRUE (quillet::platform::ImageEncoder::encode (makePhoto (juce::Colour (20, 120, 60), juce::Colour (240, 240, 200)),
                                                         quillet::platform::ImageFileFormat::jpeg, 0.95f, secondFile)
                     .wasOk());

    // The test's XDG folders are inherited: the program never sees the real home.
    ASSERT_TRUE (app.start (juce::StringArray { program.getFullPathName(), photoFile.getFullPathName() }, 0));

    juce::String window;
    ASSERT_TRUE (waitFor (60000, [&] { return (window = findWindow ("e2e-photo.jpg")).isNotEmpty(); }))
        << "the title never named the photo";
    const auto bounds = geometry (window);
    ASSERT_GT (bounds.getWidth(), 600);
    ASSERT_GT (bounds.getHeight(), 400);

    const auto firstLook = waitForLineArt (bounds, "line art");
    if (HasFailure())
        return;

    // A slider of the effect panel, dragged by the real pointer.
    // "Detail", the first slider: from its knob to the right end.
    const juce::Point<int> slider { bounds.getRight() - 225, bounds.getY() + 123 };
    xdotool ({ "mousemove", juce::String (slider.x), juce::String (slider.y) });
    xdotool ({ "mousedown", "1" });
    xdotool ({ "mousemove", juce::String (slider.x + 30), juce::String (slider.y) });
    xdotool ({ "mousemove", juce::String (slider.x + 90), juce::String (slider.y) });
    xdotool ({ "mouseup", "1" });
    Screenshot changed;
    EXPECT_TRUE (waitFor (120000, [&] {
        changed = shoot ("after slider");
        return changed.difference (firstLook, viewArea (bounds)) > 2.0;
    })) << "the view did not follow the slider";
    waitForLineArt (bounds, "changed look");

    // Ctrl+S, a name, Return: the picture is written beside the photo.
    const auto saved = folder.getChildFile ("e2e-saved.jpg");
    xdotool ({ "mousemove", juce::String (bounds.getCentreX() - 100), juce::String (bounds.getCentreY()) });
    xdotool ({ "key", "--clearmodifiers", "ctrl+s" });
    juce::String saveDialog;
    EXPECT_TRUE (waitFor (30000, [&] { return (saveDialog = findWindow ("Save Image")).isNotEmpty(); })) << "no save dialog";
    // The name field, as a user clicks it, near the dialog's foot.
    const auto dialogBounds = geometry (saveDialog);
    xdotool ({ "mousemove", juce::String (dialogBounds.getCentreX()), juce::String (dialogBounds.getBottom() - 148), "click", "1" });
    shoot ("save dialog");
    xdotool ({ "key", "ctrl+a" });
    xdotool ({ "type", "--delay", "40", saved.getFileName() });
    xdotool ({ "key", "Return" });
    EXPECT_TRUE (waitFor (180000, [&] { return saved.existsAsFile() && saved.getSize() > 1000; })) << "nothing was saved";
    juce::Thread::sleep (500);
    shoot ("after save");

    DecodedImage written;
    ASSERT_TRUE (quillet::platform::ImageDecoder::decode (saved, written).wasOk());
    EXPECT_EQ (written.width, photoWidth);
    EXPECT_EQ (written.height, photoHeight);
    double difference = 0.0;
    for (size_t i = 0; i < written.rgba.size() && i < photo.rgba.size(); ++i)
        difference += std::abs ((int) written.rgba[i] - (int) photo.rgba[i]);
    EXPECT_GT (difference / (double) photo.rgba.size(), 5.0) << "the saved picture is the photo itself";
    EXPECT_FLOAT_EQ (written.properties.dpiX, 300.0f);
    EXPECT_FLOAT_EQ (written.properties.dpiY, 300.0f);
    EXPECT_EQ (quillet::platform::ImageMetadata::exifValue (written.properties.exif, "Exif.Image.Make"), exifMake);

    // Ctrl+O, the second photo's path, Return: the title follows.
    xdotool ({ "mousemove", juce::String (bounds.getCentreX() - 100), juce::String (bounds.getCentreY()) });
    xdotool ({ "key", "--clearmodifiers", "ctrl+o" });
    juce::String chooser;
    EXPECT_TRUE (waitFor (30000, [&] { return (chooser = findWindow ("Get Photo")).isNotEmpty(); })) << "no Get Photo chooser";
    const auto chooserBounds = geometry (chooser);
    xdotool ({ "mousemove", juce::String (chooserBounds.getCentreX()), juce::String (chooserBounds.getBottom() - 65), "click", "1" });
    shoot ("get photo");
    xdotool ({ "key", "ctrl+a" });
    xdotool ({ "type", "--delay", "40", secondFile.getFullPathName() });
    // The first Return goes to the folder and selects the file, the second opens it.
    xdotool ({ "key", "Return" });
    xdotool ({ "key", "Return" });
    EXPECT_TRUE (waitFor (60000, [&] { return findWindow ("e2e-second.jpg").isNotEmpty(); })) << "the title did not follow";
    waitForLineArt (bounds, "second photo");

    // Closing the window ends the program cleanly and leaves no unedited copy.
    ASSERT_TRUE (quillet::test::xpointer::requestClose ((unsigned long) window.getLargeIntValue()));
    const bool quit = waitFor (60000, [&] { return ! app.isRunning(); });
    EXPECT_TRUE (quit) << "the program did not quit";
    if (! quit)
    {
        // What the program was doing instead, for the report.
        shoot ("did not quit");
        const auto pid = runTool ({ "xdotool", "getwindowpid", window }).trim();
        if (pid.isNotEmpty() && runTool ({ "sh", "-c", "command -v gdb" }).isNotEmpty())
            std::cout << runTool ({ "gdb", "-p", pid, "-batch", "-ex", "info threads", "-ex", "thread 1", "-ex", "bt 40" }, 120000) << std::endl;
    }
    EXPECT_EQ (app.getExitCode(), 0u);
    const auto dataRoot = juce::File (juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {}));
    EXPECT_FALSE (dataRoot.getChildFile ("Quillet Art").getChildFile ("origBeforeEdit.tmp").exists());
    std::cout << "end to end: " << (juce::Time::getMillisecondCounter() - started) / 1000.0 << " s" << std::endl;
}
