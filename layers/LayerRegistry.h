#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

class Layer;

/** A process-wide list of prototype layers from which layers are created by
    their plain class name. There are two: the effect registry (the program
    registers its one line-art effect at start-up) and the sub-layer effect
    registry (no class registers there in this program, so it stays empty).

    Ownership: a registry owns its prototypes. The registered object may at
    the same time be an effect category's entry and a stack's effect layer;
    both only point at it (a LayerManager never deletes a registered
    prototype, see LayerManager.h). A prototype that leaves the registry
    (unregisterPrototype, clear) is first taken out of the stack that holds
    it, so the order in which the program drops its document and clears the
    registries at shut-down does not matter. Effect categories that point at
    prototypes must be emptied before clear. A layer that is already in a
    stack must not be registered.

    Message thread only. */
class LayerRegistry
{
public:
    /** The effect registry. */
    static LayerRegistry& effects();
    /** The sub-layer effect registry. */
    static LayerRegistry& subLayerEffects();

    /** Takes the prototype over and returns it (null for null). A second
        prototype with a class name already registered here is still added
        but never found by name: the first one wins. */
    Layer* registerPrototype (std::unique_ptr<Layer> prototype);
    /** Gives a prototype back to the caller; null when it is not registered here. */
    std::unique_ptr<Layer> unregisterPrototype (Layer* prototype);
    /** Deletes every prototype. */
    void clear();

    juce::Array<Layer*> getPrototypes() const;
    /** The first prototype whose plain class name equals className, or null. */
    Layer* findPrototype (const juce::String& className) const;
    bool contains (const Layer* layer) const;

    /** Walks the effect registry and then the sub-layer registry; for the
        first prototype whose plain class name equals className returns its
        createNew; null when none matches. */
    static std::unique_ptr<Layer> createLayer (const juce::String& className);
    /** findPrototype in the effect registry, then the sub-layer registry. */
    static Layer* findRegisteredPrototype (const juce::String& className);
    /** Whether layer is a prototype of either registry. */
    static bool isRegisteredPrototype (const Layer* layer);

    ~LayerRegistry();

private:
    LayerRegistry() = default;

    std::vector<std::unique_ptr<Layer>> prototypes;

    JUCE_DECLARE_NON_COPYABLE (LayerRegistry)
};
