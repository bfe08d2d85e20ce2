// A Photoshop-kind session in the real window, clicked with the pointer: the
// host's picture shows with "Apply to Photo", a change reaches only the
// selection, Apply writes the result and quits, and the quit question's
// Apply, Quit and Cancel do what they say. A result that cannot be written
// is an alert, never the applied marker.
// QUILLET_TEST_RUN_SERIAL: it moves the one X pointer of the display.
#include "app/HostBridge.h"
#include "app/HostExchangeFormat.h"
#include "app/HostLaunch.h"
#include "app/MainLayout.h"
#include "app/RenderScheduler.h"
#include "imaging/SxImageRgbaBytes.h"
#include "platform/AppFolders.h"
#include "tests/app/MainWindowTestSupport.h"
#include "tests/common/XPointer.h"
#include "ui/SxAlertComponent.h"

#include <sys/stat.h>

namespace hx = quillet::app::hostexchange;
namespace hl = quillet::app::hostlaunch;
using namespace quillet::test;

namespace
{
// Small enough to render quickly. A row of the request is 96 * 4 = 384 bytes, and a row of the
// mask 96.
constexpr int width = 96, height = 64;

// Tests the centre of the pixel, and the edge itself counts as inside. The corner (0, 0) of 96 x
// 64 gives about 0.98 + 0.97 = 1.95 and is outside. The same function builds the mask and later
// picks the pixels to compare, so the two cannot drift apart.
bool insideEllipse (int x, int y, int w, int h)
{
    const double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (y + 0.5 - h / 2.0) / (h / 2.0);
    return dx * dx + dy * dy <= 1.0;
}

// Plays the host's part within the test process: it puts a request on disk, announces a Photoshop
// launch and then lets MainWindowTest open the window, which takes the request up.
class HostWindow : public MainWindowTest
{
protected:
    void SetUp() override
    {
        folder.deleteRecursively();
        // The folder is created here and then limited to its owner, since an exchange folder that
        // others may write to is refused.
        ASSERT_TRUE (folder.createDirectory());
        ::chmod (folder.getFullPathName().toRawUTF8(), 0700);
        writeRequest();
        hl::Launch launch;
        launch.hostKind = hl::photoshopHost;
        launch.hostName = "Photoshop";
        launch.argumentCount = 2;
        // The launch and the request files have to be in place before the base SetUp brings up the
        // window, because the session begins there.
        hl::setCurrent (launch);

        MainWindowTest::SetUp();
        // The base class may skip the test. There is then no window to work with, so nothing below
        // may touch component().
        if (IsSkipped())
            return;
        // Quitting for real would end the test process, so it is counted instead and the window
        // stays usable afterwards.
        component().quitForHost = [this] { ++quits; };
        // The picture arrives while messages are being handled, so the loop keeps running them in
        // steps of 20 ms, for up to two minutes.
        for (int waited = 0; waited < 120000 && ! component().isImageLoaded(); waited += 20)
            run (20);
        ASSERT_TRUE (component().isImageLoaded());
        waitForPreview();
        // The pointer clicks whatever lies on top at that spot, so the window has to be in front.
        if (auto* window = component().getTopLevelComponent())
            window->toFront (true);
        run (200);
    }

    void TearDown() override
    {
        MainWindowTest::TearDown();
        // The launch is shared by the whole process. PhotosWindow below expects to start without a
        // host, so it is reset once the window is gone.
        hl::setCurrent ({});
    }

    /** Stripes with an elliptic selection, RGBA. */
    void writeRequest()
    {
        hx::HostRequest r;
        r.head.documentName = "Quillet";
        auto& h = r.header;
        // The highest plane is 3, which makes four planes: red, green, blue and alpha.
        h.highPlane = 3;
        h.right = width;
        h.bottom = height;
        h.mode = hx::rgbMode;
        h.rowBytes = width * 4;
        h.hasMask = 1;
        h.maskRowBytes = width;
        // Rows run from top to bottom and pixels from left to right, because both vectors are
        // filled by appending. They end at 96 * 64 * 4 = 24576 and 6144 bytes, matching the row
        // sizes above.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const bool stripe = ((x + y) / 6) % 2 == 0;
                r.pixels.insert (r.pixels.end(), { (uint8_t) (stripe ? 220 : 30), (uint8_t) (stripe ? 190 : 60), 90, 255 });
                r.mask.push_back (insideEllipse (x, y, width, height) ? 255 : 0);
            }
        // Kept so that the apply test can compare the returned pixels with what the host sent.
        sent = r.pixels;
        const auto bytes = hx::writeRequest (r);
        ASSERT_TRUE (file (hx::imageFileName).replaceWithData (bytes.data(), bytes.size()));
        // An empty flag file completes the request; without one a launch is refused.
        ASSERT_TRUE (file (hx::flagFileName).replaceWithText (""));
    }

    juce::File file (const char* name) const { return folder.getChildFile (name); }

    /** Clicks a component with the real pointer. */
    void click (juce::Component& target) { clickAt (target.getScreenBounds().getCentre()); }

    // Gives null when the question is not showing. Callers fetch it anew each time, since an
    // answered question leaves the window and an old pointer must not be used.
    SxPluginAlertComponent* question()
    {
        for (auto* child : component().getChildren())
            if (child->getName() == "pluginQuitAlert")
                return dynamic_cast<SxPluginAlertComponent*> (child);
        return nullptr;
    }

    bool hasChild (const juce::String& name)
    {
        for (auto* child : component().getChildren())
            if (child->getName() == name)
                return true;
        return false;
    }

    /** Asks to quit as the window's close button does; the question drops in. */
    SxPluginAlertComponent* askToQuit()
    {
        // False means that the window may not close yet, because the question has been opened
        // instead.
        EXPECT_FALSE (component().confirmQuit());
        run (700); // its slide: clicks before it rests are ignored
        return question();
    }

    // Running out of time is not a failure here. The caller has to check the condition again
    // afterwards.
    void waitUntil (const std::function<bool()>& done, int limitMs = 120000)
    {
        for (int waited = 0; waited < limitMs && ! done(); waited += 20)
            run (20);
    }

    // Gives an empty vector while no marker exists.
    std::vector<uint8_t> marker() const
    {
        juce::MemoryBlock bytes;
        file (hx::dataFileName).loadFileAsData (bytes);
        return { (const uint8_t*) bytes.getData(), (const uint8_t*) bytes.getData() + bytes.getSize() };
    }

    const juce::File folder = quillet::platform::userDataRoot().getChildFile (hx::commonFolderName);
    std::vector<uint8_t> sent;
    // Counts up through a whole test, so later steps compare with the total so far.
    int quits = 0;
};
} // namespace

TEST_F (HostWindow, TheHostsPictureShowsWithApplyAndAChangeReachesOnlyTheSelection)
{
    EXPECT_EQ (component().getHostKind(), hl::photoshopHost);
    EXPECT_TRUE (component().isHostKind (hl::anyHost));
    EXPECT_TRUE (component().isHostKind (hl::photoshopHost));
    EXPECT_FALSE (component().isHostKind (hl::lightroomHost));
    // In a host session the picture comes from the host, so there is no button for choosing
    // another, and the save button becomes a text button.
    EXPECT_EQ (component().getLayout()->getPhotoButton(), nullptr);
    auto* apply = dynamic_cast<juce::TextButton*> (&component().getLayout()->getSaveButton());
    ASSERT_NE (apply, nullptr);
    EXPECT_EQ (apply->getButtonText(), "Apply to Photo");
    EXPECT_FALSE (file (hx::imageFileName).exists()) << "the request is taken";

    // The preview has to be drawn again with the new value before source and result are compared.
    changeEffectSetting ("strokeLength", "0.8");
    waitForPreview();
    const auto* source = component().getRenderScheduler().getPreviewSource();
    const auto* result = component().getRenderScheduler().getPreviewResult();
    ASSERT_TRUE (source != nullptr && result != nullptr);
    int outside = 0, outsideSame = 0, inside = 0, insideChanged = 0;
    for (int y = 0; y < source->height; ++y)
        for (int x = 0; x < source->width; ++x)
        {
            const bool same = source->getPixel (x, y) == result->getPixel (x, y);
            // The ellipse is measured against the preview's own size, which need not be 96 x 64.
            const double dx = (x + 0.5 - source->width / 2.0) / (source->width / 2.0);
            const double dy = (y + 0.5 - source->height / 2.0) / (source->height / 2.0);
            const double d = dx * dx + dy * dy;
            if (d > 1.25) // clear of the edge the fitted mask blurs
            {
                // Where sharpening left the photo's edge a little transparent
                // it is composed rather than copied: within a level or two.
                int largest = 0;
                // Takes the four 8-bit channels of the packed pixel in turn, at shifts 0, 8, 16
                // and 24, and keeps the largest difference.
                for (int shift = 0; shift < 32; shift += 8)
                    largest = std::max (largest, std::abs ((int) ((source->getPixel (x, y) >> shift) & 255)
                                                           - (int) ((result->getPixel (x, y) >> shift) & 255)));
                ++outside, outsideSame += largest <= 2 ? 1 : 0;
            }
            else if (d < 0.8)
                ++inside, insideChanged += same ? 0 : 1;
        }
    EXPECT_EQ (outsideSame, outside) << "outside the selection the photo shows";
    EXPECT_GT (insideChanged, inside / 3);
}

TEST_F (HostWindow, ApplyToPhotoWritesTheResultThenTheMarkerAndQuits)
{
    if (! xpointer::available())
        GTEST_SKIP() << "no XTEST on this display";
    click (component().getLayout()->getSaveButton());
    // Apply may have to render first, so the long default limit is used.
    waitUntil ([this] { return quits > 0; });
    EXPECT_EQ (quits, 1);
    EXPECT_EQ (marker(), (std::vector<uint8_t> { 32, 0, 0, 0 }));
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file (hx::imageFileName).loadFileAsData (bytes));
    std::string why;
    const auto result = hx::readResult ((const uint8_t*) bytes.getData(), bytes.getSize(), why);
    ASSERT_TRUE (result.has_value()) << why;
    ASSERT_EQ (result->pixels.size(), sent.size());
    // The written result is held to a stricter rule than the preview: every pixel outside the
    // selection must return with its exact bytes. For (95, 0) the offset is 95 * 4 = 380, the last
    // pixel of the first row.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (! insideEllipse (x, y, width, height))
            {
                const auto at = ((size_t) y * width + (size_t) x) * 4;
                ASSERT_TRUE (std::equal (&sent[at], &sent[at] + 4, &result->pixels[at])) << x << ", " << y;
            }
}

TEST_F (HostWindow, TheQuitQuestionCancelsQuitsOrApplies)
{
    if (! xpointer::available())
        GTEST_SKIP() << "no XTEST on this display";
    auto* alert = askToQuit();
    ASSERT_NE (alert, nullptr);
    EXPECT_TRUE (hasChild ("pluginQuitAlert"));
    click (alert->getCancelButton());
    // The question slides out before it is removed, so its absence can be checked only after a
    // pause.
    run (900);
    EXPECT_FALSE (hasChild ("pluginQuitAlert"));
    EXPECT_EQ (quits, 0);
    // Cancel withdraws the request as well, so the next attempt asks again from the start.
    EXPECT_FALSE (component().isQuitRequested());

    alert = askToQuit();
    ASSERT_NE (alert, nullptr);
    click (alert->getQuitButton());
    // Quit has nothing to render, so three seconds suffice where Apply gets two minutes.
    waitUntil ([this] { return quits > 0; }, 3000);
    EXPECT_EQ (quits, 1);
    EXPECT_FALSE (file (hx::dataFileName).exists()) << "Quit writes nothing";
    // The request was removed when it was taken, and a file under this name now would be a result.
    EXPECT_FALSE (file (hx::imageFileName).exists());
    // Gives the answered question time to leave before the next one is asked for. The window still
    // exists because the quit was only counted.
    run (700);

    alert = askToQuit();
    ASSERT_NE (alert, nullptr);
    click (alert->getApplyButton());
    // One quit has already been counted, so this waits for the second.
    waitUntil ([this] { return quits > 1; });
    EXPECT_EQ (quits, 2);
    EXPECT_EQ (marker(), (std::vector<uint8_t> { 32, 0, 0, 0 }));
}

TEST_F (HostWindow, AFolderInTheResultsPlaceIsAnAlertAndNoMarker)
{
    if (! xpointer::available())
        GTEST_SKIP() << "no XTEST on this display";
    // The name is free because the request has been taken. A folder in its place makes writing the
    // result fail without touching any permissions.
    ASSERT_TRUE (file (hx::imageFileName).createDirectory());
    click (component().getLayout()->getSaveButton());
    waitUntil ([this] { return hasChild ("applyFailedAlert"); });
    EXPECT_TRUE (hasChild ("applyFailedAlert"));
    // A failed apply must keep the session open so that the user's work is not lost, and the host
    // must find no marker telling it to read a result.
    EXPECT_EQ (quits, 0);
    EXPECT_FALSE (file (hx::dataFileName).exists());
    EXPECT_TRUE (dismissAlert ("applyFailedAlert"));
}

namespace
{
// Unlike HostWindow this sets no launch, so the window opens as an ordinary session.
class PhotosWindow : public MainWindowTest
{
};
} // namespace

TEST_F (PhotosWindow, PathsFromThePhotosExtensionTurnTheSessionIntoPhotos)
{
    EXPECT_FALSE (component().isHostKind (hl::anyHost));
    // The path imitates the container of a Photos extension. Together with the data file's name it
    // is all that the program gets to recognise the host by.
    const auto plugin = juce::File (testRootFolder()).getChildFile ("Containers").getChildFile ("x.PhotosPlugin");
    ASSERT_TRUE (plugin.createDirectory());
    const auto photo = plugin.getChildFile ("photo.png");
    juce::Image pixels (juce::Image::RGB, 40, 30, true);
    pixels.clear (pixels.getBounds(), juce::Colours::teal);
    {
        // The inner scope closes the stream, so the PNG is complete on disk before it is opened.
        juce::FileOutputStream out (photo);
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (pixels, out));
    }
    const auto data = plugin.getChildFile ("photo.photosData"); // not there yet: the first edit

    // Its place in the list does not keep the photo from opening.
    component().openFiles ({ data.getFullPathName(), photo.getFullPathName() });
    waitForPreview();
    EXPECT_EQ (component().getHostKind(), hl::photosHost);
    // The data file comes first in the list, yet the photo is the one that opens.
    EXPECT_EQ (component().getImageFile(), photo);
    ASSERT_NE (component().getHostBridge(), nullptr);
    // The path is remembered although no file exists there, because Apply needs to know where to
    // write the adjustments.
    EXPECT_EQ (component().getHostBridge()->getPhotosDataFile(), data);
    auto* apply = dynamic_cast<juce::TextButton*> (&component().getLayout()->getSaveButton());
    ASSERT_NE (apply, nullptr);
    EXPECT_EQ (apply->getButtonText(), "Apply to Photo");
    EXPECT_EQ (apply->getTooltip(), "Apply your image back to Photos.");
    EXPECT_TRUE (apply->isShowing());
}
