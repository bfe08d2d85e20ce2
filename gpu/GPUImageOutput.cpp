/*
 * Keeps the links of the filter graph in step at both ends: a source lists its targets, and a
 * target lists its sources. Connecting hands over the result texture and then records both
 * entries; forgetTarget removes both, so an element destroyed at either end leaves no stale
 * pointer at the other. Output textures come from GPUImageTexturePool and go back to it, and
 * read-back pixels share one block.
 */
#include "gpu/GPUImageOutput.h"

#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPUImageTexturePool.h"

#include <algorithm>
#include <vector>

namespace
{
std::vector<uint8_t>& sharedPixelBlock()
{
    static std::vector<uint8_t> block;
    return block;
}

void removeValue (std::vector<GPUImageOutput*>& list, GPUImageOutput* value)
{
    list.erase (std::remove (list.begin(), list.end(), value), list.end());
}
} // namespace

GPUImageInput::~GPUImageInput()
{
    // Copy first: forgetTarget edits this list.
    const auto feeding = sources;

    for (auto* source : feeding)
        source->forgetTarget (this);
}

GPUImageOutput::~GPUImageOutput()
{
    disconnectAll();
    deleteTexture (outputTexture);
}

void GPUImageOutput::forgetTarget (GPUImageInput* target)
{
    targets.erase (std::remove_if (targets.begin(), targets.end(),
                                   [target] (const Target& t) { return t.input == target; }),
                   targets.end());
    removeValue (target->sources, this);

    if (targetToIgnore == target)
        targetToIgnore = nullptr;
}

void GPUImageOutput::prepare()
{
    if (outputTexture == 0)
        createOutputTexture();
}

void GPUImageOutput::cleanUp()
{
    freeOutputTexture();
    disconnectAll();
    targetToIgnore = nullptr;
}

GLuint GPUImageOutput::createTexture()
{
    return GPUImageTexturePool::takeTexture();
}

void GPUImageOutput::createOutputTexture()
{
    if (outputTexture == 0)
        outputTexture = createTexture();
}

GLuint GPUImageOutput::resultTexture()
{
    createOutputTexture();
    return outputTexture;
}

void GPUImageOutput::passTextureToTarget (GPUImageInput* target, int index)
{
    target->takeInputTexture (resultTexture(), index);
}

void GPUImageOutput::connectTarget (GPUImageInput* target)
{
    if (target != nullptr)
        connectTarget (target, target->freeInputIndex());
}

// A target holds one entry per source: connecting it again, even with another index, keeps the
// first index.
void GPUImageOutput::connectTarget (GPUImageInput* target, int index)
{
    if (target == nullptr || target == this)
        return;

    for (const auto& existing : targets)
        if (existing.input == target)
            return;

    passTextureToTarget (target, index);
    targets.push_back ({ target, index });
    target->sources.push_back (this);
}

void GPUImageOutput::disconnectTarget (GPUImageInput* target)
{
    const auto found = std::find_if (targets.begin(), targets.end(),
                                     [target] (const Target& t) { return t.input == target; });

    if (found == targets.end())
        return;

    // Copied before forgetTarget erases the entry that found points to.
    const int index = found->index;
    target->takeInputSize ({}, index);
    target->takeInputTexture (0, index);
    // Unlinking comes before the delete, so the target's destructor no longer finds this source in
    // its list.
    forgetTarget (target);
    target->cleanUp();
    delete target;
}

void GPUImageOutput::disconnectAll()
{
    // Only the back-links go; the targets keep the texture and size they were last given, which
    // disconnectTarget would reset.
    for (const auto& target : targets)
        removeValue (target.input->sources, this);

    targets.clear();
}

void GPUImageOutput::freeOutputTexture()
{
    deleteTexture (outputTexture);
}

void GPUImageOutput::deleteTexture (GLuint& texture)
{
    GPUImageTexturePool::giveBack (texture);
}

void GPUImageOutput::forceSize (GPUImageSize size)
{
    // A side below 1 counts as empty, so (0, 500) switches forcing off and stores (0, 0).
    sizeIsForced = ! size.isEmpty();
    forcedSize = sizeIsForced ? size : GPUImageSize {};
}

GPUImagePixels GPUImageOutput::readPixels()
{
    return {};
}

void GPUImageOutput::releasePixels()
{
    freePixelBlock();
}

bool GPUImageOutput::readPixelsInto (RgbaPixelSpan)
{
    return false;
}

uint8_t* GPUImageOutput::pixelBlock (size_t bytes)
{
    auto& block = sharedPixelBlock();
    // Resizes and zeroes the block, so a further call overwrites the earlier pixels and may move
    // them; pointers handed out before must not be used again.
    block.assign (bytes, 0);
    return block.data();
}

void GPUImageOutput::freePixelBlock()
{
    auto& block = sharedPixelBlock();
    block.clear();
    // clear() alone would keep the capacity, and with it the memory of the largest read.
    block.shrink_to_fit();
}
