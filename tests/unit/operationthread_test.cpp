/*
 * Tests OperationThread through ScriptedThread, whose Execute runs a lambda given to it, with an
 * EventLoop standing in as the user-interface thread. A thread made by MakeOperation starts
 * suspended and runs its body once, however many times Resume is called. Synchronize runs its
 * routine on the loop's thread and blocks the body until that routine has run. Destruction raises
 * Terminated and waits for the body, and it frees a body that is blocked in Synchronize. Two
 * bodies can also run at the same time.
 */
#include "link/eventloop.h"
#include "link/operationthread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace olk {
namespace {

// Re-exports the protected Post and Synchronize so the test bodies, which receive the thread
// itself, can call them.
class ScriptedThread : public OperationThread {
public:
    ScriptedThread(UiThread& ui, std::function<void(ScriptedThread&)> body)
        : OperationThread(ui),
          body_(std::move(body))
    {
    }
    using OperationThread::Post;
    using OperationThread::Synchronize;

protected:
    void Execute() override { body_(*this); }

private:
    std::function<void(ScriptedThread&)> body_;
};

TEST(OperationThread, CreatedSuspendedAndStartedOnce)
{
    EventLoop loop;
    std::atomic<int> runs{0};
    auto thread = MakeOperation<ScriptedThread>(loop, [&](ScriptedThread&) { ++runs; });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Twenty milliseconds without Resume and the body has still not run, so construction leaves
    // the thread suspended.
    EXPECT_EQ(runs, 0);
    thread->Resume();
    // A second Resume while running, and a third after Finished, must not start the body again, so
    // runs ends at exactly one.
    thread->Resume();
    while (!thread->Finished())
        std::this_thread::yield();
    thread->Resume();
    EXPECT_EQ(runs, 1);
}

TEST(OperationThread, SynchronizeRunsOnTheUserInterfaceThreadAndWaits)
{
    EventLoop loop;
    const auto uiThread = std::this_thread::get_id();
    std::thread::id ranOn;
    std::vector<int> order;
    auto thread = MakeOperation<ScriptedThread>(loop, [&](ScriptedThread& self) {
        // Posted before Synchronize, so the loop runs it first and order begins with 1.
        self.Post([&] { order.push_back(1); });
        EXPECT_TRUE(self.Synchronize([&] {
            ranOn = std::this_thread::get_id();
            order.push_back(2);
        }));
        order.push_back(3); // after the routine ran: Synchronize blocked until then
        self.Post([&] { loop.Quit(); });
    });
    thread->Resume();
    // The loop runs on this test's thread until the last posted Quit; the five-second limit keeps
    // a stuck Synchronize from hanging the test.
    ASSERT_TRUE(loop.Run(std::chrono::seconds(5)));
    EXPECT_EQ(ranOn, uiThread);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(OperationThread, DestructionWaitsForTheBodyAndStopsIt)
{
    EventLoop loop;
    std::atomic<bool> sawTermination{false};
    std::atomic<bool> bodyLeft{false};
    auto thread = MakeOperation<ScriptedThread>(loop, [&](ScriptedThread& self) {
        while (!self.Terminated())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        sawTermination = true;
        bodyLeft = true;
    });
    thread->Resume();
    // reset destroys the thread and both flags are read right after, so the destructor must raise
    // Terminated and also wait for the body to return.
    thread.reset();
    EXPECT_TRUE(sawTermination);
    EXPECT_TRUE(bodyLeft);
}

// The user-interface thread that destroys a thread cannot also run the routine the thread waits
// for: the wait ends, the routine never runs, and nothing hangs.
TEST(OperationThread, DestructionReleasesABodyWaitingInSynchronize)
{
    EventLoop loop;
    std::atomic<bool> waiting{false};
    std::atomic<bool> ran{false};
    std::atomic<bool> returned{true};
    auto thread = MakeOperation<ScriptedThread>(loop, [&](ScriptedThread& self) {
        waiting = true;
        returned = self.Synchronize([&] { ran = true; });
    });
    thread->Resume();
    while (!waiting)
        std::this_thread::yield();
    // waiting is set just before Synchronize is called, so this pause lets the body actually block
    // inside it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    thread.reset();
    // Running whatever is still queued shows that the routine was dropped rather than left
    // pending; returned started true, so false proves Synchronize reported failure.
    loop.RunPending();
    EXPECT_FALSE(ran);
    EXPECT_FALSE(returned);
}

// Threads are kept for the next body, but a body never waits for another one to end: two
// operations at once (two desks from the command line) run side by side, one after another too.
TEST(OperationThread, BodiesRunSideBySide)
{
    EventLoop loop;
    // Three rounds, so that bodies on threads kept from an earlier round must also run side by
    // side.
    for (int round = 0; round < 3; ++round) {
        std::atomic<bool> secondRan{false};
        std::atomic<bool> firstSawSecond{false};
        auto first = MakeOperation<ScriptedThread>(loop, [&](ScriptedThread&) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            // If the bodies ran one after another, the deadline ends this loop and firstSawSecond
            // records false instead of the test hanging.
            while (!secondRan && std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
            firstSawSecond = secondRan.load();
        });
        auto second = MakeOperation<ScriptedThread>(loop, [&](ScriptedThread&) { secondRan = true; });
        first->Resume();
        second->Resume();
        // Destroying first waits for its body, and that body only ends early once the second body
        // has run beside it.
        first.reset();
        second.reset();
        EXPECT_TRUE(firstSawSecond) << "round " << round;
    }
}

} // namespace
} // namespace olk
