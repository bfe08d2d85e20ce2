#include "app/QuilletAppComponent.h"

#include "layers/LayerRegistry.h"
#include "layers/QuilletEffect.h"

void QuilletAppComponent::registerEffects()
{
    auto* effect = LayerRegistry::effects().registerPrototype (std::make_unique<QuilletEffect>());
    effectCategoryForRegistering().effects.add (effect);
}
