#pragma once

class Layer;
class SxPropertySet;
struct RenderContext;

namespace juce
{
class Component;
}

/** A parameter module attached to a layer. The layer passes the calls below
    on to each of its modules in order; the layer owns its modules. Every
    operation does nothing unless a module overrides it. */
class LayerModule
{
public:
    virtual ~LayerModule() = default;

    virtual void destroyControls (Layer&) {}
    virtual void onRandomizeCommand (Layer&) {}
    virtual void createTools (Layer&) {}
    virtual void controlChanged (Layer&, juce::Component*) {}
    virtual void updateControls (Layer&) {}
    virtual void saveSettings (const Layer&, SxPropertySet&, bool /*nested*/, int /*index*/) const {}
    virtual void loadSettings (Layer&, const SxPropertySet&, bool /*nested*/) {}
    virtual void releaseImages (Layer&) {}
    virtual void sourceSizeChanged (Layer&) {}
    virtual void sourceReplaced (Layer&) {}
    virtual void render (Layer&, RenderContext*) {}
};
