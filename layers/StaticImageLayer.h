#pragma once

#include "layers/Layer.h"

class SxImageAlphaByte;

/** The stack's base layer: it passes the document's photo up unchanged. It
    is never written into a stack dictionary.

    Ownership: photo is borrowed (the document owns it and keeps it alive
    while it is set here); the alpha buffer is owned. */
class StaticImageLayer : public Layer
{
public:
    explicit StaticImageLayer (SxImageRgbaBytes* photo = nullptr);
    ~StaticImageLayer() override;

    std::unique_ptr<Layer> createNew() const override;
    juce::String getClassName() const override { return "StaticImageLayer"; }

    /** Clears the dirty flag, makes sure the alpha buffer has the photo's
        size (new ones are zero), writes 0 into the context's region of it and
        returns the photo itself (null without a photo). */
    SxImageRgbaBytes* getRenderedImage (RenderContext* renderContext) override;

    SxImageRgbaBytes* getPhoto() const noexcept { return photo; }
    /** Borrowed; the layer becomes dirty. */
    void setPhoto (SxImageRgbaBytes* newPhoto);
    /** The alpha buffer of the photo's size, or null before the first render. */
    SxImageAlphaByte* getAlphaBuffer() const noexcept { return alpha; }

private:
    SxImageRgbaBytes* photo = nullptr;
    SxImageAlphaByte* alpha = nullptr;

    JUCE_DECLARE_NON_COPYABLE (StaticImageLayer)
};
