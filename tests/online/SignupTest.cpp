// The newsletter sign-up: the dialog takes an address as free text, and Ok
// sends exactly one GET whose values decode to what was typed.
#include "online/SxEmailSignupDialog.h"
#include "tests/online/OnlineTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Finds a query value in a request target. Only the value is decoded, and only after splitting, so
// an unescaped & inside it would cut it short. An unescaped + would come back as a space. Absent
// names give a marker text, which an empty value cannot be mistaken for.
juce::String queryValue (const juce::String& target, const juce::String& name)
{
    for (const auto& pair : juce::StringArray::fromTokens (target.fromFirstOccurrenceOf ("?", false, false), "&", {}))
        if (pair.upToFirstOccurrenceOf ("=", false, false) == name)
            return juce::URL::removeEscapeChars (pair.fromFirstOccurrenceOf ("=", false, false));
    return "<missing>";
}
} // namespace

TEST (SignupAddressTest, OnlyTextThatCanBeAnAddressIsSent)
{
    struct Case
    {
        juce::String text;
        bool plausible;
    };
    // The last text has an acceptable shape but is 250 + 5 = 255 characters long, so it is the
    // length that rules it out.
    const Case cases[] = {
        { "ann@example.com", true },  { "a&b+c@example.com", true }, { "annexample.com", false },
        { "@example.com", false },    { "ann@", false },             { "a@b@c", false },
        { "ann @example.com", false }, { "", false },                { juce::String::repeatedString ("a", 250) + "@b.cd", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (SxEmailSignupDialog::isPlausibleAddress (c.text), c.plausible) << c.text;
}

TEST (SignupRequestTest, OneGetCarriesTheTypedAddressAndTheMessage)
{
    juce::ScopedJuceInitialiser_GUI framework;
    quillet::test::RecordingHttpServer server (quillet::test::RecordingHttpServer::Kind::https,
                                               quillet::test::freshFolder ("signup-server"));
    ASSERT_TRUE (server.isRunning());
    server.serve ("/signup", "thanks");

    // The address already carries a query, so the new values have to join it with & rather than
    // start a second one with ?.
    SxNewsletterSignup signup (server.address ("/signup?list=news"), "Quillet Art", { server.certificateFile() });
    // Every special character here breaks if sent raw: & starts a new pair, + decodes to a space,
    // and the typed %20 must arrive as three characters, not as a space.
    const juce::String typed = "a&b+c=d%20@example.com";
    // The blanks around the address are not expected in the request.
    signup.nameChosen ("  " + typed + " ", nullptr);
    signup.waitForRequests (20000);

    const auto requests = server.requests();
    ASSERT_EQ (requests.size(), 1) << requests.joinIntoString (" ");
    EXPECT_EQ (queryValue (requests[0], "email"), typed);
    EXPECT_EQ (queryValue (requests[0], "message"), "InApp Email Signup:Quillet Art");
    EXPECT_EQ (queryValue (requests[0], "list"), "news");
}

TEST (SignupDialogTest, TheDialogTakesAnAddressAsFreeText)
{
    juce::ScopedJuceInitialiser_GUI framework;
    auto* dialog = new SxEmailSignupDialog (nullptr);
    EXPECT_EQ (dialog->getName(), "EmailSignup");
    EXPECT_EQ (dialog->getNameBox().getName(), "presetNameBox");
    EXPECT_EQ (dialog->getPromptLabel().getText(), SxEmailSignupDialog::promptText);
    auto& box = dialog->getNameBox();
    box.setSize (150, 25);
    box.grabKeyboardFocus();
    // Typed keys go through the box's input filter, as a user's would.
    for (auto c : juce::String ("a&b+c.d@example.com"))
        box.insertTextAtCaret (juce::String::charToString (c));
    EXPECT_EQ (box.getText(), "a&b+c.d@example.com");
    box.setText ({});
    // The count must exceed the limit, or the length check below would not show the box cutting
    // anything off.
    for (int i = 0; i < 300; ++i)
        box.insertTextAtCaret ("x");
    EXPECT_EQ (box.getText().length(), SxEmailSignupDialog::maximumAddressLength);
    // The checks above are EXPECTs, which do not return early, so this line is reached while the
    // framework object is still alive.
    delete dialog;
}
