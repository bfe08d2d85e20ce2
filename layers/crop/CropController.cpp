/*
 * Builds the crop panel and passes what happens in it to a single callback. The rectangle and the
 * mode live in the inside component, so restoring and reading a crop both go through it and the
 * panel keeps no copy. Apply calls the callback directly with the button as the control, while
 * Escape posts a message that later reports the panel itself; the receiver tells the two apart by
 * that pointer. A choice in the segment bar goes to the inside component and is not reported.
 */
#include "layers/crop/CropController.h"

#include "ui/SxBoundsText.h"
#include "ui/SxColorComponent.h"
#include "ui/SxPanelImages.h"
#include "ui/SxScrollingSegmentController.h"

namespace
{
// Packs blue into the top byte, then green, then red, with 0xFF lowest: (72, 72, 72) becomes
// 0x484848FF.
constexpr juce::uint32 colourWord (juce::uint8 r, juce::uint8 g, juce::uint8 b)
{
    return (juce::uint32) b << 24 | (juce::uint32) g << 16 | (juce::uint32) r << 8 | 0xFFu;
}

// The caption lets clicks through, so the "Apply" text lying on the button does not swallow its
// presses.
std::unique_ptr<juce::Label> makeCaption (const juce::String& name, const juce::String& text, float height)
{
    auto label = std::make_unique<juce::Label> (name, text);
    label->setFont (juce::Font (height));
    label->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
    label->setJustificationType (juce::Justification::centred);
    label->setInterceptsMouseClicks (false, false);
    return label;
}
} // namespace

CropController::CropController (const SxImageRgbaBytes& sourceImage, SxControlChangedCallback* changedCallback)
    : SxComponent ("CropController"), callback (changedCallback), source (sourceImage)
{
    setWantsKeyboardFocus (true);

    background = std::make_unique<SxColorComponent> ("cropBackground");
    background->setColour (colourWord (32, 32, 32));
    addAndMakeVisible (*background);
    SxBoundsText::apply (*background, "0, 0, left + parent.width, top+parent.height");

    titleBar = std::make_unique<SxColorComponent> ("cropTitleBar");
    titleBar->setColour (colourWord (72, 72, 72));
    addAndMakeVisible (*titleBar);
    SxBoundsText::apply (*titleBar, "0, 0, left + parent.width, top + 26");

    title = makeCaption ("presetEffectTitleLabel", "Crop", 14.0f);
    addAndMakeVisible (*title);
    SxBoundsText::apply (*title, "(parent.width / 2) - (width / 2), 3, left + 190, top + 23");

    applyButton.setImages (false, true, false, SxPanelImages::cropApplyButton (false), 1.0f, {},
                           SxPanelImages::cropApplyButton (false), 1.0f, {}, SxPanelImages::cropApplyButton (true), 1.0f, {});
    applyButton.addListener (this);
    addAndMakeVisible (applyButton);
    SxBoundsText::apply (applyButton, "(parent.width / 2) - (width / 2), parent.height - 31 - 10 + 1, left + 92, top + 31");
    applyLabel = makeCaption ("cancelImageListLabel", "Apply", 12.0f);
    applyButton.addAndMakeVisible (*applyLabel);
    SxBoundsText::apply (*applyLabel, "(parent.width / 2) - (width / 2), (parent.height / 2) - (height / 2), left + 190, top + 23");

    segmentBar = std::make_unique<SxScrollingSegmentController> (true);
    segmentBar->setSegmentWidth (100);
    segmentBar->setSize (200, 27); // the bar lays its segments out at its height
    segmentBar->addSegments ({ "Custom", "Square" });
    segmentBar->setSelectedIndex (quillet::crop::customMode);
    // Connected after the initial selection, because segmentChanged uses inside, which is only
    // created below.
    segmentBar->setCallback (this);
    addAndMakeVisible (*segmentBar);
    SxBoundsText::apply (*segmentBar, "0, parent.height - 76, left + parent.width, top + 27");

    inside = std::make_unique<CropInsideComponent> (*this, source);
    addAndMakeVisible (*inside);
    // In a 600 x 500 panel this gives x 4, y 27, width 592 and height 394; it ends at 421, just
    // above the segment bar at 424.
    SxBoundsText::apply (*inside, "4, 27, left+parent.width - 8, top + parent.height - (79 + 27)");
    // Does nothing if applying the bounds already placed the photo through resized(), or if there
    // is no size yet.
    inside->layoutOnce();
}

CropController::~CropController() = default;

void CropController::restoreCrop (const InclusiveRect& normalised, int mode)
{
    // The mode goes in before the rectangle: setting Square replaces the rectangle with a centred
    // one, which would overwrite the remembered crop.
    segmentBar->setSelectedIndex (mode);
    inside->setMode (mode);
    inside->setNormalisedRect (normalised);
}

InclusiveRect CropController::getCrop (int& mode) const
{
    mode = inside->getMode();
    return inside->getNormalisedRect();
}

void CropController::buttonClicked (juce::Button* button)
{
    if (button == &applyButton && callback != nullptr)
        callback->controlChanged (&applyButton);
}

void CropController::controlChanged (juce::Component* control)
{
    if (callback != nullptr)
        callback->controlChanged (control);
}

void CropController::segmentChanged (int index, juce::Component*)
{
    inside->setMode (index);
}

// Other keys return false and stay unhandled. The message is reference counted and held by the
// queue once posted, so nothing here deletes it.
bool CropController::keyPressed (const juce::KeyPress& key)
{
    if (! key.isKeyCode (juce::KeyPress::escapeKey))
        return false;
    // Cancelled once this key has been handled: whoever acts on it may
    // delete the panel.
    (new CancelCropDialogMessage (callback, this))->post();
    return true;
}

CancelCropDialogMessage::CancelCropDialogMessage (SxControlChangedCallback* changedCallback, CropController* cropPanel)
    : callback (changedCallback), panel (cropPanel)
{
}

void CancelCropDialogMessage::messageCallback()
{
    if (callback != nullptr && panel != nullptr)
        callback->controlChanged (panel.getComponent());
}
