#include "common/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "tests/support/WaitScale.h"

namespace {
unsigned __stdcall ReturnAtOnce(void*)
{
    return 7;
}

// Reads its queue until WM_QUIT, as the project's own workers do.
unsigned __stdcall ReadQueue(void* lpArg)
{
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    static_cast<std::atomic<bool>*>(lpArg)->store(true);
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    }
    return 0;
}

// Never looks at its queue: only the forced end stops it.
unsigned __stdcall IgnoreQueue(void* lpArg)
{
    static_cast<std::atomic<bool>*>(lpArg)->store(true);
    for (;;)
        Sleep(1);
}

void WaitFor(const std::atomic<bool>& flag)
{
    while (!flag.load())
        Sleep(1);
}

// A lock of the kind the game keeps its memory of the player's files under, and what its holder
// did: it came in, it finished the work it does under the lock.
cExitSafeLock s_SafeLock;
std::atomic<bool> s_bInside{false};
std::atomic<bool> s_bLeft{false};

// Never ends on its queue. It takes the lock, stays inside it until its stop has come to the forced
// end (the stop posts WM_QUIT once, then once a poll: kExitPollLimit + 1 in all) and a moment
// longer, lets go and then runs on until the forced end stops it.
unsigned __stdcall HoldTheLockThroughTheStop(void*)
{
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    {
        std::lock_guard<cExitSafeLock> lock(s_SafeLock);
        s_bInside = true;
        int nQuits = 0;
        while (nQuits <= cThread::kExitPollLimit) {
            if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message == WM_QUIT)
                ++nQuits;
            else
                Sleep(1);
        }
        Sleep(50);
        s_bLeft = true;
    }
    for (;;)
        Sleep(1);
}
} // namespace

TEST(Thread, ExitOfAFinishedThreadReturnsAtOnce)
{
    cThread th;
    ASSERT_EQ(th.Start(ReturnAtOnce, nullptr), 1);
    ASSERT_NE(th.Handle(), nullptr);
    EXPECT_NE(th.Id(), 0u);
    ASSERT_EQ(WaitForSingleObject(th.Handle(), 5000), WAIT_OBJECT_0);
    EXPECT_FALSE(th.IsRunning());
    EXPECT_EQ(th.Exit(), 0);
    EXPECT_EQ(th.Handle(), nullptr);
    EXPECT_EQ(th.Exit(), 0) << "a second Exit has nothing to stop";
    EXPECT_TRUE(th.Resume()) << "no thread: nothing to resume";
}

TEST(Thread, ThreadThatReadsItsQueueEndsOnQuit)
{
    std::atomic<bool> ready{false};
    cThread th;
    ASSERT_EQ(th.Start(ReadQueue, &ready), 1);
    WaitFor(ready);
    const int nPolls = th.Exit();
    EXPECT_LT(nPolls, cThread::kExitPollLimit);
    EXPECT_EQ(th.Handle(), nullptr);
}

TEST(Thread, ThreadThatIgnoresItsQueueIsEndedAfterThePollLimit)
{
    std::atomic<bool> ready{false};
    cThread th;
    ASSERT_EQ(th.Start(IgnoreQueue, &ready), 1);
    WaitFor(ready);
    const DWORD start = GetTickCount();
    EXPECT_EQ(th.Exit(), cThread::kExitPollLimit);
    const DWORD elapsed = GetTickCount() - start;
    EXPECT_GE(elapsed, 150u);
    EXPECT_LT(elapsed, 5000u);
    EXPECT_EQ(th.Handle(), nullptr);
}

TEST(Thread, SuspendedThreadIsResumedBeforeItIsStopped)
{
    std::atomic<bool> ready{false};
    cThread th;
    ASSERT_EQ(th.Start(ReadQueue, &ready), 1);
    WaitFor(ready);
    SuspendThread(th.Handle());
    SuspendThread(th.Handle());
    EXPECT_LT(th.Exit(), cThread::kExitPollLimit);
}

TEST(Thread, StartRefusesWhileRunningAndEmptiesTheListWhenItStarts)
{
    std::atomic<bool> ready{false};
    cThread th;
    ASSERT_EQ(th.Start(ReadQueue, &ready), 1);
    WaitFor(ready);
    const HANDLE hFirst = th.Handle();
    EXPECT_EQ(th.Start(ReturnAtOnce, nullptr), 0);
    EXPECT_EQ(th.Handle(), hFirst);
    th.Exit();

    th.MsgList().push_back(MSG{});
    ASSERT_EQ(th.Start(ReturnAtOnce, nullptr), 1);
    EXPECT_TRUE(th.MsgList().empty());
    th.WaitClose();
    EXPECT_EQ(th.Handle(), nullptr);
}

TEST(WorkerThread, WaitPumpingDropsMessagesUntilTheWorkerEnds)
{
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    cWorkerThread worker;
    worker.Init();
    ASSERT_TRUE(PostThreadMessageA(GetCurrentThreadId(), WM_APP + 5, 0, 0));
    ASSERT_EQ(worker.Start([](void*) -> unsigned { Sleep(50); return 0; }, nullptr), 1);
    EXPECT_EQ(worker.WaitPumping(false), 1);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_APP + 5, WM_APP + 5, PM_REMOVE));
    EXPECT_TRUE(worker.Pending().empty());
    worker.Stop();
    EXPECT_EQ(worker.Thread().Handle(), nullptr);
}

TEST(WorkerThread, QuitAbandonsTheWaitAndIsKeptForTheCaller)
{
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    std::atomic<bool> ready{false};
    cWorkerThread worker;
    worker.Init();
    ASSERT_EQ(worker.Start(ReadQueue, &ready), 1);
    WaitFor(ready);
    PostQuitMessage(3);
    EXPECT_EQ(worker.WaitPumping(true), 0);
    EXPECT_EQ(worker.Thread().Handle(), nullptr);
    ASSERT_EQ(worker.Pending().size(), 1u);
    EXPECT_EQ(worker.Pending().front().message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(worker.Pending().front().wParam, 3u);
    worker.Stop();
    EXPECT_TRUE(worker.Pending().empty());
}

// A thread that holds an exit-safe lock when its stop comes to the forced end is let run on until
// it has let go: the work it does under the lock is never cut, and the lock is free afterwards.
TEST(Thread, AForcedEndWaitsUntilTheThreadHasLeftItsExitSafeLock)
{
    s_bInside = false;
    s_bLeft = false;
    cThread th;
    ASSERT_EQ(th.Start(HoldTheLockThroughTheStop, nullptr), 1);
    WaitFor(s_bInside);
    EXPECT_EQ(th.Exit(), cThread::kExitPollLimit);
    EXPECT_TRUE(s_bLeft.load()) << "the thread was ended inside the lock";
    // Free: taken at once (a lock left held would spin here for ever).
    std::atomic<bool> bTaken{false};
    HANDLE hTaker = CreateThread(
        nullptr, 0,
        [](void* lpArg) -> DWORD {
            std::lock_guard<cExitSafeLock> lock(s_SafeLock);
            static_cast<std::atomic<bool>*>(lpArg)->store(true);
            return 0;
        },
        &bTaken, 0, nullptr);
    ASSERT_NE(hTaker, nullptr);
    EXPECT_EQ(WaitForSingleObject(hTaker, ScaledWait(10000)), static_cast<DWORD>(WAIT_OBJECT_0)) << "the lock was left held";
    EXPECT_TRUE(bTaken.load());
    CloseHandle(hTaker);
}
