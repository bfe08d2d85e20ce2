/*
 * Gives GenericApplication the product's name, its version text and the main component to put in
 * the window.
 */
#pragma once

#include "app/GenericApplication.h"

/** Quillet Art's application object. */
class Quillet : public GenericApplication
{
public:
    Quillet() = default;

    const juce::String getApplicationName() override { return "Quillet Art"; }
    const juce::String getApplicationVersion() override { return quillet::version::text; }
    GenericAppComponent* createMainComponent() override;
};
