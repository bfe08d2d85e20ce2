// The host session's rules without a window: which host kinds ask "Quit or
// Apply?", that a quit waits for a running render, and what each answer does.
#include "app/DocumentState.h"
#include "app/HostSession.h"

#include <gtest/gtest.h>

namespace hl = quillet::app::hostlaunch;
using Step = quillet::app::HostSession::QuitStep;

namespace
{
/** A window with nothing in it: no renderer, no effect. */
struct EmptyOwner : quillet::app::HostSession::Owner
{
    // The session gets this through a reference, so each test declares its owner before its
    // session and the owner is destroyed last.
    quillet::app::DocumentState document;
    quillet::app::DocumentState& getSessionDocument() override { return document; }
    RenderScheduler* getSessionRenderer() override { return nullptr; }
    Layer* getSessionEffect() override { return nullptr; }
    void selectSessionCategory (const juce::String&, bool) override {}
    bool selectSessionEffect (const juce::String&) override { return false; }
    bool prepareSessionDocument (bool) override { return false; }
    void openSessionFiles (const juce::StringArray&) override {}
    void openSessionPhoto (const juce::File&) override {}
    void sessionSettingsLoaded (bool) override {}
    void fitSessionDocument() override {}
    void photosModeEntered() override {}
};
} // namespace

TEST (HostSessionQuit, EveryHostAsksAndRunningAloneQuits)
{
    struct Case
    {
        const char* name;
        int kind;
        Step idle;
    };
    // Only a program started alone may quit at once. Every real host kind has to be listed as
    // asking, since closing its session would otherwise drop the edit without a question.
    const Case cases[] = {
        { "alone", hl::noHost, Step::quit },
        { "Photoshop", hl::photoshopHost, Step::askHost },
        { "Lightroom", hl::lightroomHost, Step::askHost },
        { "Photos", hl::photosHost, Step::askHost },
        { "PaintShop", hl::paintShopHost, Step::askHost },
        { "Affinity Photo", hl::affinityHost, Step::askHost },
        { "Affinity Photo 2", hl::affinity2Host, Step::askHost },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EmptyOwner owner;
        quillet::app::HostSession session (owner);
        session.setHostKind (c.kind);
        // anyHost acts as a wildcard that matches every kind in the table except noHost. An exact
        // match still holds for noHost itself, as the next line checks for the first row.
        EXPECT_EQ (session.isHostKind (hl::anyHost), c.kind != hl::noHost);
        EXPECT_TRUE (session.isHostKind (c.kind));

        EXPECT_FALSE (session.isQuitRequested());
        // The argument says whether a render is running. If it is, the request is only remembered,
        // whatever the host kind.
        EXPECT_EQ (session.requestQuit (true), Step::waitForRender) << "a running render ends first";
        EXPECT_TRUE (session.isQuitRequested());
        // Taking the request also clears it, so two calls in a row give true and then false.
        EXPECT_TRUE (session.takeQuitAfterRender());
        EXPECT_FALSE (session.takeQuitAfterRender()) << "the render's end quits once";
        // With no render running the answer depends on the host kind alone, and nothing is left
        // behind for a later render's end to pick up.
        EXPECT_EQ (session.requestQuit (false), c.idle);
        EXPECT_FALSE (session.takeQuitAfterRender());
    }
}

TEST (HostSessionQuit, EachAnswerOfTheQuestion)
{
    struct Case
    {
        const char* button;
        int quits;
        bool stillRequested;
    };
    const Case cases[] = {
        { "pluginQuitAlertQuitButton", 1, true },
        { "pluginQuitAlertCancelButton", 0, false },
        // Apply with nothing to hand back does nothing; the question stays answered.
        { "pluginQuitAlertApplyButton", 0, true },
    };
    // Components need JUCE's GUI set up first. Declared outside the loop, it outlives each button
    // made inside.
    juce::ScopedJuceInitialiser_GUI framework;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.button);
        EmptyOwner owner;
        quillet::app::HostSession session (owner);
        session.setHostKind (hl::photoshopHost);
        int quits = 0;
        // The callback stands in for ending the process, so a quit can be counted.
        session.quitForHost = [&] { ++quits; };
        session.requestQuit (false);
        // The session gets a bare component carrying nothing but the name, so the name alone must
        // decide which answer was given.
        juce::Component button (c.button);
        session.answerQuitQuestion (&button);
        EXPECT_EQ (quits, c.quits);
        EXPECT_EQ (session.isQuitRequested(), c.stillRequested);
    }
}

TEST (HostSessionQuit, ExchangeFilesKeepTheirNamesUntilTheBridgeResolvesThem)
{
    EmptyOwner owner;
    quillet::app::HostSession session (owner);
    session.start (false);
    // A start without a host makes no bridge, yet the four exchange paths can still be asked for.
    // Their order matters: the image comes first and the action data last.
    EXPECT_EQ (session.getBridge(), nullptr);
    EXPECT_EQ (session.getHostKind(), hl::noHost);
    const auto paths = session.getExchangePaths();
    ASSERT_EQ (paths.size(), 4);
    EXPECT_TRUE (paths[0].endsWith ("NuvoImg.dat"));
    EXPECT_TRUE (paths[3].endsWith ("NuvoActionData.dat"));
}
