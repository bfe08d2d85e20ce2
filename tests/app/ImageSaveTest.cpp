// Saving the finished picture: the panel's name and format rules, the
// question before replacing, the background writer (formats read back,
// failures reported, order kept, nothing lost on the way out) and the whole
// flow from the Save button in the real window.
// QUILLET_TEST_RUN_SERIAL: it checks which component has the keyboard
// focus, which another test's window opening at the same time takes.
#include "app/ImageSavePanel.h"
#include "app/ImageWriteQueue.h"
#include "platform/ImageDecoder.h"
#include "tests/app/MainWindowTestSupport.h"
#include "tests/ui/GallerySupport.h"
#include "tests/common/XPointer.h"
#include "tests/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <typeinfo>

namespace
{
using quillet::platform::ImageFileFormat;
using namespace quillet::test;

// The folder is created when absent, and files already in it stay. Each test therefore passes a
// name of its own, so that one test's files don't get in another's way.
juce::File scratchFolder (const juce::String& name)
{
    auto folder = juce::File (testRootFolder()).getChildFile (name);
    folder.createDirectory();
    return folder;
}

// Builds an opaque or see-through RGBA test picture whose colours depend on nothing but the byte
// index, so two calls with the same arguments give identical bytes. The JPEG 2000 check relies on
// this when it builds the picture again to compare.
quillet::platform::DecodedImage picture (int width, int height, uint8_t alpha)
{
    quillet::platform::DecodedImage image;
    image.width = width;
    image.height = height;
    // The casts come before the multiplication, so the product is worked out in size_t and not in
    // int.
    image.rgba.resize ((size_t) width * (size_t) height * 4);
    for (size_t i = 0; i < image.rgba.size(); i += 4)
    {
        // The index moves four bytes per pixel and the casts wrap at 256. For pixel 100, i is 400:
        // red is 2800 mod 256 = 240, green is 400 / 13 = 30 and blue is 400 mod 251 = 149.
        image.rgba[i] = (uint8_t) (i * 7);
        image.rgba[i + 1] = (uint8_t) (i / 13);
        image.rgba[i + 2] = (uint8_t) (i % 251);
        image.rgba[i + 3] = alpha;
    }
    return image;
}

using SavePanelTest = GuiTest;
using ImageWriteQueueTest = GuiTest;
using SaveFlow = MainWindowTest;
} // namespace

// Name and format drive each other both ways: a typed extension picks the format, and a picked
// format rewrites the extension. The table covers the first way, the single panel after it the
// second.
TEST_F (SavePanelTest, TheNameAndTheFormatFollowEachOther)
{
    struct Case
    {
        const char* name;
        ImageFileFormat format;
        const char* shown;
    };
    // An extension that already names its format is kept letter for letter, while one that can't
    // be saved is swapped for .jpg and the stem stays.
    const Case cases[] = {
        { "beach.PNG", ImageFileFormat::png, "beach.PNG" },   // already names it: stays as typed
        { "raw.NEF", ImageFileFormat::jpeg, "raw.jpg" },      // not a save format: JPEG
        { "scan.tif", ImageFileFormat::tiff, "scan.tif" },
        { "art.jp2", ImageFileFormat::jpeg2000, "art.jp2" },
        { "web.WEBP", ImageFileFormat::webp, "web.WEBP" },
        { "share.avif", ImageFileFormat::avif, "share.avif" },
        { "next.jxl", ImageFileFormat::jxl, "next.jxl" },
        { "phone.heic", ImageFileFormat::jpeg, "phone.jpg" }, // read, not written
    };
    for (const auto& c : cases)
    {
        // A new panel for each row keeps the format chosen by one name from carrying over into the
        // next.
        ImageSavePanel panel;
        panel.setDirectory (scratchFolder ("save-panel"));
        panel.setNameFieldStringValue (c.name);
        EXPECT_EQ (panel.getFormat(), c.format) << c.name;
        EXPECT_EQ (panel.getNameFieldStringValue(), juce::String (c.shown)) << c.name;
    }

    // From here on one panel is kept, and the steps build on each other: each expectation depends
    // on the format left by the line before.
    ImageSavePanel panel;
    panel.setNameFieldStringValue ("beach.PNG");
    panel.setFormat (ImageFileFormat::tiff);
    // Choosing a format writes its own extension, .tiff, although a typed .tif is accepted as it
    // stands in the table above.
    EXPECT_EQ (panel.getNameFieldStringValue(), "beach.tiff");
    EXPECT_FALSE (panel.isCompressionSectionVisible());
    panel.setFormat (ImageFileFormat::jpeg2000);
    EXPECT_TRUE (panel.isCompressionSectionVisible());
    EXPECT_EQ (panel.getBestLabelText(), "Lossless");
    panel.setFormat (ImageFileFormat::jpeg);
    EXPECT_EQ (panel.getBestLabelText(), "Best");
    // Quality was not set anywhere in this test, so 0.8 is the starting value, and it has survived
    // the detour through TIFF and JPEG 2000.
    EXPECT_FLOAT_EQ (panel.getQuality(), 0.8f);

    // A name without an extension gets one from the current format, which is still the JPEG chosen
    // above; the target is what carries it.
    panel.setNameFieldStringValue ("plain");
    EXPECT_EQ (panel.getTarget().getFileName(), "plain.jpg");

    // The newer formats follow the original four, which keep their order and texts.
    auto& menu = panel.getFormatBox();
    const juce::StringArray items { "JPEG", "JPEG2000", "PNG", "TIFF", "WebP", "AVIF", "JPEG XL" };
    // A wrong count has to end the test here, because the loop below asks the menu for as many
    // texts as the list has.
    ASSERT_EQ (menu.getNumItems(), items.size());
    for (int i = 0; i < items.size(); ++i)
        EXPECT_EQ (menu.getItemText (i), items[i]);
    const std::tuple<ImageFileFormat, const char*, const char*> chosen[] = {
        { ImageFileFormat::webp, "plain.webp", "Lossless" },
        { ImageFileFormat::avif, "plain.avif", "Best" },
        { ImageFileFormat::jxl, "plain.jxl", "Lossless" },
    };
    for (const auto& [format, name, best] : chosen)
    {
        // Going back to a .jpg name in each round means the extension expected below can come from
        // nothing but the menu choice.
        panel.setNameFieldStringValue ("plain.jpg");
        // The format's enum value doubles as its menu index, so the enum and the menu have to keep
        // the same order. The synchronous notification lets the panel react before the call
        // returns; with an asynchronous one the checks below would run too early.
        menu.setSelectedItemIndex ((int) format, juce::sendNotificationSync);
        EXPECT_EQ (panel.getFormat(), format) << name;
        EXPECT_EQ (panel.getNameFieldStringValue(), name);
        EXPECT_TRUE (panel.isCompressionSectionVisible()) << name;
        EXPECT_EQ (panel.getBestLabelText(), best) << name;
    }
}

// The question goes through the askReplace callback, so the test can answer it without a dialog
// and count how often it was put. Its answer becomes the result of confirm().
TEST_F (SavePanelTest, ReplacingAFileIsAskedFirst)
{
    const auto folder = scratchFolder ("save-replace");
    const auto existing = folder.getChildFile ("old.png");
    existing.replaceWithText ("keep me");

    ImageSavePanel panel;
    panel.setDirectory (folder);
    panel.setNameFieldStringValue ("old.png");
    int asked = 0;
    panel.askReplace = [&] (const juce::File&) { ++asked; return false; };
    EXPECT_FALSE (panel.confirm());
    panel.askReplace = [&] (const juce::File&) { ++asked; return true; };
    EXPECT_TRUE (panel.confirm());
    EXPECT_EQ (asked, 2);
    // Even after a yes the old contents are still there: confirm() settles the question and leaves
    // the writing to others.
    EXPECT_EQ (existing.loadFileAsString(), "keep me");

    // This needs a folder without a new.png. Nothing in this test creates one, as confirm() writes
    // no file.
    panel.setNameFieldStringValue ("new.png");
    EXPECT_TRUE (panel.confirm());
    EXPECT_EQ (asked, 2) << "nothing to replace, nothing asked";
}

// Five jobs go in back to back, and the reports have to come out in the same order. Only
// afterwards are the files opened, to check size, alpha, resolution and exact pixels.
TEST_F (ImageWriteQueueTest, EachFormatIsWrittenInOrderAndReadsBack)
{
    const auto folder = scratchFolder ("write-queue");
    // Declared outside the block because the queue's callback refers to it, so it has to outlive
    // the queue.
    juce::StringArray reported;
    {
        ImageWriteQueue queue ([&] (const juce::File& target, const juce::Result& result) {
            reported.add (target.getFileName() + (result.wasOk() ? " ok" : " failed"));
        });
        // The two JPEG jobs differ in quality alone, which makes their file sizes comparable
        // further down. The JPEG 2000 job uses 1.0 because its pixels are compared exactly.
        for (auto [name, format, quality] : { std::tuple<const char*, ImageFileFormat, float> { "a.jpg", ImageFileFormat::jpeg, 0.9f },
                                              { "b.jpg", ImageFileFormat::jpeg, 0.1f },
                                              { "c.png", ImageFileFormat::png, 0.8f },
                                              { "d.tiff", ImageFileFormat::tiff, 0.8f },
                                              { "e.jp2", ImageFileFormat::jpeg2000, 1.0f } })
        {
            ImageWriteQueue::Job job;
            job.image = picture (64, 48, 128);
            job.image.properties.dpiX = job.image.properties.dpiY = 300.0f;
            job.format = format;
            job.quality = quality;
            job.target = folder.getChildFile (name);
            queue.add (std::move (job));
        }
        queue.waitUntilIdle();
        EXPECT_EQ (queue.getPendingCount(), 0);
        // An idle queue has written its files, but the reports still need the message loop to
        // reach the callback. The loop ends at the fifth report, or after 50 rounds if one is
        // missing, and then the comparison below fails instead of the test hanging.
        for (int i = 0; i < 50 && reported.size() < 5; ++i)
            deliverPendingMessages();
    }
    EXPECT_EQ (reported, juce::StringArray ({ "a.jpg ok", "b.jpg ok", "c.png ok", "d.tiff ok", "e.jp2 ok" }));
    EXPECT_LT (folder.getChildFile ("b.jpg").getSize(), folder.getChildFile ("a.jpg").getSize()) << "quality 10 is smaller";

    quillet::platform::DecodedImage png;
    ASSERT_TRUE (quillet::platform::ImageDecoder::decode (folder.getChildFile ("c.png"), png).wasOk());
    // Byte 3 is the alpha of the first pixel, which picture() set to 128.
    EXPECT_EQ (png.rgba[3], 128) << "PNG keeps alpha";
    EXPECT_FLOAT_EQ (png.properties.dpiX, 300.0f);
    quillet::platform::DecodedImage jp2;
    ASSERT_TRUE (quillet::platform::ImageDecoder::decode (folder.getChildFile ("e.jp2"), jp2).wasOk());
    EXPECT_TRUE (jp2.rgba == picture (64, 48, 128).rgba) << "JPEG 2000 at 100 is exact";
}

// The first job can't succeed and has to come back as a failed result. The second is left
// unfinished when the queue is destroyed, and its file has to be complete all the same.
TEST_F (ImageWriteQueueTest, AFailureIsReportedAndAPendingWriteOutlivesTheQueue)
{
    const auto folder = scratchFolder ("write-failure");
    // An ordinary file stands where the target's parent folder should be, so out.png can't be
    // created below it, whatever rights the test runs with.
    const auto notAFolder = folder.getChildFile ("plain-file");
    notAFolder.replaceWithText ("x");
    // Starts as ok, so the wait below can tell that the failure has arrived by the value changing.
    juce::Result last = juce::Result::ok();
    {
        ImageWriteQueue queue ([&] (const juce::File&, const juce::Result& result) { last = result; });
        ImageWriteQueue::Job bad;
        bad.image = picture (8, 8, 255);
        bad.format = ImageFileFormat::png;
        bad.target = notAFolder.getChildFile ("out.png");
        queue.add (std::move (bad));
        queue.waitUntilIdle();
        for (int i = 0; i < 50 && last.wasOk(); ++i)
            deliverPendingMessages();
        EXPECT_TRUE (last.failed());

        ImageWriteQueue::Job late;
        // At 600 x 400 x 4 = 960,000 bytes this picture is far larger than the 8 x 8 one, which
        // makes it likely that the write is still under way when the block ends.
        late.image = picture (600, 400, 255);
        late.format = ImageFileFormat::tiff;
        late.target = folder.getChildFile ("late.tiff");
        // There is deliberately no waitUntilIdle() after this: the destructor alone has to see the
        // job through.
        queue.add (std::move (late));
    } // going away finishes the write
    quillet::platform::DecodedImage read;
    EXPECT_TRUE (quillet::platform::ImageDecoder::decode (folder.getChildFile ("late.tiff"), read).wasOk());
    EXPECT_EQ (read.width, 600);
}

// saveOrApply() does not return until the panel has been dealt with, so a timer set going
// beforehand plays the user. The test then waits for the background writer and reads the file
// back.
TEST_F (SaveFlow, TheSaveButtonRendersAsksAndWritesTheLineArt)
{
    openPhoto();
    const auto folder = scratchFolder ("save-flow");
    // Both the stored setting and the component's own flag are switched off, so that the panel
    // opens in the last save folder set below and not beside the photo.
    component().getSettings()->setValue ("useImageLocation", false);
    component().setUseImageLocation (false);
    component().getSettings()->setValue ("LastDirectoryForSave", folder.getFullPathName());

    // Answer the panel as a user does once it shows.
    bool answered = false;
    RepeatingAction answer;
    answer.action = [&] {
        juce::DialogWindow* window = nullptr;
        // Until the dialog is showing this finds nothing, and the tick passes without effect.
        if (auto* panel = findShowingDialog<ImageSavePanel> (&window))
        {
            EXPECT_EQ (panel->getBrowser().getRoot(), folder);
            panel->setNameFieldStringValue ("line-art.png");
            EXPECT_TRUE (writeGalleryImage (window->createComponentSnapshot (window->getLocalBounds()), "save-panel"));
            panel->getSaveButton().triggerClick();
            answered = true;
            // Without this a later tick could answer a second time.
            answer.stopTimer();
        }
    };
    // Has to be started before saveOrApply(), since the next line blocks and the ticks arrive
    // while it does.
    answer.startTimer (100);
    component().saveOrApply();
    EXPECT_TRUE (answered);
    // The panel closing only queues the picture; reading the file before the writer is idle could
    // find it absent or half written.
    component().getWriteQueue().waitUntilIdle();

    quillet::platform::DecodedImage saved;
    ASSERT_TRUE (quillet::platform::ImageDecoder::decode (folder.getChildFile ("line-art.png"), saved).wasOk());
    EXPECT_EQ (saved.width, 32);
    EXPECT_EQ (saved.height, 24);
    EXPECT_EQ (component().getSettings()->getValue ("LastDirectoryForSave"), folder.getFullPathName());
    EXPECT_EQ (component().getRenderScheduler().getFullResult(), nullptr) << "released after the save";
}

// The name field has to get the keyboard by itself, get it back after the window has taken it, and
// save on Return. The timer callback works in two stages, told apart by stolenAt.
TEST_F (SaveFlow, TheNameFieldTakesTheKeysAndReturnSaves)
{
    // The photo's name matters: the panel offers keys.png, and the checks below expect the stem
    // "keys" to be selected.
    openPhoto (true, "keys.png", 20, 10);
    pointerOverWindow(); // the save dialog opens over the window's middle
    const auto folder = scratchFolder ("save-by-return");
    component().getSettings()->setValue ("useImageLocation", false);
    component().setUseImageLocation (false);
    component().getSettings()->setValue ("LastDirectoryForSave", folder.getFullPathName());

    // What has the keys, for the message when the field has not.
    auto describeFocus = [] (juce::Component* panel) {
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        auto* peer = panel->getPeer();
        std::ostringstream text;
        text << "focused: " << (focused != nullptr ? typeid (*focused).name() : "nothing") << ", dialog window "
             << (peer != nullptr ? (unsigned long) (juce::pointer_sized_int) peer->getNativeHandle() : 0ul)
             << (peer != nullptr && peer->isFocused() ? " focused" : " not focused") << ", X focus "
             << xpointer::focusWindow();
        return text.str();
    };

    // step counts the ticks that found the name field; stolenAt stays at -1 until the focus has
    // been taken away once. The first two ticks are skipped, so the earliest check happens with
    // step at 3. From then on a tick without focus returns until step reaches 30, which is three
    // seconds at 100 ms, and both stages share that count.
    int step = 0, stolenAt = -1;
    RepeatingAction answer;
    answer.action = [&] {
        auto* panel = findShowingDialog<ImageSavePanel>();
        auto* field = panel != nullptr ? panel->getNameField() : nullptr;
        // The focus arrives once the window is up and X has focused it,
        // which takes longer on a busy machine: at most three seconds.
        if (field == nullptr || step++ < 2 || (! field->hasKeyboardFocus (true) && step < 30))
            return;
        if (stolenAt < 0)
        {
            ASSERT_TRUE (field->hasKeyboardFocus (true)) << describeFocus (panel);
            EXPECT_EQ (field->getHighlightedText(), "keys") << "typing replaces the name, not the extension";
            // X's focus event can come in after the field took the keys, and
            // JUCE then gives them to the bare window, as here.
            stolenAt = step;
            // Takes the keys from the field on purpose. The next tick that gets past the wait
            // expects them back there, with the stem selected again.
            panel->findParentComponentOfClass<juce::DialogWindow>()->grabKeyboardFocus();
            return;
        }
        answer.stopTimer();
        EXPECT_TRUE (field->hasKeyboardFocus (true)) << "the window handed the keys back; " << describeFocus (panel);
        EXPECT_EQ (field->getHighlightedText(), "keys");
        field->setText ("typed.png");
        // The key goes straight to the field, so this step does not depend on where X has put the
        // focus.
        field->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    };
    answer.startTimer (100);
    component().saveOrApply();
    component().getWriteQueue().waitUntilIdle();
    EXPECT_GE (step, 3);
    EXPECT_TRUE (folder.getChildFile ("typed.png").existsAsFile()) << "Return saved as the button does";
}

// Runs the panel once per photo and cancels it each time. It checks the offered name and format,
// then walks the format pop-up with the arrow keys, in three steps spread over timer ticks.
TEST_F (SaveFlow, ThePanelFollowsThePhotoAndTheKeys)
{
    // No photo folder and no earlier save: the desktop's usual place.
    component().getSettings()->setValue ("useImageLocation", false);
    component().setUseImageLocation (false);
    // Emptied rather than removed: a removed key would fall back to the
    // shared settings copy an earlier test in this process left behind.
    component().getSettings()->setValue ("LastDirectoryForSave", juce::String());
    const auto pictures = juce::File::getSpecialLocation (juce::File::userPicturesDirectory);
    // The save folder falls back to the pictures folder, or to the home folder where there is
    // none, so the expectation is worked out the same way.
    const auto defaultFolder = pictures.isDirectory() ? pictures : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    ASSERT_EQ (component().getSaveFolder().getFullPathName(), defaultFolder.getFullPathName());

    struct Case
    {
        const char* photo;
        const char* offered;
        ImageFileFormat format;
    };
    const Case cases[] = {
        { "beach.PNG", "beach.PNG", ImageFileFormat::png },
        { "raw.NEF", "raw.jpg", ImageFileFormat::jpeg }, // a PNG named as a raw file
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.photo);
        openPhoto (true, c.photo, 40, 30);

        // The pop-up tells the panel of a change asynchronously: after the
        // keys, a step waits (at most 3 s) for the format they ask for, then checks.
        int step = 0;
        // Indexed by step: entry 1 is the format that step 0's keys lead to, entry 2 the one from
        // step 1's. Entry 0 is not waited for.
        const ImageFileFormat awaited[] = { c.format, ImageFileFormat::tiff, ImageFileFormat::jpeg2000 };
        juce::uint32 giveUpAt = 0;
        RepeatingAction answer;
        answer.action = [&] {
            juce::DialogWindow* window = nullptr;
            auto* panel = findShowingDialog<ImageSavePanel> (&window);
            if (panel == nullptr)
                return;
            // Once the deadline has passed the step runs anyway, so a format that never arrives
            // shows up as a failed check and not as an endless wait.
            if (step > 0 && step < 3 && panel->getFormat() != awaited[step]
                && juce::Time::getMillisecondCounter() < giveUpAt)
                return;
            // Renewed whenever a step runs, which gives the following step its full three seconds.
            giveUpAt = juce::Time::getMillisecondCounter() + 3000;
            auto& box = panel->getFormatBox();
            auto press = [&box] (int key) { box.keyPressed (juce::KeyPress (key)); };
            // The counter moves on before the step's body runs, so the next tick already waits for
            // the format this step's keys ask for.
            switch (step++)
            {
                case 0:
                    EXPECT_EQ (panel->getBrowser().getRoot().getFullPathName(), defaultFolder.getFullPathName());
                    EXPECT_EQ (panel->getNameFieldStringValue(), juce::String (c.offered));
                    EXPECT_EQ (panel->getFormat(), c.format);
                    EXPECT_EQ (box.getText(), c.format == ImageFileFormat::png ? "PNG" : "JPEG");
                    box.grabKeyboardFocus();
                    // Arrow keys on the format pop-up walk the formats.
                    for (int i = c.format == ImageFileFormat::jpeg ? 3 : 1; i > 0; --i)
                        press (juce::KeyPress::downKey);
                    break;
                case 1:
                    EXPECT_EQ (panel->getFormat(), ImageFileFormat::tiff);
                    EXPECT_FALSE (panel->isCompressionSectionVisible());
                    EXPECT_TRUE (panel->getNameFieldStringValue().endsWith (".tiff")) << panel->getNameFieldStringValue();
                    EXPECT_TRUE (writeGalleryImage (window->createComponentSnapshot (window->getLocalBounds()),
                                                    juce::String ("save-panel-tiff-") + c.photo));
                    // Two presses up lead from TIFF at index 3 past PNG to JPEG2000 at index 1.
                    press (juce::KeyPress::upKey);
                    press (juce::KeyPress::upKey);
                    break;
                case 2:
                    EXPECT_EQ (panel->getFormat(), ImageFileFormat::jpeg2000);
                    EXPECT_TRUE (panel->isCompressionSectionVisible());
                    EXPECT_EQ (panel->getBestLabelText(), "Lossless");
                    EXPECT_TRUE (writeGalleryImage (window->createComponentSnapshot (window->getLocalBounds()),
                                                    juce::String ("save-panel-jp2-") + c.photo));
                    // Escape leaves without saving.
                    static_cast<juce::Component*> (window)->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
                    answer.stopTimer();
                    break;
                default: break;
            }
        };
        answer.startTimer (100);
        // Taken before the panel opens. This is the user's real folder and may hold files already,
        // so the count is compared with itself and not with zero.
        const auto before = defaultFolder.getNumberOfChildFiles (juce::File::findFiles);
        component().saveOrApply();
        // Three means that all the steps ran, the last of them being the one that pressed Escape.
        EXPECT_EQ (step, 3);
        // If cancelling had queued a write after all, waiting here gives its file time to appear
        // in the count below.
        component().getWriteQueue().waitUntilIdle();
        EXPECT_EQ (defaultFolder.getNumberOfChildFiles (juce::File::findFiles), before) << "cancelled: nothing written";
    }
}
