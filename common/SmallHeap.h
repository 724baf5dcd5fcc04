#pragma once
// The programs' small-block heap, behind the global operator new and delete (SmallHeap.cpp).
//
// Records are made of many small blocks (texts, parameter vectors, commands, flows): a large stage
// holds millions. The system heap takes a lock and searches its free lists for each of them, and
// under Wine that costs far more than reading the bytes they hold. Blocks of up to kSmallHeapMax
// bytes come instead from spans of 64 KB, each span serving one size class, cut from one reserved
// address range; freed blocks go to a free list of their class and are reused by the next block
// of that class, blocks of the same span first. A span whose blocks are all free again serves any
// class next; up to 64 such spans (4 MB) stay committed, and the pages of the others go back to the
// system (neighbouring spans in one call, and committed again a few MB at a time), so that memory freed
// after a large stage is closed is given back; while a thread cache is open (below), every span that
// falls empty is kept, and the last cache to close gives the pages back. Larger blocks, and every
// block once the range is used up, come from malloc, and blocks from 256 KB on are pages of their
// own: a freed one is kept (up to 16 of them and 64 MB) for the next block of about its size, so
// that grids made and freed again and again (stage loads, copies for undo) do not pay a page fault
// for each page each time.
//
// Thread-safe: the stage loader runs on a worker thread, and a block may be freed by another
// thread than the one that made it. Each size class and the page cache has a spin lock. A class's
// lock is never held across a system call or the first touch of fresh pages (each of those stops
// the thread for a while, which the threads waiting for the lock would spend spinning); the lock of
// the range is held across a commit of pages, one for 32 spans or more, but not while pages go back.
#include <cstddef>
#include <cstdint>

// The largest block the small-block heap serves; larger ones go to malloc.
constexpr std::size_t kSmallHeapMax = 4096;

// A block of at least nBytes bytes, 16-byte aligned, or null when the system has no memory left.
// The global operator new serves every block with it.
void* SmallHeapAlloc(std::size_t nBytes);
// Frees a block of SmallHeapAlloc (null does nothing). Any other pointer is a programming fault.
void SmallHeapFree(void* lpBlock);
// What the heap holds now, in bytes: spans serving size classes (their free blocks included), empty
// spans kept committed, and freed large blocks kept for reuse.
struct SmallHeapUsage
{
    std::size_t nSpanBytes = 0;
    std::size_t nEmptyBytes = 0;
    std::size_t nCachedBytes = 0;
};
SmallHeapUsage SmallHeapGetUsage();
// While one is open on a thread, the blocks of up to kSmallHeapCacheMax bytes that the thread makes
// and frees pass through a cache of that thread's own: blocks are taken from their size class and
// given back to it a batch at a time, under one lock each, so that threads that make many blocks
// side by side (the workers of a stage load) do not wait for each other's locks; blocks never
// handed out before are taken as a run of a span and written first by their user, outside every
// lock. A block freed into the cache may have been made by any thread. Closing the cache gives its
// blocks back; one opened on a thread that has one open stays idle. While any cache is open, spans
// whose blocks all fall free are kept committed (a load that replaces a large stage frees thousands)
// and the last cache to close gives back the pages of all but 64 of them, neighbours in one call.
// The blocks made through a cache count in SmallHeapAllocCount once it is closed.
constexpr std::size_t kSmallHeapCacheMax = 1024;
class cSmallHeapCache
{
public:
    cSmallHeapCache();
    ~cSmallHeapCache();
    cSmallHeapCache(const cSmallHeapCache&) = delete;
    cSmallHeapCache& operator=(const cSmallHeapCache&) = delete;

private:
    void* m_lpState = nullptr; // the thread's cache while this one is open
};
// True when the block lies in the range of the size classes.
bool SmallHeapOwns(const void* lpBlock);
// Blocks made since the program started (every size; freed ones still count): the frame benchmark
// reads it to count the heap allocations of a frame.
std::uint64_t SmallHeapAllocCount();
// The usable bytes of a block of SmallHeapAlloc (at least those asked for); 0 for null.
std::size_t SmallHeapBlockSize(const void* lpBlock);
