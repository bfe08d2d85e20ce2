/*
 * Registers the line-art effect under the product's category and runs the low-priority warm-up
 * thread. The destructor ends background work while the whole object still exists.
 */
#include "app/QuilletAppComponent.h"

#include "layers/LayerRegistry.h"
#include "layers/QuilletEffect.h"

void QuilletAppComponent::registerEffects()
{
    auto* effect = LayerRegistry::effects().registerPrototype (std::make_unique<QuilletEffect>());
    effectCategoryForRegistering().effects.add (effect);
}

QuilletAppComponent::~QuilletAppComponent()
{
    // Before the bases' destructors change the virtual functions a running
    // preview render still calls.
    if (isRendering())
        getRenderScheduler().waitForRenderThread();
    warmUp.reset();
}

void QuilletAppComponent::startBackgroundWarmUp()
{
    // A second call, or a table that is already filled, starts no thread.
    if (warmUp != nullptr || QuilletEffect::isWarmedUp())
        return;
    warmUp = std::make_unique<LabWarmUpThread>();
    warmUp->startThread (juce::Thread::Priority::low);
}
