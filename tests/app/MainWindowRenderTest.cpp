// The real window with a photo: "Rendering..." while the preview renders,
// the line art after it, the zoom buttons and Original held and released.
#include "app/GenericAppDocument.h"
#include "app/MainLayout.h"
#include "tests/app/MainWindowTestSupport.h"
#include "tests/ui/ControlTestSupport.h"
#include "tests/ui/GallerySupport.h"
#include "ui/GenericAppDocumentMouseInterceptCallback.h"
#include "ui/SxActivityContainer.h"
#include "ui/SxLabelSlider.h"

#include <gtest/gtest.h>

namespace
{
using MainWindowRender = quillet::test::MainWindowTest;

// Finds a tool-bar button by name among the layout's buttons, or gives nullptr when none matches.
juce::Button* button (GenericAppComponent& component, const juce::String& name)
{
    for (auto* b : component.getLayout()->getButtons())
        if (b->getName() == name)
            return b;
    return nullptr;
}

// Runs the message loop in slices of 20 ms, so the messages that finish a render can arrive while
// the test waits. The limit counts slices, not measured time: 60000 allows 3000 of them. The
// condition is asked once more at the end, so success in the last slice still counts.
bool waitUntil (const std::function<bool()>& condition, int limitMs = 60000)
{
    for (int waited = 0; waited < limitMs && ! condition(); waited += 20)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    return condition();
}
} // namespace

TEST_F (MainWindowRender, APhotoRendersBehindTheIndicatorAndTheButtonsDriveTheView)
{
    // Passing false leaves the preview still rendering on return, which the first checks depend
    // on.
    openPhoto (false);
    auto& scheduler = component().getRenderScheduler();
    auto* view = component().getDocument();
    ASSERT_NE (view, nullptr);

    EXPECT_TRUE (scheduler.isRendering());
    ASSERT_NE (scheduler.getIndicator(), nullptr);
    EXPECT_EQ (scheduler.getIndicator()->getParentComponent(), view);
    EXPECT_FALSE (component().areControlsEnabled()) << "controls wait while the preview renders";

    ASSERT_TRUE (waitUntil ([&] { return ! scheduler.isRendering(); }));
    EXPECT_EQ (scheduler.getIndicator(), nullptr);
    EXPECT_TRUE (component().areControlsEnabled());
    ASSERT_NE (scheduler.getPreviewResult(), nullptr);
    // Compares the image objects themselves: the view shows the scheduler's result, not another
    // picture that looks alike.
    EXPECT_EQ (view->getImage(), scheduler.getPreviewResult());
    EXPECT_GT (view->getZoom(), 0.0f);
    EXPECT_TRUE (quillet::test::writeGalleryImage (component().createComponentSnapshot (component().getLocalBounds()),
                                                   "main-window-rendered"));

    // Zoom in and out through the tool-bar buttons.
    const float fitted = view->getZoom();
    quillet::test::SimulatedMouse mouse (component());
    // Converts a button's centre into the main component's coordinates, which the simulated mouse
    // works in.
    auto centreOf = [this] (juce::Button* b) { return component().getLocalPoint (b, b->getLocalBounds().getCentre()); };
    mouse.click (centreOf (button (component(), "zoomInButton")));
    EXPECT_GT (view->getZoom(), fitted);
    mouse.click (centreOf (button (component(), "zoomOutButton")));
    mouse.click (centreOf (button (component(), "zoomOutButton")));
    // One click in and two clicks out should end at or below the fitted zoom. The one per cent
    // margin allows for rounding when zooming out stops at the fitted size: for a fit of 0.5 the
    // limit is 0.505.
    EXPECT_LT (view->getZoom(), fitted * 1.01f);

    // Original: the photo while held, the result once released.
    mouse.press (centreOf (button (component(), "originalButton")));
    EXPECT_TRUE (component().isShowingOriginal());
    EXPECT_EQ (view->getImage(), scheduler.getPreviewSource());
    mouse.release();
    EXPECT_FALSE (component().isShowingOriginal());
    EXPECT_EQ (view->getImage(), scheduler.getPreviewResult());
}

// The photo is opened without waiting, so that the quit request meets a render in progress.
TEST_F (MainWindowRender, QuittingDuringARenderWaitsForIt)
{
    openPhoto (false);
    ASSERT_TRUE (component().isRendering());
    EXPECT_FALSE (component().confirmQuit()) << "the quit waits for the render";
    // The render ends and asks the application to quit, which a test
    // application does by leaving the message loop; here it must not crash.
    ASSERT_TRUE (waitUntil ([&] { return ! component().isRendering(); }));
}

TEST_F (MainWindowRender, MovingTaperLengthRendersAgainAndTheEyedropperTakesTheView)
{
    openPhoto();
    auto* view = component().getDocument();
    auto& scheduler = component().getRenderScheduler();
    // Taken before the slider moves, so the check at the end can demand exactly one more finished
    // preview.
    const int before = scheduler.getCompletedPreviews();

    SxLabelSlider* taper = nullptr;
    // Searches the panel at every depth, since the slider is nested. The function has to be a
    // named std::function to be able to call itself, and if several sliders matched, the last one
    // found would be kept.
    std::function<void (juce::Component&)> find = [&] (juce::Component& c) {
        for (auto* child : c.getChildren())
        {
            if (auto* slider = dynamic_cast<SxLabelSlider*> (child); slider != nullptr && child->getName() == "strokeLengthSlider")
                taper = slider;
            find (*child);
        }
    };
    find (component().getLayout()->getEffectPanel());
    ASSERT_NE (taper, nullptr);
    // The synchronous notification reaches the listeners before setValue returns, so the render
    // must already be running on the next line. Setting the value the slider already has would
    // send no notification.
    taper->getSlider().setValue (0.9, juce::sendNotificationSync);
    EXPECT_TRUE (scheduler.isRendering());
    ASSERT_TRUE (waitUntil ([&] { return ! scheduler.isRendering(); }));
    EXPECT_EQ (scheduler.getCompletedPreviews(), before + 1);

    // Overrides nothing, because the test checks just which object the view holds.
    struct Eyedropper : public GenericAppDocumentMouseInterceptCallback
    {
    } eyedropper;
    component().setDocumentMouseIntercept (&eyedropper);
    EXPECT_EQ (view->getMouseIntercept(), &eyedropper);
    // Taken out again before the local object goes out of scope, so the view is not left pointing
    // at it.
    component().setDocumentMouseIntercept (nullptr);
    EXPECT_EQ (view->getMouseIntercept(), nullptr);
}
