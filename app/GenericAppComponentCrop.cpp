// The main component's part in cropping: opening the panel and taking the
// cropped picture as a fresh document. The panel and its rules live in
// CropFlow and the crop components.

#include "app/GenericAppComponent.h"
#include "app/MainLayout.h"
#include "imaging/SxImageRgbaBytes.h"
#include "ui/SxAlertComponent.h"

void GenericAppComponent::startCrop()
{
    // A host hands its own picture over; cropping it is the host's business.
    if (isHostSession() || ! imageLoaded || workingImage == nullptr || isRendering() || cropFlow->isOpen()
        || isBusyWithModalOperation())
        return;
    cropFlow->open();
}

juce::Rectangle<int> GenericAppComponent::getCropButtonArea()
{
    if (auto* button = layout != nullptr ? layout->getCropButton() : nullptr; button != nullptr && button->isShowing())
        return getLocalArea (button, button->getLocalBounds());
    return getLocalBounds().withSizeKeepingCentre (1, 1).withY (34);
}

bool GenericAppComponent::startCroppedDocument (SxImageRgbaBytes* cropped)
{
    // The preview being made uses the buffers about to be replaced.
    renderScheduler->waitForPreview();
    auto* previous = std::exchange (workingImage, cropped);
    if (! prepareDocument (true))
    {
        workingImage = previous;
        cropped->release();
        auto* alert = new SxAlertComponent ("cropAlert", "Crop", "There is not enough memory for the cropped photo.", nullptr);
        if (! alert->show())
            delete alert;
        return false;
    }
    if (previous != nullptr)
        previous->release();
    return true;
}
