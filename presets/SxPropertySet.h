#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

class SxImageRgbaBytes;
class SxImageAlphaByte;

/** The container of every persistent record: an insertion-ordered key/value
    list (case-sensitive keys, values kept as text), plus images and masks
    held by reference with a path each, plus named child sets held by value.

    Two serialised forms: a property-list XML element and a compact binary
    form (count, then zero-terminated key and value texts). */
class SxPropertySet : public juce::PropertySet
{
public:
    SxPropertySet();
    SxPropertySet (const SxPropertySet& other);
    /** Releases this set's buffers and children, copies the other's and
        reports the change. Assigning a set to itself changes nothing. */
    SxPropertySet& operator= (const SxPropertySet& other);
    ~SxPropertySet() override;

    void setInt (const juce::String& key, int value);
    void setBool (const juce::String& key, bool value);
    /** The number setter: a float stored as the text of its double value. */
    void setDouble (const juce::String& key, float value);
    void setText (const juce::String& key, const juce::String& value);

    /** The number of key/value pairs. */
    int size() const;

    /** Retains and appends the buffer unless an image with an equal path is
        already held (then nothing happens). Null buffers are ignored. */
    void addImage (SxImageRgbaBytes* image, const juce::String& path);
    void addAlphaImage (SxImageAlphaByte* mask, const juce::String& path);
    int getImageCount() const { return (int) images.size(); }
    SxImageRgbaBytes* getImage (int index) const;
    juce::String getImagePath (int index) const;
    int getAlphaImageCount() const { return (int) alphaImages.size(); }
    SxImageAlphaByte* getAlphaImage (int index) const;
    juce::String getAlphaImagePath (int index) const;

    /** Appends a copy under name unless a child of that name exists. */
    void addChildSet (const SxPropertySet& child, const juce::String& name);
    /** A copy of the first child of that name, or an empty set. */
    SxPropertySet getChildSet (const juce::String& name) const;
    int getChildCount() const { return (int) children.size(); }

    /** <plist><dict><key>k</key><string>v</string>...</dict></plist>, with
        the images and masks written into it in the compressed form. Null when
        an image cannot be carried by that form. Child sets are not written. */
    std::unique_ptr<juce::XmlElement> toPlistXml() const;
    /** Replaces the properties, images and masks with the element's content. */
    void fromPlistXml (const juce::XmlElement& element);
    /** toPlistXml as a one-line document (empty text on failure). */
    juce::String toPlistText() const;
    /** Parses a text safely and loads it; false (set untouched) when it is not XML. */
    bool fromPlistText (const juce::String& text);

    /** Writes the key/value pairs; false when a write fails. */
    bool writeBinary (juce::OutputStream& stream) const;
    /** Merges the pairs of a binary form into this set; stops at the end of
        the stream, keeps only complete pairs and skips empty keys. */
    void readBinary (juce::InputStream& stream);

private:
    template <typename Buffer>
    struct HeldBuffer { Buffer* buffer; juce::String path; };
    struct ChildEntry { std::unique_ptr<SxPropertySet> set; juce::String name; };

    const juce::StringPairArray& pairs() const;
    void releaseHeldObjects();
    void releaseHeldBuffers();
    void copyHeldObjectsFrom (const SxPropertySet& other);
    void readImagesFromProperties();

    std::vector<HeldBuffer<SxImageRgbaBytes>> images;
    std::vector<HeldBuffer<SxImageAlphaByte>> alphaImages;
    std::vector<ChildEntry> children;
};
