/*
 * Checks the built-in presets first as bytes in memory and then as files on disk. Preset bytes go
 * through the settings reader in readSet, so their keys and values are judged as that reader sees
 * them, and indexOf leads from a preset's name to the index that the byte functions take. The last
 * two tests write the whole set into folders under the test root, one not yet there and one with
 * files and a folder in the way, and look at what the folder holds afterwards.
 */
#include "presets/DefaultPresets.h"
#include "presets/SxPropertySet.h"
#include "presets/SxSettingsFile.h"
#include "tests/common/TestEnvironment.h"

#include <gtest/gtest.h>

#include <juce_graphics/juce_graphics.h>

#include <sys/stat.h>

namespace
{
    // Removes what an earlier run left but does not create the folder, because one test needs
    // write to make its target itself.
    juce::File freshFolder (const juce::String& name)
    {
        auto folder = juce::File (quillet::test::testRootFolder()).getChildFile (name);
        folder.deleteRecursively();
        return folder;
    }

    // A wrong format is recorded as a failure, but the set is still returned, so the caller's own
    // checks run as well. The stream reads the block in place without copying it.
    SxPropertySet readSet (const juce::MemoryBlock& bytes)
    {
        SxPropertySet set;
        juce::MemoryInputStream in (bytes, false);
        EXPECT_EQ (SxSettingsFile::read (in, set), SxSettingsFile::Format::ver2);
        return set;
    }

    // Gives -1 for an unknown name, which is not a valid index.
    int indexOf (const juce::String& name)
    {
        for (int i = 0; i < DefaultPresets::count; ++i)
            if (DefaultPresets::name (i) == name)
                return i;
        return -1;
    }
} // namespace

TEST (DefaultPresets, EveryPresetIsVer2WithTheThirtyOneKeysInOrder)
{
    const juce::StringArray expectedKeys {
        "layerName", "layerOpacity", "visible", "grungeFileName", "snowFileName", "strength", "rainFade",
        "textureStrength", "saturationStrength", "brightnessStrength", "contrastStrength", "spotlightStrength",
        "vingetteColorRed", "vingetteColorGreen", "vingetteColorBlue", "vingetteColorAlpha", "vingetteColorStrength",
        "preSharpen", "preSharpenSize", "colorizeEdges", "strokeWidth", "strokeLength", "sharpen", "sharpenSize",
        "brightenLight", "postSharpen", "postSharpenSize", "saturation", "contrast", "smoothing", "strokeStyle"
    };
    for (int i = 0; i < DefaultPresets::count; ++i)
    {
        const auto bytes = DefaultPresets::presetBytes (i);
        // Stops the test before the next line reads four characters from a block that may be
        // shorter.
        ASSERT_GE (bytes.getSize(), 8u);
        EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), 4), "VER2");
        // The keys are the same in every preset, so sizes differ only by the length of the value
        // texts, here by at most 17 bytes.
        EXPECT_GE (bytes.getSize(), 580u) << DefaultPresets::name (i);
        EXPECT_LE (bytes.getSize(), 597u) << DefaultPresets::name (i);
        auto set = readSet (bytes);
        // The arrays are compared element by element, so a key in another place fails just like a
        // missing one.
        EXPECT_EQ (set.getAllProperties().getAllKeys(), expectedKeys) << DefaultPresets::name (i);
        // The fallback tells a stored empty text from an absent key, which would give "missing".
        EXPECT_EQ (set.getValue ("layerName", "missing"), "");
        EXPECT_EQ (set.getValue ("grungeFileName"), "cloud-01");
        EXPECT_EQ (set.getValue ("vingetteColorAlpha"), "255");
    }
}

TEST (DefaultPresets, StoredTextsAndSizesAreThePrintedOnes)
{
    // A size of 0 means that the size is not checked for that row. Values are compared as text, so
    // 0.7 written as 0.70 would fail although the number is the same.
    struct Case { const char* name; size_t size; const char* key; const char* text; };
    const Case cases[] {
        { "01 Quillet", 589, "preSharpen", "0.7" },
        { "02 Quillet", 580, "postSharpen", "0.1" },
        { "15 Dreamy", 597, "brightenLight", "0.125" },
        { "18 Dark Lines", 0, "strength", "0.695679" },
        { "18 Dark Lines", 0, "strokeStyle", "1" },
        { "27 Very Detailed", 0, "contrast", "0.54" },
    };
    for (const auto& c : cases)
    {
        const int index = indexOf (c.name);
        ASSERT_GE (index, 0) << c.name;
        const auto bytes = DefaultPresets::presetBytes (index);
        if (c.size != 0)
            EXPECT_EQ (bytes.getSize(), c.size) << c.name;
        EXPECT_EQ (readSet (bytes).getValue (c.key), c.text) << c.name << " " << c.key;
    }
}

TEST (DefaultPresets, FilesComeInOrderAndEveryPictureIsTwoHundredSquare)
{
    const auto files = DefaultPresets::files();
    // Each of the 27 presets has two files, the picture before the settings. Preset n therefore
    // starts at index 2 * (n - 1), which puts the picture of number 21 at index 40.
    ASSERT_EQ (files.size(), 54u);
    EXPECT_EQ (files.front().fileName, "01 Quillet.jpg");
    EXPECT_EQ (files[1].fileName, "01 Quillet.pre");
    EXPECT_EQ (files.back().fileName, "27 Very Detailed.pre");
    EXPECT_EQ (files[40].fileName, "21 Dark Colorize.jpg");
    for (int i = 0; i < DefaultPresets::count; ++i)
    {
        const auto jpeg = DefaultPresets::thumbnailBytes (i);
        EXPECT_GE (jpeg.getSize(), 10u * 1000u) << DefaultPresets::name (i);
        EXPECT_LE (jpeg.getSize(), 18u * 1024u) << DefaultPresets::name (i);
        juce::MemoryInputStream in (jpeg, false);
        // Data that cannot be decoded gives a null image with a width and height of 0, so the two
        // checks below catch that too.
        const auto picture = juce::JPEGImageFormat().decodeImage (in);
        EXPECT_EQ (picture.getWidth(), 200) << DefaultPresets::name (i);
        EXPECT_EQ (picture.getHeight(), 200) << DefaultPresets::name (i);
    }
}

TEST (DefaultPresets, WriteCreatesAPrivateFolderWithAllFiftyFourFiles)
{
    // Only the parent is made here. The target does not exist yet, so write has to create it and
    // set its permissions.
    const auto folder = freshFolder ("factory-new").getChildFile ("Quillet");
    folder.getParentDirectory().createDirectory();
    EXPECT_TRUE (DefaultPresets::write (folder).isEmpty());
    // The first count leaves hidden files out and the second includes them. Both being 54 shows
    // that neither a visible nor a hidden extra file remains.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles), 54);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 54) << "no temporary file is left behind";
    struct stat info {};
    ASSERT_EQ (::stat (folder.getFullPathName().toRawUTF8(), &info), 0);
    // The mask keeps the permission bits and drops the file type. 0700 gives the owner full access
    // and everyone else none.
    EXPECT_EQ (info.st_mode & 0777, 0700u);
    juce::MemoryBlock written;
    ASSERT_TRUE (folder.getChildFile ("15 Dreamy.pre").loadFileAsData (written));
    EXPECT_EQ (written, DefaultPresets::presetBytes (indexOf ("15 Dreamy")));
}

TEST (DefaultPresets, WriteReplacesWhatItCanAndLeavesTheRestAsItWas)
{
    const auto folder = freshFolder ("factory-blocked");
    ASSERT_TRUE (folder.createDirectory());
    // A user file of a factory name is overwritten; their own presets stay.
    ASSERT_TRUE (folder.getChildFile ("01 Quillet.pre").replaceWithText ("mine"));
    ASSERT_TRUE (folder.getChildFile ("My Look.pre").replaceWithText ("mine"));
    // A folder in the way cannot be replaced by a file: it stays as it was.
    const auto blocked = folder.getChildFile ("02 Quillet.pre");
    // The file inside gives the folder some content, so the test can tell whether write cleared it
    // away.
    ASSERT_TRUE (blocked.getChildFile ("inside").create().wasOk());

    // One failure does not end the run: the names that could not be written are collected and
    // returned, and the later files, down to number 27, are still written.
    const auto failed = DefaultPresets::write (folder);
    EXPECT_EQ (failed, juce::StringArray ("02 Quillet.pre"));
    EXPECT_TRUE (blocked.getChildFile ("inside").existsAsFile());
    // 589 bytes is the size of the factory preset, so the four letters of the user's file are
    // gone.
    EXPECT_EQ (folder.getChildFile ("01 Quillet.pre").getSize(), 589);
    EXPECT_EQ (folder.getChildFile ("My Look.pre").loadFileAsString(), "mine");
    EXPECT_TRUE (folder.getChildFile ("27 Very Detailed.jpg").existsAsFile());
    // 54 factory files less the blocked one, plus "My Look.pre". The blocking folder is not
    // counted, since only files are asked for.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 53 + 1);
}
