// The preset browser in the real main window, driven by clicks: start-up
// presets, order, favourites, pictures, applying, delete mode, saving with
// the replace question, and the browser's slide state across a restart.

#include "app/AppSettingsKeys.h"
#include "app/GenericAppDocument.h"
#include "app/MainLayout.h"
#include "app/PresetBrowserController.h"
#include "imaging/SxImageRgbaBytes.h"
#include "layers/Layer.h"
#include "presets/SxPropertySet.h"
#include "presets/SxSettingsFile.h"
#include "tests/app/MainWindowTestSupport.h"
#include "tests/ui/ControlTestSupport.h"

namespace
{
using namespace quillet::test;
namespace keys = quillet::app::settingsKeys;

// Drives the browser inside the real main window. The accessors start from component() at each
// call and keep no references, so they stay valid when a test closes the window and opens another
// by calling TearDown and SetUp itself.
class PresetBrowser : public MainWindowTest
{
protected:
    PresetBrowserController& controller() { return *component().getPresetBrowser(); }
    PresetManager& browser() { return controller().getBrowser(); }
    PresetImageList& list() { return browser().getList(); }
    juce::File folder() { return controller().currentFolder(); }

    // Names in the order the list shows them, without extension: "2 Test.pre" becomes "2 Test".
    juce::StringArray shownNames()
    {
        juce::StringArray names;
        for (const auto& f : list().getShownPresets())
            names.add (f.getFileNameWithoutExtension());
        return names;
    }

    // Returns at once when nothing is being drawn, so a render must have started before this is
    // called. The assertion leaves only this helper; the calling test records the failure and
    // continues.
    void waitForRender()
    {
        for (int waited = 0; waited < 120000 && component().isRendering(); waited += 20)
            run (20);
        ASSERT_FALSE (component().isRendering());
    }

    /** A real click at the centre of the component, through the main window. */
    void clickOn (juce::Component& target)
    {
        // Scrolled into view first, as a user would.
        if (list().isParentOf (&target))
            browser().getScroller().setViewPosition (juce::jmax (0, target.getX() - 40), 0);
        // The main window's coordinates are needed because the simulated mouse acts on the whole
        // window.
        const auto centre = component().getLocalPoint (&target, target.getLocalBounds().getCentre());
        SimulatedMouse mouse (component());
        // Finds what a mouse at that point would really reach. If a dialog or another control lies
        // on top, the test fails and names it, where a call straight to the target would hide the
        // problem.
        auto* reached = mouse.targetAt (centre);
        ASSERT_EQ (reached, &target) << target.getName() << " is covered by "
                                     << (reached != nullptr ? reached->getName() : juce::String ("nothing"))
                                     << " at " << centre.toString();
        mouse.click (centre);
    }

    // An unknown name records a failure and clicks nothing.
    void clickPreset (const juce::String& name)
    {
        auto* button = list().getButtonFor (name);
        ASSERT_NE (button, nullptr) << name;
        clickOn (*button);
    }

    Layer& effect() { return *component().getCurrentEffect(); }

    // Asks the live effect to write its settings into a scratch set and reads one key from it.
    // This shows what was really applied, not what the preset file holds.
    juce::String effectValue (const juce::String& key)
    {
        SxPropertySet set;
        effect().saveSettings (set, false, 0);
        return set.getValue (key);
    }

    // Writes a preset into the current folder without a picture. Format ver3 goes through the
    // program's own writer; any other value takes the ver2 path below. The list is not told, so a
    // test that needs the item to appear calls presetListChanged().
    juce::File writeSettings (const juce::String& fileName, SxSettingsFile::Format format, const SxPropertySet& set)
    {
        const auto file = folder().getChildFile (fileName);
        if (format == SxSettingsFile::Format::ver3)
        {
            EXPECT_TRUE (SxSettingsFile::write (file, set, nullptr));
            return file;
        }
        juce::MemoryOutputStream out;
        // A ver2 file is its marker integer followed directly by the binary property set.
        out.writeInt (SxSettingsFile::magicVer2);
        set.writeBinary (out);
        EXPECT_TRUE (file.replaceWithData (out.getData(), out.getDataSize()));
        return file;
    }

    // Waits up to 250 steps of 20 ms, which is 5 s, for an alert, then lets the slide end so that
    // a click at a button's centre lands on it. The pointer is read again at the end and is null
    // when no alert is up.
    SxAlertComponent* waitForAlert()
    {
        for (int i = 0; i < 250 && controller().getShowingAlert() == nullptr; ++i)
            run (20);
        run (SxAlertFrame::slideMs + 200);
        return controller().getShowingAlert();
    }

    // Same pattern as waitForAlert with a limit of 2 s. Callers must test the result for null.
    SxNamingDialog* waitForSaveDialog()
    {
        for (int i = 0; i < 100 && controller().getShowingSaveDialog() == nullptr; ++i)
            run (20);
        run (500);
        return controller().getShowingSaveDialog();
    }

    // Leaves extra time after the click for the dialog to go and for a replace question, if there
    // is one, to begin.
    void typeNameAndSave (const juce::String& name)
    {
        auto* dialog = waitForSaveDialog();
        ASSERT_NE (dialog, nullptr);
        dialog->getNameBox().setText (name);
        clickOn (dialog->getOkButton());
        run (800);
    }
};

// 54 files give 27 items, since a factory preset such as "05 Colorize Medium" is a ".pre" with a
// ".jpg" of the same name beside it.
TEST_F (PresetBrowser, AFreshStartWritesTheFactoryPresetsAndShowsAllOfThem)
{
    EXPECT_EQ (folder().getNumberOfChildFiles (juce::File::findFiles), 54);
    EXPECT_EQ (folder().getParentDirectory().getFileName(), "EffectPresets");
    openPhoto();
    EXPECT_EQ (list().getNumItems(), 27);
    EXPECT_EQ (shownNames()[0], "01 Quillet");
    EXPECT_EQ (shownNames()[26], "27 Very Detailed");
    EXPECT_TRUE (browser().isShown());
    // The browser slides by moving its parent: shown, the parent's bottom meets the window's
    // bottom; hidden, its top does.
    EXPECT_EQ (browser().getParentComponent()->getBottom(), component().getHeight());
    for (auto name : { "presetArrowDownButton", "addPresetButton", "removePresetButton", "randomizeEffectButton",
                       "leftArrowButton", "rightArrowButton" })
        EXPECT_NE (browser().findButton (name), nullptr) << name;
}

// Numbers in names compare by value, so "2" comes before "10". The 25-digit name must come last,
// and its number is too large for a 64-bit integer, so converting digits to such a type would not
// order it reliably.
TEST_F (PresetBrowser, OrderIsNaturalIgnoringCaseAndFavouritesLead)
{
    folder().deleteRecursively();
    folder().createDirectory();
    for (auto name : { "2 Test.pre", "10 Test.pre", "1 test.pre", "1234567890123456789012345 Big.pre",
                       "27 Very Detailed.pre" })
        folder().getChildFile (name).create();
    // The files were changed behind the controller's back, so the list has to be told to read the
    // folder again.
    controller().presetListChanged();
    EXPECT_EQ (shownNames(), juce::StringArray ("1 test", "2 Test", "10 Test", "27 Very Detailed",
                                                "1234567890123456789012345 Big"));

    openPhoto();
    auto* favourite = list().getFavouriteButtonFor ("27 Very Detailed");
    ASSERT_NE (favourite, nullptr);
    EXPECT_FALSE (favourite->isVisible());
    // Favourite buttons show in delete mode; a click marks it.
    clickOn (*browser().findButton ("removePresetButton"));
    run (400);
    ASSERT_TRUE (favourite->isVisible());
    clickOn (*favourite);
    // Favourites are stored as one string in which a semicolon follows the name.
    EXPECT_EQ (component().getSettings()->getValue (keys::presetFavString), "27 Very Detailed;");
    // The second click on the same button leaves delete mode; after the wait the favourite is
    // expected ahead of "1 test", although its number is larger.
    clickOn (*browser().findButton ("removePresetButton"));
    run (800);
    EXPECT_EQ (shownNames()[0], "27 Very Detailed");
    EXPECT_EQ (shownNames()[1], "1 test");
}

// Three files cover the choice of picture: "Embedded" has red inside only, "Both" has red inside
// and a blue ".jpg" beside it, and "Plain" has neither.
TEST_F (PresetBrowser, PicturesComeFromTheJpgThenTheEmbeddedThumbnailElseNone)
{
    SxImageRgbaBytes red (40, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            red.setPixel (0x0000FFFFu, x, y); // alpha 255, red 255
    SxPropertySet set;
    set.setText ("strokeLength", "0.3");
    ASSERT_TRUE (SxSettingsFile::write (folder().getChildFile ("Embedded.pre"), set, &red));
    ASSERT_TRUE (SxSettingsFile::write (folder().getChildFile ("Both.pre"), set, &red));
    juce::Image blue (juce::Image::RGB, 50, 50, true);
    blue.clear (blue.getBounds(), juce::Colours::blue);
    {
        // The inner scope closes the stream, so the JPEG is fully on disk before the list reads
        // it.
        juce::FileOutputStream out (folder().getChildFile ("Both.jpg"));
        ASSERT_TRUE (juce::JPEGImageFormat().writeImageToStream (blue, out));
    }
    writeSettings ("Plain.pre", SxSettingsFile::Format::ver2, set);
    controller().presetListChanged();

    // Gives transparent black when the button has no picture, so a missing picture fails the
    // colour checks instead of reading a pixel from an invalid image.
    const auto centreColour = [this] (const juce::String& name) {
        auto picture = list().getButtonFor (name)->getNormalImage();
        return picture.isValid() ? picture.getPixelAt (picture.getWidth() / 2, picture.getHeight() / 2)
                                 : juce::Colours::transparentBlack;
    };
    // Limits are used in place of exact values because JPEG does not keep colours exactly. For
    // "Both", much blue with little red shows that the ".jpg" won over the picture inside.
    EXPECT_GT (centreColour ("Embedded").getRed(), 200);
    EXPECT_GT (centreColour ("Both").getBlue(), 200);
    EXPECT_LT (centreColour ("Both").getRed(), 60);
    EXPECT_FALSE (list().getButtonFor ("Plain")->getNormalImage().isValid());
    EXPECT_EQ (list().getButtonFor ("Plain")->getPreset().getFileName(), "Plain.pre");
    // Factory VER2 files have no picture inside: theirs is the ".jpg".
    EXPECT_TRUE (list().getButtonFor ("18 Dark Lines")->getNormalImage().isValid());
}

// Puts the same damaged PNG in both places a picture can come from. The extension and the position
// in the file say "picture", but the content is not JPEG, so no image may result.
TEST_F (PresetBrowser, PicturesThatAreNotJpegAreNeverDecoded)
{
    // A PNG whose header checksum is wrong: JUCE's PNG reader crashes on it.
    juce::MemoryOutputStream png;
    juce::Image green (juce::Image::RGB, 40, 40, true);
    green.clear (green.getBounds(), juce::Colours::green);
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (green, png));
    juce::MemoryBlock damaged (png.getData(), png.getDataSize());
    // Byte 29 is the first of the header's checksum: 8 bytes of signature, 4 of length, 4 of chunk
    // type and 13 of header data come before it. Flipping all its bits makes it wrong whatever its
    // value was.
    static_cast<uint8_t*> (damaged.getData())[29] ^= 0xFF;

    ASSERT_TRUE (folder().getChildFile ("Stranger.jpg").replaceWithData (damaged.getData(), damaged.getSize()));
    SxPropertySet set;
    set.setText ("strokeLength", "0.3");
    writeSettings ("Stranger.pre", SxSettingsFile::Format::ver2, set);

    // The same bytes in a VER3 file's thumbnail place.
    SxImageRgbaBytes red (40, 40);
    const auto embedded = folder().getChildFile ("Inside.pre");
    ASSERT_TRUE (SxSettingsFile::write (embedded, set, &red));
    juce::MemoryBlock file;
    ASSERT_TRUE (embedded.loadFileAsData (file));
    // The little-endian integer at byte 4 of a VER3 file tells where the thumbnail begins.
    const auto offset = (size_t) juce::ByteOrder::littleEndianInt (static_cast<const char*> (file.getData()) + 4);
    ASSERT_LT (offset, file.getSize());
    // Cuts off the valid red thumbnail at that point; the damaged bytes then take its place.
    file.setSize (offset);
    file.append (damaged.getData(), damaged.getSize());
    // The length field at byte 8 must match the new data. It is put in little-endian order
    // whatever the host's byte order.
    const auto length = juce::ByteOrder::swapIfBigEndian ((uint32_t) damaged.getSize());
    file.copyFrom (&length, 8, 4);
    ASSERT_TRUE (embedded.replaceWithData (file.getData(), file.getSize()));
    // Confirms that the altered file still yields its thumbnail bytes. Otherwise the button could
    // lack a picture merely because the file was unreadable, and the test would prove nothing.
    ASSERT_EQ (SxSettingsFile::readThumbnail (embedded).getSize(), damaged.getSize());

    controller().presetListChanged();
    // Both presets must still have their item; only the picture is left out.
    for (const auto* name : { "Stranger", "Inside" })
    {
        auto* button = list().getButtonFor (name);
        ASSERT_NE (button, nullptr) << name;
        EXPECT_FALSE (button->getNormalImage().isValid()) << name;
    }
}

// The two presets differ in strokeStyle, "1" against "0", so the value shows which of them was
// applied last.
TEST_F (PresetBrowser, ClickingAThumbnailAppliesItAndLeavesDeleteModeFirst)
{
    openPhoto();
    clickPreset ("18 Dark Lines");
    waitForRender();
    EXPECT_EQ (effectValue ("strokeStyle"), "1");
    EXPECT_TRUE (list().getSelectionFrame()->isVisible());

    clickOn (*browser().findButton ("removePresetButton"));
    run (400);
    ASSERT_TRUE (list().isDeleteMode());
    clickPreset ("01 Quillet");
    // Delete mode must be off directly after the click, before the new preview has been waited
    // for.
    EXPECT_FALSE (list().isDeleteMode());
    waitForRender();
    EXPECT_EQ (effectValue ("strokeStyle"), "0");
    EXPECT_EQ (effectValue ("preSharpen").getFloatValue(), 0.7f);
}

// Deleting has to clear four things: the ".pre", the ".jpg", the item and the entry in the
// favourites string. One left behind would show in the checks below.
TEST_F (PresetBrowser, DeleteModeDeletesTheFileAndItsItem)
{
    openPhoto();
    // The favourite is written straight to the settings, so the list is refreshed to take it up
    // before deletion.
    component().getSettings()->setValue (keys::presetFavString, "05 Colorize Medium;");
    controller().presetListChanged();
    clickOn (*browser().findButton ("removePresetButton"));
    run (400);
    auto* remove = list().getDeleteButtonFor ("05 Colorize Medium");
    ASSERT_NE (remove, nullptr);
    ASSERT_TRUE (remove->isVisible());
    clickOn (*remove);
    run (200);
    EXPECT_FALSE (folder().getChildFile ("05 Colorize Medium.pre").exists());
    EXPECT_FALSE (folder().getChildFile ("05 Colorize Medium.jpg").exists());
    EXPECT_EQ (list().getNumItems(), 26);
    EXPECT_EQ (list().getButtonFor ("05 Colorize Medium"), nullptr);
    EXPECT_EQ (component().getSettings()->getValue (keys::presetFavString), "");

    // Rebuilding restores it; the user's own presets stay.
    SxPropertySet set;
    set.setText ("strokeLength", "0.3");
    writeSettings ("Mine.pre", SxSettingsFile::Format::ver3, set);
    component().rebuildDefaultPresets();
    // 27 factory presets, with the deleted one back, plus "Mine".
    EXPECT_EQ (list().getNumItems(), 28);
    EXPECT_TRUE (folder().getChildFile ("05 Colorize Medium.jpg").existsAsFile());
    EXPECT_TRUE (folder().getChildFile ("Mine.pre").existsAsFile());
}

// The cases run in order on one effect, and each expected value builds on the one before.
// "text.pre" and "empty.pre" expect 0.345 because that is what "xml.pre" left behind; moving a
// case changes what the next ones should see.
TEST_F (PresetBrowser, PresetsOfEveryKindApplyAndOthersChangeNothing)
{
    openPhoto();
    SxPropertySet set;
    set.setText ("strokeLength", "0.123");
    struct Case { const char* file; juce::String expected; };
    writeSettings ("v3.pre", SxSettingsFile::Format::ver3, set);
    set.setText ("strokeLength", "0.234");
    writeSettings ("v2.prel", SxSettingsFile::Format::ver2, set);
    set.setText ("strokeLength", "0.345");
    // Property-list text under the ordinary ".pre" extension: the extension alone does not tell
    // which format a file holds.
    folder().getChildFile ("xml.pre").replaceWithText (set.toPlistText());
    folder().getChildFile ("text.pre").replaceWithText ("strokeLength 0.9\nhello\n");
    folder().getChildFile ("empty.pre").create();
    // Cut short inside the second pair: the first pair still applies.
    {
        SxPropertySet two;
        two.setText ("strokeLength", "0.456");
        two.setText ("smoothing", "0.9");
        juce::MemoryOutputStream out;
        out.writeInt (SxSettingsFile::magicVer2);
        two.writeBinary (out);
        // Dropping the last 3 bytes damages "smoothing" only; "strokeLength" was set first and
        // expects 0.456.
        folder().getChildFile ("short.pre").replaceWithData (out.getData(), out.getDataSize() - 3);
    }
    const Case cases[] {
        { "v3.pre", "0.123" }, { "v2.prel", "0.234" }, { "xml.pre", "0.345" },
        { "text.pre", "0.345" }, { "empty.pre", "0.345" }, { "short.pre", "0.456" },
    };
    for (const auto& c : cases)
    {
        controller().presetSelected (folder().getChildFile (c.file));
        waitForRender();
        // Compared as numbers, so a different spelling of the same value in the saved text does
        // not matter.
        EXPECT_EQ (effectValue ("strokeLength").getFloatValue(), c.expected.getFloatValue()) << c.file;
    }
}

TEST_F (PresetBrowser, APresetChosenWhileAPreviewDrawsWaitsForItAndIsThenApplied)
{
    openPhoto();
    SxPropertySet set;
    set.setText ("strokeLength", "0.321");
    const auto preset = writeSettings ("during.pre", SxSettingsFile::Format::ver2, set);
    const auto before = effectValue ("strokeLength");
    // If the effect already had this value, the last check would pass without anything being
    // applied.
    ASSERT_NE (before.getFloatValue(), 0.321f);

    // Starts a preview and confirms that it is still being drawn and is not a full-size render;
    // the selection below has to arrive in that state.
    component().renderNow();
    ASSERT_TRUE (component().isRendering());
    ASSERT_FALSE (component().isRenderingFullSize());
    controller().presetSelected (preset);
    EXPECT_EQ (effectValue ("strokeLength"), before) << "the drawing preview's settings stay as they are";

    // The first wait sees the running preview out, the pause lets the held preset be applied, and
    // the second wait covers the preview that this may start.
    waitForRender();
    run (200);
    waitForRender();
    EXPECT_EQ (effectValue ("strokeLength").getFloatValue(), 0.321f) << "applied once the preview ended";
}

// Tests both sides of the limit: a file of 5119999 bytes applies within the call, while one of
// 5120000 bytes shows the notice first and applies later.
TEST_F (PresetBrowser, LargeFilesShowLoadingPresetFirst)
{
    openPhoto();
    SxPropertySet set;
    set.setText ("strokeLength", "0.111");
    const auto large = writeSettings ("large.pre", SxSettingsFile::Format::ver2, set);
    // Padding after the set is never read.
    const auto padTo = [] (const juce::File& file, juce::int64 size) {
        // JUCE opens an existing file without emptying it, so the zeros follow the preset's own
        // data.
        juce::FileOutputStream out (file);
        out.setPosition (file.getSize());
        while (out.getPosition() < size)
            out.writeByte (0);
    };
    padTo (large, 5120000);
    set.setText ("strokeLength", "0.222");
    const auto justBelow = writeSettings ("below.pre", SxSettingsFile::Format::ver2, set);
    padTo (justBelow, 5119999);
    ASSERT_EQ (justBelow.getSize(), 5119999);

    controller().presetSelected (justBelow);
    EXPECT_EQ (controller().getLoadingNotice(), nullptr);
    EXPECT_EQ (effectValue ("strokeLength").getFloatValue(), 0.222f);
    // The preview must end before the next selection; a preset chosen during one is held back, and
    // the notice would not be there to check.
    waitForRender();

    controller().presetSelected (large);
    ASSERT_NE (controller().getLoadingNotice(), nullptr);
    EXPECT_EQ (controller().getLoadingNotice()->getTitle(), "Loading Preset");
    // While the notice is up the effect still has the value of the previous preset.
    EXPECT_EQ (effectValue ("strokeLength").getFloatValue(), 0.222f);
    // The notice shows for one short delay; a loaded machine may stretch it.
    for (int waited = 0; waited < 5000 && controller().getLoadingNotice() != nullptr; waited += 50)
        run (50);
    EXPECT_EQ (controller().getLoadingNotice(), nullptr);
    EXPECT_EQ (effectValue ("strokeLength").getFloatValue(), 0.111f);
    waitForRender();
}

// "N.prel" is found as a preset of the same name although the new file will be "N.pre". Its
// content doesn't matter for the question, so plain text serves. After Yes the old file must be
// gone, or two presets would share one name.
TEST_F (PresetBrowser, SavingOverALayerPresetAsksAndYesReplacesIt)
{
    openPhoto();
    folder().getChildFile ("N.prel").replaceWithText ("old");
    clickOn (*browser().findButton ("addPresetButton"));
    typeNameAndSave ("N");
    auto* question = waitForAlert();
    ASSERT_NE (question, nullptr);
    EXPECT_EQ (question->getName(), "replacePresetAlert");
    EXPECT_EQ (question->getTitleLabel().getText(), "Replace Preset?");
    clickOn (question->getDoneButton());
    // Written in the activity window, then the list rebuilds a moment later.
    for (int waited = 0; waited < 10000 && list().getButtonFor ("N") == nullptr; waited += 50)
        run (50);
    EXPECT_FALSE (folder().getChildFile ("N.prel").exists());
    // A thumbnail inside the new file shows that a picture was saved along with the settings.
    EXPECT_FALSE (SxSettingsFile::readThumbnail (folder().getChildFile ("N.pre")).isEmpty());
    EXPECT_NE (list().getButtonFor ("N"), nullptr);
}

TEST_F (PresetBrowser, NoReopensTheDialogAndWritesNothing)
{
    openPhoto();
    folder().getChildFile ("N.prel").replaceWithText ("old");
    // True means that the name was accepted, not that a file was written: the question is still to
    // be answered.
    ASSERT_TRUE (controller().savePreset ("N"));
    auto* question = waitForAlert();
    ASSERT_NE (question, nullptr);
    ASSERT_NE (question->getNoButton(), nullptr);
    clickOn (*question->getNoButton());
    // Answering No leads back to the naming dialog, so another name can be chosen, and the old
    // file keeps its content.
    EXPECT_NE (waitForSaveDialog(), nullptr);
    EXPECT_EQ (folder().getChildFile ("N.prel").loadFileAsString(), "old");
    EXPECT_FALSE (folder().getChildFile ("N.pre").exists());
}

TEST_F (PresetBrowser, AFailedSaveAlertsAndKeepsTheLayerPreset)
{
    openPhoto();
    folder().getChildFile ("N.prel").replaceWithText ("old");
    // Creating a file below "N.pre" turns that name into a folder, so writing the preset there
    // must fail. Unlike removed write permission, this also works for a user who may write
    // anywhere.
    folder().getChildFile ("N.pre").getChildFile ("in the way").create();
    ASSERT_TRUE (controller().savePreset ("N"));
    auto* question = waitForAlert();
    ASSERT_NE (question, nullptr);
    clickOn (question->getDoneButton());
    run (600);
    // The alert is read again because this is a different one from the question just answered; its
    // name tells them apart.
    auto* alert = controller().getShowingAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "savePresetAlert");
    // The old preset may go only once the new one has been written, so a failed save loses
    // nothing.
    EXPECT_EQ (folder().getChildFile ("N.prel").loadFileAsString(), "old");

    // Names refused before any question is asked: empty, only spaces, 21 characters long,
    // containing a path separator, and the parent folder.
    for (auto bad : { "", "   ", "abcdefghijklmnopqrstu", "a/b", ".." })
        EXPECT_FALSE (controller().savePreset (bad)) << bad;
}

TEST_F (PresetBrowser, SavingAFactoryNameThenRebuildingRestoresIt)
{
    openPhoto();
    ASSERT_TRUE (controller().savePreset ("01 Quillet"));
    auto* question = waitForAlert();
    ASSERT_NE (question, nullptr);
    clickOn (question->getDoneButton());
    run (1000);
    // The saved preset carries its own picture. An old ".jpg" left beside it would win over that
    // picture and show the factory look.
    EXPECT_FALSE (folder().getChildFile ("01 Quillet.jpg").exists());
    SxPropertySet set;
    EXPECT_EQ (SxSettingsFile::read (folder().getChildFile ("01 Quillet.pre"), set), SxSettingsFile::Format::ver3);

    // Rebuilding overwrites a user's version saved under a factory name: the ".jpg" returns and
    // the ".pre" has its factory size of 589 bytes again.
    component().rebuildDefaultPresets();
    EXPECT_TRUE (folder().getChildFile ("01 Quillet.jpg").existsAsFile());
    EXPECT_EQ (folder().getChildFile ("01 Quillet.pre").getSize(), 589);
}

TEST_F (PresetBrowser, HiddenBrowserStaysHiddenAfterARestart)
{
    openPhoto();
    clickOn (*browser().findButton ("presetArrowDownButton"));
    run (500);
    EXPECT_FALSE (browser().isShown());
    EXPECT_EQ (browser().getParentComponent()->getY(), component().getHeight());
    // The default given is the opposite of the expected value, here and at the end of the test, so
    // a setting that was never stored would fail the check.
    EXPECT_FALSE (component().getSettings()->getBoolValue (keys::presetManagerOpened, true));
    ASSERT_NE (browser().getUpArrowButton()->getParentComponent(), nullptr);

    // Restarts the program within one test. SetUp must follow TearDown, as GoogleTest calls
    // TearDown once more at the end and expects a window to close.
    TearDown();
    SetUp();
    // Checked before a photo is opened, so the hidden state must come from start-up itself.
    EXPECT_FALSE (browser().isShown());
    EXPECT_EQ (browser().getParentComponent()->getY(), component().getHeight());
    openPhoto();
    clickOn (*browser().getUpArrowButton());
    run (500);
    EXPECT_TRUE (browser().isShown());
    EXPECT_TRUE (component().getSettings()->getBoolValue (keys::presetManagerOpened, false));
}

// One file present is fewer than two, so the 54 factory files are added and make 55. With two
// present nothing is written and the count stays 2.
TEST_F (PresetBrowser, StartUpWritesPresetsOnlyIntoAFolderWithFewerThanTwoFiles)
{
    struct Case { juce::StringArray files; int expected; };
    const Case cases[] { { { "mine.pre" }, 55 }, { { "a.pre", "b.pre" }, 2 } };
    // A copy is taken while the window is open, because folder() goes through the controller and
    // can't be called between TearDown and SetUp.
    const auto effectFolder = folder();
    for (const auto& c : cases)
    {
        // Closes the window left by the fixture or by the previous case, so the folder is changed
        // with no program running. The last case leaves its window open for the fixture's own
        // TearDown.
        TearDown();
        effectFolder.deleteRecursively();
        effectFolder.createDirectory();
        for (const auto& f : c.files)
            effectFolder.getChildFile (f).create();
        SetUp();
        EXPECT_EQ (effectFolder.getNumberOfChildFiles (juce::File::findFiles), c.expected)
            << c.files.joinIntoString (",");
    }
}
} // namespace
