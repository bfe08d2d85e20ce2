#pragma once

#include "tests/common/RecordingHttpServer.h"
#include "tests/common/TestEnvironment.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>

namespace quillet::test
{
inline juce::MemoryBlock pngBytes (int width, int height, juce::Colour colour = juce::Colours::orange)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.clear (image.getBounds(), colour);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

/** A real PNG's first bytes with the declared size changed: what a hostile
    server sends to make a reader allocate. */
inline juce::MemoryBlock pngClaiming (int width, int height)
{
    auto bytes = pngBytes (4, 4);
    auto* d = static_cast<uint8_t*> (bytes.getData());
    for (int i = 0; i < 4; ++i)
    {
        d[16 + i] = (uint8_t) (uint32_t (width) >> (24 - 8 * i));
        d[20 + i] = (uint8_t) (uint32_t (height) >> (24 - 8 * i));
    }
    return bytes;
}

/** A property list of texts, as the maker's servers answer. */
inline juce::String plist (const std::map<juce::String, juce::String>& values)
{
    juce::String text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>";
    for (const auto& [key, value] : values)
        text << "<key>" << key << "</key><string>" << value.replace ("&", "&amp;").replace ("<", "&lt;") << "</string>";
    return text + "</dict></plist>";
}

/** Runs the message loop until the condition holds or the time is up. */
inline bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 20000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }
    return true;
}

/** A fresh folder under the test process's root. */
inline juce::File freshFolder (const juce::String& name)
{
    auto folder = juce::File (testRootFolder()).getChildFile (name).getNonexistentSibling (false);
    folder.createDirectory();
    return folder;
}
} // namespace quillet::test
