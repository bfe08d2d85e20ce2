// The lines a helper writes, and the helper's argument vector.
#include "installer/InstallHelperMode.h"
#include "installer/InstallReport.h"

#include <gtest/gtest.h>

using quillet::installer::HelperArguments;
using quillet::installer::InstallEvent;
using quillet::installer::TargetScope;
using Kind = quillet::installer::InstallEvent::Kind;

// Checks the text protocol between a helper and its reader, and the arguments that start a helper.
// Formatting an event must give one exact line, and parsing that line must give back an equal
// event; lines of another shape must give none. HelperArguments goes through the same round trip,
// and its roots must name just the target of its scope.
TEST (HelperProtocolTest, EventsSurviveTheirLines)
{
    const struct
    {
        // The number's meaning depends on the kind: the announced items, an error number, or the
        // failures at the end. An error without text keeps its trailing space, as in "Error: 13 ".
        InstallEvent event;
        const char* line;
    } cases[] = {
        { { Kind::ready, 0, "" }, "Ready" },
        { { Kind::itemCount, 12, "" }, "Items: 12" },
        { { Kind::itemDone, 0, "copy /opt/quillet-art" }, "Installed: copy /opt/quillet-art" },
        { { Kind::itemFailed, 20, "create /x (Not a directory)" }, "Error: 20 create /x (Not a directory)" },
        { { Kind::itemFailed, 13, "" }, "Error: 13 " },
        { { Kind::finished, 2, "" }, "Finished: 2" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (quillet::installer::formatInstallEvent (c.event), c.line);
        const auto parsed = quillet::installer::parseInstallEvent (c.line);
        ASSERT_TRUE (parsed.has_value()) << c.line;
        EXPECT_TRUE (*parsed == c.event) << c.line;
    }
}

// A reader takes one event from each line, so a path holding a line break could otherwise end the
// run early with its own "Finished: 0".
TEST (HelperProtocolTest, ALineBreakInATextCannotForgeALine)
{
    const auto line = quillet::installer::formatInstallEvent ({ Kind::itemDone, 0, "copy /a\nFinished: 0" });
    EXPECT_EQ (line.find ('\n'), std::string::npos);
}

TEST (HelperProtocolTest, OtherLinesAreNoEvents)
{
    // The match is strict: case, the space after the colon and a plain number without trailing
    // text all count. Negative numbers are refused, and so is 1234567890123, which does not fit a
    // 32-bit int. Other programs' output gives no event.
    for (const char* line : { "", "ready", "Items: ", "Items: x", "Items: 3 more", "Error: x y", "Error:20",
                              "Finished: -1", "Error: 1234567890123 huge", "pkexec: something went wrong" })
        EXPECT_FALSE (quillet::installer::parseInstallEvent (line).has_value()) << line;
}

TEST (HelperProtocolTest, ArgumentsRoundTrip)
{
    HelperArguments system;
    system.scope = TargetScope::system;
    system.bundle = "/b/Quillet";
    system.destRoot = "/root-test";
    HelperArguments user;
    user.scope = TargetScope::user;
    user.bundle = "/b/Quillet";
    user.userHome = "/home/someone";

    for (const auto& original : { system, user })
    {
        const auto parsed = HelperArguments::parse (original.toArguments());
        ASSERT_TRUE (parsed.has_value());
        EXPECT_EQ (parsed->scope, original.scope);
        EXPECT_EQ (parsed->bundle, original.bundle);
        // The field the scope does not use was left empty and must come back empty, so parsing
        // adds no default.
        EXPECT_EQ (parsed->destRoot, original.destRoot);
        EXPECT_EQ (parsed->userHome, original.userHome);
    }
    // Each scope fills one root and leaves the other empty. For the user scope .local/share is
    // appended to the home, giving /home/someone/.local/share.
    EXPECT_EQ (system.roots().systemRoot, "/root-test");
    EXPECT_TRUE (system.roots().userDataHome.empty());
    EXPECT_EQ (user.roots().userDataHome, "/home/someone/.local/share");
    EXPECT_TRUE (user.roots().systemRoot.empty());
}
