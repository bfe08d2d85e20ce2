/*
 * Makes the main component once and returns the same one while mainComponent is set.
 */
#include "app/Quillet.h"

#include "app/QuilletAppComponent.h"

GenericAppComponent* Quillet::createMainComponent()
{
    if (mainComponent == nullptr)
        mainComponent = new QuilletAppComponent();
    return mainComponent;
}
