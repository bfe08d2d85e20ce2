/*
 * Holds prototype layers in two process-wide lists and finds them by class name or by address,
 * either to hand out the prototype itself or to have it create a new layer. Prototypes that are
 * unregistered or cleared leave the list first and then their stack, through the manager they
 * point to.
 */
#include "layers/LayerRegistry.h"

#include "layers/Layer.h"
#include "layers/LayerManager.h"

#include <algorithm>

namespace
{
    /** A prototype leaving the registry leaves the stack that shows it too,
        so the stack never points at an object it does not own and no one
        else keeps. */
    void takeOutOfStack (Layer& prototype)
    {
        // The manager goes by the ownership flag it recorded on insertion, so it only detaches the
        // prototype although the registry no longer lists it.
        if (prototype.manager != nullptr)
            prototype.manager->removeLayer (&prototype);
    }
}

LayerRegistry& LayerRegistry::effects()
{
    // Created on the first call; the language makes this initialisation happen once.
    static LayerRegistry registry;
    return registry;
}

LayerRegistry& LayerRegistry::subLayerEffects()
{
    static LayerRegistry registry;
    return registry;
}

// Defined here because deleting the prototypes needs the complete Layer type, which the header
// only declares.
LayerRegistry::~LayerRegistry() = default;

Layer* LayerRegistry::registerPrototype (std::unique_ptr<Layer> prototype)
{
    if (prototype == nullptr)
        return nullptr;

    // The vector may move its pointers as it grows, but the layers stay put, so the returned
    // address remains valid.
    prototypes.push_back (std::move (prototype));
    return prototypes.back().get();
}

std::unique_ptr<Layer> LayerRegistry::unregisterPrototype (Layer* prototype)
{
    const auto found = std::find_if (prototypes.begin(), prototypes.end(),
                                     [prototype] (const auto& p) { return p.get() == prototype; });
    if (found == prototypes.end())
        return nullptr;

    // Moved out before the erase, which would otherwise delete the layer.
    auto released = std::move (*found);
    prototypes.erase (found);
    takeOutOfStack (*released);
    return released;
}

void LayerRegistry::clear()
{
    // Taken out of the list before deletion, so a destructor that asks the
    // registry finds a consistent list.
    auto doomed = std::move (prototypes);
    prototypes.clear();
    // All prototypes leave their stacks before any is deleted, since removeLayer may mark another
    // one dirty.
    for (auto& prototype : doomed)
        takeOutOfStack (*prototype);
    doomed.clear();
}

juce::Array<Layer*> LayerRegistry::getPrototypes() const
{
    juce::Array<Layer*> result;
    for (const auto& p : prototypes)
        result.add (p.get());
    return result;
}

Layer* LayerRegistry::findPrototype (const juce::String& className) const
{
    for (const auto& p : prototypes)
        if (p->getClassName() == className)
            return p.get();
    return nullptr;
}

// Compares addresses, so a layer made by createNew does not count.
bool LayerRegistry::contains (const Layer* layer) const
{
    return layer != nullptr
           && std::any_of (prototypes.begin(), prototypes.end(), [layer] (const auto& p) { return p.get() == layer; });
}

Layer* LayerRegistry::findRegisteredPrototype (const juce::String& className)
{
    if (auto* prototype = effects().findPrototype (className))
        return prototype;
    return subLayerEffects().findPrototype (className);
}

std::unique_ptr<Layer> LayerRegistry::createLayer (const juce::String& className)
{
    if (auto* prototype = findRegisteredPrototype (className))
        return prototype->createNew();
    return nullptr;
}

bool LayerRegistry::isRegisteredPrototype (const Layer* layer)
{
    return effects().contains (layer) || subLayerEffects().contains (layer);
}
