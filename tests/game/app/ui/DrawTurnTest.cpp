// The turn to draw when a thread that holds it is ended by force (cThread::Exit at its poll limit).
// The system gives a thread's id to a new thread once the ended thread's last handle has gone: the
// turn must not then be taken for that new thread's. Runs in a Wine prefix of its own (a window
// test), where no other program takes the ids the test waits for.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>

#include "common/Thread.h"
#include "game/app/GameProgram.h"

namespace {

std::atomic<bool> s_bHeld{false};

// Takes the turn and keeps it, never looking at its queue: only a forced end stops it.
unsigned __stdcall HoldTheTurn(void*)
{
    const cDrawTurn turn;
    s_bHeld = turn.Taken();
    for (;;)
        Sleep(1);
}

DWORD WINAPI ReturnAtOnce(void*)
{
    return 0;
}

// A new thread, kept suspended, that the system gave the id; null when none of nTries new threads
// got it.
HANDLE ThreadWithId(DWORD nId, int nTries)
{
    for (int i = 0; i < nTries; ++i) {
        DWORD nNewId = 0;
        HANDLE hThread = CreateThread(nullptr, 0, &ReturnAtOnce, nullptr, CREATE_SUSPENDED, &nNewId);
        if (!hThread)
            return nullptr;
        if (nNewId == nId)
            return hThread;
        ResumeThread(hThread);
        WaitForSingleObject(hThread, INFINITE);
        CloseHandle(hThread);
    }
    return nullptr;
}

} // namespace

// A thread ended by force while it holds the turn gives it back as it ends: afterwards another
// thread takes the turn, also while a new thread with the ended thread's id lives.
TEST(DrawTurn, AThreadEndedByForceWhileHoldingTheTurnGivesItBack)
{
    cThread holder;
    ASSERT_EQ(holder.Start(&HoldTheTurn, nullptr), 1);
    while (!s_bHeld.load())
        Sleep(1);
    const DWORD nHolderId = holder.Id();
    EXPECT_FALSE(cDrawTurn().Taken()) << "the holder's turn is its own while it runs";
    EXPECT_EQ(holder.Exit(), cThread::kExitPollLimit);

    HANDLE hSameId = ThreadWithId(nHolderId, 100000);
    ASSERT_NE(hSameId, nullptr) << "no new thread got the id " << nHolderId;
    EXPECT_TRUE(cDrawTurn().Taken()) << "the turn is taken for the new thread of the ended holder's id";
    ResumeThread(hSameId);
    WaitForSingleObject(hSameId, INFINITE);
    CloseHandle(hSameId);
}
