#include "common/SmallHeap.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

// The reserved range: spans of 64 KB, committed 1 MB at a time as they are handed out.
constexpr std::size_t kSpanShift = 16;
constexpr std::size_t kSpanBytes = std::size_t(1) << kSpanShift;
constexpr std::size_t kCommitBytes = std::size_t(1) << 20;
// Address space only: pages are committed as spans are handed out.
constexpr std::size_t kReserveBytes = std::size_t(32) << 30;
constexpr std::size_t kSpanCount = kReserveBytes >> kSpanShift;

// Size classes: 16 to 256 bytes in steps of 16, to 1024 in steps of 64, to 4096 in steps of 256.
constexpr int kClassCount = 16 + 12 + 12;

constexpr int ClassOf(std::size_t n)
{
    if (n <= 256)
        return n == 0 ? 0 : static_cast<int>((n + 15) / 16) - 1;
    if (n <= 1024)
        return 16 + static_cast<int>((n - 256 + 63) / 64) - 1;
    return 28 + static_cast<int>((n - 1024 + 255) / 256) - 1;
}

constexpr std::size_t ClassBytes(int c)
{
    if (c < 16)
        return static_cast<std::size_t>(c + 1) * 16;
    if (c < 28)
        return 256 + static_cast<std::size_t>(c - 15) * 64;
    return 1024 + static_cast<std::size_t>(c - 27) * 256;
}

static_assert(ClassOf(kSmallHeapMax) == kClassCount - 1 && ClassBytes(kClassCount - 1) == kSmallHeapMax,
              "the largest class serves kSmallHeapMax");
static_assert(ClassOf(16) == 0 && ClassOf(17) == 1 && ClassOf(256) == 15 && ClassOf(257) == 16 &&
                  ClassOf(1024) == 27 && ClassOf(1025) == 28,
              "class boundaries");
static_assert(ClassBytes(ClassOf(300)) >= 300 && ClassBytes(ClassOf(1100)) >= 1100, "a class holds its sizes");

// A spin lock: the sections it guards are a few instructions long.
class cSpinLock
{
public:
    void Lock()
    {
        for (int n = 0; m_bHeld.exchange(true, std::memory_order_acquire); ++n) {
            while (m_bHeld.load(std::memory_order_relaxed)) {
                if (++n > 64)
                    SwitchToThread();
            }
        }
    }
    void Unlock() { m_bHeld.store(false, std::memory_order_release); }

private:
    std::atomic<bool> m_bHeld{false};
};

struct FreeBlock
{
    FreeBlock* lpNext;
};

// One size class: its free list and the rest of its newest span. Aligned apart so that two
// threads working on different classes do not share a cache line.
struct alignas(64) SizeClass
{
    cSpinLock lock;
    FreeBlock* lpFree = nullptr;
    char* lpCut = nullptr;
    char* lpCutEnd = nullptr;
    // Blocks made; written under the lock, read without it (SmallHeapAllocCount).
    std::atomic<std::uint64_t> nMade{0};
};

SizeClass g_Classes[kClassCount];

// The range; g_nRangeBytes stays 0 until the range is reserved, so that SmallHeapOwns is false
// for every pointer before.
std::atomic<std::uintptr_t> g_nRangeBase{0};
std::atomic<std::size_t> g_nRangeBytes{0};
cSpinLock g_RangeLock;
bool g_bRangeTried = false;
std::size_t g_nSpansUsed = 0;
std::size_t g_nCommitted = 0;
// The size class of each span handed out.
std::uint8_t g_SpanClass[kSpanCount];

// Reserves the range on first use; false when it cannot be reserved (malloc then serves all).
bool ReserveRange()
{
    if (g_bRangeTried)
        return g_nRangeBytes.load(std::memory_order_relaxed) != 0;
    g_bRangeTried = true;
    for (std::size_t nBytes = kReserveBytes; nBytes >= (std::size_t(256) << 20); nBytes /= 2) {
        void* lpBase = VirtualAlloc(nullptr, nBytes, MEM_RESERVE, PAGE_NOACCESS);
        if (lpBase) {
            g_nRangeBase.store(reinterpret_cast<std::uintptr_t>(lpBase), std::memory_order_relaxed);
            g_nRangeBytes.store(nBytes, std::memory_order_release);
            return true;
        }
    }
    return false;
}

// A fresh span for a class, or null when the range is used up.
char* NewSpan(int nClass)
{
    g_RangeLock.Lock();
    char* lpSpan = nullptr;
    if (ReserveRange()) {
        const std::size_t nRange = g_nRangeBytes.load(std::memory_order_relaxed);
        char* lpBase = reinterpret_cast<char*>(g_nRangeBase.load(std::memory_order_relaxed));
        const std::size_t nOffset = g_nSpansUsed << kSpanShift;
        if (nOffset + kSpanBytes <= nRange) {
            bool bCommitted = nOffset + kSpanBytes <= g_nCommitted;
            if (!bCommitted) {
                const std::size_t nStep = nRange - g_nCommitted < kCommitBytes ? nRange - g_nCommitted : kCommitBytes;
                bCommitted = VirtualAlloc(lpBase + g_nCommitted, nStep, MEM_COMMIT, PAGE_READWRITE) != nullptr;
                if (bCommitted)
                    g_nCommitted += nStep;
            }
            if (bCommitted) {
                g_SpanClass[g_nSpansUsed] = static_cast<std::uint8_t>(nClass);
                ++g_nSpansUsed;
                lpSpan = lpBase + nOffset;
            }
        }
    }
    g_RangeLock.Unlock();
    return lpSpan;
}

void* AllocClass(int nClass)
{
    SizeClass& sc = g_Classes[nClass];
    sc.lock.Lock();
    void* lpBlock = sc.lpFree;
    if (lpBlock) {
        sc.lpFree = sc.lpFree->lpNext;
    } else {
        const std::size_t nBytes = ClassBytes(nClass);
        if (sc.lpCutEnd - sc.lpCut < static_cast<std::ptrdiff_t>(nBytes)) {
            char* lpSpan = NewSpan(nClass);
            if (lpSpan) {
                sc.lpCut = lpSpan;
                sc.lpCutEnd = lpSpan + kSpanBytes / nBytes * nBytes;
            }
        }
        if (sc.lpCutEnd - sc.lpCut >= static_cast<std::ptrdiff_t>(nBytes)) {
            lpBlock = sc.lpCut;
            sc.lpCut += nBytes;
        }
    }
    if (lpBlock)
        sc.nMade.store(sc.nMade.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    sc.lock.Unlock();
    return lpBlock;
}

// The span index of a block of the range, or -1.
std::ptrdiff_t SpanOf(const void* lpBlock)
{
    const std::uintptr_t n = reinterpret_cast<std::uintptr_t>(lpBlock) - g_nRangeBase.load(std::memory_order_relaxed);
    if (n >= g_nRangeBytes.load(std::memory_order_acquire))
        return -1;
    return static_cast<std::ptrdiff_t>(n >> kSpanShift);
}

// Blocks outside the range carry a header: their size and how they were made. Large blocks are
// pages of their own, and a freed one waits in a small cache for the next block of about its size:
// the grids of a stage and their copies are made and freed again and again, and fresh pages cost
// a fault each on first use.
struct BigHeader
{
    std::size_t nBytes; // pages: the whole mapping; malloc: the block after the header
    std::size_t nKind;
};
static_assert(sizeof(BigHeader) == 16, "blocks stay 16-byte aligned");
constexpr std::size_t kKindMalloc = 0x6D616C6C;
constexpr std::size_t kKindPages = 0x70616765;
constexpr std::size_t kPagesMin = std::size_t(256) << 10;
constexpr std::size_t kPagesUnit = std::size_t(64) << 10;
constexpr int kCacheSlots = 16;
constexpr std::size_t kCacheMaxBytes = std::size_t(512) << 20;

struct PageCache
{
    cSpinLock lock;
    void* lpBlock[kCacheSlots] = {};
    std::size_t nBytes[kCacheSlots] = {};
    std::uint64_t nAge[kCacheSlots] = {};
    std::size_t nTotal = 0;
    std::uint64_t nClock = 0;
};
PageCache g_Cache;
// Blocks made outside the size classes.
std::atomic<std::uint64_t> g_nBigMade{0};

// A cached mapping of nBytes to nBytes + nBytes / 4, or null.
void* TakeCached(std::size_t& nBytes)
{
    g_Cache.lock.Lock();
    int nBest = -1;
    for (int i = 0; i < kCacheSlots; ++i) {
        if (g_Cache.lpBlock[i] && g_Cache.nBytes[i] >= nBytes && g_Cache.nBytes[i] - nBytes <= nBytes / 4 &&
            (nBest < 0 || g_Cache.nBytes[i] < g_Cache.nBytes[nBest]))
            nBest = i;
    }
    void* lpBlock = nullptr;
    if (nBest >= 0) {
        lpBlock = g_Cache.lpBlock[nBest];
        nBytes = g_Cache.nBytes[nBest];
        g_Cache.nTotal -= nBytes;
        g_Cache.lpBlock[nBest] = nullptr;
    }
    g_Cache.lock.Unlock();
    return lpBlock;
}

// Keeps a freed mapping, releasing the oldest ones that leave no room for it.
void PutCached(void* lpBlock, std::size_t nBytes)
{
    void* lpRelease[kCacheSlots + 1];
    int nRelease = 0;
    g_Cache.lock.Lock();
    if (nBytes > kCacheMaxBytes) {
        lpRelease[nRelease++] = lpBlock;
    } else {
        for (;;) {
            int nFree = -1;
            int nOldest = -1;
            for (int i = 0; i < kCacheSlots; ++i) {
                if (!g_Cache.lpBlock[i])
                    nFree = i;
                else if (nOldest < 0 || g_Cache.nAge[i] < g_Cache.nAge[nOldest])
                    nOldest = i;
            }
            if (nFree >= 0 && g_Cache.nTotal + nBytes <= kCacheMaxBytes) {
                g_Cache.lpBlock[nFree] = lpBlock;
                g_Cache.nBytes[nFree] = nBytes;
                g_Cache.nAge[nFree] = ++g_Cache.nClock;
                g_Cache.nTotal += nBytes;
                break;
            }
            lpRelease[nRelease++] = g_Cache.lpBlock[nOldest];
            g_Cache.nTotal -= g_Cache.nBytes[nOldest];
            g_Cache.lpBlock[nOldest] = nullptr;
        }
    }
    g_Cache.lock.Unlock();
    for (int i = 0; i < nRelease; ++i)
        VirtualFree(lpRelease[i], 0, MEM_RELEASE);
}

// A block outside the range, with its header; null when the system has no memory.
void* BigAlloc(std::size_t nBytes)
{
    if (nBytes > ~std::size_t(0) - kPagesUnit - sizeof(BigHeader))
        return nullptr;
    const std::size_t nTotal = nBytes + sizeof(BigHeader);
    g_nBigMade.fetch_add(1, std::memory_order_relaxed);
    BigHeader* lpHeader = nullptr;
    if (nTotal >= kPagesMin) {
        std::size_t nMapped = (nTotal + kPagesUnit - 1) / kPagesUnit * kPagesUnit;
        void* lpMapped = TakeCached(nMapped);
        if (!lpMapped)
            lpMapped = VirtualAlloc(nullptr, nMapped, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
        if (!lpMapped)
            return nullptr;
        lpHeader = static_cast<BigHeader*>(lpMapped);
        *lpHeader = {nMapped, kKindPages};
    } else {
        lpHeader = static_cast<BigHeader*>(std::malloc(nTotal));
        if (!lpHeader)
            return nullptr;
        *lpHeader = {nBytes, kKindMalloc};
    }
    return lpHeader + 1;
}

void BigFree(void* lpBlock)
{
    BigHeader* lpHeader = static_cast<BigHeader*>(lpBlock) - 1;
    if (lpHeader->nKind == kKindPages)
        PutCached(lpHeader, lpHeader->nBytes);
    else
        std::free(lpHeader);
}

void* NewOrThrow(std::size_t nBytes)
{
    for (;;) {
        void* lpBlock = SmallHeapAlloc(nBytes);
        if (lpBlock)
            return lpBlock;
        std::new_handler lpHandler = std::get_new_handler();
        if (!lpHandler)
            throw std::bad_alloc();
        lpHandler();
    }
}

void* NewOrNull(std::size_t nBytes) noexcept
{
    try {
        return NewOrThrow(nBytes);
    } catch (...) {
        return nullptr;
    }
}

} // namespace

void* SmallHeapAlloc(std::size_t nBytes)
{
    void* lpBlock = nBytes <= kSmallHeapMax ? AllocClass(ClassOf(nBytes)) : nullptr;
    return lpBlock ? lpBlock : BigAlloc(nBytes);
}

void SmallHeapFree(void* lpBlock)
{
    if (!lpBlock)
        return;
    const std::ptrdiff_t nSpan = SpanOf(lpBlock);
    if (nSpan < 0) {
        BigFree(lpBlock);
        return;
    }
    SizeClass& sc = g_Classes[g_SpanClass[nSpan]];
    FreeBlock* lpFree = static_cast<FreeBlock*>(lpBlock);
    sc.lock.Lock();
    lpFree->lpNext = sc.lpFree;
    sc.lpFree = lpFree;
    sc.lock.Unlock();
}

std::uint64_t SmallHeapAllocCount()
{
    std::uint64_t n = g_nBigMade.load(std::memory_order_relaxed);
    for (const SizeClass& sc : g_Classes)
        n += sc.nMade.load(std::memory_order_relaxed);
    return n;
}

bool SmallHeapOwns(const void* lpBlock)
{
    return SpanOf(lpBlock) >= 0;
}

std::size_t SmallHeapBlockSize(const void* lpBlock)
{
    if (!lpBlock)
        return 0;
    const std::ptrdiff_t nSpan = SpanOf(lpBlock);
    if (nSpan >= 0)
        return ClassBytes(g_SpanClass[nSpan]);
    const BigHeader* lpHeader = static_cast<const BigHeader*>(lpBlock) - 1;
    return lpHeader->nKind == kKindPages ? lpHeader->nBytes - sizeof(BigHeader) : lpHeader->nBytes;
}

// The global allocation operators of every program linked with this library. The array, sized and
// nothrow forms share them; the aligned forms stay the run time's own.
void* operator new(std::size_t nBytes)
{
    return NewOrThrow(nBytes);
}

void* operator new[](std::size_t nBytes)
{
    return NewOrThrow(nBytes);
}

void* operator new(std::size_t nBytes, const std::nothrow_t&) noexcept
{
    return NewOrNull(nBytes);
}

void* operator new[](std::size_t nBytes, const std::nothrow_t&) noexcept
{
    return NewOrNull(nBytes);
}

void operator delete(void* lpBlock) noexcept
{
    SmallHeapFree(lpBlock);
}

void operator delete[](void* lpBlock) noexcept
{
    SmallHeapFree(lpBlock);
}

void operator delete(void* lpBlock, std::size_t) noexcept
{
    SmallHeapFree(lpBlock);
}

void operator delete[](void* lpBlock, std::size_t) noexcept
{
    SmallHeapFree(lpBlock);
}

void operator delete(void* lpBlock, const std::nothrow_t&) noexcept
{
    SmallHeapFree(lpBlock);
}

void operator delete[](void* lpBlock, const std::nothrow_t&) noexcept
{
    SmallHeapFree(lpBlock);
}
