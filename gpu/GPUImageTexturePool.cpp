/*
 * Hands out texture names and takes them back, keeping them for reuse while at least one Scope is
 * open and deleting them otherwise. A map remembers each texture's storage size, so ensureStorage
 * can skip an allocation that already fits. Both live in one process-wide state whose mutex is
 * held only around field access, with the GL calls made outside it.
 */
#include "gpu/GPUImageTexturePool.h"

#include "gpu/GPUImageOpenGLESContext.h"

#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace
{
/** The pool of the process. Its own mutex only keeps its fields consistent;
    callers hold the GPU lock. */
struct PoolState
{
    std::mutex fieldsLock;
    int openScopes = 0;
    // Names waiting here keep their storage entries, so the next user can benefit from the size
    // they already have.
    std::vector<GLuint> pooled;
    /** The storage size of every live texture that has storage. */
    std::unordered_map<GLuint, std::pair<int, int>> storage;
};

PoolState& state()
{
    // Kept until exit: filters may still delete textures while statics go.
    static PoolState* const instance = new PoolState();
    return *instance;
}

void deleteNow (GLuint texture)
{
    GPUImageOpenGLESContext::makeCurrent();
    glDeleteTextures (1, &texture);
}

/** Takes the pooled textures out of the pool and forgets their storage. */
std::vector<GLuint> drain (PoolState& s)
{
    // Call with fieldsLock held; the swap leaves the pool empty.
    std::vector<GLuint> textures;
    textures.swap (s.pooled);

    // GL may issue a deleted name again, and a stale size would make ensureStorage skip the
    // allocation the new texture needs.
    for (GLuint texture : textures)
        s.storage.erase (texture);

    return textures;
}
} // namespace

GPUImageTexturePool::Scope::Scope()
{
    auto& s = state();
    const std::lock_guard<std::mutex> lock (s.fieldsLock);
    ++s.openScopes;
}

GPUImageTexturePool::Scope::~Scope()
{
    auto& s = state();
    std::vector<GLuint> textures;

    {
        const std::lock_guard<std::mutex> lock (s.fieldsLock);

        // With two nested scopes the inner one takes the count from 2 to 1 and returns; the outer
        // one reaches 0 and drains the pool.
        if (--s.openScopes > 0)
            return;

        textures = drain (s);
    }

    if (textures.empty())
        return;

    // A scope may close after its operation let the context go.
    const bool acquired = GPUImageOpenGLESContext::acquireContext();

    if (acquired)
        glDeleteTextures ((GLsizei) textures.size(), textures.data());

    GPUImageOpenGLESContext::releaseContext();
}

GLuint GPUImageTexturePool::takeTexture()
{
    auto& s = state();
    GLuint texture = 0;

    {
        const std::lock_guard<std::mutex> lock (s.fieldsLock);

        if (! s.pooled.empty())
        {
            // The texture given back last is reused first.
            texture = s.pooled.back();
            s.pooled.pop_back();
        }
    }

    GPUImageOpenGLESContext::makeCurrent();
    glActiveTexture (GL_TEXTURE0);

    // Pooled textures keep the parameters they were made with.
    if (texture != 0)
        return texture;

    glGenTextures (1, &texture);
    glBindTexture (GL_TEXTURE_2D, texture);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture (GL_TEXTURE_2D, 0);
    return texture;
}

void GPUImageTexturePool::giveBack (GLuint& texture)
{
    if (texture == 0)
        return;

    // The caller's variable is zeroed on every path, so giving it back twice does nothing the
    // second time.
    const GLuint name = texture;
    texture = 0;

    auto& s = state();

    {
        const std::lock_guard<std::mutex> lock (s.fieldsLock);

        if (s.openScopes > 0)
        {
            s.pooled.push_back (name);
            return;
        }

        s.storage.erase (name);
    }

    deleteNow (name);
}

void GPUImageTexturePool::ensureStorage (GLuint texture, int width, int height)
{
    auto& s = state();

    {
        const std::lock_guard<std::mutex> lock (s.fieldsLock);
        const auto found = s.storage.find (texture);

        // Both sides must match: 256 by 128 storage is not reused for 128 by 256.
        if (found != s.storage.end() && found->second == std::make_pair (width, height))
            return;
    }

    // Called after the lock is released, because upload takes the same non-recursive mutex.
    upload (texture, width, height, nullptr);
}

void GPUImageTexturePool::upload (GLuint texture, int width, int height, const void* pixels)
{
    glPixelStorei (GL_UNPACK_ALIGNMENT, 4);
    // Writes to the bound texture, while the texture argument serves only as the key for the size
    // record, so the two must agree.
    glTexImage2D (GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);

    auto& s = state();
    const std::lock_guard<std::mutex> lock (s.fieldsLock);

    if (width > 0 && height > 0)
        s.storage[texture] = { width, height };
    else
        s.storage.erase (texture);
}

size_t GPUImageTexturePool::pooledCount()
{
    auto& s = state();
    const std::lock_guard<std::mutex> lock (s.fieldsLock);
    return s.pooled.size();
}

bool GPUImageTexturePool::isOpen()
{
    auto& s = state();
    const std::lock_guard<std::mutex> lock (s.fieldsLock);
    return s.openScopes > 0;
}
