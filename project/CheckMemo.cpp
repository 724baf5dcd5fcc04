#include "project/CheckMemo.h"

#include <windows.h>

#include <atomic>

namespace {

// The open memo and the thread that opened it. Only that thread writes the owner's id or reads
// the memo, so a check on another thread never touches it.
std::atomic<cCheckMemo*> s_lpOpen{nullptr};
std::atomic<unsigned long> s_nOwner{0};

}

cCheckMemo::cCheckMemo()
{
    cCheckMemo* lpNone = nullptr;
    m_bOpen = s_lpOpen.compare_exchange_strong(lpNone, this, std::memory_order_acq_rel);
    if (m_bOpen)
        s_nOwner.store(GetCurrentThreadId(), std::memory_order_release);
}

cCheckMemo::~cCheckMemo()
{
    if (!m_bOpen)
        return;
    s_nOwner.store(0, std::memory_order_release);
    s_lpOpen.store(nullptr, std::memory_order_release);
}

cCheckMemo* cCheckMemo::Current()
{
    if (s_nOwner.load(std::memory_order_acquire) != GetCurrentThreadId())
        return nullptr;
    return s_lpOpen.load(std::memory_order_acquire);
}
