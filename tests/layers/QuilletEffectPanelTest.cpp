// The line-art effect's parameter panel (needs a display: run under xvfb-run -a).
// With QUILLET_PANEL_SNAPSHOT=<file.png> the built panel is also saved as a picture.

#include "tests/layers/QuilletEffectTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/SxLabelSegmentController.h"
#include "ui/SxLabelSlider.h"
#include "ui/SxMainTabComponent.h"

#include <atomic>
#include <thread>

namespace
{
using namespace quillet::test;

// Every test starts with the page already built, because the constructor makes the controls. The
// photo is only 8 by 8 pixels, which is enough to give the effect a document to belong to.
class QuilletEffectPanel : public GuiTest
{
protected:
    QuilletEffectPanel() : stack (makeSyntheticPhoto (8, 8))
    {
        // The contrast is set before the controls exist, so the slider can show 0.6 only if
        // building the page reads the effect's current parameters.
        auto p = QuilletEffectParameters();
        p.contrast = 0.6f;
        stack.effect->setParameters (p);
        stack.effect->createControls();
    }

    // A destructor's body runs before the members are destroyed, so the controls go while the
    // effect and its document still exist. One test below has closed the panel by then, so
    // destroyControls() has to accept a second call.
    ~QuilletEffectPanel() override { stack.effect->destroyControls(); }

    // The search stops at the first control with the name. The result is null both for an unknown
    // name and for a control of another type, and the pointer is good only until
    // destroyControls().
    template <typename Control>
    Control* control (const juce::String& name)
    {
        for (auto* c : stack.effect->controls)
            if (c->getName() == name)
                return dynamic_cast<Control*> (c);
        return nullptr;
    }

    // Usable only while the effect has a tab, since the first one is dereferenced unchecked.
    SxMainTabComponent& page() { return *stack.effect->tabs.getFirst(); }

    EffectStack stack;
};

TEST_F (QuilletEffectPanel, BuildsTheControlsInOrderWithCaptionsAndTooltips)
{
    // This has to be an ASSERT: page() below dereferences the first tab, so the test must stop
    // here if there is none.
    ASSERT_EQ (stack.effect->tabs.size(), 1);
    EXPECT_EQ (page().getTabName(), "Adjust");

    struct Row { const char* name; const char* caption; const char* tooltip; };
    const Row sliders[] = {
        { "preSharpenSlider", "Detail", "Increases the amount of intersecting lines" },
        { "colorizeSlider", "Colorize Detail", "Adds color to the lines" },
        { "strokeLengthSlider", "Taper Length", "Creates an abstract style with longer intersecting lines." },
        { "lightenSlider", "Lighten", "Illuminates the whole scene" },
        { "brightenLightSlider", "Brighten", "Illuminates or darkens the outlines" },
        { "postSharpenSlider", "Edge Sharpen", "Defines and emphasizes the lines" },
        { "saturationSlider", "Color Boost", "Enhances the overall color" },
        { "contrastSlider", "Contrast", "Darkens the shaded areas and brightens the light ones." },
        { "smoothingSlider", "Smoothing", "Softens and curves the lines" } };

    // Starts below zero so that a first slider at the very top of the page, y = 0, passes too.
    int previousTop = -1;
    for (const auto& row : sliders)
    {
        auto* slider = control<SxLabelSlider> (row.name);
        ASSERT_NE (slider, nullptr) << row.name;
        EXPECT_EQ (slider->getCaptionLabel().getText(), row.caption);
        EXPECT_EQ (slider->getSlider().getTooltip(), row.tooltip);
        EXPECT_EQ (slider->getSlider().getMinimum(), 0.0);
        EXPECT_EQ (slider->getSlider().getMaximum(), 1.0);
        // The slider's origin is converted to page coordinates. A slider inside a row reports its
        // own position relative to that row, which could not be compared with sliders elsewhere on
        // the page.
        const int top = page().getLocalPoint (slider, juce::Point<int>()).y;
        // Equal tops are allowed because controls can share a row: nine sliders and two segment
        // controls are looked up here, but the page has only eight items.
        EXPECT_GE (top, previousTop) << row.name << " sits below the control before it";
        previousTop = top;
    }

    // 0.6f widened to double is about 0.60000002, too far from 0.6 for this comparison. It passes
    // only because the slider holds a value snapped to its own step.
    EXPECT_DOUBLE_EQ (control<SxLabelSlider> ("contrastSlider")->getSlider().getValue(), 0.6)
        << "the sliders show the bound values";

    auto* detailStyle = control<SxLabelSegmentController> ("detailSizeSegment");
    auto* taperStyle = control<SxLabelSegmentController> ("strokeStyleSegment");
    ASSERT_NE (detailStyle, nullptr);
    ASSERT_NE (taperStyle, nullptr);
    EXPECT_EQ (detailStyle->getCaptionLabel().getText(), "Detail Style");
    EXPECT_EQ (detailStyle->getSegmentController().getCaptions(), juce::StringArray ({ "Sharp", "Soft", "Glow" }));
    EXPECT_EQ (detailStyle->getCaptionLabel().getTooltip(), "Choose the detail style");
    EXPECT_EQ (detailStyle->getSegmentController().getSegment (1)->getTooltip(), "Creates a dreamy glow to color and light");
    EXPECT_EQ (taperStyle->getCaptionLabel().getText(), "Taper Style");
    EXPECT_EQ (taperStyle->getSegmentController().getCaptions(), juce::StringArray ({ "Light", "Dark" }));
    EXPECT_EQ (taperStyle->getSegmentController().getSegment (1)->getTooltip(), "Creates black outlines");

    // These are the page's direct items from top to bottom. The three names ending in "Row" are
    // containers, so a slider inside one is absent from this list.
    const juce::StringArray itemOrder { "detailRow", "detailSizeSegment", "strokeLengthSlider", "strokeStyleSegment",
                                        "lightenRow", "postSharpenSlider", "colorRow", "smoothingSlider" };
    // Stops the test on a different count, so the loop below cannot ask for an item that is not
    // there.
    ASSERT_EQ (page().getItemCount(), itemOrder.size());
    for (int i = 0; i < itemOrder.size(); ++i)
    {
        EXPECT_EQ (page().getItem (i)->getName(), itemOrder[i]);
        EXPECT_GE (page().getItem (i)->getHeight(), 30) << "a row squeezed out of the column: " << itemOrder[i];
    }

    // An unset variable yields the empty default, so an ordinary run writes no file.
    if (const auto path = juce::SystemStats::getEnvironmentVariable ("QUILLET_PANEL_SNAPSHOT", {}); path.isNotEmpty())
    {
        // The picture ends 12 pixels below the last item instead of covering the page's whole
        // height.
        juce::Image picture (juce::Image::ARGB, page().getWidth(), page().getItem (itemOrder.size() - 1)->getBottom() + 12, true);
        juce::Graphics g (picture);
        // Painted first, so places the page leaves transparent come out dark grey in the picture.
        g.fillAll (juce::Colour (0xff3a3a3a));
        page().paintEntireComponent (g, true);
        // A juce::FileOutputStream opened on an existing file writes at its end, so without this a
        // second run would append its picture to the old one.
        juce::File (path).deleteFile();
        juce::FileOutputStream out { juce::File (path) };
        juce::PNGImageFormat().writeImageToStream (picture, out);
    }
}

TEST_F (QuilletEffectPanel, CaptionsFollowTheTaperStyle)
{
    auto* lighten = control<SxLabelSlider> ("lightenSlider");
    auto* brighten = control<SxLabelSlider> ("brightenLightSlider");

    SxPropertySet set;
    // Starts from the current parameters, so the style is the only value that differs in the
    // loaded set.
    auto p = stack.effect->getParameters();
    p.strokeStyle = 1;
    p.writeTo (set);
    stack.effect->loadSettings (set, false);
    EXPECT_EQ (lighten->getCaptionLabel().getText(), "Blacken");
    EXPECT_EQ (brighten->getCaptionLabel().getText(), "Darken");

    // A click on "Light" writes the style and the captions change back.
    auto* taperStyle = control<SxLabelSegmentController> ("strokeStyleSegment");
    taperStyle->getSegmentController().getSegment (0)->triggerClick();
    // triggerClick() only posts a message. Until it is delivered the style is still 1 and the
    // checks below would fail.
    deliverPendingMessages();
    EXPECT_EQ (stack.effect->getParameters().strokeStyle, 0);
    EXPECT_EQ (lighten->getCaptionLabel().getText(), "Lighten");
    EXPECT_EQ (brighten->getCaptionLabel().getText(), "Brighten");
    // The count runs from the start of the test, so loading the settings and clicking together
    // cost exactly one render request.
    EXPECT_EQ (stack.document.renderRequests, 1);
}

TEST_F (QuilletEffectPanel, MovingASliderWritesTheParameterAndAsksForARender)
{
    // The synchronous notification runs the slider's listeners before setValue() returns, so the
    // checks can follow without delivering messages.
    control<SxLabelSlider> ("strokeLengthSlider")->getSlider().setValue (0.8, juce::sendNotificationSync);

    EXPECT_FLOAT_EQ (stack.effect->getParameters().strokeLength, 0.8f);
    EXPECT_EQ (stack.document.changes, 1);
    EXPECT_EQ (stack.document.renderRequests, 1);
    EXPECT_TRUE (stack.effect->isDirty());
}

TEST_F (QuilletEffectPanel, RandomisingShowsTheNewValuesAndClosingForgetsTheControls)
{
    stack.effect->randomize();
    // The slider shows hundredths while the parameter may be finer: a smoothing of 0.4567 is
    // expected to read 0.46.
    EXPECT_FLOAT_EQ ((float) control<SxLabelSlider> ("smoothingSlider")->getSlider().getValue(),
                     std::round (stack.effect->getParameters().smoothing * 100.0f) / 100.0f);

    stack.effect->destroyControls();
    EXPECT_TRUE (stack.effect->tabs.isEmpty());
    EXPECT_TRUE (stack.effect->controls.isEmpty());
    stack.effect->updateControls();   // nothing left to touch
    stack.effect->randomize();
}
} // namespace

// The controls write on the message thread while the render thread copies the
// parameters: the writes and the copy take one lock, so ThreadSanitizer
// (scripts/sanitize --thread layers) reports no race here.
TEST_F (QuilletEffectPanel, ARenderWhileTheControlsMoveSeesWholeValuesAndTheLastWins)
{
    auto* detail = control<SxLabelSlider> ("preSharpenSlider");
    auto* style = control<SxLabelSegmentController> ("strokeStyleSegment");
    ASSERT_NE (detail, nullptr);
    ASSERT_NE (style, nullptr);

    // The lookups above use ASSERT, which returns from the test, so they must come before the
    // thread starts: destroying a std::thread that is still joinable ends the program.
    std::atomic<bool> moving { true };
    std::atomic<int> renders { 0 };
    std::thread renderThread ([&]
    {
        // The second condition guarantees two renders even if the slider loop finishes before this
        // thread gets its first turn.
        while (moving.load() || renders.load() < 2)
        {
            stack.effect->setDirty (true);
            stack.render (false);
            ++renders;
        }
    });

    // The last pass has i = 100, which leaves the slider at 1.0 and the style at 100 % 2 = 0.
    // Those are the values expected at the end, so changing the loop's limit changes them too.
    for (int i = 0; i <= 100; ++i)
    {
        detail->getSlider().setValue (i / 100.0, juce::sendNotificationSync);
        // Called directly instead of through a click, so the style is written within this pass
        // without waiting for a message.
        style->segmentChanged (i % 2, nullptr);
    }
    // The flag has to be cleared before the join, or the render loop would not end and join()
    // would wait for ever.
    moving = false;
    renderThread.join();

    EXPECT_GE (renders.load(), 2);
    EXPECT_FLOAT_EQ (stack.effect->getParameters().preSharpen, 1.0f);
    EXPECT_EQ (stack.effect->getParameters().strokeStyle, 0);
}
