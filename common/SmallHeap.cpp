#include "common/SmallHeap.h"

#include <windows.h>

#include <winternl.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <new>

namespace {

// The reserved range: spans of 64 KB, committed 2 MB at a time as they are first handed out (each
// commit is a system call that holds up the page faults of every thread of the process).
constexpr std::size_t kSpanShift = 16;
constexpr std::size_t kSpanBytes = std::size_t(1) << kSpanShift;
constexpr std::size_t kCommitBytes = std::size_t(2) << 20;
// Address space only: pages are committed as spans are handed out.
constexpr std::size_t kReserveBytes = std::size_t(32) << 30;
constexpr std::size_t kSpanCount = kReserveBytes >> kSpanShift;
// Spans that fall empty are kept committed for the next span any class needs, up to this many;
// beyond it their pages go back to the system (and are committed again when the span is reused).
constexpr int kKeepEmptySpans = 64;
// Spans given back or committed again at a time: a large stage freed or loaded again falls empty
// or takes spans by the thousand, and each call costs a system call and a flush of the address
// translations of every thread, so neighbouring spans go in one call.
constexpr int kReleaseBatch = kKeepEmptySpans / 2;
constexpr std::size_t kRecommitSpans = kKeepEmptySpans;

// Size classes: 16 to 1024 bytes in steps of 16, to 4096 in steps of 256. Records are held in
// arrays of a few (commands, flows), and the fine steps keep an array from wasting most of a step.
constexpr int kClassCount = 64 + 12;
// g_SpanClass of a span that serves no class: empty and committed, on its way back to the system,
// or given back.
constexpr std::uint8_t kSpanReleasing = 0xFD;
constexpr std::uint8_t kSpanEmpty = 0xFE;
constexpr std::uint8_t kSpanReleased = 0xFF;
static_assert(kClassCount < kSpanReleasing, "class numbers fit beside the span states");

constexpr int ClassOf(std::size_t n)
{
    if (n <= 1024)
        return n == 0 ? 0 : static_cast<int>((n + 15) / 16) - 1;
    return 64 + static_cast<int>((n - 1024 + 255) / 256) - 1;
}

constexpr std::size_t ClassBytes(int c)
{
    if (c < 64)
        return static_cast<std::size_t>(c + 1) * 16;
    return 1024 + static_cast<std::size_t>(c - 63) * 256;
}

static_assert(ClassOf(kSmallHeapMax) == kClassCount - 1 && ClassBytes(kClassCount - 1) == kSmallHeapMax,
              "the largest class serves kSmallHeapMax");
static_assert(ClassOf(16) == 0 && ClassOf(17) == 1 && ClassOf(256) == 15 && ClassOf(257) == 16 &&
                  ClassOf(1024) == 63 && ClassOf(1025) == 64,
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

// The head of a span in use, in its first 64 bytes; its blocks follow. Each span keeps the blocks
// freed in it, so that a span whose blocks are all free can be given back whole.
struct alignas(64) SpanHead
{
    FreeBlock* lpFree;  // blocks of this span freed and not yet handed out again
    char* lpCut;        // the part never handed out
    char* lpCutEnd;
    SpanHead* lpPrev;   // the class's list of spans with room (not its current span)
    SpanHead* lpNext;   // that list; for an empty span, the list of empty spans
    std::uint32_t nLive; // blocks handed out and not freed
    bool bListed;
};
static_assert(sizeof(SpanHead) == 64, "blocks stay 16-byte aligned");

// One size class: the span that serves its blocks and the other spans that have room. Aligned apart
// so that two threads working on different classes do not share a cache line.
struct alignas(64) SizeClass
{
    cSpinLock lock;
    SpanHead* lpCur = nullptr;
    SpanHead* lpRoom = nullptr;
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
// The empty spans kept committed, and how many spans were given back (the lowest of them at or
// after g_nReleasedFrom).
SpanHead* g_lpEmpty = nullptr;
int g_nEmpty = 0;
std::size_t g_nReleased = 0;
std::size_t g_nReleasedFrom = 0;
// Thread caches open (cSmallHeapCache). While one is, spans that fall empty are all kept: a stage
// load frees the stage it replaces by the thousand spans, and given back a few at a time they cost
// a flush of every thread's address translations each; the last cache to close gives back all but
// kKeepEmptySpans of them, neighbours in one call.
int g_nCachesHeld = 0;
// Held while spans marked kSpanReleasing are given back.
cSpinLock g_ReleaseLock;
// The size class of each span handed out, or kSpanEmpty / kSpanReleased.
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

char* RangeBase()
{
    return reinterpret_cast<char*>(g_nRangeBase.load(std::memory_order_relaxed));
}

// A committed span that no class uses (its head not yet set), or null. Called with g_RangeLock held.
char* TakeSpan()
{
    if (g_lpEmpty) {
        SpanHead* lpHead = g_lpEmpty;
        g_lpEmpty = lpHead->lpNext;
        --g_nEmpty;
        return reinterpret_cast<char*>(lpHead);
    }
    char* lpBase = RangeBase();
    if (g_nReleased > 0) {
        for (std::size_t i = g_nReleasedFrom; i < g_nSpansUsed; ++i) {
            if (g_SpanClass[i] != kSpanReleased)
                continue;
            // The given-back spans that follow are committed with it and kept as empty ones (none
            // are kept now, so they stay within kKeepEmptySpans).
            std::size_t nRun = 1;
            while (nRun < kRecommitSpans && i + nRun < g_nSpansUsed && g_SpanClass[i + nRun] == kSpanReleased)
                ++nRun;
            char* lpSpan = lpBase + (i << kSpanShift);
            if (!VirtualAlloc(lpSpan, nRun * kSpanBytes, MEM_COMMIT, PAGE_READWRITE)) {
                nRun = 1;
                if (!VirtualAlloc(lpSpan, kSpanBytes, MEM_COMMIT, PAGE_READWRITE))
                    return nullptr;
            }
            g_nReleasedFrom = i + nRun;
            g_nReleased -= nRun;
            for (std::size_t k = nRun - 1; k >= 1; --k) {
                g_SpanClass[i + k] = kSpanEmpty;
                SpanHead* lpHead = reinterpret_cast<SpanHead*>(lpSpan + (k << kSpanShift));
                lpHead->lpNext = g_lpEmpty;
                g_lpEmpty = lpHead;
                ++g_nEmpty;
            }
            return lpSpan;
        }
    }
    const std::size_t nRange = g_nRangeBytes.load(std::memory_order_relaxed);
    const std::size_t nOffset = g_nSpansUsed << kSpanShift;
    if (nOffset + kSpanBytes > nRange)
        return nullptr;
    if (nOffset + kSpanBytes > g_nCommitted) {
        const std::size_t nStep = nRange - g_nCommitted < kCommitBytes ? nRange - g_nCommitted : kCommitBytes;
        if (!VirtualAlloc(lpBase + g_nCommitted, nStep, MEM_COMMIT, PAGE_READWRITE))
            return nullptr;
        g_nCommitted += nStep;
    }
    ++g_nSpansUsed;
    return lpBase + nOffset;
}

// A fresh span for a class, or null when the range is used up.
SpanHead* NewSpan(int nClass)
{
    g_RangeLock.Lock();
    char* lpSpan = ReserveRange() ? TakeSpan() : nullptr;
    if (lpSpan)
        g_SpanClass[static_cast<std::size_t>(lpSpan - RangeBase()) >> kSpanShift] = static_cast<std::uint8_t>(nClass);
    g_RangeLock.Unlock();
    if (!lpSpan)
        return nullptr;
    SpanHead* lpHead = reinterpret_cast<SpanHead*>(lpSpan);
    const std::size_t nBytes = ClassBytes(nClass);
    *lpHead = {};
    lpHead->lpCut = lpSpan + sizeof(SpanHead);
    lpHead->lpCutEnd = lpHead->lpCut + (kSpanBytes - sizeof(SpanHead)) / nBytes * nBytes;
    return lpHead;
}

// Under g_RangeLock: span nSpan, whose blocks are all free, goes on the list of kept empty spans.
void KeepEmptySpan(std::size_t nSpan)
{
    SpanHead* lpHead = reinterpret_cast<SpanHead*>(RangeBase() + (nSpan << kSpanShift));
    g_SpanClass[nSpan] = kSpanEmpty;
    lpHead->lpNext = g_lpEmpty;
    g_lpEmpty = lpHead;
    ++g_nEmpty;
}

// Under g_RangeLock, after a release of span nSpan's pages: marks it given back, or (the pages
// could not be given back) keeps it as an empty span.
void EndRelease(std::size_t nSpan, bool bReleased)
{
    if (!bReleased) {
        KeepEmptySpan(nSpan);
        return;
    }
    g_SpanClass[nSpan] = kSpanReleased;
    ++g_nReleased;
    if (nSpan < g_nReleasedFrom || g_nReleased == 1)
        g_nReleasedFrom = nSpan;
}

// Gives the pages of n empty spans, taken off the list of kept ones, back to the system, neighbours
// in one call. Called without g_RangeLock: a release is a system call that waits for every thread's
// address translations to be flushed, and other threads keep taking and ending spans meanwhile
// (spans on their way out are off every list and are not taken). A span whose pages cannot be given
// back is kept.
void ReleaseEmptySpans(SpanHead** alpSpan, int n)
{
    std::sort(alpSpan, alpSpan + n);
    char* const lpBase = RangeBase();
    for (int i = 0; i < n;) {
        int j = i + 1;
        while (j < n && reinterpret_cast<char*>(alpSpan[j]) == reinterpret_cast<char*>(alpSpan[j - 1]) + kSpanBytes)
            ++j;
        const bool bReleased = VirtualFree(alpSpan[i], static_cast<std::size_t>(j - i) * kSpanBytes, MEM_DECOMMIT) != 0;
        g_RangeLock.Lock();
        for (int k = i; k < j; ++k)
            EndRelease(static_cast<std::size_t>(reinterpret_cast<char*>(alpSpan[k]) - lpBase) >> kSpanShift, bReleased);
        g_RangeLock.Unlock();
        i = j;
    }
}

// Gives back the pages of the spans marked kSpanReleasing, each run of neighbours in one call
// (g_RangeLock is held only to find the runs and to mark them given back).
void ReleaseMarkedSpans()
{
    constexpr int kRuns = 64;
    char* const lpBase = RangeBase();
    g_ReleaseLock.Lock();
    for (std::size_t nNext = 0;;) {
        std::size_t anFrom[kRuns];
        std::size_t anTo[kRuns];
        int nRuns = 0;
        g_RangeLock.Lock();
        while (nNext < g_nSpansUsed && nRuns < kRuns) {
            if (g_SpanClass[nNext] != kSpanReleasing) {
                ++nNext;
                continue;
            }
            anFrom[nRuns] = nNext;
            while (nNext < g_nSpansUsed && g_SpanClass[nNext] == kSpanReleasing)
                ++nNext;
            anTo[nRuns++] = nNext;
        }
        g_RangeLock.Unlock();
        if (nRuns == 0)
            break;
        for (int r = 0; r < nRuns; ++r) {
            const bool bReleased =
                VirtualFree(lpBase + (anFrom[r] << kSpanShift), (anTo[r] - anFrom[r]) << kSpanShift, MEM_DECOMMIT) != 0;
            g_RangeLock.Lock();
            for (std::size_t nSpan = anFrom[r]; nSpan < anTo[r]; ++nSpan)
                EndRelease(nSpan, bReleased);
            g_RangeLock.Unlock();
        }
    }
    g_ReleaseLock.Unlock();
}

// Counts a thread cache opened (bOpen) or closed. The last one to close gives back the pages of
// every empty span beyond kKeepEmptySpans (those kept are the ones that fell empty last).
void HoldSpans(bool bOpen)
{
    bool bRelease = false;
    g_RangeLock.Lock();
    if (bOpen) {
        ++g_nCachesHeld;
    } else if (--g_nCachesHeld == 0 && g_nEmpty > kKeepEmptySpans) {
        SpanHead* lpKeep = g_lpEmpty;
        for (int i = 1; i < kKeepEmptySpans; ++i)
            lpKeep = lpKeep->lpNext;
        for (SpanHead* lpHead = lpKeep->lpNext; lpHead; lpHead = lpHead->lpNext)
            g_SpanClass[static_cast<std::size_t>(reinterpret_cast<char*>(lpHead) - RangeBase()) >> kSpanShift] = kSpanReleasing;
        lpKeep->lpNext = nullptr;
        g_nEmpty = kKeepEmptySpans;
        bRelease = true;
    }
    g_RangeLock.Unlock();
    if (bRelease)
        ReleaseMarkedSpans();
}

// Gives back a span whose blocks are all free: kept for the next span any class needs. When
// kKeepEmptySpans are kept already and no thread cache is open, the pages of half of them go back
// to the system first.
void EndSpan(SpanHead* lpHead)
{
    const std::size_t nSpan = static_cast<std::size_t>(reinterpret_cast<char*>(lpHead) - RangeBase()) >> kSpanShift;
    SpanHead* alpRelease[kReleaseBatch];
    int nRelease = 0;
    g_RangeLock.Lock();
    if (g_nEmpty >= kKeepEmptySpans && g_nCachesHeld == 0) {
        while (nRelease < kReleaseBatch && g_lpEmpty) {
            alpRelease[nRelease++] = g_lpEmpty;
            g_lpEmpty = g_lpEmpty->lpNext;
            --g_nEmpty;
        }
    }
    KeepEmptySpan(nSpan);
    g_RangeLock.Unlock();
    if (nRelease > 0)
        ReleaseEmptySpans(alpRelease, nRelease);
}

void Unlist(SizeClass& sc, SpanHead* lpHead)
{
    if (lpHead->lpPrev)
        lpHead->lpPrev->lpNext = lpHead->lpNext;
    else
        sc.lpRoom = lpHead->lpNext;
    if (lpHead->lpNext)
        lpHead->lpNext->lpPrev = lpHead->lpPrev;
    lpHead->lpPrev = lpHead->lpNext = nullptr;
    lpHead->bListed = false;
}

// True when a span has a block to hand out: a freed one, or one never handed out.
bool HasRoom(const SpanHead* lpHead, std::size_t nBytes)
{
    return lpHead->lpFree || lpHead->lpCutEnd - lpHead->lpCut >= static_cast<std::ptrdiff_t>(nBytes);
}

// A block of a span, or null when the span is full.
void* CutBlock(SpanHead* lpHead, std::size_t nBytes)
{
    if (FreeBlock* lpFree = lpHead->lpFree) {
        lpHead->lpFree = lpFree->lpNext;
        return lpFree;
    }
    if (lpHead->lpCutEnd - lpHead->lpCut >= static_cast<std::ptrdiff_t>(nBytes)) {
        void* lpBlock = lpHead->lpCut;
        lpHead->lpCut += nBytes;
        return lpBlock;
    }
    return nullptr;
}

// Puts a span that has room on the class's list of spans with room (under its lock).
void List(SizeClass& sc, SpanHead* lpHead)
{
    lpHead->lpPrev = nullptr;
    lpHead->lpNext = sc.lpRoom;
    if (sc.lpRoom)
        sc.lpRoom->lpPrev = lpHead;
    sc.lpRoom = lpHead;
    lpHead->bListed = true;
}

// Makes the class's current span one with room (called and returning with its lock held): the
// next span with room, or a fresh one; false when no span can be had. A full span that stops being
// the current one is listed again when one of its blocks is freed. The lock is let go while a fresh
// span is made: its pages may be committed and are touched for the first time, and each of those
// stops the thread for a while, which the class's other threads would spend waiting for the lock.
bool MakeRoom(SizeClass& sc, int nClass)
{
    const std::size_t nBytes = ClassBytes(nClass);
    for (;;) {
        if (sc.lpCur && HasRoom(sc.lpCur, nBytes))
            return true;
        if (SpanHead* lpNext = sc.lpRoom) {
            Unlist(sc, lpNext);
            sc.lpCur = lpNext;
            continue;
        }
        sc.lock.Unlock();
        SpanHead* lpFresh = NewSpan(nClass);
        sc.lock.Lock();
        if (!lpFresh)
            return sc.lpCur && HasRoom(sc.lpCur, nBytes);
        // Another thread may have made room meanwhile: the fresh span then waits on the list.
        if (sc.lpCur && HasRoom(sc.lpCur, nBytes))
            List(sc, lpFresh);
        else
            sc.lpCur = lpFresh;
        return true;
    }
}

void* AllocClass(int nClass)
{
    SizeClass& sc = g_Classes[nClass];
    const std::size_t nBytes = ClassBytes(nClass);
    sc.lock.Lock();
    void* lpBlock = MakeRoom(sc, nClass) ? CutBlock(sc.lpCur, nBytes) : nullptr;
    if (lpBlock) {
        ++sc.lpCur->nLive;
        sc.nMade.store(sc.nMade.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    }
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

// After blocks of a span were given back (under its class's lock): the span goes on the class's
// list of spans with room when it was full; true when it is empty now and not the class's current
// one: it is then off every list, for the caller to end once the lock is released.
bool AfterPutBack(SizeClass& sc, SpanHead* lpSpan)
{
    if (lpSpan == sc.lpCur)
        return false;
    if (lpSpan->nLive == 0) {
        if (lpSpan->bListed)
            Unlist(sc, lpSpan);
        return true;
    }
    if (!lpSpan->bListed)
        List(sc, lpSpan);
    return false;
}

// Puts a block back on its span's free list, under its class's lock; see AfterPutBack.
bool PutBack(SizeClass& sc, SpanHead* lpSpan, FreeBlock* lpFree)
{
    lpFree->lpNext = lpSpan->lpFree;
    lpSpan->lpFree = lpFree;
    --lpSpan->nLive;
    return AfterPutBack(sc, lpSpan);
}

void FreeInSpan(std::ptrdiff_t nSpan, void* lpBlock)
{
    SpanHead* lpHead = reinterpret_cast<SpanHead*>(RangeBase() + (static_cast<std::size_t>(nSpan) << kSpanShift));
    SizeClass& sc = g_Classes[g_SpanClass[nSpan]];
    sc.lock.Lock();
    const bool bEmpty = PutBack(sc, lpHead, static_cast<FreeBlock*>(lpBlock));
    sc.lock.Unlock();
    // Nothing refers to an empty span that is not its class's current one: it is given back unlocked.
    if (bEmpty)
        EndSpan(lpHead);
}

// The classes a thread cache serves, the freed blocks it takes from or gives back to its class at
// a time (it holds at most twice as many), and the bytes of the runs of blocks never handed out
// that it takes from a span at a time.
constexpr int kCachedClasses = ClassOf(kSmallHeapCacheMax) + 1;
static_assert(ClassBytes(kCachedClasses - 1) == kSmallHeapCacheMax, "the cache serves whole classes");
constexpr std::uint32_t BatchOf(int nClass)
{
    const std::size_t n = 8192 / ClassBytes(nClass);
    return static_cast<std::uint32_t>(n < 8 ? 8 : n > 64 ? 64 : n);
}
constexpr std::size_t kRunBytes = 16384;

// The cache of a thread (cSmallHeapCache): per class, a free list and a run of blocks of one span
// never handed out (lpCut to lpCutEnd). The blocks of a run count as live in their span from the
// moment the run is taken; they are cut from it without a lock and first written by their user, so
// that the first touch of fresh pages (slow: a fault for each) happens outside every lock.
struct ThreadCache
{
    FreeBlock* lpHead[kCachedClasses];
    std::uint32_t nCount[kCachedClasses];
    char* lpCut[kCachedClasses];
    char* lpCutEnd[kCachedClasses];
    std::uint64_t nMade;
};
// The thread's open cache lies in a slot of the system's thread storage (the compiler's own thread
// storage costs a lock per use here); g_nCachesOpen spares the look while no thread has one open.
std::atomic<int> g_nCachesOpen{0};
std::atomic<DWORD> g_nCacheSlot{TLS_OUT_OF_INDEXES};
// Blocks made through thread caches that were closed.
std::atomic<std::uint64_t> g_nCacheMade{0};

// The value of a thread storage slot of this thread. The first 64 slots are read from the thread's
// block itself: TlsGetValue would clear the thread's last error in every operator new.
void* ThreadSlot(DWORD nSlot)
{
    if (nSlot < 64) {
        // gs holds the thread's block on x64.
        const std::uintptr_t nOffset = offsetof(TEB, TlsSlots) + nSlot * sizeof(void*);
        void* lpValue;
        __asm__("movq %%gs:(%1), %0" : "=r"(lpValue) : "r"(nOffset));
        return lpValue;
    }
    if (nSlot == TLS_OUT_OF_INDEXES)
        return nullptr;
    const DWORD nError = GetLastError();
    void* lpValue = TlsGetValue(nSlot);
    SetLastError(nError);
    return lpValue;
}

ThreadCache* OpenCache()
{
    if (g_nCachesOpen.load(std::memory_order_relaxed) == 0)
        return nullptr;
    return static_cast<ThreadCache*>(ThreadSlot(g_nCacheSlot.load(std::memory_order_relaxed)));
}

// Refills a cache's empty class under one lock: with up to BatchOf freed blocks of the class's
// current span onto its free list, or, when that span has none, with a run of up to kRunBytes of
// the span's blocks never handed out. False when no span can be had.
bool TakeBatch(ThreadCache& cache, int nClass)
{
    SizeClass& sc = g_Classes[nClass];
    const std::size_t nBytes = ClassBytes(nClass);
    sc.lock.Lock();
    const bool bRoom = MakeRoom(sc, nClass);
    if (bRoom) {
        SpanHead* lpSpan = sc.lpCur;
        if (lpSpan->lpFree) {
            const std::uint32_t nWant = BatchOf(nClass);
            std::uint32_t nTaken = 0;
            while (nTaken < nWant && lpSpan->lpFree) {
                FreeBlock* lpFree = lpSpan->lpFree;
                lpSpan->lpFree = lpFree->lpNext;
                lpFree->lpNext = cache.lpHead[nClass];
                cache.lpHead[nClass] = lpFree;
                ++nTaken;
            }
            lpSpan->nLive += nTaken;
            cache.nCount[nClass] += nTaken;
        } else {
            const std::size_t nRoom = static_cast<std::size_t>(lpSpan->lpCutEnd - lpSpan->lpCut) / nBytes;
            const std::size_t nRun = std::max<std::size_t>(1, std::min(nRoom, kRunBytes / nBytes));
            cache.lpCut[nClass] = lpSpan->lpCut;
            lpSpan->lpCut += nRun * nBytes;
            cache.lpCutEnd[nClass] = lpSpan->lpCut;
            lpSpan->nLive += static_cast<std::uint32_t>(nRun);
        }
    }
    sc.lock.Unlock();
    return bRoom;
}

// Gives back the rest of a cache's run of a class (closing the cache): the span's cut point moves
// back over it when nothing was cut after it, else its blocks go on the span's free list.
void GiveRun(ThreadCache& cache, int nClass)
{
    char* lpFrom = cache.lpCut[nClass];
    char* lpTo = cache.lpCutEnd[nClass];
    cache.lpCut[nClass] = cache.lpCutEnd[nClass] = nullptr;
    if (lpFrom == lpTo)
        return;
    SizeClass& sc = g_Classes[nClass];
    const std::size_t nBytes = ClassBytes(nClass);
    const std::ptrdiff_t nSpan = SpanOf(lpFrom);
    SpanHead* lpSpan = reinterpret_cast<SpanHead*>(RangeBase() + (static_cast<std::size_t>(nSpan) << kSpanShift));
    sc.lock.Lock();
    if (lpSpan->lpCut == lpTo) {
        lpSpan->lpCut = lpFrom;
    } else {
        for (char* p = lpFrom; p != lpTo; p += nBytes) {
            FreeBlock* lpFree = reinterpret_cast<FreeBlock*>(p);
            lpFree->lpNext = lpSpan->lpFree;
            lpSpan->lpFree = lpFree;
        }
    }
    lpSpan->nLive -= static_cast<std::uint32_t>(static_cast<std::size_t>(lpTo - lpFrom) / nBytes);
    const bool bEmpty = AfterPutBack(sc, lpSpan);
    sc.lock.Unlock();
    if (bEmpty)
        EndSpan(lpSpan);
}

// Gives back the first nGive blocks of the list at lpHead to their spans (all of one class) under
// one lock; lpHead becomes the rest of the list.
void GiveBatch(int nClass, std::uint32_t nGive, FreeBlock*& lpHead)
{
    SizeClass& sc = g_Classes[nClass];
    SpanHead* lpEmpty[64 * 2];
    int nEmpty = 0;
    sc.lock.Lock();
    for (std::uint32_t i = 0; i < nGive && lpHead; ++i) {
        FreeBlock* lpFree = lpHead;
        lpHead = lpFree->lpNext;
        const std::ptrdiff_t nSpan = SpanOf(lpFree);
        SpanHead* lpSpan = reinterpret_cast<SpanHead*>(RangeBase() + (static_cast<std::size_t>(nSpan) << kSpanShift));
        if (PutBack(sc, lpSpan, lpFree))
            lpEmpty[nEmpty++] = lpSpan;
    }
    sc.lock.Unlock();
    for (int i = 0; i < nEmpty; ++i)
        EndSpan(lpEmpty[i]);
}

void* CachedAlloc(ThreadCache& cache, int nClass)
{
    if (!cache.lpHead[nClass] && cache.lpCut[nClass] == cache.lpCutEnd[nClass] && !TakeBatch(cache, nClass))
        return nullptr;
    ++cache.nMade;
    if (FreeBlock* lpBlock = cache.lpHead[nClass]) {
        cache.lpHead[nClass] = lpBlock->lpNext;
        --cache.nCount[nClass];
        return lpBlock;
    }
    void* lpBlock = cache.lpCut[nClass];
    cache.lpCut[nClass] += ClassBytes(nClass);
    return lpBlock;
}

void CachedFree(ThreadCache& cache, int nClass, void* lpBlock)
{
    FreeBlock* lpFree = static_cast<FreeBlock*>(lpBlock);
    lpFree->lpNext = cache.lpHead[nClass];
    cache.lpHead[nClass] = lpFree;
    const std::uint32_t nBatch = BatchOf(nClass);
    if (++cache.nCount[nClass] >= 2 * nBatch) {
        GiveBatch(nClass, nBatch, cache.lpHead[nClass]);
        cache.nCount[nClass] -= nBatch;
    }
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
constexpr std::size_t kCacheMaxBytes = std::size_t(64) << 20;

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
    void* lpBlock = nullptr;
    ThreadCache* lpCache = nBytes <= kSmallHeapCacheMax ? OpenCache() : nullptr;
    if (lpCache)
        lpBlock = CachedAlloc(*lpCache, ClassOf(nBytes));
    else if (nBytes <= kSmallHeapMax)
        lpBlock = AllocClass(ClassOf(nBytes));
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
    const int nClass = g_SpanClass[nSpan];
    ThreadCache* lpCache = nClass < kCachedClasses ? OpenCache() : nullptr;
    if (lpCache) {
        CachedFree(*lpCache, nClass, lpBlock);
        return;
    }
    FreeInSpan(nSpan, lpBlock);
}

cSmallHeapCache::cSmallHeapCache()
{
    static const DWORD s_nSlot = TlsAlloc();
    if (s_nSlot == TLS_OUT_OF_INDEXES || ThreadSlot(s_nSlot))
        return;
    // The state lives outside the heap it caches.
    ThreadCache* lpCache = static_cast<ThreadCache*>(std::calloc(1, sizeof(ThreadCache)));
    if (!lpCache)
        return;
    g_nCacheSlot.store(s_nSlot, std::memory_order_relaxed);
    HoldSpans(true);
    TlsSetValue(s_nSlot, lpCache);
    g_nCachesOpen.fetch_add(1, std::memory_order_acq_rel);
    m_lpState = lpCache;
}

cSmallHeapCache::~cSmallHeapCache()
{
    if (!m_lpState)
        return;
    ThreadCache* lpCache = static_cast<ThreadCache*>(m_lpState);
    TlsSetValue(g_nCacheSlot.load(std::memory_order_relaxed), nullptr);
    g_nCachesOpen.fetch_sub(1, std::memory_order_acq_rel);
    for (int c = 0; c < kCachedClasses; ++c) {
        GiveRun(*lpCache, c);
        while (lpCache->lpHead[c])
            GiveBatch(c, BatchOf(c), lpCache->lpHead[c]);
    }
    g_nCacheMade.fetch_add(lpCache->nMade, std::memory_order_relaxed);
    std::free(lpCache);
    HoldSpans(false);
}

SmallHeapUsage SmallHeapGetUsage()
{
    SmallHeapUsage usage;
    g_RangeLock.Lock();
    usage.nSpanBytes = (g_nSpansUsed - g_nReleased - static_cast<std::size_t>(g_nEmpty)) << kSpanShift;
    usage.nEmptyBytes = static_cast<std::size_t>(g_nEmpty) << kSpanShift;
    g_RangeLock.Unlock();
    g_Cache.lock.Lock();
    usage.nCachedBytes = g_Cache.nTotal;
    g_Cache.lock.Unlock();
    return usage;
}

std::uint64_t SmallHeapAllocCount()
{
    std::uint64_t n = g_nBigMade.load(std::memory_order_relaxed) + g_nCacheMade.load(std::memory_order_relaxed);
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
