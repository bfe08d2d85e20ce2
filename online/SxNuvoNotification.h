#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <optional>

/** One promotional notification: the feed's fields and its picture, stored
    as "<id>.nuvoNotification" (the fields) and "<id>.nuvoPicture" (the
    picture as downloaded) in the reminder folder until it has been shown. */
class SxNuvoNotification
{
public:
    struct Fields
    {
        juce::String notificationID, notificationURL, imageURL, navigateToURL, blacklist, productID;
        juce::MemoryBlock image;
    };

    explicit SxNuvoNotification (Fields fields);

    /** The feed's answer (a property list) as fields, or nothing when it is
        not one or its id cannot name a file. */
    static std::optional<Fields> parseFeedAnswer (const juce::MemoryBlock& answer, const juce::String& feedURL,
                                                  const juce::String& productID);
    /** A stored notification by its fields file; null when either file is
        missing, unreadable or too large, or the picture is refused. */
    static std::unique_ptr<SxNuvoNotification> load (const juce::File& fieldsFile);
    bool save (const juce::File& folder) const;
    /** Deletes both files. */
    void deleteFiles (const juce::File& folder) const;

    static juce::String fieldsFileName (const juce::String& id) { return id + ".nuvoNotification"; }
    static juce::String pictureFileName (const juce::String& id) { return id + ".nuvoPicture"; }

    /** Not when an entry of the blacklist is in the identifier (lower case). */
    bool isShownFor (const juce::String& bundleIdentifier) const;

    const Fields& getFields() const noexcept { return fields; }
    const juce::String& getId() const noexcept { return fields.notificationID; }
    const juce::Image& getPicture() const noexcept { return picture; }

private:
    Fields fields;
    juce::Image picture;
};
