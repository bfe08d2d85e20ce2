// Renders every control in its states into PNGs for a reviewer: one image
// per exhibit and a contact sheet "controls.png", in $QUILLET_GALLERY_DIR
// when set, else <tmp>/quillet-ui-gallery.
#include "tests/ui/ControlTestSupport.h"
#include "tests/ui/GallerySupport.h"
#include "ui/ColorHistoryAddon.h"
#include "ui/SegmentController.h"
#include "ui/SxCheckbox.h"
#include "ui/SxColorPicker.h"
#include "ui/SxLabelColorPicker.h"
#include "ui/SxLabelSegmentController.h"
#include "ui/SxLabelSlider.h"
#include "ui/SxNotifyButton.h"
#include "ui/SxPopoverComboBox.h"
#include "ui/SxRoundRectangleButton.h"
#include "ui/SxScrollingSegmentController.h"
#include "ui/SxThreeImageButton.h"

#include <functional>

using quillet::test::GuiTest;

namespace
{
const juce::Colour panelGrey (52, 52, 52);

// Stands in for the window around controls that open something. Those exhibits use its main
// component as the parent, and the lambdas hold it by reference, so it must outlive the loop that
// runs them.
struct GalleryHost : public quillet::test::ComponentModalHost, public ColorHistoryAddon
{
    GalleryHost()
    {
        // Six colours go in at construction, before any exhibit can open a colour selector.
        for (auto word : { 0xD4C34FFFu, 0x2020E0FFu, 0x30C060FFu, 0xFFFFFFFFu, 0x000000FFu, 0x8080D0FFu })
            addColorToHistory (word);
    }
};

/** One picture: a stage of the given size on the panel grey, holding what
    the function puts on it. */
struct Exhibit
{
    juce::String name;
    juce::Rectangle<int> size;
    // The stage only shows the components, because a JUCE parent does not own its children.
    // Whatever has to live until the picture is taken must also go into keep, which deletes it.
    std::function<void (juce::Component& stage, juce::OwnedArray<juce::Component>& keep)> build;
};

// Creates a control, gives its ownership to keep and shows it on the stage. The returned reference
// stays valid while keep holds the control, so callers use it for further set-up without deleting
// it.
template <typename T, typename... Args>
T& place (juce::Component& stage, juce::OwnedArray<juce::Component>& keep, juce::Rectangle<int> bounds, Args&&... args)
{
    auto* c = new T (std::forward<Args> (args)...);
    keep.add (c);
    stage.addAndMakeVisible (c);
    // Passing {} gives an empty rectangle, which leaves the control at the size its own
    // constructor chose. Such controls are then moved with setTopLeftPosition where needed.
    if (! bounds.isEmpty())
        c->setBounds (bounds);
    return *c;
}

// Paints the stage with all its children into a new image, without a window on screen.
juce::Image render (juce::Component& stage)
{
    juce::Image image (juce::Image::RGB, stage.getWidth(), stage.getHeight(), true);
    juce::Graphics g (image);
    // The image has no alpha channel, so the grey goes down first and shows through wherever the
    // controls paint nothing.
    g.fillAll (panelGrey);
    stage.paintEntireComponent (g, true);
    return image;
}
} // namespace

class SxControlGalleryTest : public GuiTest {};

TEST_F (SxControlGalleryTest, RendersEveryControlInItsStates)
{
    GalleryHost host;
    // Static variables can be used in the lambdas without a capture, and their addresses stay good
    // for as long as any control is bound to them.
    static float sliderValue = 0.35f;
    static int segmentIndex = 1;

    // Nothing is built here: each function runs later, in the loop, just before its picture is
    // taken. The order of the entries is also the order on the contact sheet.
    const std::vector<Exhibit> exhibits = {
        { "SxLabelSlider", { 260, 100 }, [] (auto& stage, auto& keep) {
              auto& a = place<SxLabelSlider> (stage, keep, {}, "taper", &stage, "Taper Length", false);
              a.bindFloat (&sliderValue);
              // Has the slider take up the bound value, 0.35, before the picture is taken.
              a.updateFromModel();
              auto& b = place<SxLabelSlider> (stage, keep, {}, "opacity", &stage, "Opacity (disabled)", false);
              b.getSlider().setValue (0.8, juce::dontSendNotification);
              b.setSliderEnabled (false);
              // Only the position changes, so the second slider keeps its own size and sits 50
              // pixels below the first.
              b.setTopLeftPosition (0, 50); } },
        { "SxLabelSlider_inline", { 260, 34 }, [] (auto& stage, auto& keep) {
              auto& a = place<SxLabelSlider> (stage, keep, {}, "size", &stage, "Size", true);
              a.getSlider().setValue (0.6, juce::dontSendNotification); } },
        { "SegmentController", { 260, 100 }, [] (auto& stage, auto& keep) {
              auto& large = place<SegmentController> (stage, keep, { 0, 0, 260, 27 });
              large.addSegments ({ "Fine", "Medium", "Bold" });
              large.setSelectedIndex (1);
              auto& small = place<SegmentController> (stage, keep, { 0, 35, 260, 22 });
              // One caption and three empty ones show how blank segments look, on a strip of 22
              // pixels instead of 27.
              small.addSegments ({ "1", "", "", "" });
              small.setSelectedIndex (0);
              auto& disabled = place<SegmentController> (stage, keep, { 0, 65, 260, 27 });
              disabled.addSegments ({ "Off", "On" });
              disabled.setSelectedIndex (1);
              // Disabled after the selection is made, so the picture shows a selected segment in
              // its disabled state.
              disabled.setSegmentsEnabled (false); } },
        { "SxLabelSegmentController", { 260, 90 }, [] (auto& stage, auto& keep) {
              // Both rows are given the address of the same static index. They differ in their
              // captions, bounds and the two flags.
              auto& a = place<SxLabelSegmentController> (stage, keep, { 0, 0, 260, 50 }, "strokes", "Stroke Width", &segmentIndex, false, false);
              a.addSegments ({ "Thin", "Medium", "Thick" });
              auto& b = place<SxLabelSegmentController> (stage, keep, { 0, 55, 260, 30 }, "mode", "Mode", &segmentIndex, true, true);
              b.addSegments ({ "A", "B", "C" }); } },
        { "SxScrollingSegmentController", { 320, 80 }, [] (auto& stage, auto& keep) {
              auto& a = place<SxScrollingSegmentController> (stage, keep, { 0, 0, 320, 30 }, false);
              juce::StringArray captions;
              // Ten captions on a strip of 320 pixels would have only 32 pixels each if all were
              // to fit at once.
              for (int i = 0; i < 10; ++i)
                  captions.add ("Cat " + juce::String (i + 1));
              a.addSegments (captions);
              a.setSelectedIndex (2);
              auto& b = place<SxScrollingSegmentController> (stage, keep, { 0, 45, 320, 30 }, true);
              b.addSegments ({ "All", "Mine", "Fav" }); } },
        { "SxCheckbox", { 200, 70 }, [] (auto& stage, auto& keep) {
              place<SxCheckbox> (stage, keep, {}, "tips", "Show Tooltips", nullptr);
              auto& b = place<SxCheckbox> (stage, keep, {}, "location", "Use Image Location", nullptr);
              b.setChecked (true);
              b.setTopLeftPosition (0, 35); } },
        { "SxRoundRectangleButton", { 170, 60 }, [] (auto& stage, auto& keep) {
              // The first pass draws the normal row at y = 5, the second the pressed row at y =
              // 35.
              for (int pressed = 0; pressed < 2; ++pressed)
              {
                  // The factory functions return owning pointers, so these buttons cannot go
                  // through place and are added to the stage and to keep by hand.
                  auto ok = SxRoundRectangleButton::makeOkButton ("ok", "Ok");
                  auto cancel = SxRoundRectangleButton::makeCancelButton ("cancel", "Cancel");
                  ok->setTopLeftPosition (5, 5 + pressed * 30);
                  cancel->setTopLeftPosition (90, 5 + pressed * 30);
                  for (auto* b : { ok.get(), cancel.get() })
                  {
                      b->setState (pressed ? juce::Button::buttonDown : juce::Button::buttonNormal);
                      stage.addAndMakeVisible (b);
                  }
                  // Ownership moves to keep only now, after the last use of the local pointers.
                  // Without the release the buttons would be deleted at the end of the pass and
                  // vanish from the stage.
                  keep.add (ok.release());
                  keep.add (cancel.release());
              } } },
        { "SxNotifyButton", { 120, 40 }, [] (auto& stage, auto& keep) {
              juce::Image icon (juce::Image::ARGB, 40, 30, true);
              {
                  // The inner block ends the Graphics object, and with it the drawing, before the
                  // icon is handed to the buttons.
                  juce::Graphics g (icon);
                  g.setColour (juce::Colour (200, 200, 200));
                  g.drawRoundedRectangle (4.0f, 4.0f, 32.0f, 22.0f, 4.0f, 2.0f);
              }
              for (int i = 0; i < 3; ++i)
              {
                  // The three buttons start at x = 5, 45 and 85. Being 36 wide, they leave gaps of
                  // 4 pixels.
                  auto& b = place<SxNotifyButton> (stage, keep, { 5 + i * 40, 5, 36, 30 }, "newsButton");
                  b.setImage (icon);
                  // Shows the three cases of the badge: 0 hides it, 3 appears as it is, and 12 is
                  // clamped to 9.
                  b.setCount (i == 0 ? 0 : (i == 1 ? 3 : 12));
              } } },
        { "SxThreeImageButton", { 260, 40 }, [] (auto& stage, auto& keep) {
              auto& a = place<SxThreeImageButton> (stage, keep, { 5, 8, 120, 22 }, "presets", "Presets",
                                                   SxControlImages::threeSlice (false), SxControlImages::threeSlice (true));
              // The first button needs no further set-up. This keeps the compiler from warning
              // about the unused reference.
              juce::ignoreUnused (a);
              auto& b = place<SxThreeImageButton> (stage, keep, { 135, 8, 120, 22 }, "adjust", "Adjust (selected)",
                                                   SxControlImages::threeSlice (false), SxControlImages::threeSlice (true));
              // Selecting makes the button use its pressed images although no mouse is down.
              b.setSelected (true); } },
        { "SxColorPicker_chips", { 260, 100 }, [] (auto& stage, auto& keep) {
              auto& a = place<SxLabelColorPicker> (stage, keep, {}, "edge", "Edge Color", nullptr, false, false);
              a.getPicker().setColorWord (0xD4C34FFFu);
              auto& b = place<SxLabelColorPicker> (stage, keep, {}, "glow", "Glow Color (alpha)", nullptr, true, true);
              b.getPicker().setColorWord (0x2020E080u);
              b.setTopLeftPosition (0, 38); } },
        { "SxColorPicker_callout", { 420, 420 }, [&host] (auto& stage, auto& keep) {
              // The picker is placed in host.main instead of on the stage, and host.main is sized
              // first. It becomes a child of the stage at the end, so the picture takes in
              // everything showing inside it.
              host.main.setSize (420, 420);
              auto& picker = place<SxColorPicker> (host.main, keep, { 380, 10, 23, 23 }, "edgeColor", nullptr, false);
              picker.setColorWord (0xD4C34FFFu);
              picker.openSelector();
              stage.addAndMakeVisible (host.main); } },
        { "SxColorPicker_fullWindow", { 320, 500 }, [&host] (auto& stage, auto& keep) {
              host.main.setSize (320, 500);
              auto& picker = place<SxColorPicker> (host.main, keep, { 280, 10, 23, 23 }, "paperColor", nullptr, true);
              // The mode is set before openSelector, so that it is in force when the selector
              // opens.
              picker.setFullWindow (true);
              picker.setColorWord (0x8080D0FFu);
              picker.openSelector();
              stage.addAndMakeVisible (host.main); } },
        { "SxPopoverComboBox", { 420, 300 }, [&host] (auto& stage, auto& keep) {
              host.main.setSize (420, 300);
              auto& anchor = place<juce::TextButton> (host.main, keep, { 190, 10, 40, 24 }, "Sort");
              auto& list = place<SxPopoverComboBox> (host.main, keep, {}, "sortPopover", 180, 200, true);
              for (int i = 0; i < 20; ++i)
                  list.addItem ("Choice " + juce::String (i + 1));
              // Items are addressed by their text, so this must match a caption made in the loop:
              // "Choice 2" is the one added at i = 1.
              list.setItemEnabled ("Choice 2", false);
              list.showPopup (&anchor);
              stage.addAndMakeVisible (host.main); } },
    };

    // The widest exhibits are 420 pixels, which leaves a margin of 10 on either side.
    const int sheetWidth = 440;
    int sheetHeight = 0;
    // Must add up the same step as y advances by below, or the last pictures would run off the
    // sheet. An exhibit 100 pixels high takes 144.
    for (const auto& e : exhibits)
        sheetHeight += e.size.getHeight() + 44;

    juce::Image sheet (juce::Image::RGB, sheetWidth, sheetHeight, true);
    juce::Graphics sheetGraphics (sheet);
    sheetGraphics.fillAll (juce::Colour (120, 120, 120));
    int y = 0;

    for (const auto& e : exhibits)
    {
        juce::Component stage;
        stage.setSize (e.size.getWidth(), e.size.getHeight());
        // Declared after the stage, so it is destroyed first, even when a failed assertion leaves
        // the loop early. Its components then go while their parent still exists.
        juce::OwnedArray<juce::Component> keep;
        e.build (stage, keep);
        // Work the controls have posted to the message queue must run before the picture is taken,
        // or it would show them half updated.
        deliverPendingMessages();

        const auto picture = render (stage);
        // A failed write ends the whole test here, so neither the later exhibits nor the contact
        // sheet are written.
        ASSERT_TRUE (quillet::test::writeGalleryImage (picture, e.name));

        sheetGraphics.setColour (juce::Colours::white);
        sheetGraphics.setFont (12.0f);
        sheetGraphics.drawText (e.name, 10, y + 4, sheetWidth - 20, 14, juce::Justification::left);
        // The name takes y + 4 to y + 18 and the picture starts at y + 22. Another 22 pixels stay
        // free below it, which makes up the 44 added to each height.
        sheetGraphics.drawImageAt (picture, 10, y + 22);
        y += e.size.getHeight() + 44;

        // Close what the exhibit opened before its components go.
        for (auto* c : keep)
        {
            if (auto* picker = dynamic_cast<SxColorPicker*> (c))
                picker->closeSelector();
            if (auto* list = dynamic_cast<SxPopoverComboBox*> (c))
                list->closePopup();
        }
        stage.removeAllChildren();
        // The host outlives every exhibit, so its main component is emptied for the next one. This
        // only detaches the children; keep deletes them at the end of the pass.
        host.main.removeAllChildren();
    }

    ASSERT_TRUE (quillet::test::writeGalleryImage (sheet, "controls"));
    std::cout << "Control gallery written to " << quillet::test::galleryFolder().getFullPathName() << std::endl;
}
