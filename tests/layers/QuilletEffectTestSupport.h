#pragma once

// Shared by the line-art effect's tests: a synthetic photo and a document
// stack (base layer + effect) rendered as the application renders it.

#include "imaging/PixelOperations.h"
#include "imaging/SxImageAlphaByte.h"
#include "imaging/SxImageRgbaBytes.h"
#include "layers/LayerCallback.h"
#include "layers/LayerManager.h"
#include "layers/LayerManagerCallback.h"
#include "layers/QuilletEffect.h"
#include "layers/StaticImageLayer.h"
#include "tests/imaging/SyntheticPhoto.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace quillet::test
{
class QuietDocument : public LayerCallback,
                      public LayerManagerCallback
{
public:
    SxImageRgbaBytes* getWorkingImage() override { return photo; }
    SxImageRgbaBytes* getStackInputImage() override { return photo; }
    SxImageRgbaBytes* getCurrentResult() override { return nullptr; }
    void layerChanged (Layer*) override { ++changes; }
    void selectTool (SxTool*) override {}
    void redrawDocumentRegion (const InclusiveRect& region) override { redraws.push_back (region); }

    void render (bool, std::optional<InclusiveRect>) override { ++renderRequests; }
    void renderRequested() override { ++renderRequests; }
    float getScale() override
    {
        if (scaleOverride > 0.0f)
            return scaleOverride;
        return photo != nullptr ? (float) std::max (photo->width, photo->height) / 1024.0f : 1.0f;
    }
    void selectionChanged() override {}

    SxImageRgbaBytes* photo = nullptr;
    /** When positive, the render scale instead of the photo's own. */
    float scaleOverride = 0.0f;
    int changes = 0;
    int renderRequests = 0;
    std::vector<InclusiveRect> redraws;
};

/** A document stack: the photo in the base layer and one effect (owned by
    the stack) at its initial parameter values with a zeroed mask. */
struct EffectStack
{
    explicit EffectStack (EffectBuffer picture) : photo (std::move (picture))
    {
        document.photo = photo.get();
        manager.appendLayer (new StaticImageLayer (photo.get()));
        effect = new QuilletEffect();
        effect->callback = &document;
        manager.appendLayer (effect);
        effect->setParameters (QuilletEffectParameters());
        effect->releaseImages();
    }

    ~EffectStack()
    {
        effect->releaseSharedImages();
    }

    /** Renders the stack and returns a copy of the top image. */
    EffectBuffer render (bool final, const InclusiveRect* region = nullptr)
    {
        manager.fullSize = final;
        const auto* top = manager.render (region, false, false);
        return EffectBuffer (top != nullptr ? new SxImageRgbaBytes (*top) : nullptr);
    }

    void fillMask (uint8_t value)
    {
        auto* mask = effect->getMask();
        std::fill (mask->data, mask->data + mask->byteCount(), value);
    }

    EffectBuffer photo;
    QuietDocument document;
    LayerManager manager { &document };
    QuilletEffect* effect = nullptr;
};

/** How many channel values of two equal-sized images differ by more than tolerance. */
inline size_t countDifferences (const SxImageRgbaBytes& a, const SxImageRgbaBytes& b, int tolerance,
                                std::optional<InclusiveRect> within = std::nullopt)
{
    size_t count = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
        {
            if (within && (x < within->left || x > within->right || y < within->top || y > within->bottom))
                continue;
            for (int c = 0; c < 4; ++c)
                if (std::abs ((int) a.getLine (y)[(size_t) x * 4 + (size_t) c] - (int) b.getLine (y)[(size_t) x * 4 + (size_t) c]) > tolerance)
                    ++count;
        }
    return count;
}

/** Mean of red, green and blue over the image. */
inline double meanBrightness (const SxImageRgbaBytes& image)
{
    double sum = 0.0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            for (int c = 1; c < 4; ++c)
                sum += image.getLine (y)[(size_t) x * 4 + (size_t) c];
    return sum / (3.0 * image.width * image.height);
}
} // namespace quillet::test
