#include "app/OpenRequestQueue.h"

#include <gtest/gtest.h>

namespace
{
using Outcome = quillet::app::OpenRequestQueue::Outcome;

/** Stands in for the main component: busy and host states set by the test. */
struct StandInDocument : quillet::app::OpenRequestQueue::Target
{
    bool busy = false;
    bool host = false;
    juce::StringArray opened;

    bool isHostSession() const override { return host; }
    bool isBusyForOpening() const override { return busy; }
    void openCommandLine (const juce::String& commandLine) override { opened.add (commandLine); }
};

class OpenRequestQueueTest : public ::testing::Test
{
protected:
    // Members are built from the top and destroyed from the bottom, so the queue goes before the
    // document it points to, and both before the framework.
    juce::ScopedJuceInitialiser_GUI framework; // the idle check is a message-thread timer
    StandInDocument document;
    quillet::app::OpenRequestQueue queue { [this] { return &document; } };
};

TEST_F (OpenRequestQueueTest, OpensAtOnceWhenIdle)
{
    EXPECT_EQ (queue.submit ("/a.jpg"), Outcome::opened);
    EXPECT_EQ (document.opened, juce::StringArray { "/a.jpg" });
    // An empty command line is neither opened nor kept.
    EXPECT_EQ (queue.submit (""), Outcome::ignored);
    EXPECT_EQ (document.opened.size(), 1);
}

TEST_F (OpenRequestQueueTest, WaitsWhileBusyThenOpensInOrder)
{
    document.busy = true;
    EXPECT_EQ (queue.submit ("/a.jpg"), Outcome::queued);
    EXPECT_EQ (queue.submit ("/b.jpg"), Outcome::queued);
    // Asking by hand doesn't get round the busy state; the return value counts the requests
    // opened.
    EXPECT_EQ (queue.openWaiting(), 0);
    EXPECT_TRUE (document.opened.isEmpty());

    // From here only the message loop runs, for at most 50 turns of 20 ms, with no call to
    // openWaiting.
    document.busy = false;
    // The queue's own idle check picks them up from the message loop.
    for (int i = 0; i < 50 && document.opened.size() < 2; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (document.opened, (juce::StringArray { "/a.jpg", "/b.jpg" }));
    EXPECT_EQ (queue.waitingCount(), 0u);
}

TEST_F (OpenRequestQueueTest, RefusesInAHostSession)
{
    document.host = true;
    EXPECT_EQ (queue.submit ("/a.jpg"), Outcome::refused);

    // A host session that starts while a request waits refuses it too.
    document.host = false;
    document.busy = true;
    EXPECT_EQ (queue.submit ("/b.jpg"), Outcome::queued);
    document.host = true;
    document.busy = false;
    // The host state is checked when requests leave the queue as well as on entry. The refused
    // request is dropped, so it can't open after the session ends.
    EXPECT_EQ (queue.openWaiting(), 0);
    EXPECT_EQ (queue.waitingCount(), 0u);
    EXPECT_TRUE (document.opened.isEmpty());
}

TEST_F (OpenRequestQueueTest, KeepsABoundedNumberWaiting)
{
    document.busy = true;
    for (size_t i = 0; i < quillet::app::OpenRequestQueue::maxWaiting; ++i)
        EXPECT_EQ (queue.submit ("/x" + juce::String ((int) i) + ".jpg"), Outcome::queued);
    // At the limit the newcomer is turned away and those already waiting stay.
    EXPECT_EQ (queue.submit ("/too-many.jpg"), Outcome::ignored);
    EXPECT_EQ (queue.waitingCount(), quillet::app::OpenRequestQueue::maxWaiting);
}
} // namespace
