/*
 * Forwards the start-up message to the application, if an instance exists.
 */
#include "app/InitializeCompleteMessage.h"

#include "app/GenericApplication.h"

void InitializeCompleteMessage::messageCallback()
{
    if (auto* application = GenericApplication::getInstance())
        application->initialisationMessageArrived();
}
