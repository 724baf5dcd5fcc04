#pragma once
// cCheckMemo: while one is open on a thread, the flow and command vectors that the checks of that
// thread found needing no change (FlowsNeedValidate, FlowsNeedParamCheck, CmdsNeedValidate,
// CmdsNeedParamCheck) are remembered by their shared buffer, and a vector that shares a
// remembered buffer is not walked again. A stage holds its palette's flows and commands shared by
// hundreds of thousands of placed records; without the memo a load or a save walks every one of
// them, every command of every flow, several times.
//
// Sound because:
// - only "needs no change" is remembered, and the memo holds a share of each buffer it remembers,
//   so the buffer cannot change or be freed while the memo is open (a change to a shared buffer
//   copies it first, CowVector.h);
// - the answers also depend on the database table sizes and the palette sizes: the owner opens a
//   memo only over work that changes neither (one stage load's records, one stage's validation
//   after its palette minimums are ensured).
// One memo per thread, on up to kMaxOpen threads at a time: a memo opened on a thread that already
// has one (or when kMaxOpen are open) stays idle, and checks on other threads never see it. The
// workers that finish a stage load's records each open their own.
#include <cstddef>

#include "common/CowVector.h"
#include "project/Cmd.h"
#include "project/Flow.h"

template <class T>
class cCleanBuffers
{
public:
    static constexpr std::size_t kSlots = 16;

    bool Has(const cCowVector<T>& v) const
    {
        for (std::size_t i = 0; i < m_nUsed; ++i) {
            if (m_aKept[i].SharesWith(v))
                return true;
        }
        return false;
    }
    // Remembers the buffer of v. A vector without one is not remembered, nor one whose copy does
    // not share it (a vector that handed out references copies element by element): the address
    // of such a buffer is noted, so that it is not copied again on every check.
    void Add(const cCowVector<T>& v)
    {
        if (v.empty())
            return;
        const void* lpBuffer = &v.View();
        for (const void* lpNoted : m_apUnshared) {
            if (lpNoted == lpBuffer)
                return;
        }
        cCowVector<T> kept(v);
        if (!kept.SharesWith(v)) {
            m_apUnshared[m_nNextUnshared] = lpBuffer;
            m_nNextUnshared = (m_nNextUnshared + 1) % kUnsharedSlots;
            return;
        }
        m_aKept[m_nNext] = std::move(kept);
        m_nNext = (m_nNext + 1) % kSlots;
        if (m_nUsed < kSlots)
            ++m_nUsed;
    }

private:
    static constexpr std::size_t kUnsharedSlots = 8;
    cCowVector<T> m_aKept[kSlots];
    std::size_t m_nUsed = 0;
    std::size_t m_nNext = 0;
    // Addresses only, never followed: a stale one merely skips remembering a buffer.
    const void* m_apUnshared[kUnsharedSlots] = {};
    std::size_t m_nNextUnshared = 0;
};

class cCheckMemo
{
public:
    // Memos open at a time (each on its own thread).
    static constexpr int kMaxOpen = 16;

    // Opens the memo for this thread (idle when this thread has one open, or kMaxOpen are open).
    cCheckMemo();
    ~cCheckMemo();
    cCheckMemo(const cCheckMemo&) = delete;
    cCheckMemo& operator=(const cCheckMemo&) = delete;

    // The memo open on the calling thread, or null.
    static cCheckMemo* Current();

    cCleanBuffers<cEdFlow> flowsValid;
    cCleanBuffers<cEdFlow> flowsParams;
    cCleanBuffers<cEdCmd> cmdsValid;
    cCleanBuffers<cEdCmd> cmdsParams;

private:
    int m_nSlot = -1;  // the slot this memo holds, -1 when idle
};
