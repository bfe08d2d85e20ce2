#pragma once

#include "gpu/GLIncludes.h"

#include <cstddef>

/** Recycles texture names, with their pixel storage, while a scope is open.

    On a software rasteriser every fresh framebuffer texture costs an
    allocation, page faults and the driver's zero fill of memory the next
    clear overwrites anyway. The filters of a tile chain all render at the
    tile's size, and the chains of one operation at nearly the same sizes, so
    while a Scope is open a deleted texture goes back to the pool instead of
    the driver, and the next texture wanted takes it. Storage already of the
    wanted size is not specified again (every render clears its framebuffer
    first, so old contents never show).

    When the outermost Scope closes, every pooled texture is deleted; textures
    still in use then are deleted normally when their owners let them go.
    Nothing outlives the operation that opened the scope.

    Use under the GPU lock with the shared context acquired. */
class GPUImageTexturePool
{
public:
    /** Pools deleted textures while it exists (scopes nest). */
    class Scope
    {
    public:
        Scope();
        ~Scope();
        Scope (const Scope&) = delete;
        Scope& operator= (const Scope&) = delete;
    };

    /** A texture name: a pooled one when there is one, else a new one with
        linear filtering and clamped edges. Texture unit 0 is left active. */
    static GLuint takeTexture();
    /** Deletes the texture, or keeps it in the pool while a scope is open;
        sets the name to 0. */
    static void giveBack (GLuint& texture);

    /** Gives texture (bound to the active unit's GL_TEXTURE_2D) storage of
        width by height RGBA bytes, undefined contents; storage it already
        has at that size is kept. */
    static void ensureStorage (GLuint texture, int width, int height);
    /** Uploads pixels (or nothing for null) into texture, bound to the active
        unit's GL_TEXTURE_2D, at width by height; tracks the storage size. */
    static void upload (GLuint texture, int width, int height, const void* pixels);

    /** Tests: textures waiting in the pool, and whether a scope is open. */
    static size_t pooledCount();
    static bool isOpen();
};
