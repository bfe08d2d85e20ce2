// Projects of the main component: opening one (read and checked in full
// before the document is replaced), the open panel, and what a save writes.
#include "app/GenericAppComponent.h"

#include "app/AppSettingsKeys.h"
#include "app/GenericAppDocument.h"
#include "app/PhotoInput.h"
#include "app/ProjectSaveFlow.h"
#include "imaging/SxImageRgbaBytes.h"
#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "presets/ProjectFile.h"
#include "ui/SxAlertComponent.h"

namespace keys = quillet::app::settingsKeys;

bool GenericAppComponent::openProject (const juce::File& file)
{
    if (isHostSession() || projectSaveFlow == nullptr || ! projectSaveFlow->settleUnsavedChanges (file))
        return false;
    return documentFlow->openProjectFile (file);
}

void GenericAppComponent::saveProject (bool continueAfterSave)
{
    if (projectSaveFlow != nullptr && ! isHostSession())
        projectSaveFlow->saveProject (continueAfterSave);
}

