/*
 * Exercises a list of recently used colours: adding, access by index, and storing the list in its
 * own file or in a property set. The newest colour sits at index 0, and loading replaces the list
 * in memory, leaving it empty when the file cannot be read. The file uses keys such as red0 and
 * the property set keys such as ColorRed0, with totalColors in both.
 */
#include "presets/SxPropertySet.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ColorHistoryAddon.h"


namespace
{
// Alpha is the lowest byte and blue the highest: word (1, 2, 3, 255) is 0x030201ff.
constexpr uint32_t word (int r, int g, int b, int a)
{
    return (uint32_t) a | ((uint32_t) r << 8) | ((uint32_t) g << 16) | ((uint32_t) b << 24);
}
} // namespace

// The settings file reports its changes through JUCE messages.
class ColorHistoryAddonTest : public quillet::test::GuiTest {};

TEST_F (ColorHistoryAddonTest, NewestComesFirstWithoutDuplicatesAndTheOldestFallsOff)
{
    ColorHistoryAddon history;
    history.addColorToHistory (word (1, 2, 3, 255));
    history.addColorToHistory (word (4, 5, 6, 255));
    history.addColorToHistory (word (1, 2, 3, 255));
    // Adding a colour that is already there moves it to the front instead of storing it twice.
    EXPECT_EQ (history.getHistoryColors(), (std::vector<uint32_t> { word (1, 2, 3, 255), word (4, 5, 6, 255) }));

    for (int i = 0; i < ColorHistoryAddon::maximumColors + 5; ++i)
        history.addColorToHistory (word (i, 0, 0, 255));
    EXPECT_EQ (history.getNumHistoryColors(), ColorHistoryAddon::maximumColors);
    // The loop adds five more colours than fit; the last one, with red at maximumColors + 4, has
    // to be first.
    EXPECT_EQ (history.getHistoryColor (0), word (ColorHistoryAddon::maximumColors + 4, 0, 0, 255));
    EXPECT_EQ (history.getHistoryColor (-1), 0u);
    EXPECT_EQ (history.getHistoryColor (ColorHistoryAddon::maximumColors), 0u);

    history.setHistoryColor (ColorHistoryAddon::maximumColors, 7u); // outside: ignored
    history.setHistoryColor (1, 7u);
    EXPECT_EQ (history.getHistoryColor (1), 7u);
}

TEST_F (ColorHistoryAddonTest, TheFileKeepsTheListUnderItsOwnKeys)
{
    const auto file = ColorHistoryAddon::getColorHistoryFile();
    EXPECT_EQ (file.getFileName(), "Color History.plist");
    EXPECT_EQ (file.getParentDirectory().getFileName(), "Quillet Art");
    // With the variable unset, "?" makes this check fail, whereas an empty prefix would match any
    // path.
    EXPECT_TRUE (file.getFullPathName().startsWith (juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", "?")));

    ColorHistoryAddon written;
    written.addColorToHistory (word (10, 20, 30, 40));
    written.addColorToHistory (word (250, 0, 128, 255));
    ASSERT_TRUE (written.saveColorHistory());

    auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    juce::StringPairArray values;
    for (auto* value : xml->getChildIterator())
        values.set (value->getStringAttribute ("name"), value->getStringAttribute ("val"));
    EXPECT_EQ (values["totalColors"], "2");
    EXPECT_EQ (values["red0"], "250");
    EXPECT_EQ (values["blue0"], "128");
    EXPECT_EQ (values["green1"], "20");
    EXPECT_EQ (values["alpha1"], "40");

    ColorHistoryAddon read;
    ASSERT_TRUE (read.loadColorHistory());
    EXPECT_EQ (read.getHistoryColors(), written.getHistoryColors());
}

TEST_F (ColorHistoryAddonTest, ValuesFromFilesAreClampedBeforeUse)
{
    struct Case
    {
        const char* total;
        int expectedCount;
    };
    // The total is limited to the range from 0 to maximumColors, and text that is not a number
    // counts as 0.
    const Case cases[] = { { "1000000", ColorHistoryAddon::maximumColors }, { "-5", 0 }, { "junk", 0 }, { "2", 2 } };

    for (const auto& c : cases)
    {
        SxPropertySet set;
        set.setText ("totalColors", c.total);
        set.setInt ("ColorRed0", 300);
        set.setInt ("ColorGreen0", -7);
        set.setText ("ColorBlue0", "12abc");
        // alpha0 missing: 0

        ColorHistoryAddon history;
        history.addColorToHistory (word (9, 9, 9, 9)); // reading replaces the list
        history.readColorHistory (set);

        ASSERT_EQ (history.getNumHistoryColors(), c.expectedCount) << c.total;
        // Channels are limited to 0 to 255, so 300 becomes 255 and -7 becomes 0. "12abc" is read
        // as 12, and the missing alpha gives 0.
        if (c.expectedCount > 0)
            EXPECT_EQ (history.getHistoryColor (0), word (255, 0, 12, 0));
    }
}

TEST_F (ColorHistoryAddonTest, PropertySetsCarryTheListUnderTheirKeys)
{
    ColorHistoryAddon history;
    history.addColorToHistory (word (1, 2, 3, 4));
    SxPropertySet set;
    history.writeColorHistory (set);
    EXPECT_EQ (set.getValue ("totalColors"), "1");
    EXPECT_EQ (set.getValue ("ColorRed0"), "1");
    EXPECT_EQ (set.getValue ("ColorGreen0"), "2");
    EXPECT_EQ (set.getValue ("ColorBlue0"), "3");
    EXPECT_EQ (set.getValue ("ColorAlpha0"), "4");

    ColorHistoryAddon copy;
    copy.readColorHistory (set);
    EXPECT_EQ (copy.getHistoryColors(), history.getHistoryColors());
}

TEST_F (ColorHistoryAddonTest, AMissingOrDamagedFileGivesAnEmptyList)
{
    // createTempFile only picks an unused name; the folder itself is made by the next line.
    const auto folder = juce::File::createTempFile ("colors");
    ASSERT_TRUE (folder.createDirectory());
    ColorHistoryAddon history;
    // The list needs an entry, or the failed load could not be seen to empty it. The same holds
    // for the add before the second load.
    history.addColorToHistory (1u);

    EXPECT_FALSE (history.loadColorHistory (folder.getChildFile ("none.plist")));
    EXPECT_EQ (history.getNumHistoryColors(), 0);

    const auto damaged = folder.getChildFile ("damaged.plist");
    // The text breaks off inside an attribute, so the file exists but does not parse.
    ASSERT_TRUE (damaged.replaceWithText ("<PROPERTIES><VALUE name=\"totalColors\" val="));
    history.addColorToHistory (1u);
    EXPECT_FALSE (history.loadColorHistory (damaged));
    EXPECT_EQ (history.getNumHistoryColors(), 0);
    folder.deleteRecursively();
}
