// Send to app: the found programs in the panel (or "Blank"), and a send that
// writes the picture into a private folder and starts the program with the
// file as one argument.
#include "online/SxProShareController.h"
#include "tests/online/OnlineTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
// makeController builds a controller that looks for programs in one test folder and returns it
// when the search is over, so a test has to place its desktop entries there first. sendTo then
// writes the picture and starts the program. One test catches the arguments in a function of its
// own, another lets a real process start.
class ProShareControllerTest : public ::testing::Test
{
protected:
    void SetUp() override { applications = quillet::test::freshFolder ("proshare").getChildFile ("applications"); }

    // With the default empty function the controller starts a real process; a test that passes its
    // own receives the arguments instead.
    std::unique_ptr<SxProShareController> makeController (std::function<bool (const std::vector<std::string>&)> launch = {})
    {
        SxProShareController::Options options;
        options.prefix = "com.nuvorasoftware";
        options.ownIdentifier = "com.nuvorasoftware.quilletart";
        options.folders = { applications };
        // A name with a path and shell signs in it. The file must still land in the send folder
        // and reach the program as one argument.
        options.pictureName = [] { return juce::String ("../Holiday; rm -rf"); };
        options.writePicture = [] (const juce::File& target) {
            const auto png = quillet::test::pngBytes (8, 8);
            return target.replaceWithData (png.getData(), png.getSize()) ? juce::Result::ok() : juce::Result::fail ("write");
        };
        options.launch = std::move (launch);
        auto controller = std::make_unique<SxProShareController> (options);
        bool finished = false;
        controller->onSearchFinished = [&] { finished = true; };
        controller->startSearch();
        // The search reports through the message loop, so the loop has to run. EXPECT is used
        // because a function that returns a value cannot use ASSERT.
        EXPECT_TRUE (quillet::test::pumpUntil ([&] { return finished; }));
        // The callback refers to the local variable finished, which is gone once this function
        // returns.
        controller->onSearchFinished = nullptr;
        return controller;
    }

    // The label lies two levels down, in the component that the viewport scrolls. isVisible tells
    // the label's own flag and does not ask about its parents, so the panel need not be on screen.
    static bool showsBlank (SxProShareController& controller)
    {
        for (auto* child : controller.getChildren())
            if (auto* scroller = dynamic_cast<juce::Viewport*> (child))
                for (auto* inside : scroller->getViewedComponent()->getChildren())
                    if (inside->getName() == "Blank" && inside->isVisible())
                        return true;
        return false;
    }

    juce::ScopedJuceInitialiser_GUI framework;
    juce::File applications;
};
} // namespace

TEST_F (ProShareControllerTest, WithoutTheMakersProgramsThePanelShowsBlank)
{
    applications.getChildFile ("org.gimp.GIMP.desktop").replaceWithText ("[Desktop Entry]\nType=Application\nName=GIMP\nExec=gimp %U\n");
    auto controller = makeController();
    EXPECT_TRUE (controller->getFound().empty());
    EXPECT_TRUE (showsBlank (*controller));
    EXPECT_NE (controller->findChildWithID ("scrollerComponent"), nullptr);
    // Nothing was found, so even index 0 is out of range. That comes back as a failed result.
    EXPECT_TRUE (controller->sendTo (0).failed());
}

TEST_F (ProShareControllerTest, SendingWritesAPrivatePngAndPassesItAsOneArgument)
{
    // SetUp merely names this folder; it has to exist before an entry can be written into it.
    applications.createDirectory();
    applications.getChildFile ("com.nuvorasoftware.vision.desktop")
        .replaceWithText ("[Desktop Entry]\nType=Application\nName=Vision\nExec=\"/opt/nuvora vision/run\" --open %U --mode=%i\n");
    // The Exec line becomes four arguments: the quoted path keeps its space and stays one,
    // "--open" follows, "%U" is replaced by the picture's path, and "--mode=%i" loses its code and
    // leaves "--mode=".
    std::vector<std::string> launched;
    auto controller = makeController ([&] (const std::vector<std::string>& arguments) {
        launched = arguments;
        return true;
    });
    ASSERT_EQ (controller->getFound().size(), 1u);
    EXPECT_FALSE (showsBlank (*controller));
    EXPECT_EQ (controller->getFound()[0]->getCaption().getText(), "Vision");
    EXPECT_EQ (controller->getFound()[0]->getCaption().getName(), "SxShareDialogButtonLabel");

    ASSERT_TRUE (controller->sendTo (0).wasOk());
    // ASSERT, since the lines below index up to 3.
    ASSERT_EQ (launched.size(), 4u);
    EXPECT_EQ (launched[0], "/opt/nuvora vision/run");
    EXPECT_EQ (launched[1], "--open");
    EXPECT_EQ (launched[3], "--mode=");
    const juce::File sent (launched[2]);
    EXPECT_TRUE (sent.existsAsFile());
    EXPECT_EQ (sent.getFileExtension(), ".png");
    EXPECT_EQ (sent.getParentDirectory(), controller->getSendFolder());
    struct stat info {};
    ASSERT_EQ (::stat (controller->getSendFolder().getFullPathName().toRawUTF8(), &info), 0);
    // The mask drops the file type bits and keeps the permissions: the owner may do everything,
    // others nothing.
    EXPECT_EQ (info.st_mode & 0777, 0700u);
    ASSERT_EQ (::stat (sent.getFullPathName().toRawUTF8(), &info), 0);
    // Checks that group and others have no rights on the picture; the owner's bits are left open.
    EXPECT_EQ (info.st_mode & 0077, 0u);
    // Two sends of one picture are two files, each kept for its program.
    ASSERT_TRUE (controller->sendTo (0).wasOk());
    // The second send has overwritten launched, so this compares its path with the one saved from
    // the first.
    EXPECT_NE (juce::File (launched[2]), sent);
}

TEST_F (ProShareControllerTest, TheProgramReallyStartsWithThePicture)
{
    // A stand-in program that records its arguments, one a line.
    const auto bin = quillet::test::freshFolder ("proshare-bin");
    const auto record = bin.getChildFile ("arguments.txt");
    // The space in the name tests that the quoted Exec path stays in one piece up to the real
    // start.
    const auto program = bin.getChildFile ("fake vision");
    // The script writes the number of its arguments and then the arguments, first into a ".part"
    // file that it renames at the end. The record therefore appears complete, and the wait below
    // cannot catch it half written. The line ending is set to "\n" because the shell would stumble
    // over a carriage return.
    program.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + record.getFullPathName() + ".part\"\nmv \""
                             + record.getFullPathName() + ".part\" \"" + record.getFullPathName() + "\"\n", false, false, "\n");
    program.setExecutePermission (true);
    applications.createDirectory();
    applications.getChildFile ("com.nuvorasoftware.fake.desktop")
        .replaceWithText ("[Desktop Entry]\nType=Application\nName=Fake\nExec=\"" + program.getFullPathName() + "\" %U\n");

    // No launch function is given, so sendTo starts the script as a process of its own.
    auto controller = makeController();
    ASSERT_EQ (controller->getFound().size(), 1u);
    const auto sent = controller->sendTo (0);
    ASSERT_TRUE (sent.wasOk()) << sent.getErrorMessage();
    // sendTo does not wait for the program to end, so its record may turn up later.
    ASSERT_TRUE (quillet::test::pumpUntil ([&] { return record.existsAsFile(); }, 10000));
    juce::StringArray lines;
    lines.addLines (record.loadFileAsString().trimEnd());
    // Two lines: the count "1" and the one path. A path split at its spaces would raise the count
    // and add lines.
    ASSERT_EQ (lines.size(), 2) << record.loadFileAsString();
    EXPECT_EQ (lines[0], "1");
    EXPECT_EQ (juce::File (lines[1]).getParentDirectory(), controller->getSendFolder());
    EXPECT_TRUE (juce::File (lines[1]).existsAsFile());
}
