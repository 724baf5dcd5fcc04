#include "common/SmallHeap.h"

#include <windows.h>

#include <psapi.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

bool Aligned16(const void* p)
{
    return reinterpret_cast<std::uintptr_t>(p) % 16 == 0;
}

// A block a test thread made and filled with one byte value.
struct FilledBlock
{
    unsigned char* p;
    std::size_t n;
    // Every byte still holds the value.
    bool Holds(int nValue) const
    {
        for (std::size_t k = 0; k < n; ++k) {
            if (p[k] != nValue)
                return false;
        }
        return true;
    }
};

TEST(SmallHeapTest, EverySizeGetsAnAlignedBlockOfItsOwnThatHoldsIt)
{
    // Sizes around every class boundary and beyond the largest class.
    const std::size_t sizes[] = {0,   1,   15,  16,   17,   255,  256,  257,  1023,
                                 1024, 1025, 4095, 4096, 4097, 65536, 300000, 3000000};
    std::vector<unsigned char*> blocks;
    for (std::size_t n : sizes) {
        SCOPED_TRACE(n);
        auto* p = static_cast<unsigned char*>(SmallHeapAlloc(n));
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(Aligned16(p));
        EXPECT_GE(SmallHeapBlockSize(p), n);
        EXPECT_EQ(SmallHeapOwns(p), n <= kSmallHeapMax);
        std::memset(p, static_cast<int>(blocks.size() + 1), n);
        blocks.push_back(p);
    }
    // No block overlaps another: each still holds its own bytes.
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        SCOPED_TRACE(sizes[i]);
        for (std::size_t k = 0; k < sizes[i]; ++k)
            ASSERT_EQ(blocks[i][k], static_cast<unsigned char>(i + 1));
        SmallHeapFree(blocks[i]);
    }
    SmallHeapFree(nullptr);
    EXPECT_EQ(SmallHeapBlockSize(nullptr), 0u);
}

TEST(SmallHeapTest, FreedBlocksServeTheNextBlocksOfTheirSize)
{
    void* lpSmall = SmallHeapAlloc(40);
    SmallHeapFree(lpSmall);
    EXPECT_EQ(SmallHeapAlloc(48), lpSmall) << "48 shares the class of 40";
    SmallHeapFree(lpSmall);

    // A large block is kept and comes back for a block of about its size, not for a far larger one.
    void* lpLarge = SmallHeapAlloc(8 << 20);
    SmallHeapFree(lpLarge);
    void* lpBigger = SmallHeapAlloc(32 << 20);
    EXPECT_NE(lpBigger, lpLarge);
    void* lpAgain = SmallHeapAlloc((8 << 20) - 100);
    EXPECT_EQ(lpAgain, lpLarge);
    SmallHeapFree(lpAgain);
    SmallHeapFree(lpBigger);
}

TEST(SmallHeapTest, GlobalNewAndDeleteUseTheHeap)
{
    int* lpInt = new int(7);
    EXPECT_TRUE(SmallHeapOwns(lpInt));
    delete lpInt;
    std::string text(100, 'x');
    EXPECT_TRUE(SmallHeapOwns(text.data()));
    std::vector<char> big(1 << 20);
    EXPECT_FALSE(SmallHeapOwns(big.data()));
    EXPECT_GE(SmallHeapBlockSize(big.data()), big.size());

    // Far beyond any address space (volatile: the compiler must not see the size).
    volatile std::size_t nHuge = std::numeric_limits<std::size_t>::max() - 8;
    EXPECT_EQ(::operator new(nHuge, std::nothrow), nullptr);
    // The block goes to a volatile pointer, or the compiler may leave out an allocation nothing uses.
    void* volatile lpHuge = nullptr;
    EXPECT_THROW(lpHuge = ::operator new(nHuge), std::bad_alloc);
    ::operator delete(lpHuge);
}

SIZE_T PrivateBytes()
{
    PROCESS_MEMORY_COUNTERS pmc{};
    pmc.cb = sizeof(pmc);
    GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof(pmc));
    return pmc.PagefileUsage;
}

// A run that makes many small blocks and frees them all gives the memory back: the spans fall
// empty and their pages go to the system, but for the few kept for the next spans; the blocks
// left standing between them keep their bytes, and the freed spans serve other classes later.
TEST(SmallHeapTest, SpansWhoseBlocksAreAllFreedGoBackToTheSystem)
{
    constexpr std::size_t kBlocks = 1 << 20; // 64 MB of 64-byte blocks
    std::vector<unsigned char*> blocks(kBlocks);
    std::vector<unsigned char*> kept;
    const SmallHeapUsage before = SmallHeapGetUsage();
    const SIZE_T nPrivateBefore = PrivateBytes();
    for (std::size_t i = 0; i < kBlocks; ++i) {
        blocks[i] = static_cast<unsigned char*>(SmallHeapAlloc(64));
        ASSERT_NE(blocks[i], nullptr);
        blocks[i][0] = static_cast<unsigned char>(i);
    }
    const SmallHeapUsage full = SmallHeapGetUsage();
    EXPECT_GE(full.nSpanBytes - before.nSpanBytes, std::size_t(64) << 20);
    EXPECT_GE(PrivateBytes() - nPrivateBefore, SIZE_T(60) << 20);
    // Every 65536th block stays: 16 spans of about 1024 keep one block each.
    for (std::size_t i = 0; i < kBlocks; ++i) {
        if (i % 65536 == 0)
            kept.push_back(blocks[i]);
        else
            SmallHeapFree(blocks[i]);
    }
    const SmallHeapUsage after = SmallHeapGetUsage();
    EXPECT_LE(after.nSpanBytes, before.nSpanBytes + (std::size_t(2) << 20));
    EXPECT_LE(after.nEmptyBytes, std::size_t(4) << 20);
    EXPECT_LE(PrivateBytes(), nPrivateBefore + (SIZE_T(8) << 20));
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(kept[i][0], static_cast<unsigned char>(i * 65536)) << i;

    // The spans given back serve a class of another size, committed again.
    std::vector<void*> others;
    for (int i = 0; i < 100000; ++i) {
        void* p = SmallHeapAlloc(200);
        ASSERT_NE(p, nullptr);
        std::memset(p, 0x5A, 200);
        others.push_back(p);
    }
    for (void* p : others)
        SmallHeapFree(p);
    for (unsigned char* p : kept)
        SmallHeapFree(p);
    EXPECT_LE(SmallHeapGetUsage().nSpanBytes, before.nSpanBytes + (std::size_t(1) << 20));
}

// While a thread cache is open, spans whose blocks all fall free stay committed (a stage load frees
// the stage it replaces by the thousand spans); the last cache to close gives their pages back,
// along with the blocks a cache took and did not hand out.
TEST(SmallHeapTest, EmptySpansWaitForTheLastCacheToClose)
{
    constexpr std::size_t kBlocks = 1 << 19; // 32 MB of 64-byte blocks
    std::vector<void*> blocks(kBlocks);
    const SmallHeapUsage before = SmallHeapGetUsage();
    const SIZE_T nPrivateBefore = PrivateBytes();
    {
        cSmallHeapCache cache;
        std::thread maker([&blocks] {
            cSmallHeapCache makerCache;
            for (void*& p : blocks) {
                p = SmallHeapAlloc(64);
                std::memset(p, 0x3C, 64);
            }
        });
        maker.join();
        for (void* p : blocks)
            SmallHeapFree(p);
        EXPECT_GE(SmallHeapGetUsage().nEmptyBytes, std::size_t(24) << 20);
    }
    const SmallHeapUsage after = SmallHeapGetUsage();
    EXPECT_LE(after.nEmptyBytes, std::size_t(4) << 20);
    EXPECT_LE(after.nSpanBytes, before.nSpanBytes + (std::size_t(1) << 20));
    EXPECT_LE(PrivateBytes(), nPrivateBefore + (SIZE_T(8) << 20));
}

// Threads make and free blocks of all sizes, and free half of them on another thread than the one
// that made them; every block keeps its bytes until it is freed.
TEST(SmallHeapTest, ThreadsShareTheHeap)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 20000;
    using Block = FilledBlock;
    // Every byte of a block holds its thread's number until the block is freed.
    std::vector<std::vector<Block>> handed(kThreads);
    std::vector<int> bad(kThreads, 0);
    auto work = [&](int t) {
        std::vector<Block> mine;
        for (int i = 0; i < kRounds; ++i) {
            const std::size_t n = 1 + static_cast<std::size_t>((i * 37 + t * 11) % 600);
            auto* p = static_cast<unsigned char*>(SmallHeapAlloc(n));
            std::memset(p, t, n);
            mine.push_back({p, n});
            if (i % 3 == 2) {
                const Block b = mine[mine.size() / 2];
                mine.erase(mine.begin() + static_cast<std::ptrdiff_t>(mine.size() / 2));
                bad[t] += b.Holds(t) ? 0 : 1;
                SmallHeapFree(b.p);
            }
        }
        for (const Block& b : mine)
            bad[t] += b.Holds(t) ? 0 : 1;
        handed[t] = mine;
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(work, t);
    for (std::thread& th : threads)
        th.join();
    std::set<unsigned char*> seen;
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(bad[t], 0) << "thread " << t;
        for (const Block& b : handed[t])
            EXPECT_TRUE(seen.insert(b.p).second) << "a block handed out twice";
    }
    // The blocks of each thread are freed by another one.
    std::vector<std::thread> freers;
    for (int t = 0; t < kThreads; ++t) {
        freers.emplace_back([&, t] {
            for (const Block& b : handed[(t + 1) % kThreads])
                SmallHeapFree(b.p);
        });
    }
    for (std::thread& th : freers)
        th.join();
}

// Threads with caches of their own make blocks side by side, hand half of them to the next thread,
// which frees them (with a cache of its own or without), and close their caches: no block is
// handed out twice while it lives, every block keeps its bytes until it is freed, the blocks made
// count once the caches are closed, and the caches give every block back, so that a second round
// takes no more spans than the first left.
TEST(SmallHeapTest, ThreadCachesHandOutBlocksOfTheirOwnAndGiveThemBack)
{
    constexpr int kThreads = 4;
    constexpr int kBlocks = 30000;
    using Block = FilledBlock;
    auto round = [] {
        const std::uint64_t nMadeBefore = SmallHeapAllocCount();
        std::vector<std::vector<Block>> made(kThreads);
        std::vector<int> bad(kThreads, 0);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                cSmallHeapCache cache;
                for (int i = 0; i < kBlocks; ++i) {
                    // Mostly sizes the caches serve, some beyond them.
                    const std::size_t n = 1 + static_cast<std::size_t>((i * 53 + t * 7) % (i % 10 == 0 ? 3000 : 1024));
                    auto* p = static_cast<unsigned char*>(SmallHeapAlloc(n));
                    std::memset(p, t + 1, n);
                    made[t].push_back({p, n});
                    if (i % 4 == 3) {
                        const Block b = made[t][made[t].size() - 2];
                        made[t].erase(made[t].end() - 2);
                        bad[t] += b.Holds(t + 1) ? 0 : 1;
                        SmallHeapFree(b.p);
                    }
                }
            });
        }
        for (std::thread& th : threads)
            th.join();
        EXPECT_GE(SmallHeapAllocCount() - nMadeBefore, std::uint64_t(kThreads) * kBlocks);
        {
            std::set<unsigned char*> seen;
            for (int t = 0; t < kThreads; ++t) {
                for (const Block& b : made[t]) {
                    EXPECT_TRUE(seen.insert(b.p).second) << "a block handed out twice";
                    bad[t] += b.Holds(t + 1) ? 0 : 1;
                }
                EXPECT_EQ(bad[t], 0) << "thread " << t;
            }
        }
        // Each thread frees the blocks of the next one; every other thread without a cache.
        threads.clear();
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                cSmallHeapCache* lpCache = t % 2 == 0 ? new cSmallHeapCache : nullptr;
                for (const Block& b : made[(t + 1) % kThreads])
                    SmallHeapFree(b.p);
                delete lpCache;
            });
        }
        for (std::thread& th : threads)
            th.join();
    };
    round();
    const std::size_t nFirst = SmallHeapGetUsage().nSpanBytes;
    round();
    EXPECT_LE(SmallHeapGetUsage().nSpanBytes, nFirst + (std::size_t(1) << 20));
}

// A freed block serves the next block of its class from the thread's cache; a second cache opened
// on the thread stays idle, and the blocks made count when the first one closes.
TEST(SmallHeapTest, ACacheServesItsThreadUntilItCloses)
{
    const std::uint64_t nMadeBefore = SmallHeapAllocCount();
    {
        cSmallHeapCache cache;
        void* lpBlock = SmallHeapAlloc(40);
        SmallHeapFree(lpBlock);
        {
            cSmallHeapCache idle;
            EXPECT_EQ(SmallHeapAlloc(48), lpBlock) << "48 shares the class of 40";
        }
        SmallHeapFree(lpBlock);
        EXPECT_EQ(SmallHeapAllocCount(), nMadeBefore) << "counted when the cache closes";
    }
    EXPECT_EQ(SmallHeapAllocCount(), nMadeBefore + 2);
    // Without a cache every block counts at once.
    SmallHeapFree(SmallHeapAlloc(40));
    EXPECT_EQ(SmallHeapAllocCount(), nMadeBefore + 3);
}

} // namespace
