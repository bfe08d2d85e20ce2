/*
 * Runs one crop at a time, from loading the unedited photo to handing over the cropped picture.
 * open() loads the source and shows the panel in a modal box; controlChanged() then leads to
 * apply() or cancel(), and both end in close(). close() only moves panel and box aside, and
 * handleAsyncUpdate() deletes them later, because the call that closes them may come from one of
 * them. The remembered rectangle and mode outlast the panel and seed the next one.
 */
#include "app/CropFlow.h"

#include "imaging/PixelOperations.h"
#include "imaging/SxImageRgbaBytes.h"
#include "layers/CropGeometry.h"
#include "layers/crop/CropController.h"
#include "ui/SxAlertComponent.h"
#include "ui/SxCallOutBox.h"

namespace quillet::app
{
CropFlow::CropFlow (Owner& cropOwner) : owner (cropOwner)
{
    makeImage = [] (int width, int height) { return new SxImageRgbaBytes (width, height); };
}

CropFlow::~CropFlow()
{
    cancelPendingUpdate();
    if (box != nullptr && box->isCurrentlyModal (false))
        box->exitModalState (0);
    // The box was built around the panel by reference, so it is deleted first.
    box.reset();
    panel.reset();
    retiredBox.reset();
    retiredPanel.reset();
    releaseSource();
}

bool CropFlow::hasRememberedCrop() const
{
    // Two values mean "no crop": the unset rectangle from construction and the all-zero one
    // forgetCrop() writes.
    const auto& r = rememberedCrop;
    const bool none = r.left == 0.0f && r.top == 0.0f && r.right == 0.0f && r.bottom == 0.0f;
    return ! none && ! r.isUnset();
}

void CropFlow::forgetCrop()
{
    rememberedCrop = { 0.0f, 0.0f, 0.0f, 0.0f };
    rememberedMode = quillet::crop::customMode;
}

bool CropFlow::open()
{
    if (panel != nullptr)
        return false;
    releaseSource();

    // Only the copy written for this document, whole, will do: a failed or
    // partial write would show another photo, or one partly black.
    const auto& copy = owner.getUneditedCopy();
    auto* source = new SxImageRgbaBytes();
    if (! copy.isIntact() || ! source->loadRawFile (photoInput::uneditedCopyName, false)
        || source->width != copy.width || source->height != copy.height)
    {
        source->release();
        auto* alert = new SxAlertComponent ("cropAlert", "Crop", unavailableMessage, nullptr);
        if (! alert->show())
            delete alert;
        return false;
    }
    cropSource = source;

    auto& host = owner.getCropHost();
    const auto* window = host.getTopLevelComponent();
    // The panel is a square fitted to the tighter window dimension: a 1200 by 900 window gives min
    // (800, 600), so 600.
    const auto side = (int) (unsigned) std::min ((float) window->getWidth() / 1.5f, (float) window->getHeight() / 1.5f);
    panel = std::make_unique<CropController> (*cropSource, this);
    panel->setSize (side, side);
    if (hasRememberedCrop())
        panel->restoreCrop (rememberedCrop, rememberedMode);

    box = std::make_unique<SxCallOutBox> (*panel, owner.getCropButtonArea(), &host);
    box->dismissCallback = this;
    box->showModally();
    panel->grabKeyboardFocus();
    return true;
}

void CropFlow::controlChanged (juce::Component* control)
{
    // Once close() has moved the panel away, a late notification ends here.
    if (panel == nullptr)
        return;
    if (control == &panel->getApplyButton())
        apply();
    else if (control == panel.get() || control == box.get())
        cancel();
}

void CropFlow::apply()
{
    int mode = 0;
    const auto chosen = quillet::crop::clampNormalised (panel->getCrop (mode));
    const auto pixels = quillet::crop::sourcePixels (cropSource->width, cropSource->height, chosen);

    // The cropped picture is made before anything of the document goes, so
    // a failure leaves the document as it was.
    auto* cropped = makeImage != nullptr ? makeImage (pixels.getWidth(), pixels.getHeight()) : nullptr;
    if (cropped == nullptr || cropped->isEmpty())
    {
        if (cropped != nullptr)
            cropped->release();
        close();
        auto* alert = new SxAlertComponent ("cropAlert", "Crop", "There is not enough memory for the cropped photo.", nullptr);
        if (! alert->show())
            delete alert;
        return;
    }
    // The rectangle includes its last pixel, hence the minus one: x 100 and width 50 copy columns
    // 100 to 149.
    copyRect (cropped, cropSource,
              { (float) pixels.getX(), (float) pixels.getY(), (float) pixels.getRight() - 1.0f, (float) pixels.getBottom() - 1.0f },
              0, 0);

    // Remembered only after the copy is made, so a failed crop keeps the earlier rectangle.
    // close() gives up cropSource and must not come before copyRect().
    rememberedCrop = chosen;
    rememberedMode = mode;
    close();
    owner.startCroppedDocument (cropped);
}

void CropFlow::cancel()
{
    close();
}

void CropFlow::close()
{
    releaseSource();
    if (box != nullptr)
    {
        box->endModally();
        box->setVisible (false);
    }
    // Moving them empties panel at once, so isOpen() is false and open() can run again before the
    // old pair is deleted.
    retiredBox = std::move (box);
    retiredPanel = std::move (panel);
    triggerAsyncUpdate();
}

void CropFlow::releaseSource()
{
    if (auto* source = std::exchange (cropSource, nullptr))
        source->release();
}

void CropFlow::handleAsyncUpdate()
{
    retiredBox.reset();
    retiredPanel.reset();
}
} // namespace quillet::app
