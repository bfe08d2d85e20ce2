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
    if (isHostSession() || ! isImageLoaded() || getWorkingImage() == nullptr || isRendering() || cropFlow->isOpen()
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

