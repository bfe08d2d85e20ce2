#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <optional>

/** One news item: what the maker's item answer holds, the address it came
    from, and its picture. Stored as "<id>.newsObject" (root tag "NuvoNews")
    in the news folder. */
class SxNewsObject
{
public:
    struct Fields
    {
        /** The item's file name without extension; a safe id. */
        juce::String id;
        int newsID = 0;
        juce::String newsURL, imageURL, navigateToURL, blacklistString, whitelistString;
        /** The picture as downloaded (PNG or JPEG); empty when the item is
            not for this program and its picture was never fetched. */
        juce::MemoryBlock image;
    };

    explicit SxNewsObject (Fields fields);

    /** The fields of an item answer (a property list), or nothing when it
        is not one. The id and newsURL come from the list line. */
    static std::optional<Fields> parseItemAnswer (const juce::MemoryBlock& answer, const juce::String& id,
                                                  const juce::String& newsURL);
    /** A stored item, or null when the file is unreadable, too large, not
        ours or its name is not a safe id. */
    static std::unique_ptr<SxNewsObject> load (const juce::File& file);
    /** Writes "<id>.newsObject" into the folder (private to the user). */
    bool save (const juce::File& newsFolder) const;
    static juce::String fileNameFor (const juce::String& id) { return id + ".newsObject"; }

    /** Shown only with both addresses and when the lists let this program in. */
    bool isShownFor (const juce::String& bundleIdentifier) const;

    const Fields& getFields() const noexcept { return fields; }
    const juce::String& getId() const noexcept { return fields.id; }
    /** The decoded picture; invalid when missing or refused. */
    const juce::Image& getPicture() const noexcept { return picture; }

private:
    Fields fields;
    juce::Image picture;
};
