/*
 * Keeps text pairs in the JUCE base class and, beside them, reference-counted image and mask
 * buffers and owned child sets. For the property list, the buffers are turned into text pairs of a
 * temporary copy, and loading turns such pairs back into buffers. The binary form carries the
 * pairs alone, so held buffers and children are not part of it. The base class's lock guards the
 * pairs.
 */
#include "presets/SxPropertySet.h"

#include "imaging/SxImageAlphaByte.h"
#include "imaging/SxImageRgbaBytes.h"
#include "presets/XmlText.h"
#include "presets/ZeroTerminatedReader.h"

namespace
{
    const char* const imageCountKey = "propertyImageCount";
    const char* const imagePrefix = "propertyImage";
    const char* const imagePathPrefix = "propertyPath";
    const char* const alphaImageCountKey = "propertyAlphaImageCount";
    const char* const alphaImagePrefix = "propertyAlphaImage";
    const char* const alphaImagePathPrefix = "propertyAlphaPath";

    template <typename Entries>
    bool hasPath (const Entries& entries, const juce::String& path)
    {
        for (const auto& e : entries)
            if (e.path == path)
                return true;
        return false;
    }

    // Each entry owns one reference. The list is cleared at once because its pointers may be
    // dangling after the release.
    template <typename Entries>
    void releaseAll (Entries& entries)
    {
        for (auto& e : entries)
            e.buffer->release();
        entries.clear();
    }

    // Both sets then share the same buffers, each with its own reference. Entries are appended, so
    // the target has to be empty for the result to be an exact copy.
    template <typename Entries>
    void retainAllInto (Entries& target, const Entries& source)
    {
        for (const auto& e : source)
        {
            e.buffer->retain();
            target.push_back (e);
        }
    }

    // The first buffer of a path wins. An empty path is compared like any other, so only one
    // buffer without a path can be held per list.
    template <typename Entries, typename Buffer>
    void addUnlessPathHeld (Entries& entries, Buffer* buffer, const juce::String& path)
    {
        if (buffer == nullptr || hasPath (entries, path))
            return;
        buffer->retain();
        entries.push_back ({ buffer, path });
    }

    // The pointer comes without a reference of its own; a caller that keeps it beyond the set's
    // hold on the buffer has to retain it. Negative and too large indices give null.
    template <typename Entries>
    auto* bufferAt (const Entries& entries, int index)
    {
        return juce::isPositiveAndBelow (index, (int) entries.size()) ? entries[(size_t) index].buffer : nullptr;
    }

    template <typename Entries>
    juce::String pathAt (const Entries& entries, int index)
    {
        return juce::isPositiveAndBelow (index, (int) entries.size()) ? entries[(size_t) index].path : juce::String();
    }

    /** Puts the buffers into the set as the count, prefix + i and path + i
        entries; false when one cannot be carried by the compressed form. */
    template <typename Entries>
    bool writeIntoProperties (SxPropertySet& set, const Entries& entries,
                              const char* countKey, const char* prefix, const char* pathPrefix)
    {
        if (entries.empty())
            return true;
        set.setInt (countKey, (int) entries.size());
        for (size_t i = 0; i < entries.size(); ++i)
        {
            // Index 0 of the images gives the keys "propertyImage0..." for the buffer and
            // "propertyPath0" for its path. A failure part way leaves the earlier entries in the
            // set, which is harmless only because toPlistXml works on a copy and drops it.
            const juce::String index ((int) i);
            if (! entries[i].buffer->writeToProperties (set, prefix + index, false))
                return false;
            set.setText (pathPrefix + index, entries[i].path);
        }
        return true;
    }

    /** The reverse: makes each buffer, hands it to add, and removes the
        entries it came from. The count stays. */
    template <typename Buffer, typename AddFunction>
    void readFromProperties (SxPropertySet& set, const char* countKey, const char* prefix,
                             const char* pathPrefix, AddFunction&& add)
    {
        // A count can never exceed the entries that could carry the buffers.
        const int count = juce::jlimit (0, set.size(), set.getIntValue (countKey, 0));
        for (int i = 0; i < count; ++i)
        {
            const juce::String index (i);
            // Creation yields one reference and add takes another, so the release below leaves the
            // set as owner. If add turned the buffer down for a path already held, that release
            // gives it up.
            if (auto* buffer = Buffer::createFromProperties (set, prefix + index, false))
            {
                add (buffer, set.getValue (pathPrefix + index));
                buffer->release();
            }
            // The entries go even when no buffer could be made from them, so undecodable data does
            // not stay behind as ordinary properties.
            set.removeValue (prefix + index + "_data");
            set.removeValue (pathPrefix + index);
        }
    }
}

SxPropertySet::SxPropertySet()
    : juce::PropertySet (false)
{
}

// The base is built afresh with case-sensitive keys, and only the pairs are copied into it. The
// other set's lock covers the pairs; buffers and children are copied after it is released.
SxPropertySet::SxPropertySet (const SxPropertySet& other)
    : juce::PropertySet (false)
{
    {
        const juce::ScopedLock sl (other.getLock());
        getAllProperties() = other.pairs();
    }
    copyHeldObjectsFrom (other);
}

SxPropertySet& SxPropertySet::operator= (const SxPropertySet& other)
{
    // Releasing the held objects below would otherwise empty the very set that is about to be
    // copied.
    if (this == &other)
        return *this;

    releaseHeldObjects();
    {
        const juce::ScopedLock otherLock (other.getLock());
        const juce::ScopedLock sl (getLock());
        getAllProperties() = other.pairs();
    }
    copyHeldObjectsFrom (other);
    propertyChanged();
    return *this;
}

SxPropertySet::~SxPropertySet()
{
    releaseHeldObjects();
}

// This is a reference to the live list, not a snapshot, so the callers here take the lock before
// using it.
const juce::StringPairArray& SxPropertySet::pairs() const
{
    // JUCE offers the list only through a non-const accessor.
    return const_cast<SxPropertySet*> (this)->getAllProperties();
}

// Separate from releaseHeldObjects because loading a property list replaces the buffers but leaves
// the children in place.
void SxPropertySet::releaseHeldBuffers()
{
    releaseAll (images);
    releaseAll (alphaImages);
}

void SxPropertySet::releaseHeldObjects()
{
    releaseHeldBuffers();
    children.clear();
}

void SxPropertySet::copyHeldObjectsFrom (const SxPropertySet& other)
{
    retainAllInto (images, other.images);
    retainAllInto (alphaImages, other.alphaImages);
    // Children are copied in depth, through this same copy constructor for their own children,
    // while the buffers inside them are shared by reference.
    for (const auto& c : other.children)
        children.push_back ({ std::make_unique<SxPropertySet> (*c.set), c.name });
}

void SxPropertySet::setInt (const juce::String& key, int value) { setValue (key, value); }
void SxPropertySet::setBool (const juce::String& key, bool value) { setValue (key, value); }
// Widening keeps the float's own rounding: 0.1f is stored as about 0.100000001, while 72.0f stays
// exact.
void SxPropertySet::setDouble (const juce::String& key, float value) { setValue (key, (double) value); }
void SxPropertySet::setText (const juce::String& key, const juce::String& value) { setValue (key, value); }

int SxPropertySet::size() const
{
    const juce::ScopedLock sl (getLock());
    return pairs().size();
}

void SxPropertySet::addImage (SxImageRgbaBytes* image, const juce::String& path) { addUnlessPathHeld (images, image, path); }
void SxPropertySet::addAlphaImage (SxImageAlphaByte* mask, const juce::String& path) { addUnlessPathHeld (alphaImages, mask, path); }
SxImageRgbaBytes* SxPropertySet::getImage (int index) const { return bufferAt (images, index); }
juce::String SxPropertySet::getImagePath (int index) const { return pathAt (images, index); }
SxImageAlphaByte* SxPropertySet::getAlphaImage (int index) const { return bufferAt (alphaImages, index); }
juce::String SxPropertySet::getAlphaImagePath (int index) const { return pathAt (alphaImages, index); }

void SxPropertySet::addChildSet (const SxPropertySet& child, const juce::String& name)
{
    for (const auto& c : children)
        if (c.name == name)
            return;
    children.push_back ({ std::make_unique<SxPropertySet> (child), name });
}

SxPropertySet SxPropertySet::getChildSet (const juce::String& name) const
{
    for (const auto& c : children)
        if (c.name == name)
            return *c.set;
    return {};
}

std::unique_ptr<juce::XmlElement> SxPropertySet::toPlistXml() const
{
    // The images travel as properties of a copy; this set stays as it is.
    SxPropertySet copy;
    {
        // The lock is needed only while the pairs are copied; the images are then encoded without
        // holding it.
        const juce::ScopedLock sl (getLock());
        copy.getAllProperties() = pairs();
    }

    if (! writeIntoProperties (copy, images, imageCountKey, imagePrefix, imagePathPrefix)
        || ! writeIntoProperties (copy, alphaImages, alphaImageCountKey, alphaImagePrefix, alphaImagePathPrefix))
        return nullptr;

    auto plist = std::make_unique<juce::XmlElement> ("plist");
    auto* dict = plist->createNewChildElement ("dict");
    const juce::ScopedLock sl (copy.getLock());
    const auto& keys = copy.getAllProperties().getAllKeys();
    const auto& values = copy.getAllProperties().getAllValues();
    for (int i = 0; i < keys.size(); ++i)
    {
        // Key and value elements alternate as siblings, and fromPlistXml pairs them purely by this
        // order.
        dict->createNewChildElement ("key")->addTextElement (keys[i]);
        dict->createNewChildElement ("string")->addTextElement (values[i]);
    }
    return plist;
}

// Going through addImage and addAlphaImage applies the rule of one buffer per path to loaded data
// as well.
void SxPropertySet::readImagesFromProperties()
{
    readFromProperties<SxImageRgbaBytes> (*this, imageCountKey, imagePrefix, imagePathPrefix,
                                          [this] (auto* image, const juce::String& path) { addImage (image, path); });
    readFromProperties<SxImageAlphaByte> (*this, alphaImageCountKey, alphaImagePrefix, alphaImagePathPrefix,
                                          [this] (auto* mask, const juce::String& path) { addAlphaImage (mask, path); });
}

void SxPropertySet::fromPlistXml (const juce::XmlElement& element)
{
    // The lock is held to the end of the load. JUCE's lock is re-entrant, so the property calls
    // made while the images are read can take it again.
    const juce::ScopedLock sl (getLock());
    getAllProperties().clear();
    releaseHeldBuffers();

    if (const auto* dict = element.getFirstChildElement())
    {
        const int count = dict->getNumChildElements();
        // Children are taken two at a time without looking at their tag names. With 5 children,
        // the last key at index 4 has no partner and gets an empty value. When a key occurs twice,
        // the later value replaces the earlier one.
        for (int i = 0; i < count; i += 2)
        {
            const auto keyText = dict->getChildElement (i)->getAllSubText();
            const auto* valueElement = dict->getChildElement (i + 1);
            const auto valueText = valueElement != nullptr ? valueElement->getAllSubText() : juce::String();
            if (keyText.isNotEmpty())
                getAllProperties().set (keyText, valueText);
        }
    }

    readImagesFromProperties();

    if (getAllProperties().size() > 0)
        propertyChanged();
}

juce::String SxPropertySet::toPlistText() const
{
    const auto xml = toPlistXml();
    return xml != nullptr ? XmlText::toOneLineDocument (*xml) : juce::String();
}

bool SxPropertySet::fromPlistText (const juce::String& text)
{
    // Parsing comes first, so a text that is not XML leaves the present content alone.
    const auto xml = XmlText::parse (text);
    if (xml == nullptr)
        return false;
    fromPlistXml (*xml);
    return true;
}

bool SxPropertySet::writeBinary (juce::OutputStream& stream) const
{
    const juce::ScopedLock sl (getLock());
    const auto& keys = pairs().getAllKeys();
    const auto& values = pairs().getAllValues();
    // The count goes first as a little-endian 32-bit integer. A set holding only "a" = "1" takes 8
    // bytes: 4 for the count and 2 for each text with its zero. After the first failed write
    // nothing more is written.
    bool ok = stream.writeInt (keys.size());
    for (int i = 0; ok && i < keys.size(); ++i)
        ok = stream.writeString (keys[i]) && stream.writeString (values[i]);
    return ok;
}

void SxPropertySet::readBinary (juce::InputStream& stream)
{
    ZeroTerminatedReader reader (stream);
    int32_t count = 0;
    if (reader.readInt32 (count))
    {
        juce::String key, value;
        // The count is only an upper bound: too large a value ends at the first text that cannot
        // be read, and a negative one reads nothing. Image entries stay plain properties here, as
        // no buffers are made from them.
        for (int32_t i = 0; i < count; ++i)
        {
            if (! reader.readText (key) || ! reader.readText (value))
                break;
            if (key.isNotEmpty())
                setValue (key, value);
        }
    }
    // The loop is left with break rather than return so that the reader is finished on every path.
    reader.finish();
}
