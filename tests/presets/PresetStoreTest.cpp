/*
 * Tests how presets are ordered, listed, named, saved and deleted in a folder, and how favourites
 * are kept as one text. The tests that touch the disk each start from emptied folders of their
 * own, so they do not depend on each other's files or on an earlier run. They set up neighbouring
 * files first, call PresetStore and then look at the folder as well as at the result, because what
 * must stay matters as much as what must change.
 */
#include "imaging/SxImageRgbaBytes.h"
#include "presets/PresetStore.h"
#include "presets/SxPropertySet.h"
#include "presets/SxSettingsFile.h"
#include "tests/common/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
    // Returns a folder that exists and is empty, whatever an earlier run left in it.
    juce::File freshFolder (const juce::String& name)
    {
        auto folder = juce::File (quillet::test::testRootFolder()).getChildFile (name);
        folder.deleteRecursively();
        folder.createDirectory();
        return folder;
    }

    // Reduces files to their names in the given order, so lists can be compared without the path
    // of the test root.
    juce::StringArray namesOf (const juce::Array<juce::File>& files)
    {
        juce::StringArray names;
        for (const auto& f : files)
            names.add (f.getFileName());
        return names;
    }

    // A small set with one empty and one filled value; the save test looks for the 0.42 after
    // reading the file back.
    SxPropertySet someSettings()
    {
        SxPropertySet set;
        set.setText ("layerName", "");
        set.setText ("strokeLength", "0.42");
        return set;
    }
} // namespace

TEST (PresetStore, NaturalOrderIgnoresCaseAndComparesDigitRunsAsNumbers)
{
    // The result has to be exactly -1, 0 or 1, not just of the right sign. "x9" comes before "x10"
    // because 9 is less than 10, although the character 9 sorts after 1, and leading zeros do not
    // count, so "02 Quillet" equals "2 Quillet".
    struct Case { const char* a; const char* b; int expected; };
    const Case cases[] {
        { "1 test", "2 Test", -1 },
        { "2 Test", "10 Test", -1 },
        { "10 Test", "2 Test", 1 },
        { "abc", "ABC", 0 },
        { "a", "B", -1 },
        { "02 Quillet", "2 Quillet", 0 },
        { "x9", "x10", -1 },
        { "", "a", -1 },
        // Runs longer than any integer type still compare as numbers.
        { "1234567890123456789012345 a", "999999999999999999999999 a", 1 },
        { "9999999999999999999999999", "10000000000000000000000000", -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (PresetStore::compareNatural (c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST (PresetStore, ListsBothPresetKindsInNaturalOrderAndTheirPictures)
{
    const auto folder = freshFolder ("list");
    for (auto name : { "10 Test.pre", "2 Test.prel", "1 test.pre", "1 test.jpg", "notes.txt", "b.pre.bak" })
        folder.getChildFile (name).create();
    // A folder whose name ends like a preset must not be listed as one.
    folder.getChildFile ("sub.pre").createDirectory();

    // Both kinds share one order: the .prel file stands between two .pre files instead of after
    // them.
    EXPECT_EQ (namesOf (PresetStore::listPresets (folder)),
               juce::StringArray ("1 test.pre", "2 Test.prel", "10 Test.pre"));
    EXPECT_EQ (namesOf (PresetStore::listThumbnails (folder)), juce::StringArray ("1 test.jpg"));
    EXPECT_TRUE (PresetStore::listPresets (folder.getChildFile ("missing")).isEmpty());
}

TEST (PresetStore, FavouritesTextIsSplitAtSemicolons)
{
    // A name counts only when a semicolon ends it, so "a;b" gives just "a". Names are trimmed and
    // empty ones dropped.
    struct Case { const char* text; juce::StringArray expected; };
    const Case cases[] {
        { "a;b", { "a" } },
        { " a;;b; ", { "a", "b" } },
        { "05 Colorize Medium;12 Bright Detail;", { "05 Colorize Medium", "12 Bright Detail" } },
        { "", {} },
        { "no separator", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ (PresetStore::parseFavourites (c.text), c.expected) << c.text;
    // The last name gets its semicolon too; without it, parseFavourites would lose that name on
    // the way back.
    EXPECT_EQ (PresetStore::joinFavourites ({ "a", "b" }), "a;b;");
}

TEST (PresetStore, TogglingTwiceRestoresTheFavourites)
{
    // The name is there twice, and a single toggle has to remove both copies; otherwise it would
    // still be a favourite.
    juce::StringArray names { "a", "b", "a" };
    PresetStore::toggleFavourite (names, "a");
    EXPECT_EQ (names, juce::StringArray ("b"));
    PresetStore::toggleFavourite (names, "c");
    PresetStore::toggleFavourite (names, "c");
    EXPECT_EQ (names, juce::StringArray ("b"));
}

TEST (PresetStore, OnlyNamesThatMakeSafeFileNamesAreValid)
{
    // Twenty characters are allowed and 21 are not. A dot is refused anywhere, which rules out
    // ".." as well as a name that brings its own extension, and letters outside ASCII are refused
    // too.
    struct Case { juce::String name; bool valid; };
    const Case cases[] {
        { "My Look", true }, { "a_b-c 9", true }, { juce::String::repeatedString ("x", 20), true },
        { "", false }, { "   ", false }, { juce::String::repeatedString ("x", 21), false },
        { "a/b", false }, { "..", false }, { "a.b", false }, { "\xc3\xa9t\xc3\xa9", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (PresetStore::isValidName (c.name), c.valid) << c.name;
}

TEST (PresetStore, SaveWritesVer3WithAPictureThenDropsTheLayerPresetAndPicture)
{
    const auto folder = freshFolder ("save");
    folder.getChildFile ("N.prel").replaceWithText ("old");
    folder.getChildFile ("N.jpg").replaceWithText ("old");
    // A layer preset alone already counts as existing, so a new N.pre is not the only thing a save
    // under this name can collide with.
    EXPECT_EQ (PresetStore::existingPreset (folder, "N"), folder.getChildFile ("N.prel"));

    SxImageRgbaBytes composite (64, 48);
    // The composite supplies the picture that is stored inside the new file.
    ASSERT_TRUE (PresetStore::savePreset (folder, "N", someSettings(), &composite).wasOk());

    EXPECT_FALSE (folder.getChildFile ("N.prel").exists());
    EXPECT_FALSE (folder.getChildFile ("N.jpg").exists());
    SxPropertySet read;
    EXPECT_EQ (SxSettingsFile::read (folder.getChildFile ("N.pre"), read), SxSettingsFile::Format::ver3);
    EXPECT_EQ (read.getValue ("strokeLength"), "0.42");
    // The picture now lies within N.pre, so the separate N.jpg is no longer needed.
    EXPECT_FALSE (SxSettingsFile::readThumbnail (folder.getChildFile ("N.pre")).isEmpty());
}

TEST (PresetStore, AFailedSaveDeletesNothingAndSaysSo)
{
    const auto folder = freshFolder ("save-fails");
    folder.getChildFile ("N.prel").replaceWithText ("old");
    folder.getChildFile ("N.jpg").replaceWithText ("old");
    // A folder where the file should go: the new file cannot be put there.
    folder.getChildFile ("N.pre").getChildFile ("inside").create();

    // A null composite is allowed and saves without a picture, so the failure here comes from the
    // blocked target.
    const auto saved = PresetStore::savePreset (folder, "N", someSettings(), nullptr);
    EXPECT_TRUE (saved.failed());
    EXPECT_TRUE (saved.getErrorMessage().isNotEmpty());
    // The old preset and its picture may go only once the new file is in place. Deleting them
    // first would leave the user with neither.
    EXPECT_EQ (folder.getChildFile ("N.prel").loadFileAsString(), "old");
    EXPECT_TRUE (folder.getChildFile ("N.jpg").existsAsFile());

    for (auto bad : { "", "   ", "a/b", ".." })
        EXPECT_TRUE (PresetStore::savePreset (folder, bad, someSettings(), nullptr).failed()) << bad;
    // Just N.prel and N.jpg. The folder N.pre is not counted, and neither the failed save nor the
    // refused names left a file behind.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 2);
}

TEST (PresetStore, DeleteRemovesOnlyPresetsOfTheFolderWithTheirPictures)
{
    const auto folder = freshFolder ("delete");
    // Has a valid preset extension, so only its place outside the folder can be the reason for
    // refusing it.
    const auto outside = freshFolder ("delete-outside").getChildFile ("x.pre");
    outside.create();
    for (auto name : { "A.pre", "A.jpg", "B.prel", "C.txt" })
        folder.getChildFile (name).create();

    EXPECT_TRUE (PresetStore::deletePreset (folder, folder.getChildFile ("A.pre")));
    EXPECT_FALSE (folder.getChildFile ("A.jpg").exists());
    // B has no picture, and that does not make the deletion fail.
    EXPECT_TRUE (PresetStore::deletePreset (folder, folder.getChildFile ("B.prel")));
    EXPECT_FALSE (PresetStore::deletePreset (folder, folder.getChildFile ("C.txt")));
    EXPECT_FALSE (PresetStore::deletePreset (folder, outside));
    EXPECT_FALSE (PresetStore::deletePreset (folder, folder.getChildFile ("missing.pre")));
    EXPECT_TRUE (folder.getChildFile ("C.txt").exists());
    EXPECT_TRUE (outside.exists());
}

TEST (PresetStore, EffectFolderIsCreatedPrivate)
{
    const auto data = freshFolder ("data-root");
    const auto folder = PresetStore::effectFolder (data, "Quillet");
    EXPECT_EQ (folder, data.getChildFile ("EffectPresets").getChildFile ("Quillet"));
    // The same call creates both levels below the data root, so both are checked for access by the
    // owner alone.
    for (const auto& f : { folder, folder.getParentDirectory() })
    {
        struct stat info {};
        ASSERT_EQ (::stat (f.getFullPathName().toRawUTF8(), &info), 0);
        EXPECT_EQ (info.st_mode & 0777, 0700u) << f.getFullPathName();
    }
}

TEST (PresetStore, LoadingNoticeFromFiveThousandKilobytes)
{
    // 5000 times 1024 is 5120000, and that size itself already needs the notice; one byte less
    // does not.
    EXPECT_TRUE (PresetStore::needsLoadingNotice (5120000));
    EXPECT_FALSE (PresetStore::needsLoadingNotice (5119999));
    EXPECT_FALSE (PresetStore::needsLoadingNotice (0));
}
