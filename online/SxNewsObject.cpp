#include "online/SxNewsObject.h"

#include "online/OnlineFetch.h"
#include "presets/SxPropertySet.h"
#include "presets/Utf8Text.h"
#include "presets/XmlText.h"

namespace limits = quillet::online::limits;

SxNewsObject::SxNewsObject (Fields f) : fields (std::move (f))
{
    picture = quillet::online::decodeBoundedPicture (fields.image);
}

std::optional<SxNewsObject::Fields> SxNewsObject::parseItemAnswer (const juce::MemoryBlock& answer, const juce::String& id,
                                                                   const juce::String& newsURL)
{
    if (answer.getSize() > limits::itemBytes || ! quillet::online::isSafeId (id))
        return std::nullopt;
    SxPropertySet set;
    if (! set.fromPlistText (Utf8Text::fromBytes (static_cast<const char*> (answer.getData()), answer.getSize())))
        return std::nullopt;
    Fields f;
    f.id = id;
    f.newsURL = newsURL;
    f.newsID = set.getIntValue ("newsID", 0);
    f.imageURL = set.getValue ("imageURL").trim();
    f.navigateToURL = set.getValue ("navigateToURL").trim();
    f.blacklistString = set.getValue ("blacklistString");
    f.whitelistString = set.getValue ("whitelistString");
    return f;
}

std::unique_ptr<SxNewsObject> SxNewsObject::load (const juce::File& file)
{
    const auto id = file.getFileNameWithoutExtension();
    if (! quillet::online::isSafeId (id))
        return nullptr;
    const auto bytes = quillet::online::readBoundedFile (file, limits::storedFileBytes);
    if (! bytes)
        return nullptr;
    auto xml = XmlText::parse (Utf8Text::fromBytes (static_cast<const char*> (bytes->getData()), bytes->getSize()));
    if (xml == nullptr || ! xml->hasTagName ("NuvoNews"))
        return nullptr;
    juce::PropertySet set;
    set.restoreFromXml (*xml);
    Fields f;
    f.id = id;
    f.newsID = set.getIntValue ("newsID", 0);
    f.newsURL = set.getValue ("newsURL");
    f.imageURL = set.getValue ("imageURL");
    f.navigateToURL = set.getValue ("navigateToURL");
    f.blacklistString = set.getValue ("blacklistString");
    f.whitelistString = set.getValue ("whitelistString");
    f.image.fromBase64Encoding (set.getValue ("image"));
    if (f.image.getSize() > limits::pictureBytes)
        f.image.reset();
    return std::make_unique<SxNewsObject> (std::move (f));
}

bool SxNewsObject::save (const juce::File& newsFolder) const
{
    juce::PropertySet set;
    set.setValue ("newsID", fields.newsID);
    set.setValue ("newsURL", fields.newsURL);
    set.setValue ("imageURL", fields.imageURL);
    set.setValue ("navigateToURL", fields.navigateToURL);
    set.setValue ("blacklistString", fields.blacklistString);
    set.setValue ("whitelistString", fields.whitelistString);
    set.setValue ("image", fields.image.toBase64Encoding());
    const auto xml = set.createXml ("NuvoNews");
    const auto text = XmlText::toOneLineDocument (*xml);
    const auto utf8 = text.toRawUTF8();
    return quillet::online::writePrivateFile (newsFolder.getChildFile (fileNameFor (fields.id)), utf8, std::strlen (utf8));
}

bool SxNewsObject::isShownFor (const juce::String& bundleIdentifier) const
{
    return fields.newsURL.isNotEmpty() && fields.imageURL.isNotEmpty()
           && quillet::online::isShownForIdentifier (bundleIdentifier, fields.blacklistString, fields.whitelistString);
}
