#include "project/CheckMemo.h"

#include <windows.h>

#include <atomic>

namespace {

// The open memos and the threads that opened them, one slot each. A slot is taken by swapping its
// memo in (then its owner's id is written) and given back in the reverse order; only the owner
// reads the memo of a slot, so a check on another thread never touches it. s_nOpen counts the
// taken slots, so that a thread finds no memo without looking at any slot while none is open.
std::atomic<cCheckMemo*> s_apOpen[cCheckMemo::kMaxOpen];
std::atomic<unsigned long> s_anOwner[cCheckMemo::kMaxOpen];
std::atomic<int> s_nOpen{0};

}

cCheckMemo::cCheckMemo()
{
    if (Current())
        return;
    const unsigned long nThread = GetCurrentThreadId();
    for (int i = 0; i < kMaxOpen; ++i) {
        cCheckMemo* lpNone = nullptr;
        if (s_apOpen[i].compare_exchange_strong(lpNone, this, std::memory_order_acq_rel)) {
            m_nSlot = i;
            s_anOwner[i].store(nThread, std::memory_order_release);
            s_nOpen.fetch_add(1, std::memory_order_acq_rel);
            return;
        }
    }
}

cCheckMemo::~cCheckMemo()
{
    if (m_nSlot < 0)
        return;
    s_nOpen.fetch_sub(1, std::memory_order_acq_rel);
    s_anOwner[m_nSlot].store(0, std::memory_order_release);
    s_apOpen[m_nSlot].store(nullptr, std::memory_order_release);
}

cCheckMemo* cCheckMemo::Current()
{
    if (s_nOpen.load(std::memory_order_acquire) == 0)
        return nullptr;
    const unsigned long nThread = GetCurrentThreadId();
    for (int i = 0; i < kMaxOpen; ++i) {
        if (s_anOwner[i].load(std::memory_order_acquire) == nThread)
            return s_apOpen[i].load(std::memory_order_acquire);
    }
    return nullptr;
}
