#include "online/OnlineFetch.h"
#include "online/SxNewsController.h"
#include "online/SxNewsObject.h"
#include "online/SxNuvoNotification.h"

// What the maker's servers answer: a news list, a news item, a notification,
// and the first bytes of a picture.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const juce::MemoryBlock answer (data, size);
    SxNewsController::parseNewsList (answer);
    if (auto fields = SxNewsObject::parseItemAnswer (answer, "item", "https://example.com/item.xml"))
        quillet::online::isShownForIdentifier ("com.nuvorasoftware.quilletart", fields->blacklistString, fields->whitelistString);
    SxNuvoNotification::parseFeedAnswer (answer, "https://example.com/feed", "com.nuvorasoftware.quilletart");
    quillet::online::declaredPictureSize (answer);
    return 0;
}
