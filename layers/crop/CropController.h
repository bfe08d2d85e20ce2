#pragma once

#include "imaging/InclusiveRect.h"
#include "layers/crop/CropInsideComponent.h"
#include "ui/SegmentControllerCallback.h"
#include "ui/SxComponent.h"
#include "ui/SxControlChangedCallback.h"
#include "ui/SxImageButton.h"

#include <memory>

class SxColorComponent;
class SxScrollingSegmentController;

/** The crop panel: a title, the photo with its crop rectangle, the aspect
    bar ("Custom", "Square") and "Apply". Apply is reported to the callback
    with the apply button; Escape inside the panel cancels. */
class CropController : public SxComponent,
                       public juce::Button::Listener,
                       public SxControlChangedCallback,
                       public SegmentControllerCallback
{
public:
    /** Neither is owned; the source must outlive the panel. */
    CropController (const SxImageRgbaBytes& source, SxControlChangedCallback* callback);
    ~CropController() override;

    /** Starts from a remembered rectangle (fractions of the photo) and mode. */
    virtual void restoreCrop (const InclusiveRect& normalised, int mode);
    /** The rectangle as fractions of the photo, and the mode. */
    virtual InclusiveRect getCrop (int& mode) const;

    juce::Button& getApplyButton() noexcept { return applyButton; }
    CropInsideComponent& getInside() noexcept { return *inside; }
    SxScrollingSegmentController& getSegmentBar() noexcept { return *segmentBar; }

    void buttonClicked (juce::Button* button) override;
    void controlChanged (juce::Component* control) override;
    void segmentChanged (int index, juce::Component* bar) override;
    bool keyPressed (const juce::KeyPress& key) override;

private:
    SxControlChangedCallback* callback;
    const SxImageRgbaBytes& source;
    std::unique_ptr<SxColorComponent> background, titleBar;
    std::unique_ptr<juce::Label> title, applyLabel;
    SxImageButton applyButton { "applyButton" };
    std::unique_ptr<SxScrollingSegmentController> segmentBar;
    std::unique_ptr<CropInsideComponent> inside;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CropController)
};

/** Posted by Escape inside the crop panel: the crop is cancelled once the
    key has been handled. Arriving after the panel or its callback has gone,
    it does nothing. */
class CancelCropDialogMessage : public juce::CallbackMessage
{
public:
    CancelCropDialogMessage (SxControlChangedCallback* callback, CropController* panel);
    void messageCallback() override;

private:
    juce::WeakReference<SxControlChangedCallback> callback;
    juce::Component::SafePointer<CropController> panel;
};
