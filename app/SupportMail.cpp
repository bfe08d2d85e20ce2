/*
 * Builds a mailto address by percent-encoding the trimmed recipient and the subject separately.
 */
#include "app/SupportMail.h"

#include "platform/UrlLauncher.h"

namespace quillet::app
{
juce::String supportMailAddress (const juce::String& address, const juce::String& productName,
                                 const juce::String& systemName)
{
    const auto subject = "Request For Service : " + productName + "  Platform : " + systemName;
    // Encoding the recipient turns its @ into %40, so that one character is put back.
    return "mailto:" + quillet::platform::percentEncoded (address.trim()).replace ("%40", "@") + "?subject=" + quillet::platform::percentEncoded (subject);
}
} // namespace quillet::app
