// The preset strip shows every preset rendered on the open photo. Run under
// xvfb-run -a.
#include "app/PresetBrowserController.h"
#include "app/PresetImageButtonHoverOverComponent.h"
#include "app/RenderScheduler.h"
#include "imaging/SxImageRgbaBytes.h"
#include "tests/app/MainWindowTestSupport.h"
#include "ui/PreferenceKeys.h"

using namespace quillet::test;

namespace
{
// Checks that the preset strip's thumbnails are the presets rendered on the open photo. Each test
// writes a generated picture to disk, opens it through the main window and waits until the look
// renderer is idle before it reads the buttons' images. The expected pictures come from calling
// the static render directly on the scheduler's preview source, so a match covers both the
// rendering and its delivery to the right button. Opening waits for the preview only; looks may
// still be pending until waitForLooks returns.
class PresetLooks : public MainWindowTest
{
protected:
    PresetImageList& list() { return component().getPresetBrowser()->getBrowser().getList(); }
    PresetLookRenderer& renderer() { return component().getPresetBrowser()->getLooks().getRenderer(); }

    /** A photo with colour and texture: a hue ramp crossed by rings. */
    void openTexturedPhoto (const juce::String& name, juce::Colour tint)
    {
        const auto file = juce::File (testRootFolder()).getChildFile (name);
        juce::Image pixels (juce::Image::RGB, 240, 180, true);
        {
            // The rings share the centre (120, 90): r = 10 gives an ellipse at (110, 80) that is
            // 20 wide and high. The larger ones run off the picture, so the texture reaches its
            // edges.
            juce::Graphics g (pixels);
            g.setGradientFill (juce::ColourGradient (tint, 0, 0, juce::Colours::navy, 240, 180, false));
            g.fillAll();
            g.setColour (juce::Colours::white);
            for (int r = 10; r < 200; r += 14)
                g.drawEllipse (120.0f - r, 90.0f - r, 2.0f * r, 2.0f * r, 3.0f);
        }
        // juce::FileOutputStream appends to an existing file, so a leftover picture has to go
        // first.
        file.deleteFile();
        {
            // The inner scope closes the stream, which flushes the last bytes to disk before
            // openImage reads the file.
            juce::FileOutputStream out (file);
            ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (pixels, out));
        }
        ASSERT_TRUE (component().openImage (file, true));
        waitForPreview();
    }

    void waitForLooks()
    {
        // Gives up after about 60 seconds of 20 ms steps; the assertion below then reports a
        // renderer that is still busy.
        for (int waited = 0; waited < 60000 && ! renderer().isIdle(); waited += 20)
            run (20);
        run (50); // the last look's delivery
        ASSERT_TRUE (renderer().isIdle());
    }

    // Exact comparison without tolerance. An invalid image equals nothing, not even another
    // invalid one, so a missing picture cannot pass as a match.
    static bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds())
            return false;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    }

    // Dereferences without a check, so call it only once a photo is open and its preview source
    // exists.
    const SxImageRgbaBytes& previewSource() { return *component().getRenderScheduler().getPreviewSource(); }
};
} // namespace

TEST_F (PresetLooks, EveryThumbnailIsItsPresetRenderedOnThePhotoAtThumbnailSize)
{
    openTexturedPhoto ("looks-photo.png", juce::Colours::orange);
    waitForLooks();

    const int side = list().lookSide();
    const auto presets = list().getShownPresets();
    ASSERT_EQ (presets.size(), 27);
    for (const auto& preset : presets)
    {
        const auto shown = list().getButtonFor (preset.getFileNameWithoutExtension())->getNormalImage();
        EXPECT_EQ (shown.getWidth(), side) << preset.getFileName();
        // The test photo is 240 x 180, so the height is three quarters of the width: a side of 120
        // would give 90.
        EXPECT_EQ (shown.getHeight(), juce::roundToInt (side * 0.75)) << preset.getFileName();
    }
    for (const auto* name : { "01 Quillet", "18 Dark Lines", "27 Very Detailed" })
    {
        const auto preset = list().getButtonFor (name)->getPreset();
        const auto expected = PresetLookRenderer::render (previewSource(), preset, side);
        EXPECT_TRUE (samePixels (list().getButtonFor (name)->getNormalImage(), expected)) << name;
    }
    // Different presets give different looks.
    EXPECT_FALSE (samePixels (list().getButtonFor ("01 Quillet")->getNormalImage(),
                              list().getButtonFor ("18 Dark Lines")->getNormalImage()));
}

TEST_F (PresetLooks, ANewPhotoDropsTheKeptLooksAndTheSettingOffShowsTheStoredPictures)
{
    openTexturedPhoto ("looks-photo.png", juce::Colours::orange);
    waitForLooks();
    // This copy of the image handle keeps the first look's pixels alive after the button receives
    // another picture.
    const auto first = list().getButtonFor ("05 Colorize Medium")->getNormalImage();

    openTexturedPhoto ("looks-photo-green.png", juce::Colours::green);
    waitForLooks();
    const auto second = list().getButtonFor ("05 Colorize Medium")->getNormalImage();
    EXPECT_FALSE (samePixels (first, second));
    // Differing from the first look is not enough: the picture must also match a render of the
    // photo now open.
    EXPECT_TRUE (samePixels (second, PresetLookRenderer::render (previewSource(), list().getButtonFor ("05 Colorize Medium")->getPreset(),
                                                                  list().lookSide())));

    component().getSettings()->setValue (quillet::ui::preferenceKeys::showPresetsOnPhoto, false);
    component().setPresetsOnPhotoShown (false);
    run (50);
    const auto stored = list().getButtonFor ("05 Colorize Medium")->getNormalImage();
    // Needed before the next comparison, which an invalid image would satisfy as well.
    ASSERT_TRUE (stored.isValid());
    EXPECT_FALSE (samePixels (stored, second));
    EXPECT_TRUE (renderer().isIdle());
    EXPECT_FALSE (renderer().hasSource());
}

TEST_F (PresetLooks, APreviewDoesNotWaitForTheLooks)
{
    openTexturedPhoto ("looks-photo.png", juce::Colours::orange);
    waitForLooks();
    // A new crop-sized source: all 27 looks are asked for again.
    openTexturedPhoto ("looks-photo-green.png", juce::Colours::green);
    // The precondition of this test: with the looks already finished, the preview below would have
    // nothing to compete with.
    ASSERT_FALSE (renderer().isIdle());

    // Read before renderNow, so that only a preview completed after the request can raise the
    // count.
    const int before = component().getRenderScheduler().getCompletedPreviews();
    component().getRenderScheduler().renderNow();
    waitForPreview();
    EXPECT_GT (component().getRenderScheduler().getCompletedPreviews(), before);
    ASSERT_NE (component().getRenderScheduler().getPreviewResult(), nullptr);
    waitForLooks();
}

TEST_F (PresetLooks, TheHoverPreviewShowsTheLookAtThreeHundredPixels)
{
    openTexturedPhoto ("looks-photo.png", juce::Colours::orange);
    waitForLooks();
    auto* button = list().getButtonFor ("01 Quillet");
    ASSERT_NE (button, nullptr);
    // Opened by a direct call, so this test needs no real pointer and no hover delay.
    list().showHoverPreview (*button);
    for (int waited = 0; waited < 20000 && ! renderer().isIdle(); waited += 20)
        run (20);
    run (50);
    auto* preview = list().getHoverPreview();
    ASSERT_NE (preview, nullptr);
    const auto picture = preview->getPicture().getImage();
    // The photo is wider than high, so its width is the side that takes the full hover size.
    EXPECT_EQ (picture.getWidth(), PresetLookRenderer::hoverSide);
    EXPECT_TRUE (samePixels (picture, PresetLookRenderer::render (previewSource(), button->getPreset(), PresetLookRenderer::hoverSide)));

    // Hiding the strip closes it.
    component().getPresetBrowser()->getBrowser().slideOut();
    // Checked without running the message loop in between: slideOut itself has to drop the
    // preview, not a later timer or the end of a slide.
    EXPECT_EQ (list().getHoverPreview(), nullptr);
}
