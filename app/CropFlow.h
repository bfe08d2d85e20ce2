#pragma once

#include "app/PhotoInput.h"
#include "imaging/InclusiveRect.h"
#include "ui/SxControlChangedCallback.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class CropController;
class SxCallOutBox;
class SxImageRgbaBytes;

namespace quillet::app
{
/** Cropping the document: the panel in a call-out box at the crop button,
    always showing the unedited photo; Apply makes the chosen part a fresh
    document, a click outside or Escape leaves everything as it was. The
    last rectangle and mode are kept until another photo opens. */
class CropFlow : public SxControlChangedCallback,
                 private juce::AsyncUpdater
{
public:
    /** What the flow needs of the main component. */
    struct Owner
    {
        virtual ~Owner() = default;
        /** Where the box is placed (the main component). */
        virtual juce::Component& getCropHost() = 0;
        /** The crop button, in the host's coordinates. */
        virtual juce::Rectangle<int> getCropButtonArea() = 0;
        /** What the current document's unedited copy was written as. */
        virtual const photoInput::UneditedCopy& getUneditedCopy() = 0;
        /** Makes the cropped picture (one reference, handed over) a fresh
            document; false leaves the document as it was. */
        virtual bool startCroppedDocument (SxImageRgbaBytes* cropped) = 0;
    };

    /** The alert shown when there is no whole unedited copy to crop from. */
    static constexpr const char* unavailableMessage = "The original photo is not available, so it cannot be cropped.";

    explicit CropFlow (Owner& owner);
    ~CropFlow() override;

    /** Opens the panel; the alert instead when the unedited copy is missing,
        short or not this document's. */
    bool open();
    bool isOpen() const noexcept { return panel != nullptr; }
    /** A new photo: the next crop starts from the whole of it. */
    void forgetCrop();

    /** The last applied rectangle (fractions of the photo) and mode. */
    const InclusiveRect& getRememberedCrop() const noexcept { return rememberedCrop; }
    int getRememberedMode() const noexcept { return rememberedMode; }
    bool hasRememberedCrop() const;

    CropController* getPanel() const noexcept { return panel.get(); }
    SxCallOutBox* getBox() const noexcept { return box.get(); }
    const SxImageRgbaBytes* getCropSource() const noexcept { return cropSource; }

    /** Makes the cropped picture; tests replace it to make it fail. */
    std::function<SxImageRgbaBytes* (int width, int height)> makeImage;

    /** The panel's Apply, the panel's Escape and the box's dismissal. */
    void controlChanged (juce::Component* control) override;

private:
    void apply();
    void cancel();
    /** Ends the modal box; panel and box are deleted once the event that
        closed them has returned. */
    void close();
    void releaseSource();
    void handleAsyncUpdate() override;

    Owner& owner;
    InclusiveRect rememberedCrop = InclusiveRect::unset();
    int rememberedMode = 0;
    SxImageRgbaBytes* cropSource = nullptr;
    std::unique_ptr<CropController> panel;
    std::unique_ptr<SxCallOutBox> box;
    std::unique_ptr<CropController> retiredPanel;
    std::unique_ptr<SxCallOutBox> retiredBox;

    JUCE_DECLARE_NON_COPYABLE (CropFlow)
};
} // namespace quillet::app
