#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace quillet::test
{
/** Where the gallery tests put their pictures for a reviewer: the folder
    named by $QUILLET_GALLERY_DIR, else <tmp>/quillet-ui-gallery. */
inline juce::File galleryFolder()
{
    const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable ("QUILLET_GALLERY_DIR", {});
    auto folder = fromEnvironment.isNotEmpty()
                      ? juce::File (fromEnvironment)
                      : juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("quillet-ui-gallery");
    folder.createDirectory();
    return folder;
}

/** Writes the image as <name>.png into the gallery folder, replacing an old one. */
inline ::testing::AssertionResult writeGalleryImage (const juce::Image& image, const juce::String& name)
{
    const auto file = galleryFolder().getChildFile (name + ".png");
    file.deleteFile();
    {
        juce::FileOutputStream out (file);
        if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, out))
            return ::testing::AssertionFailure() << "cannot write " << file.getFullPathName();
    }
    if (file.getSize() <= 0)
        return ::testing::AssertionFailure() << "empty " << file.getFullPathName();
    return ::testing::AssertionSuccess();
}
} // namespace quillet::test
