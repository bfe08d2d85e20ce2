#pragma once

// What the programs that time the real window share: the application
// object, a clock and a wait that keeps the message loop running.

#include "app/Quillet.h"

#include "app/GenericAppComponent.h"

#include <functional>
#include <memory>

namespace quillet::bench
{
inline juce::JUCEApplicationBase* createQuillet() { return new Quillet(); }

inline double nowMs() { return juce::Time::getMillisecondCounterHiRes(); }

inline void runUntil (const std::function<bool()>& done)
{
    while (! done())
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
}

/** Starts the program (the framework must be up) and waits until its
    window is fully initialised. */
inline std::unique_ptr<Quillet> startQuillet()
{
    juce::JUCEApplicationBase::createInstance = &createQuillet;
    std::unique_ptr<Quillet> application (static_cast<Quillet*> (createQuillet()));
    application->initialise ({});
    auto& component = *application->getMainComponent();
    runUntil ([&] { return component.isFullyInitialised(); });
    return application;
}
} // namespace quillet::bench
