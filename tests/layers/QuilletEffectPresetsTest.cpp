// The effect's factory presets and the start-up rule that decides whether
// they are written. No GPU, no window.

#include "presets/DefaultPresets.h"
#include "presets/SxPropertySet.h"
#include "presets/SxSettingsFile.h"
#include "tests/common/TestEnvironment.h"
#include "tests/layers/QuilletEffectTestSupport.h"

namespace
{
// Deletes whatever an earlier run left and returns the path without creating the folder. The first
// check can then meet a missing folder, and exact file counts hold on repeated runs.
juce::File freshFolder (const juce::String& name)
{
    auto folder = juce::File (quillet::test::testRootFolder()).getChildFile (name);
    folder.deleteRecursively();
    return folder;
}

TEST (QuilletEffectPresets, HasPresetsOnlyWithMoreThanOneVisibleFile)
{
    QuilletEffect effect;
    const auto folder = freshFolder ("has-presets");
    EXPECT_FALSE (effect.hasPresets (folder)) << "no folder";
    folder.createDirectory();
    EXPECT_FALSE (effect.hasPresets (folder)) << "empty";
    // The visible count is now one, because the dot file does not add to it. The second visible
    // file below tips the result although it is a .jpg, so the extension plays no part.
    folder.getChildFile ("one.pre").create();
    folder.getChildFile (".hidden").create();
    EXPECT_FALSE (effect.hasPresets (folder)) << "one file and a hidden one";
    folder.getChildFile ("two.jpg").create();
    EXPECT_TRUE (effect.hasPresets (folder));
}

TEST (QuilletEffectPresets, WritesTheFactoryLooksAndAppliesOne)
{
    QuilletEffect effect;
    const auto folder = freshFolder ("effect-presets");
    effect.writeDefaultPresets (folder);
    // The count is exact because the folder started out absent: a leftover file would push it
    // above 54.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 54);
    EXPECT_TRUE (effect.hasPresets (folder));

    // The preset goes through the real file: it is read from disk into a set, and the effect takes
    // its values from that set.
    SxPropertySet set;
    ASSERT_EQ (SxSettingsFile::read (folder.getChildFile ("18 Dark Lines.pre"), set), SxSettingsFile::Format::ver2);
    EXPECT_EQ (set.size(), 31);
    effect.loadSettings (set, false);
    EXPECT_EQ (effect.getParameters().strokeStyle, 1);
    EXPECT_FLOAT_EQ (effect.getParameters().strokeLength, 0.26f);
}
} // namespace
