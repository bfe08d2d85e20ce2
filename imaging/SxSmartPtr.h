#pragma once

#include <cstdint>

namespace juce { class PropertySet; class String; }

/** Intrusive reference count shared by the pixel buffers. A new object starts
    with a count of 1; release() deletes the object when that last reference
    goes. Most code owns a buffer outright and deletes it directly; the count
    matters only when a buffer is handed to a second holder. */
class SxSmartPtr
{
public:
    SxSmartPtr() = default;
    virtual ~SxSmartPtr() = default;

    SxSmartPtr (const SxSmartPtr&) = delete;
    SxSmartPtr& operator= (const SxSmartPtr&) = delete;

    void retain() { ++referenceCount; }

    void release()
    {
        if (referenceCount-- == 1)
            delete this;
    }

    int32_t getReferenceCount() const { return referenceCount; }

    /** Writes this buffer into a property set (the program's SxPropertySet
        is one) under keys made from prefix.
        Returns false when the buffer cannot be carried by the chosen form. */
    virtual bool writeToProperties (juce::PropertySet& set, const juce::String& prefix, bool plain) const = 0;

private:
    int32_t referenceCount = 1;
};
