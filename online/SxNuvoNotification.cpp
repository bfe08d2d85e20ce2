#include "online/SxNuvoNotification.h"

#include "online/OnlineFetch.h"
#include "presets/SxPropertySet.h"
#include "presets/Utf8Text.h"
#include "presets/XmlText.h"

namespace limits = quillet::online::limits;

SxNuvoNotification::SxNuvoNotification (Fields f) : fields (std::move (f))
{
    picture = quillet::online::decodeBoundedPicture (fields.image);
}

std::optional<SxNuvoNotification::Fields> SxNuvoNotification::parseFeedAnswer (const juce::MemoryBlock& answer,
                                                                               const juce::String& feedURL,
                                                                               const juce::String& productID)
{
    if (answer.getSize() > limits::itemBytes)
        return std::nullopt;
    SxPropertySet set;
    if (! set.fromPlistText (Utf8Text::fromBytes (static_cast<const char*> (answer.getData()), answer.getSize())))
        return std::nullopt;
    Fields f;
    f.notificationID = set.getValue ("notificationID").trim();
    if (! quillet::online::isSafeId (f.notificationID))
        return std::nullopt;
    f.notificationURL = feedURL;
    f.productID = productID;
    f.imageURL = set.getValue ("imageURL").trim();
    f.navigateToURL = set.getValue ("navigateToURL").trim();
    f.blacklist = set.getValue ("blacklist");
    return f;
}

std::unique_ptr<SxNuvoNotification> SxNuvoNotification::load (const juce::File& fieldsFile)
{
    const auto id = fieldsFile.getFileNameWithoutExtension();
    if (! quillet::online::isSafeId (id))
        return nullptr;
    const auto bytes = quillet::online::readBoundedFile (fieldsFile, limits::itemBytes);
    auto pictureBytes = quillet::online::readBoundedFile (fieldsFile.getSiblingFile (pictureFileName (id)),
                                                          (std::int64_t) limits::pictureBytes);
    if (! bytes || ! pictureBytes)
        return nullptr;
    auto xml = XmlText::parse (Utf8Text::fromBytes (static_cast<const char*> (bytes->getData()), bytes->getSize()));
    if (xml == nullptr || ! xml->hasTagName ("NuvoNotification"))
        return nullptr;
    juce::PropertySet set;
    set.restoreFromXml (*xml);
    Fields f;
    f.notificationID = id;
    f.notificationURL = set.getValue ("notificationURL");
    f.imageURL = set.getValue ("imageURL");
    f.navigateToURL = set.getValue ("navigateToURL");
    f.blacklist = set.getValue ("blacklist");
    f.productID = set.getValue ("productID");
    f.image = std::move (*pictureBytes);
    auto notification = std::make_unique<SxNuvoNotification> (std::move (f));
    if (! notification->getPicture().isValid())
        return nullptr;
    return notification;
}

bool SxNuvoNotification::save (const juce::File& folder) const
{
    juce::PropertySet set;
    set.setValue ("notificationID", fields.notificationID);
    set.setValue ("notificationURL", fields.notificationURL);
    set.setValue ("imageURL", fields.imageURL);
    set.setValue ("navigateToURL", fields.navigateToURL);
    set.setValue ("blacklist", fields.blacklist);
    set.setValue ("productID", fields.productID);
    const auto xml = set.createXml ("NuvoNotification");
    const auto text = XmlText::toOneLineDocument (*xml);
    const auto* utf8 = text.toRawUTF8();
    // The picture first: a fields file is only ever there with its picture.
    return quillet::online::writePrivateFile (folder.getChildFile (pictureFileName (getId())), fields.image.getData(),
                                              fields.image.getSize())
           && quillet::online::writePrivateFile (folder.getChildFile (fieldsFileName (getId())), utf8, std::strlen (utf8));
}

void SxNuvoNotification::deleteFiles (const juce::File& folder) const
{
    folder.getChildFile (fieldsFileName (getId())).deleteFile();
    folder.getChildFile (pictureFileName (getId())).deleteFile();
}

bool SxNuvoNotification::isShownFor (const juce::String& bundleIdentifier) const
{
    return quillet::online::isShownForIdentifier (bundleIdentifier, fields.blacklist, {});
}
