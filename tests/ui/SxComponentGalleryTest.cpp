// Renders each base component into a PNG so that a reviewer can look at
// them: into $QUILLET_GALLERY_DIR when set, else a temporary folder.
#include "tests/ui/GallerySupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ActivityIndicator.h"
#include "ui/ColorComponent.h"
#include "ui/HorizontalTileComponent.h"
#include "ui/SxAlertPaintComponent.h"
#include "ui/SxBorderComponent.h"
#include "ui/SxColorComponent.h"
#include "ui/SxImageComponent.h"
#include "ui/SxLabel.h"
#include "ui/SxMainLookAndFeel.h"
#include "ui/SxRoundedComponent.h"
#include "ui/SxScrollerLookAndFeel.h"
#include "ui/SxSliderLookAndFeel.h"
#include "ui/WhiteTurquoiseThickBorderComponent.h"

#include <functional>

using quillet::test::galleryFolder;
using quillet::test::GuiTest;

namespace
{
// Despite the name this is a vertical gradient: both colour points have x = 0, so the colour
// changes from top to bottom alone.
juce::Image solidStrip (int width, int height, juce::Colour top, juce::Colour bottom)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, bottom, 0.0f, (float) height, false));
    g.fillAll();
    return image;
}

// The name serves both as the picture's file name and as its caption on the sheet. The factory
// delays creation until the exhibit's turn, and the size is applied afterwards by the loop.
struct Exhibit
{
    juce::String name;
    std::function<std::unique_ptr<juce::Component>()> make;
    juce::Rectangle<int> size;
};
} // namespace

class SxComponentGalleryTest : public GuiTest {};

TEST_F (SxComponentGalleryTest, RendersEveryBaseComponent)
{
    // Both look-and-feel objects are declared before the components that are drawn with them, so
    // they are destroyed after them.
    SxMainLookAndFeel mainLookAndFeel;
    SxScrollerLookAndFeel scrollerLookAndFeel;

    const std::vector<Exhibit> exhibits = {
        { "SxColorComponent", [] { auto c = std::make_unique<SxColorComponent> ("topBar"); c->setColour (0x414141FFu); return c; }, { 160, 33 } },
        { "ColorComponent", [] { return std::make_unique<ColorComponent> ("body", juce::Colour (32, 32, 32)); }, { 160, 60 } },
        { "SxBorderComponent", [] { return std::make_unique<SxBorderComponent> ("border", juce::Colour (250, 250, 250)); }, { 120, 80 } },
        { "WhiteTurquoiseThickBorderComponent", [] { return std::make_unique<WhiteTurquoiseThickBorderComponent> ("selection"); }, { 120, 80 } },
        { "SxRoundedComponent", [] { return std::make_unique<SxRoundedComponent> ("plain", false, false, false); }, { 220, 140 } },
        { "SxRoundedComponent_header_inner", [] { return std::make_unique<SxRoundedComponent> ("panel", true, false, true); }, { 220, 160 } },
        { "SxRoundedComponent_shadow", [] { return std::make_unique<SxRoundedComponent> ("dialog", true, true, true); }, { 280, 220 } },
        { "SxLabel", [] {
              auto l = std::make_unique<SxLabel> ("SxLabelSliderLabel", "Taper Length");
              l->setFont (juce::Font (12.0f));
              l->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
              return l; }, { 190, 23 } },
        { "SxImageComponent", [] {
              auto i = std::make_unique<SxImageComponent> ("image");
              i->setImage (solidStrip (64, 64, juce::Colour (79, 195, 212), juce::Colour (28, 112, 131)));
              return i; }, { 64, 64 } },
        { "HorizontalTileComponent", [] {
              // The three strips are 12, 2 and 12 wide and share the exhibit's height of 27.
              return std::make_unique<HorizontalTileComponent> (solidStrip (12, 27, juce::Colour (90, 90, 90), juce::Colour (50, 50, 50)),
                                                                 solidStrip (2, 27, juce::Colour (70, 70, 70), juce::Colour (40, 40, 40)),
                                                                 solidStrip (12, 27, juce::Colour (90, 90, 90), juce::Colour (50, 50, 50))); }, { 200, 27 } },
        { "SxAlertPaintComponent", [] {
              return std::make_unique<SxAlertPaintComponent> ("message", "The photo could not be opened. It may be damaged, "
                                                                         "or saved in a format Quillet Art does not read."); }, { 300, 90 } },
        { "ActivityIndicator", [] { return std::make_unique<ActivityIndicator>(); }, { 100, 100 } },
        { "ActivityIndicator_stopped", [] { auto a = std::make_unique<ActivityIndicator>(); a->setStopped (true); return a; }, { 100, 100 } },
        { "SxSlider_track", [] {
              auto s = std::make_unique<juce::Slider> ("slider");
              s->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
              s->setColour (juce::Slider::backgroundColourId, juce::Colours::transparentBlack);
              s->setColour (juce::Slider::trackColourId, juce::Colours::transparentBlack);
              // The look is a shared instance that the slider does not own; the loop takes it off
              // again once the snapshot is made.
              s->setLookAndFeel (&SxSliderLookAndFeel::getSharedInstance());
              s->setRange (0.0, 1.0);
              s->setValue (0.35);
              return s; }, { 200, 20 } },
    };

    const auto folder = galleryFolder();
    const auto background = juce::Colour (120, 120, 120); // the main component's grey
    // The widest exhibit is 300; drawn at x = 10 it ends at 310 and still fits.
    const int sheetWidth = 320;
    int sheetHeight = 0;

    // This sum has to match the step of y in the drawing loop: 22 above the picture for the
    // caption and 12 below it. The 14 exhibits come to 1197 + 14 * 34 = 1673 pixels.
    for (const auto& e : exhibits)
        sheetHeight += e.size.getHeight() + 34;

    // The extra 120 pixels hold the tooltip and the scroll bar, which are drawn after the loop and
    // are not part of the list.
    juce::Image sheet (juce::Image::RGB, sheetWidth, sheetHeight + 120, true);
    juce::Graphics sheetGraphics (sheet);
    sheetGraphics.fillAll (background);
    int y = 0;

    for (const auto& e : exhibits)
    {
        auto component = e.make();
        // A new component may have no size, and a snapshot of empty bounds would show nothing, so
        // the size comes first.
        component->setSize (e.size.getWidth(), e.size.getHeight());
        auto picture = component->createComponentSnapshot (component->getLocalBounds());
        // The slider is the one exhibit with a look of its own, so the cast finds it without a
        // flag in the list.
        if (auto* s = dynamic_cast<juce::Slider*> (component.get()))
            s->setLookAndFeel (nullptr);

        // The frame adds 10 pixels on every side, and the grey fill shows through wherever the
        // component leaves pixels transparent.
        juce::Image framed (juce::Image::RGB, picture.getWidth() + 20, picture.getHeight() + 20, true);
        {
            // The block ends the graphics context before the image is written, so the drawing is
            // finished by then.
            juce::Graphics g (framed);
            g.fillAll (background);
            g.drawImageAt (picture, 10, 10);
        }

        ASSERT_TRUE (quillet::test::writeGalleryImage (framed, e.name));

        sheetGraphics.setColour (juce::Colours::white);
        sheetGraphics.setFont (12.0f);
        // The caption covers y + 4 to y + 18 and so stays clear of the picture at y + 22.
        sheetGraphics.drawText (e.name, 10, y + 4, sheetWidth - 20, 14, juce::Justification::left);
        sheetGraphics.drawImageAt (picture, 10, y + 22);
        y += e.size.getHeight() + 34;
    }

    // The tooltip, as the main look-and-feel draws it.
    const juce::String tip ("Hold down to view the original image for a quick comparison");
    // Just the size of these bounds is used; the pointer position and the 1000 by 1000 area merely
    // give the calculation room.
    const auto tipBounds = mainLookAndFeel.getTooltipBounds (tip, {}, { 0, 0, 1000, 1000 });
    // The alpha channel lets the sheet's grey show where the tooltip leaves pixels clear.
    juce::Image tipImage (juce::Image::ARGB, tipBounds.getWidth(), tipBounds.getHeight(), true);
    {
        juce::Graphics g (tipImage);
        mainLookAndFeel.drawTooltip (g, tip, tipImage.getWidth(), tipImage.getHeight());
    }
    sheetGraphics.setColour (juce::Colours::white);
    sheetGraphics.drawText ("SxMainLookAndFeel tooltip", 10, y + 4, sheetWidth - 20, 14, juce::Justification::left);
    sheetGraphics.drawImageAt (tipImage, 10, y + 22);

    // A scroll bar with the scroller look: thumb only.
    juce::ScrollBar bar (false);
    bar.setLookAndFeel (&scrollerLookAndFeel);
    bar.setColour (juce::ScrollBar::thumbColourId, juce::Colour (200, 200, 200));
    bar.setSize (200, 10);
    // The limits must come before the current range, which JUCE confines to them; with the default
    // limits of 0 to 1 the values below would be cut.
    bar.setRangeLimits (0.0, 100.0);
    // Start 30 and size 30 out of 100: the thumb covers the stretch from 30 to 60.
    bar.setCurrentRange (30.0, 30.0);
    // The tooltip ends at y + 22 plus its height, so the bar follows 8 pixels below it.
    sheetGraphics.drawImageAt (bar.createComponentSnapshot (bar.getLocalBounds()), 10, y + 30 + tipImage.getHeight());
    // The bar lets go of the look before either of them is destroyed.
    bar.setLookAndFeel (nullptr);

    const auto sheetFile = folder.getChildFile ("gallery.png");
    // A JUCE file output stream appends to an existing file, so without this a second run would
    // add its picture behind the old one.
    sheetFile.deleteFile();
    {
        // The stream lives in its own block so that it is flushed and closed before the size is
        // read below.
        juce::FileOutputStream out (sheetFile);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (sheet, out));
    }
    // A rough lower limit that catches an empty or cut-off file; judging the picture is left to
    // the person looking at it.
    EXPECT_GT (sheetFile.getSize(), 1000);
    std::cout << "Gallery written to " << folder.getFullPathName() << std::endl;
}
