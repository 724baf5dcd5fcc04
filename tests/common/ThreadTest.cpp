#include "common/Thread.h"

#include <gtest/gtest.h>

#include <atomic>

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
