#include "project/Stage.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "common/MsgBox.h"
#include "common/SmallHeap.h"
#include "project/CheckMemo.h"
#include "project/Globals.h"
#include "project/Inherit.h"
#include "project/RecordScan.h"
#include "project/RefSizes.h"
#include "project/VectorFile.h"

// The registered part of a stage for a file of data version v: every member of cStage down to the
// enemy damage pause, in declaration order, each i32 or double its own entry; members marked with
// a version in Stage.h are stored from that version on. A section stores its right, top and bottom
// switches from 125; a background layer: see cStageBackLayer::RegisterMembers.

namespace {

// Fewest bytes one placed cell takes in a file: its cell index and a record's two counts.
constexpr std::size_t kMinPlacedBytes = 4 + kMinRecordBytes;

// Reads the ranking items: u32 count, then that many i32. A count of 0 leaves the vector as it was;
// a negative count, or one the file cannot hold, is damage.
int ReadRankItems(cVector<int32_t>& vItems, cDataFile& file)
{
    uint32_t nCount = 0;
    if (!file.ReadCount(nCount, 4))
        return 0;
    if (nCount == 0)
        return 1;
    cVector<int32_t> vRead(nCount);
    for (int32_t& n : vRead) {
        if (!file.ReadI32(n))
            return 0;
    }
    vItems.swap(vRead);
    return 1;
}

// The checks a stage's validation runs on a placed record besides its Validate: the palette
// references (an obtained item, the palette entries that commands name).
void ValidatePaletteRefs(cEdBlock& block)
{
    block.ValidateItemRef();
}
void ValidatePaletteRefs(cEdChara& chara)
{
    chara.ValidateCmdParams();
}
void ValidatePaletteRefs(cEdItem& item)
{
    item.ValidateCmdParams();
}

// The finish of a record that a grid read: its inheritance and validation (LoadFinish), then the
// palette reference checks, so that the validation at the end of the load finds it done (the
// palette and database sizes that all of them read stay fixed until then).
template <class T>
void FinishPlaced(T& record)
{
    record.LoadFinish();
    ValidatePaletteRefs(record);
}

// An empty grid of n cells for a load: copies of the default record as the stage's validation
// leaves it, since a loaded stage's empty cells are validated along with the placed ones. A grid
// that comes empty with the room of exactly n records (ReserveTouched) is made in that room.
template <class T>
void ResetEmptyCells(cVector<T>& v, int n)
{
    T empty;
    empty.Validate();
    ValidatePaletteRefs(empty);
    if (!v.empty() || v.capacity() != static_cast<std::size_t>(std::max(n, 0)))
        cVector<T>().swap(v);
    if (n > 0)
        v.assign(static_cast<std::size_t>(n), empty);
}

// Cells from which the three grids are filled side by side: each empty cell is a default record, and
// on a large stage filling them (with the first touch of their memory) is most of a load.
constexpr int kParallelFillCells = 64 * 1024;

// Runs a fill and keeps what it throws for the thread that waits on it.
template <class F> void FillKeepingError(F fill, std::exception_ptr& lpError)
{
    try {
        fill();
    } catch (...) {
        lpError = std::current_exception();
    }
}

// A grid of nCells empty records made on a thread of its own (on a large stage) while the caller
// goes on; Take hands it over once made. A grid whose thread cannot be started, or of a small
// stage, is made by Take itself. The thread is always waited for, on every path.
template <class T>
class cGridFill
{
public:
    // vGrid (taken over) is empty, or has the room of the grid (ReserveTouched).
    cGridFill(cVector<T>& vGrid, int nCells) : m_nCells(nCells)
    {
        m_vGrid.swap(vGrid);
        if (nCells < kParallelFillCells)
            return;
        try {
            m_Worker = std::thread([this] { FillKeepingError([this] { ResetEmptyCells(m_vGrid, m_nCells); }, m_lpError); });
        } catch (const std::system_error&) {
        }
    }
    ~cGridFill()
    {
        if (m_Worker.joinable())
            m_Worker.join();
    }
    cGridFill(const cGridFill&) = delete;
    cGridFill& operator=(const cGridFill&) = delete;

    // Waits for the grid and swaps it into vGrid. Throws what the fill threw (std::bad_alloc).
    void Take(cVector<T>& vGrid)
    {
        if (m_Worker.joinable())
            m_Worker.join();
        else
            ResetEmptyCells(m_vGrid, m_nCells);
        if (m_lpError)
            std::rethrow_exception(m_lpError);
        vGrid.swap(m_vGrid);
    }

private:
    int m_nCells;
    cVector<T> m_vGrid;
    std::exception_ptr m_lpError;
    std::thread m_Worker;
};

// Placed records per job of the workers that finish a grid's records, and the grid size (cells)
// from which the workers are started.
constexpr std::size_t kFinishRun = 8 * 1024;
constexpr int kParallelFinishCells = 32 * 1024;
// Worker threads at most, and the runs per thread (the workers and the caller) of a RunSplit.
constexpr unsigned kMaxFinishThreads = 7;
constexpr std::size_t kRunsPerThread = 4;

// Finishes the records read by ReadGrid (FinishPlaced) on a few worker threads while the caller
// goes on reading: each grid's placed cells are split into runs, queued for the workers. Each
// worker opens its own check memo (the palettes and database sizes stay fixed until Wait). A small
// stage, or one whose threads cannot be started, is finished by the caller. The workers are
// started once per load (a thread start is costly under Wine) and waited for on every path (Wait,
// or the destructor when the load is refused, which drops the runs not yet started).
class cGridFinish
{
public:
    explicit cGridFinish(int nCells)
    {
        if (nCells < kParallelFinishCells)
            return;
        const unsigned nCores = std::thread::hardware_concurrency();
        const unsigned nThreads = std::max(1u, std::min(kMaxFinishThreads, nCores > 1 ? nCores - 1 : 1u));
        for (unsigned i = 0; i < nThreads; ++i) {
            try {
                m_Workers.emplace_back([this] { Work(); });
            } catch (const std::system_error&) {
                break;
            }
        }
    }
    ~cGridFinish()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Jobs.clear();
        }
        Stop();
    }
    cGridFinish(const cGridFinish&) = delete;
    cGridFinish& operator=(const cGridFinish&) = delete;

    // Queues grid[c] for every c of vPlaced (taken over; the grid must stay in place until Wait).
    // With bHelp the caller works on the queue too until it is empty.
    template <class T>
    void Start(cVector<T>& grid, std::vector<uint32_t>& vPlaced, bool bHelp)
    {
        m_Lists.emplace_back();
        std::vector<uint32_t>& vCells = m_Lists.back();
        vCells.swap(vPlaced);
        cVector<T>* lpGrid = &grid;
        const uint32_t* lpCells = vCells.data();
        const std::size_t nCells = vCells.size();
        if (m_Workers.empty()) {
            for (std::size_t i = 0; i < nCells; ++i)
                FinishPlaced(grid[lpCells[i]]);
            return;
        }
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            for (std::size_t nFrom = 0; nFrom < nCells; nFrom += kFinishRun) {
                const std::size_t nTo = std::min(nCells, nFrom + kFinishRun);
                m_Jobs.emplace_back([lpGrid, lpCells, nFrom, nTo] {
                    for (std::size_t i = nFrom; i < nTo; ++i)
                        FinishPlaced((*lpGrid)[lpCells[i]]);
                });
            }
        }
        m_Ready.notify_all();
        if (bHelp) {
            std::function<void()> job;
            while (TakeJob(job, false)) {
                job();
                JobDone();
            }
        }
    }

    // The worker threads (0 when the caller does all the work).
    std::size_t Threads() const { return m_Workers.size(); }

    // A split of items into runs that the workers run while the caller goes on (StartSplit), until
    // WaitSplit. It must stay in place until then.
    class cSplit
    {
    public:
        cSplit() = default;
        cSplit(const cSplit&) = delete;
        cSplit& operator=(const cSplit&) = delete;

    private:
        friend class cGridFinish;
        std::function<bool(std::size_t, std::size_t)> m_Run;
        std::atomic<bool> m_bOk{true};
        std::exception_ptr m_lpError;
        // Runs not ended yet (under the queue's mutex).
        std::size_t m_nLeft = 0;
        bool m_bStarted = false;
    };

    // Splits items 0 to nItems - 1 into runs and queues run(nFrom, nTo) of each for the workers
    // (taken before the finish runs queued before); the caller goes on and ends the split with
    // WaitSplit. A split started before must have been waited for.
    template <class F>
    void StartSplit(cSplit& split, std::size_t nItems, F run)
    {
        const std::size_t nRuns = std::min(nItems, (m_Workers.size() + 1) * kRunsPerThread);
        split.m_Run = std::move(run);
        split.m_bOk.store(true);
        split.m_lpError = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            split.m_nLeft = nRuns;
            split.m_bStarted = true;
            for (std::size_t r = 0; r < nRuns; ++r) {
                const std::size_t nFrom = nItems * r / nRuns;
                const std::size_t nTo = nItems * (r + 1) / nRuns;
                m_SplitJobs.emplace_back([this, &split, nFrom, nTo] {
                    try {
                        if (split.m_bOk.load(std::memory_order_relaxed) && !split.m_Run(nFrom, nTo))
                            split.m_bOk.store(false, std::memory_order_relaxed);
                    } catch (...) {
                        std::lock_guard<std::mutex> errorLock(m_Mutex);
                        if (!split.m_lpError)
                            split.m_lpError = std::current_exception();
                        split.m_bOk.store(false, std::memory_order_relaxed);
                    }
                    std::lock_guard<std::mutex> doneLock(m_Mutex);
                    if (--split.m_nLeft == 0)
                        m_Done.notify_all();
                });
            }
        }
        m_Ready.notify_all();
    }

    // Runs the queued split runs along with the workers and waits for every run of the split
    // (true at once for one not started). False when a run gave false; throws what a run threw
    // (std::bad_alloc).
    bool WaitSplit(cSplit& split)
    {
        if (!split.m_bStarted)
            return true;
        for (;;) {
            std::function<void()> job;
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                if (m_SplitJobs.empty())
                    break;
                job = std::move(m_SplitJobs.front());
                m_SplitJobs.pop_front();
            }
            job();
        }
        {
            std::unique_lock<std::mutex> lock(m_Mutex);
            m_Done.wait(lock, [&split] { return split.m_nLeft == 0; });
        }
        split.m_bStarted = false;
        if (split.m_lpError)
            std::rethrow_exception(split.m_lpError);
        return split.m_bOk.load();
    }

    // StartSplit and WaitSplit in one: runs on the workers and the caller, and waits for all of
    // them. With no workers the caller runs them all.
    template <class F>
    bool RunSplit(std::size_t nItems, F run)
    {
        cSplit split;
        StartSplit(split, nItems, std::move(run));
        return WaitSplit(split);
    }

    // Waits for every queued run, working on the queue too, and keeps the workers for later
    // RunSplit calls; throws what a finish threw (std::bad_alloc).
    void Drain()
    {
        std::function<void()> job;
        while (TakeJob(job, false)) {
            job();
            JobDone();
        }
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Done.wait(lock, [this] { return m_nBusy == 0 && m_Jobs.empty() && m_SplitJobs.empty(); });
        if (m_lpError)
            std::rethrow_exception(m_lpError);
    }

private:
    // Takes the next run; with bBlock waits for one until the queue is stopped. False when none.
    bool TakeJob(std::function<void()>& job, bool bBlock)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        if (bBlock)
            m_Ready.wait(lock, [this] { return m_bStop || !m_SplitJobs.empty() || !m_Jobs.empty(); });
        std::deque<std::function<void()>>& jobs = m_SplitJobs.empty() ? m_Jobs : m_SplitJobs;
        if (jobs.empty())
            return false;
        job = std::move(jobs.front());
        jobs.pop_front();
        ++m_nBusy;
        return true;
    }
    // Counts a run taken by TakeJob as ended, and tells Drain when it was the last one.
    void JobDone()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (--m_nBusy == 0 && m_Jobs.empty() && m_SplitJobs.empty())
            m_Done.notify_all();
    }

    void Work()
    {
        cCheckMemo memo;
        cSmallHeapCache cache;
        std::function<void()> job;
        while (TakeJob(job, true)) {
            try {
                job();
            } catch (...) {
                std::lock_guard<std::mutex> lock(m_Mutex);
                if (!m_lpError)
                    m_lpError = std::current_exception();
            }
            JobDone();
        }
    }

    void Stop()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_bStop = true;
        }
        m_Ready.notify_all();
        for (std::thread& worker : m_Workers) {
            if (worker.joinable())
                worker.join();
        }
    }

    std::mutex m_Mutex;
    std::condition_variable m_Ready;
    std::deque<std::function<void()>> m_Jobs;
    // The runs of a RunSplit, taken before the finish runs; m_Done tells when the last one ended.
    std::deque<std::function<void()>> m_SplitJobs;
    std::condition_variable m_Done;
    // Runs taken by TakeJob and not ended yet.
    std::size_t m_nBusy = 0;
    bool m_bStop = false;
    std::exception_ptr m_lpError;
    std::deque<std::vector<uint32_t>> m_Lists;
    std::vector<std::thread> m_Workers;
};

// Bytes of a page of memory, the unit of a first touch.
constexpr std::uintptr_t kPageBytes = 4096;

// Gives an empty grid the room of exactly nCells records and touches its pages (a zero written to
// each) on the workers of finish and this thread, each a run of pages. The first touch of a fresh
// page is a fault that costs far more than the record made in it, so a large grid's pages are
// faulted in on all threads at once; its records are made afterwards on one thread
// (ResetEmptyCells). Throws std::bad_alloc when there is no room.
template <class T>
void ReserveTouched(cVector<T>& grid, int nCells, cGridFinish& finish)
{
    grid.reserve(static_cast<std::size_t>(nCells));
    unsigned char* lpBytes = reinterpret_cast<unsigned char*>(grid.data());
    const std::uintptr_t nStart = reinterpret_cast<std::uintptr_t>(lpBytes);
    const std::uintptr_t nFirstPage = nStart / kPageBytes * kPageBytes;
    const std::size_t nPages = (nStart + grid.capacity() * sizeof(T) - nFirstPage + kPageBytes - 1) / kPageBytes;
    finish.RunSplit(nPages, [lpBytes, nStart, nFirstPage](std::size_t nFrom, std::size_t nTo) {
        for (std::size_t i = nFrom; i < nTo; ++i) {
            const std::uintptr_t nPage = std::max(nStart, nFirstPage + i * kPageBytes);
            static_cast<volatile unsigned char*>(lpBytes)[nPage - nStart] = 0;
        }
        return true;
    });
}

// The fewest cells of a grid whose records ShedGrid frees on several threads.
constexpr std::size_t kShedRun = 16 * 1024;

// Bytes of the file that one round of ReadGrid scans and hands to the threads, and the fewest
// placed cells of a grid for which it does so.
constexpr std::size_t kGridWindowBytes = 2u << 20;
constexpr uint32_t kParallelReadCells = 16 * 1024;

// One placed cell found by the scan: where its bytes start in the window, and its cell index.
struct ScannedCell
{
    std::size_t nOffset;
    uint32_t nCell;
};

template <class T>
constexpr cRecordScan::Kind ScanKindOf();
template <>
constexpr cRecordScan::Kind ScanKindOf<cEdBlock>()
{
    return cRecordScan::Kind::Block;
}
template <>
constexpr cRecordScan::Kind ScanKindOf<cEdChara>()
{
    return cRecordScan::Kind::Chara;
}
template <>
constexpr cRecordScan::Kind ScanKindOf<cEdItem>()
{
    return cRecordScan::Kind::Item;
}

// Reads and finishes the scanned cells vCells[nFrom] to vCells[nTo - 1], whose bytes lie from
// lpBytes + vCells[nFrom].nOffset to lpBytes + nEnd, through a reader over those bytes. False when
// a record is refused, or does not end where the scan found that it ends.
template <class T>
bool ReadScannedCells(cVector<T>& grid, const unsigned char* lpBytes, const std::vector<ScannedCell>& vCells,
                      std::size_t nFrom, std::size_t nTo, std::size_t nEnd)
{
    const std::size_t nStart = vCells[nFrom].nOffset;
    std::unique_ptr<cDataFile> lpFile = cDataFile::OpenMemory(lpBytes + nStart, nEnd - nStart, g_FileDataVersion);
    for (std::size_t i = nFrom; i < nTo; ++i) {
        T& record = grid[vCells[i].nCell];
        const std::size_t nNext = i + 1 < vCells.size() ? vCells[i + 1].nOffset : nEnd;
        uint32_t nCell = 0;
        if (!lpFile->ReadU32(nCell) || !record.LoadRead(*lpFile) || lpFile->Remaining() != nEnd - nNext)
            return false;
        FinishPlaced(record);
    }
    return true;
}

// The cells of a window of a grid's bytes that the workers read while the next window is scanned:
// the file's read buffer that holds the window's bytes (the file reads on into another one), and
// the cells found in them. The workers are waited for on every path, also when the load is left by
// an exception.
template <class T>
class cWindowRead
{
public:
    cWindowRead(cVector<T>& grid, cGridFinish& finish) : m_Grid(grid), m_Finish(finish) {}
    ~cWindowRead()
    {
        try {
            m_Finish.WaitSplit(m_Split);
        } catch (...) {
            // The load is being left already.
        }
    }
    cWindowRead(const cWindowRead&) = delete;
    cWindowRead& operator=(const cWindowRead&) = delete;

    // Waits for the window before; false when one of its records was refused. Throws what a run
    // threw (std::bad_alloc).
    bool Wait() { return m_Finish.WaitSplit(m_Split); }

    // Consumes the nBytes of the file at p (a Peek of it) and hands the workers the cells of
    // vCells (taken over), which lie in them. The window before must have been waited for.
    void Start(cDataFile& file, const unsigned char* p, std::size_t nBytes, std::vector<ScannedCell>& vCells)
    {
        file.SkipKeeping(nBytes, m_lpBuffer, m_nBufferCap);
        m_lpBytes = p;
        m_nBytes = nBytes;
        m_vCells.swap(vCells);
        m_Finish.StartSplit(m_Split, m_vCells.size(), [this](std::size_t nFrom, std::size_t nTo) {
            const std::size_t nEnd = nTo < m_vCells.size() ? m_vCells[nTo].nOffset : m_nBytes;
            return ReadScannedCells(m_Grid, m_lpBytes, m_vCells, nFrom, nTo, nEnd);
        });
    }

private:
    cVector<T>& m_Grid;
    cGridFinish& m_Finish;
    // The read buffer that holds the window, and where its bytes lie in it.
    std::unique_ptr<unsigned char[]> m_lpBuffer;
    std::size_t m_nBufferCap = 0;
    const unsigned char* m_lpBytes = nullptr;
    std::size_t m_nBytes = 0;
    std::vector<ScannedCell> m_vCells;
    cGridFinish::cSplit m_Split;
};

// Reads one grid: u32 N, then N x {u32 cell index, record}. An index outside the grid is damage.
// The records load in place (a refused stage load puts the whole previous stage back).
// On a large grid, with the workers of finish, the bytes are taken a window at a time: the scan
// (RecordScan.h) splits them into whole cells, and the cells are read and finished (FinishPlaced)
// by the workers and this thread together, each a run of cells through a reader over its bytes,
// while this thread reads and scans the next window.
// A cell the scan refuses, one outside the grid or stored a second time, and every cell after it,
// are read here one by one.
// Those are read only (LoadRead): the cells read go to vPlaced, each once, for FinishPlaced to apply
// their inheritance and validate them later, on worker threads. A cell stored twice has its first
// read finished before the second, as a load of one whole record at a time would. The finish of a
// record depends only on the record, the palettes' sizes and entries and the database.
template <class T>
int ReadGrid(cDataFile& file, cVector<T>& grid, std::vector<uint32_t>& vPlaced, cGridFinish& finish)
{
    uint32_t nCount = 0;
    if (!file.ReadCount(nCount, kMinPlacedBytes))
        return 0;
    vPlaced.clear();
    // 1: read here and waiting in vPlaced; 2: read and finished by the threads.
    std::vector<uint8_t> vRead(grid.size(), 0);
    uint32_t i = 0;
    if (nCount >= kParallelReadCells && finish.Threads() > 0) {
        const cRecordScan scan(g_FileDataVersion);
        std::vector<ScannedCell> vCells;
        cWindowRead<T> reading(grid, finish);
        bool bScan = true;
        while (bScan && i < nCount) {
            const std::size_t nWindow = static_cast<std::size_t>(std::min<std::uint64_t>(file.Remaining(), kGridWindowBytes));
            const unsigned char* p = file.Peek(nWindow);
            if (!p)
                break;
            const bool bLast = nWindow == file.Remaining();
            const unsigned char* q = p;
            vCells.clear();
            while (i + vCells.size() < nCount) {
                const unsigned char* lpEnd = nullptr;
                uint32_t nCell = 0;
                const cRecordScan::Result result = scan.Placed(ScanKindOf<T>(), q, p + nWindow, lpEnd, nCell);
                if (result != cRecordScan::Result::Whole || nCell >= grid.size() || vRead[nCell]) {
                    bScan = result == cRecordScan::Result::Cut && !bLast;
                    break;
                }
                vRead[nCell] = 2;
                vCells.push_back({static_cast<std::size_t>(q - p), nCell});
                q = lpEnd;
            }
            if (vCells.empty())
                break;
            const std::size_t nBytes = static_cast<std::size_t>(q - p);
            const bool bOk = reading.Wait();
            if (!bOk)
                return 0;
            i += static_cast<uint32_t>(vCells.size());
            reading.Start(file, p, nBytes, vCells);
        }
        if (!reading.Wait())
            return 0;
    }
    vPlaced.reserve(std::min<std::size_t>(nCount - i, grid.size()));
    for (; i < nCount; ++i) {
        uint32_t nCell = 0;
        if (!file.ReadU32(nCell) || nCell >= grid.size())
            return 0;
        T& record = grid[nCell];
        if (vRead[nCell] == 1)
            FinishPlaced(record);
        if (vRead[nCell] != 1) {
            vRead[nCell] = 1;
            vPlaced.push_back(nCell);
        }
        if (!record.LoadRead(file))
            return 0;
    }
    return 1;
}

// Frees the three grids of a stage that was replaced; a large stage's character grid is freed on
// a thread of its own while this thread frees the block and item grids (those two free blocks of
// one size, so they share a heap lock and go one after the other).
void FreeGrids(cBlockVector& vBlock, cCharaVector& vChara, cItemVector& vItem)
{
    std::thread worker;
    if (vChara.size() >= static_cast<std::size_t>(kParallelFillCells)) {
        try {
            worker = std::thread([&vChara] {
                cSmallHeapCache cache;
                cCharaVector().swap(vChara);
            });
        } catch (const std::system_error&) {
        }
    }
    cBlockVector().swap(vBlock);
    cItemVector().swap(vItem);
    if (worker.joinable())
        worker.join();
    else
        cCharaVector().swap(vChara);
}

// Frees what the records of a grid hold (texts, conditions, flows, commands) on the workers of
// finish and this thread together, each a run of cells, then the grid itself. A large grid's
// records hold millions of small blocks: freed on one thread, they took a good part of a load
// that replaced a large stage.
template <class T>
void ShedGrid(cVector<T>& grid, cGridFinish& finish)
{
    if (grid.size() >= kShedRun) {
        try {
            finish.RunSplit(grid.size(), [&grid](std::size_t nFrom, std::size_t nTo) {
                for (std::size_t i = nFrom; i < nTo; ++i)
                    T shed(std::move(grid[i]));
                return true;
            });
        } catch (const std::bad_alloc&) {
            // What was not shed goes with the grid.
        }
    }
    cVector<T>().swap(grid);
}

// Applies the inheritance of every occupied record of a grid whose source is nSource.
template <class T>
void ReapplyGrid(cVector<T>& grid, int nSource)
{
    for (T& record : grid) {
        if (record.IsOccupied() && record.m_byInheritSrc == nSource)
            record.ApplyInherit();
    }
}

template <class T>
void ReapplyCommonPasses(cVector<T>& palette, cVector<T>& grid)
{
    for (T& record : palette) {
        if (record.IsOccupied() && record.m_byInheritSrc == kInheritCommon)
            record.ApplyInherit();
    }
    ReapplyGrid(grid, kInheritCommon);
    ReapplyGrid(grid, kInheritStage);
}

// Copies the old grid's contents into the new one with the row and column offsets of a resize.
template <class T>
void CopyGridContents(cVector<T>& dst, const cVector<T>& src, int nRows, int nCols, int nOldRow, int nOldCol,
                      int nOldShift, int nNewRow, int nNewCol, int nNewShift)
{
    for (int i = 0; i < nRows; ++i) {
        for (int j = 0; j < nCols; ++j) {
            const std::size_t nFrom = (static_cast<std::size_t>(i + nOldRow) << nOldShift) + nOldCol + j;
            const std::size_t nTo = (static_cast<std::size_t>(i + nNewRow) << nNewShift) + nNewCol + j;
            if (nFrom < src.size() && nTo < dst.size())
                dst[nTo] = src[nFrom];
        }
    }
}

}

// cStageSection

cStageSection::cStageSection()
{
    Clear();
}

void cStageSection::RegisterMembers(uint32_t v)
{
    ClearRegistrations();
    Add(m_bOn[kLeft]);
    if (v >= 125) {
        Add(m_bOn[kRight]);
        Add(m_bOn[kTop]);
        Add(m_bOn[kBottom]);
    }
    for (int32_t& n : m_nDist)
        Add(n);
}

// cStageBackLayer

cStageBackLayer::cStageBackLayer()
{
    SetDefaults();
}

void cStageBackLayer::SetDefaults()
{
    Clear();
    m_bShowAtStart = 1;
    m_nColor = 16;
    m_dScrollX = 0.1;
    m_dScrollY = 0.1;
}

void cStageBackLayer::RegisterMembers(uint32_t v)
{
    ClearRegistrations();
    if (v >= 62)
        Add(m_bShowAtStart);
    Add(m_bColorFill);
    Add(m_nColor);
    Add(m_bFront);
    if (v >= 61) {
        Add(m_dScrollX);
        Add(m_dScrollY);
        Add(m_bAutoX);
        Add(m_bAutoY);
    } else {
        Add(m_nDropped[0]);
        Add(m_nDropped[1]);
    }
    if (v >= 876) {
        Add(m_dAutoSpeedX);
        Add(m_dAutoSpeedY);
    }
    Add(m_strPicture);
    if (v >= 62) {
        Add(m_dAutoOffsetX);
        Add(m_dAutoOffsetY);
    } else if (v == 61) {
        Add(m_nDropped[0]);
        Add(m_nDropped[1]);
    }
}

// cStage

void CalcPitch(int32_t& nPitch, int32_t& nShift, int nWidth)
{
    int nShiftFound = 0;
    for (int n = nWidth - 1; n > 0; n /= 2)
        ++nShiftFound;
    nShift = nShiftFound;
    nPitch = 1 << nShiftFound;
}

cStage::cStage()
{
    ResetToDefault();
}

void cStage::RegisterMembers(uint32_t v)
{
    ClearRegistrations();
    Add(m_strName);
    Add(m_nWidth);
    Add(m_nPitch);
    Add(m_nPitchShift);
    Add(m_nHeight);
    for (int32_t& n : m_bScrollLimit)
        Add(n);
    for (int32_t& n : m_nScrollLimit)
        Add(n);
    Add(m_nFrameRate);
    Add(m_bTimeLimit);
    Add(m_nTimeLimit);
    Add(m_nWarnTime);
    Add(m_nScrollKindX);
    Add(m_nScrollKindY);
    Add(m_nAutoSpeedX);
    Add(m_nAutoSpeedY);
    Add(m_dGravity);
    Add(m_nHitLevel);
    Add(m_nShotPrecision);
    Add(m_nBgm);
    if (v >= 166)
        Add(m_bBgmLoop);
    if (v >= 199)
        Add(m_bKeepBgm);
    Add(m_bZOn);
    Add(m_bStatusFromStock);
    Add(m_bStatusToStock);
    if (v >= 183)
        Add(m_bStatusWindow);
    if (v >= 184)
        Add(m_bNoWaitAfterClear);
    Add(m_bShowStageX);
    if (v >= 225)
        Add(m_bShowReady);
    Add(m_bShowClear);
    Add(m_bShowGameOver);
    if (v >= 200) {
        for (int32_t& n : m_nHeroBlockBox)
            Add(n);
    }
    Add(m_nHeroCharaWalk[0]);
    Add(m_nHeroCharaWalk[1]);
    if (v >= 155) {
        Add(m_nHeroCharaFly[0]);
        Add(m_nHeroCharaFly[1]);
    }
    Add(m_nHeroShotBox[0]);
    Add(m_nHeroShotBox[1]);
    Add(m_nHeroItemBox[0]);
    Add(m_nHeroItemBox[1]);
    if (v >= 200) {
        Add(m_nHeroBlockPos[0]);
        Add(m_nHeroBlockPos[1]);
    }
    if (v >= 155) {
        Add(m_nHeroCharaPos[0]);
        Add(m_nHeroCharaPos[1]);
    }
    if (v >= 200)
        Add(m_nHeroBoxShow[0]);
    for (int i = 1; i < 4; ++i)
        Add(m_nHeroBoxShow[i]);
    if (v >= 200)
        Add(m_nHeroBoxColor[0]);
    for (int i = 1; i < 4; ++i)
        Add(m_nHeroBoxColor[i]);
    if (v >= 200) {
        for (int32_t& n : m_nEnemyBlockBox)
            Add(n);
    }
    Add(m_nEnemyCharaWalk[0]);
    Add(m_nEnemyCharaWalk[1]);
    if (v >= 155) {
        Add(m_nEnemyCharaFly[0]);
        Add(m_nEnemyCharaFly[1]);
    }
    Add(m_nEnemyShotBox[0]);
    Add(m_nEnemyShotBox[1]);
    if (v >= 200) {
        Add(m_nEnemyBlockPos[0]);
        Add(m_nEnemyBlockPos[1]);
    }
    if (v >= 155) {
        Add(m_nEnemyCharaPos[0]);
        Add(m_nEnemyCharaPos[1]);
    }
    Add(m_nItemCharaBox[0]);
    Add(m_nItemCharaBox[1]);
    Add(m_nHeroShotCharaBox[0]);
    Add(m_nHeroShotCharaBox[1]);
    Add(m_nHeroShotShotBox[0]);
    Add(m_nHeroShotShotBox[1]);
    Add(m_nEnemyShotCharaBox[0]);
    Add(m_nEnemyShotCharaBox[1]);
    Add(m_nEnemyShotShotBox[0]);
    Add(m_nEnemyShotShotBox[1]);
    Add(m_nUndoCount);
    Add(m_nPixelWidth);
    Add(m_nPixelHeight);
    Add(m_nLevelB);
    Add(m_dLevelB);
    Add(m_dLevelB2);
    Add(m_dSpeedLimit);
    Add(m_dGravityStep);
    Add(m_dSpeedStep);
    Add(m_nLevelB8);
    Add(m_bNoDamageOffScreen);
    Add(m_nHeroSamePause);
    Add(m_nHeroDamagePause);
    Add(m_nEnemySamePause);
    Add(m_nEnemyDamagePause);
}

void cStage::ResetToDefault()
{
    Clear();
    cVector<cEdBlock>().swap(m_vBlockGrid);
    cVector<cEdChara>().swap(m_vCharaGrid);
    cVector<cEdItem>().swap(m_vItemGrid);
    ResetBlockList(m_vPalBlock, 1);
    ResetCharaList(m_vPalChara, 1);
    ResetItemList(m_vPalItem, 1);
    m_bTimeLimit = 0;
    m_nTimeLimit = 200;
    m_nWarnTime = 20;
    m_dGravity = 0.4;
    m_nFrameRate = 60;
    m_nHitLevel = 10;
    m_nShotPrecision = 0;
    m_bZOn = 1;
    m_bNoDamageOffScreen = 1;
    m_bStatusWindow = 1;
    m_bNoWaitAfterClear = 0;
    m_bShowStageX = 0;
    m_bShowReady = 1;
    m_bShowClear = 1;
    m_bShowGameOver = 1;
    m_nHeroDamagePause = 0;
    m_nHeroSamePause = 30;
    m_nEnemyDamagePause = 0;
    m_nEnemySamePause = 30;
    m_vBackLayer.assign(1, cStageBackLayer());
    m_vBackLayer[0].m_bColorFill = 1;
    m_vRankItem.assign(kRankItemCount, 1);
    for (cStageSection& section : m_Vanish)
        section = cStageSection();
    for (int kind : {kVanishHeroShot, kVanishEnemyShot}) {
        for (int i = 0; i < 4; ++i) {
            m_Vanish[kind].m_bOn[i] = 1;
            m_Vanish[kind].m_nDist[i] = kind == kVanishHeroShot ? 0 : 10;
        }
    }
    const int32_t heroBlock[4] = {16, 24, 16, 16};
    std::copy(heroBlock, heroBlock + 4, m_nHeroBlockBox);
    m_nHeroBlockPos[0] = 1;
    m_nHeroBlockPos[1] = 0;
    m_nHeroCharaWalk[0] = 16;
    m_nHeroCharaWalk[1] = 24;
    m_nHeroCharaFly[0] = 16;
    m_nHeroCharaFly[1] = 16;
    m_nHeroCharaPos[0] = 1;
    m_nHeroCharaPos[1] = 0;
    m_nHeroShotBox[0] = 12;
    m_nHeroShotBox[1] = 8;
    m_nHeroItemBox[0] = 16;
    m_nHeroItemBox[1] = 16;
    std::copy(heroBlock, heroBlock + 4, m_nEnemyBlockBox);
    m_nEnemyBlockPos[0] = 1;
    m_nEnemyBlockPos[1] = 0;
    m_nEnemyCharaWalk[0] = 12;
    m_nEnemyCharaWalk[1] = 24;
    m_nEnemyCharaFly[0] = 12;
    m_nEnemyCharaFly[1] = 16;
    m_nEnemyCharaPos[0] = 1;
    m_nEnemyCharaPos[1] = 0;
    m_nEnemyShotBox[0] = 30;
    m_nEnemyShotBox[1] = 30;
    m_nItemCharaBox[0] = 28;
    m_nItemCharaBox[1] = 28;
    for (int32_t* lpBox : {m_nHeroShotCharaBox, m_nHeroShotShotBox, m_nEnemyShotCharaBox, m_nEnemyShotShotBox}) {
        lpBox[0] = 16;
        lpBox[1] = 16;
    }
    m_nUndoCount = 1;
    SetSize(20, 15, 0, 0);
    m_vVarName.assign(kStageVarCount, cVarName());
    RecalcDerived(m_nHitLevel);
}

int cStage::Load(cDataFile& file)
{
    // The records of a stage are many small blocks, made here and on the workers side by side.
    cSmallHeapCache cache;
    // The stage as it was waits aside (moved, not copied) and comes back when the load is refused.
    cStage saved(std::move(*this));
    m_strLoadPath = saved.m_strLoadPath;
    m_bLoaded = saved.m_bLoaded;
    m_nWheelDir = saved.m_nWheelDir;
    if (LoadParts(file, saved)) {
        FreeGrids(saved.m_vBlockGrid, saved.m_vCharaGrid, saved.m_vItemGrid);
        return 1;
    }
    *this = std::move(saved);
    return 0;
}

int cStage::LoadParts(cDataFile& file, cStage& replaced)
{
    ResetToDefault();
    if (!cSerialObj::Load(file))
        return 0;
    const uint32_t v = g_FileDataVersion;
    int bOk = ReadRankItems(m_vRankItem, file);
    for (int i = 0; bOk && i < kVanishCount; ++i)
        bOk = m_Vanish[i].Load(file);
    cBlockVector vBlock;
    cCharaVector vChara;
    cItemVector vItem;
    bOk = bOk && LoadBlockList(file, vBlock) && LoadCharaList(file, vChara) && LoadItemList(file, vItem);
    // The stored size must give a grid that can be addressed and allocated.
    bOk = bOk && m_nWidth >= 1 && m_nWidth <= kMaxStageSize && m_nHeight >= 1 && m_nHeight <= kMaxStageSize;
    if (!bOk) {
        file.Fail();
        return 0;
    }
    m_vPalBlock.swap(vBlock);
    m_vPalChara.swap(vChara);
    m_vPalItem.swap(vItem);
    if (!m_vPalBlock.empty())
        m_vPalBlock[0].SetDefaults();
    if (!m_vPalChara.empty())
        m_vPalChara[0].SetDefaults();
    if (!m_vPalItem.empty())
        m_vPalItem[0].SetDefaults();

    cVector<cEdBlock>().swap(m_vBlockGrid);
    cVector<cEdChara>().swap(m_vCharaGrid);
    cVector<cEdItem>().swap(m_vItemGrid);
    // The grids of empty records at the stored size (as SetSize makes them): on a large stage the
    // workers and this thread first touch the pages of the block and character grids together, then
    // the character and item grids are made on threads of their own while this thread makes the block
    // grid and reads the placed blocks, so that making the grids and reading the records overlap. The
    // records read are finished (inheritance, validation) on the workers while the next grid is read.
    CalcPitch(m_nPitch, m_nPitchShift, m_nWidth);
    m_nPixelWidth = m_nWidth * 32;
    m_nPixelHeight = m_nHeight * 32;
    m_nScrollLimit[0] = std::min(m_nScrollLimit[0], m_nWidth - 20);
    m_nScrollLimit[1] = std::min(m_nScrollLimit[1], m_nWidth - 1);
    m_nScrollLimit[2] = std::min(m_nScrollLimit[2], m_nHeight - 15);
    m_nScrollLimit[3] = std::min(m_nScrollLimit[3], m_nHeight - 1);
    // The workers of the grids, kept after the grids for the records of the replaced stage.
    std::unique_ptr<cGridFinish> lpFinish;
    try {
        // The palettes are in place and keep their sizes while the grids load.
        cCheckMemo memo;
        const int nCells = CellCount();
        lpFinish = std::make_unique<cGridFinish>(nCells);
        cGridFinish& finish = *lpFinish;
        // The item grid's pages are left to its own thread, which touches them while the block and
        // character records are read.
        cCharaVector vCharaGrid;
        if (nCells >= kParallelFillCells && finish.Threads() > 0) {
            ReserveTouched(m_vBlockGrid, nCells, finish);
            ReserveTouched(vCharaGrid, nCells, finish);
        }
        cGridFill<cEdChara> charaFill(vCharaGrid, nCells);
        ResetEmptyCells(m_vBlockGrid, nCells);
        cItemVector vItemGrid;
        cGridFill<cEdItem> itemFill(vItemGrid, nCells);
        std::vector<uint32_t> vPlaced;
        bOk = ReadGrid(file, m_vBlockGrid, vPlaced, finish);
        if (bOk) {
            finish.Start(m_vBlockGrid, vPlaced, false);
            charaFill.Take(m_vCharaGrid);
        }
        bOk = bOk && ReadGrid(file, m_vCharaGrid, vPlaced, finish);
        if (bOk) {
            finish.Start(m_vCharaGrid, vPlaced, false);
            itemFill.Take(m_vItemGrid);
        }
        bOk = bOk && ReadGrid(file, m_vItemGrid, vPlaced, finish);
        if (bOk) {
            finish.Start(m_vItemGrid, vPlaced, true);
            finish.Drain();
        }
    } catch (const std::bad_alloc&) {
        bOk = 0;
    }
    // A refused load stops the workers here, the runs not yet started dropped.
    if (!bOk)
        lpFinish.reset();
    uint32_t nEndMark = 0;
    bOk = bOk && LoadRecordVector(file, m_vBackLayer) && LoadRecordVector(file, m_vVarName);
    // The end mark is tested before a load (StageLoad.h), not here: a file of version 173 may lack
    // it.
    if (bOk && v > 172 && file.Remaining() >= 4)
        bOk = file.ReadU32(nEndMark);
    if (!bOk) {
        file.Fail();
        return 0;
    }

    if (v < kDataVersion) {
        if (v < 155) {
            m_nHeroCharaFly[0] = m_nHeroCharaWalk[0];
            m_nHeroCharaFly[1] = m_nHeroCharaWalk[1];
            m_nEnemyCharaFly[0] = m_nEnemyCharaWalk[0];
            m_nEnemyCharaFly[1] = m_nEnemyCharaWalk[1];
            m_nHeroCharaPos[0] = m_nHeroCharaPos[1] = 0;
            m_nEnemyCharaPos[0] = m_nEnemyCharaPos[1] = 0;
        }
        if (v < 166)
            m_bBgmLoop = 1;
        if (v < 181) {
            m_vRankItem.resize(kRankItemCount, 0);
            m_vRankItem[3] = 0;
            m_vRankItem[4] = 0;
        }
        if (v < 183)
            m_bStatusWindow = 1;
        if (v < 184)
            m_bNoWaitAfterClear = 0;
        if (v < 199)
            m_bKeepBgm = 0;
        if (v < 200) {
            const int32_t heroBlock[4] = {16, 24, 16, 16};
            std::copy(heroBlock, heroBlock + 4, m_nHeroBlockBox);
            m_nHeroBlockPos[0] = 1;
            m_nHeroBlockPos[1] = 0;
            m_nHeroBoxShow[0] = 0;
            m_nHeroBoxColor[0] = 5;
            const int32_t enemyBlock[4] = {16, 30, 16, 30};
            std::copy(enemyBlock, enemyBlock + 4, m_nEnemyBlockBox);
            m_nEnemyBlockPos[0] = 1;
            m_nEnemyBlockPos[1] = 1;
        }
        if (v < 208)
            m_nWheelDir = 0;
        if (v < 225)
            m_bShowReady = 0;
        if (v < 754)
            m_vVarName.resize(kStageVarCount);
        if (v < 876) {
            for (cStageBackLayer& layer : m_vBackLayer) {
                if (layer.m_bAutoX) {
                    layer.m_dAutoSpeedX = layer.m_dScrollX;
                    layer.m_dScrollX = 1.0;
                }
                if (layer.m_bAutoY) {
                    layer.m_dAutoSpeedY = layer.m_dScrollY;
                    layer.m_dScrollY = 1.0;
                }
            }
        }
    }
    // Readers index the ranking items and the variable names up to their fixed counts; a file
    // that holds fewer (damaged) gets the missing ones as the conversions above add them.
    if (m_vRankItem.size() < static_cast<std::size_t>(kRankItemCount))
        m_vRankItem.resize(kRankItemCount, 0);
    if (m_vVarName.size() < static_cast<std::size_t>(kStageVarCount))
        m_vVarName.resize(kStageVarCount);
    // Validate, but the grids were validated as they were read (ResetEmptyCells, FinishPlaced)
    // with the palettes' sizes of the load: they are walked again only when the palette minimums
    // change a size.
    const std::size_t anPalette[3] = {m_vPalBlock.size(), m_vPalChara.size(), m_vPalItem.size()};
    ValidateSettings();
    EnsurePaletteMinimums();
    ValidateRecords(anPalette[0] != m_vPalBlock.size() || anPalette[1] != m_vPalChara.size() ||
                    anPalette[2] != m_vPalItem.size());
    // Nothing can refuse the load from here on: the records of the stage it replaces give their
    // blocks back on the workers, and the emptied grids go.
    if (lpFinish) {
        ShedGrid(replaced.m_vBlockGrid, *lpFinish);
        ShedGrid(replaced.m_vCharaGrid, *lpFinish);
        ShedGrid(replaced.m_vItemGrid, *lpFinish);
    }
    return 1;
}

int cStage::Save(cDataFile& file)
{
    Validate();
    // The palettes keep their sizes from here on.
    cCheckMemo memo;
    if (!cSerialObj::Save(file) || !WriteIntVector(m_vRankItem, file))
        return 0;
    for (cStageSection& section : m_Vanish) {
        if (!section.Save(file))
            return 0;
    }
    return SaveBlockList(file, m_vPalBlock) && SaveCharaList(file, m_vPalChara) && SaveItemList(file, m_vPalItem) &&
           SaveGrids(file) && SaveRecordVector(file, m_vBackLayer) && SaveRecordVector(file, m_vVarName) &&
           file.WriteU32(kStageEndMark);
}

int cStage::SaveGrids(cDataFile& file)
{
    // Inheritance first: it may change whether a cell is occupied, and the counts written must
    // match the records that follow.
    const int nCells = CellCount();
    for (cEdBlock& block : m_vBlockGrid) {
        if (block.IsOccupied())
            block.ApplyInherit();
    }
    for (cEdChara& chara : m_vCharaGrid) {
        if (chara.IsOccupied())
            chara.ApplyInherit();
    }
    for (cEdItem& item : m_vItemGrid) {
        if (item.IsOccupied())
            item.ApplyInherit();
    }
    // Only cells inside the stage are written.
    auto forEachCell = [this](auto&& visit) {
        for (int y = 0; y < m_nHeight; ++y) {
            for (int x = 0; x < m_nWidth; ++x)
                visit(x, y, CellIndex(x, y));
        }
    };
    // Ordinal of each occupied item among the written items.
    std::vector<int32_t> vItemOrdinal(static_cast<std::size_t>(nCells), -1);
    int32_t nItems = 0;
    for (int c = 0; c < nCells && static_cast<std::size_t>(c) < m_vItemGrid.size(); ++c) {
        const int x = c & (m_nPitch - 1);
        if (x < m_nWidth && m_vItemGrid[c].IsOccupied())
            vItemOrdinal[static_cast<std::size_t>(c)] = nItems++;
    }

    auto writeGrid = [&](auto& grid, auto&& prepare) {
        uint32_t nCount = 0;
        forEachCell([&](int, int, int c) {
            if (grid[c].IsOccupied())
                ++nCount;
        });
        int bOk = file.WriteU32(nCount);
        forEachCell([&](int x, int y, int c) {
            auto& record = grid[c];
            if (!bOk || !record.IsOccupied())
                return;
            record.m_sCellX = static_cast<int16_t>(x);
            record.m_sCellY = static_cast<int16_t>(y);
            prepare(record, c);
            bOk = file.WriteU32(static_cast<uint32_t>(c)) && record.Save(file);
        });
        return bOk;
    };
    auto noPrepare = [](auto&, int) {};
    auto setOrdinal = [&](cEdChara& chara, int c) {
        chara.m_nItemOrdinal = -1;
        if (chara.m_byOperation == cEdChara::kOperationComputer && chara.m_bHoldItem)
            chara.m_nItemOrdinal = vItemOrdinal[static_cast<std::size_t>(c)];
    };
    return writeGrid(m_vBlockGrid, noPrepare) && writeGrid(m_vCharaGrid, setOrdinal) &&
           writeGrid(m_vItemGrid, noPrepare);
}

void cStage::Validate()
{
    ValidateSettings();
    EnsurePaletteMinimums();
    ValidateRecords(true);
}

void cStage::ValidateSettings()
{
    m_nScrollLimit[0] = std::min(m_nScrollLimit[0], m_nWidth - 20);
    m_nScrollLimit[1] = std::min(m_nScrollLimit[1], m_nWidth - 1);
    m_nScrollLimit[2] = std::min(m_nScrollLimit[2], m_nHeight - 15);
    m_nScrollLimit[3] = std::min(m_nScrollLimit[3], m_nHeight - 1);
    // The play runs at least one sub-step per frame and needs a downward gravity: a level outside
    // 1 to 19 or a gravity that is not a positive number takes the new-stage value.
    if (m_nHitLevel < 1 || m_nHitLevel > 19)
        m_nHitLevel = 10;
    if (!std::isfinite(m_dGravity) || m_dGravity <= 0)
        m_dGravity = 0.4;
    RecalcDerived(m_nHitLevel);
    if (m_nBgm < 0 || m_nBgm >= GetDbTableSize(DbTable::Bgm))
        m_nBgm = 0;
}

void cStage::ValidateRecords(bool bGrids)
{
    // The palettes keep their sizes from here on.
    cCheckMemo memo;
    for (cEdBlock& block : m_vPalBlock) {
        block.Validate();
        block.ValidateItemRef();
    }
    for (cEdChara& chara : m_vPalChara) {
        chara.Validate();
        chara.ValidateCmdParams();
    }
    for (cEdItem& item : m_vPalItem) {
        item.Validate();
        item.ValidateCmdParams();
    }
    if (!bGrids)
        return;
    for (cEdBlock& block : m_vBlockGrid) {
        block.Validate();
        block.ValidateItemRef();
    }
    for (cEdChara& chara : m_vCharaGrid) {
        chara.Validate();
        chara.ValidateCmdParams();
    }
    for (cEdItem& item : m_vItemGrid) {
        item.Validate();
        item.ValidateCmdParams();
    }
}

void cStage::EnsurePaletteMinimums()
{
    const int f = cPrjOption::kForStagePalette;
    if (EnsurePaletteMinimum(m_vPalBlock, g_PrjOption.m_DefBlock))
        SetInheritSource(m_vPalBlock[1], g_PrjOption.m_nInheritSrc[f][cPrjOption::kBlock], 1,
                         g_PrjOption.m_vInheritFlags[f][cPrjOption::kBlock]);
    if (EnsurePaletteMinimum(m_vPalChara, g_PrjOption.m_DefChara))
        SetInheritSourceChara(m_vPalChara[1], g_PrjOption.m_nInheritSrc[f][cPrjOption::kChara], 1,
                              g_PrjOption.m_vInheritFlags[f][cPrjOption::kChara]);
    if (EnsurePaletteMinimum(m_vPalItem, g_PrjOption.m_DefItem))
        SetInheritSourceItem(m_vPalItem[1], g_PrjOption.m_nInheritSrc[f][cPrjOption::kItem], 1,
                             g_PrjOption.m_vInheritFlags[f][cPrjOption::kItem]);
}

void cStage::RecalcDerived(int nLevel)
{
    m_nHitLevel = nLevel;
    const bool bFast = nLevel >= 11 && nLevel <= 19;
    const int b = bFast ? nLevel - 10 : nLevel;
    m_nLevelB = b;
    m_dLevelB = b;
    m_dLevelB2 = static_cast<double>(b) * b;
    m_nLevelB6 = 6 * b;
    m_dSpeedLimit = bFast ? 60.0 : 6.0 * b;
    // A level of 0 (only a damaged file holds one) has no steps.
    m_dSpeedStep = b != 0 ? m_dSpeedLimit / b : 0.0;
    m_dGravityStep = b != 0 ? m_dGravity / m_dLevelB2 : 0.0;
    m_nLevelB8 = b * 8;
}

int cStage::WriteStageData(cDataFile& file, cStage& settings)
{
    Validate();
    if (!settings.cSerialObj::Save(file) || !WriteIntVector(settings.m_vRankItem, file))
        return 0;
    for (cStageSection& section : settings.m_Vanish) {
        if (!section.Save(file))
            return 0;
    }
    if (!SaveBlockList(file, m_vPalBlock) || !SaveCharaList(file, m_vPalChara) || !SaveItemList(file, m_vPalItem))
        return 0;
    auto writeAll = [&file](auto& grid) {
        if (!file.WriteU32(static_cast<uint32_t>(grid.size())))
            return 0;
        for (std::size_t c = 0; c < grid.size(); ++c) {
            if (!file.WriteU32(static_cast<uint32_t>(c)) || !grid[c].Save(file))
                return 0;
        }
        return 1;
    };
    return writeAll(m_vBlockGrid) && writeAll(m_vCharaGrid) && writeAll(m_vItemGrid) &&
           SaveRecordVector(file, settings.m_vBackLayer) && SaveRecordVector(file, settings.m_vVarName) &&
           file.WriteU32(kStageEndMark);
}

int cStage::SavePalette(const char* lpPath)
{
    cDataFile* lpFile = OpenDataFileWrite(lpPath);
    if (!lpFile)
        return 0;
    const int bOk = SaveBlockList(*lpFile, m_vPalBlock) && SaveCharaList(*lpFile, m_vPalChara) &&
                    SaveItemList(*lpFile, m_vPalItem);
    if (!bOk)
        lpFile->Fail();
    return CloseDataFile(lpFile) && bOk;
}

int cStage::LoadPalette(const char* lpPath, bool bStripCR)
{
    cDataFile* lpFile = OpenDataFileRead(lpPath);
    if (!lpFile)
        return 0;
    cBlockVector vBlock;
    cCharaVector vChara;
    cItemVector vItem;
    const int bOk = LoadBlockList(*lpFile, vBlock) && LoadCharaList(*lpFile, vChara) && LoadItemList(*lpFile, vItem);
    CloseDataFile(lpFile);
    if (!bOk)
        return 0;
    if (bStripCR) {
        for (cEdBlock& block : vBlock)
            block.StripCR();
        for (cEdChara& chara : vChara)
            chara.StripCR();
        for (cEdItem& item : vItem)
            item.StripCR();
    }
    m_vPalBlock.swap(vBlock);
    m_vPalChara.swap(vChara);
    m_vPalItem.swap(vItem);
    // Entries 0 and 1 must exist before the placed records read them.
    EnsurePaletteMinimums();
    ReapplyStageInheritBlocks();
    ReapplyStageInheritCharas();
    ReapplyStageInheritItems();
    return 1;
}

namespace
{
// Fills the three grids with nCells empty records each; a large stage fills the block and item
// grids on threads of their own while this thread fills the character grid (a thread that cannot
// be started leaves its fill to this thread). Throws what a fill throws (std::bad_alloc), after
// every thread has ended.
void FillEmptyGrids(cBlockVector& vBlock, cCharaVector& vChara, cItemVector& vItem, int nCells)
{
    std::exception_ptr alpError[3];
    const std::function<void()> afnFill[3] = {[&] { ResetBlockList(vBlock, nCells); },
                                              [&] { ResetItemList(vItem, nCells); },
                                              [&] { ResetCharaList(vChara, nCells); }};
    std::thread aWorker[2];
    if (nCells >= kParallelFillCells) {
        for (int i = 0; i < 2; ++i) {
            try {
                aWorker[i] = std::thread(FillKeepingError<std::function<void()>>, afnFill[i], std::ref(alpError[i]));
            } catch (const std::system_error&) {
            }
        }
    }
    for (int i = 0; i < 3; ++i) {
        if (i == 2 || !aWorker[i].joinable())
            FillKeepingError(afnFill[i], alpError[i]);
    }
    for (std::thread& worker : aWorker) {
        if (worker.joinable())
            worker.join();
    }
    for (const std::exception_ptr& lpError : alpError) {
        if (lpError)
            std::rethrow_exception(lpError);
    }
}
} // namespace

int cStage::SetSize(int nWidth, int nHeight, int bShiftX, int bShiftY)
{
    if (nWidth == 0 || nHeight == 0) {
        ShowDebugBox("SetSize()で 0 を指定しました！");
        return 0;
    }
    if (nWidth < 0 || nHeight < 0 || nWidth > kMaxStageSize || nHeight > kMaxStageSize)
        return 0;

    int nPlayerX = -1;
    int nPlayerY = -1;
    const bool bHadPlayer = !m_vCharaGrid.empty() && FindPlayer(nPlayerX, nPlayerY);
    cEdChara player;
    if (bHadPlayer)
        player = m_vCharaGrid[static_cast<std::size_t>(CellIndex(nPlayerX, nPlayerY))];

    // The new grids are built aside and take the old contents; the stage changes only once every
    // allocation succeeded, so a resize that runs out of memory leaves it whole.
    int32_t nPitch = 0;
    int32_t nShift = 0;
    CalcPitch(nPitch, nShift, nWidth);
    const int nCells = nPitch * nHeight;
    cBlockVector vBlock;
    cCharaVector vChara;
    cItemVector vItem;
    try {
        FillEmptyGrids(vBlock, vChara, vItem, nCells);
        if (!m_vBlockGrid.empty()) {
            const int nRowOld = bShiftY == 1 && nHeight < m_nHeight ? m_nHeight - nHeight : 0;
            const int nRowNew = bShiftY == 1 && nHeight > m_nHeight ? nHeight - m_nHeight : 0;
            const int nColOld = bShiftX == 1 && nWidth < m_nWidth ? m_nWidth - nWidth : 0;
            const int nColNew = bShiftX == 1 && nWidth > m_nWidth ? nWidth - m_nWidth : 0;
            const int nRows = std::min(nHeight, static_cast<int>(m_nHeight));
            const int nCols = std::min(nWidth, static_cast<int>(m_nWidth));
            CopyGridContents(vBlock, m_vBlockGrid, nRows, nCols, nRowOld, nColOld, m_nPitchShift, nRowNew, nColNew,
                             nShift);
            CopyGridContents(vChara, m_vCharaGrid, nRows, nCols, nRowOld, nColOld, m_nPitchShift, nRowNew, nColNew,
                             nShift);
            CopyGridContents(vItem, m_vItemGrid, nRows, nCols, nRowOld, nColOld, m_nPitchShift, nRowNew, nColNew,
                             nShift);
        }
    } catch (const std::bad_alloc&) {
        return 0;
    }
    m_vBlockGrid.swap(vBlock);
    m_vCharaGrid.swap(vChara);
    m_vItemGrid.swap(vItem);
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_nPixelWidth = nWidth * 32;
    m_nPixelHeight = nHeight * 32;
    m_nPitch = nPitch;
    m_nPitchShift = nShift;

    // A player that the resize dropped stands at cell 0.
    if (bHadPlayer && !HasPlayer())
        m_vCharaGrid[0] = player;

    m_nScrollLimit[0] = std::min(m_nScrollLimit[0], nWidth - 20);
    m_nScrollLimit[1] = std::min(m_nScrollLimit[1], nWidth - 1);
    m_nScrollLimit[2] = std::min(m_nScrollLimit[2], nHeight - 15);
    m_nScrollLimit[3] = std::min(m_nScrollLimit[3], nHeight - 1);
    return 1;
}

bool cStage::FindPlayer(int& x, int& y) const
{
    for (int yy = 0; yy < m_nHeight; ++yy) {
        for (int xx = 0; xx < m_nWidth; ++xx) {
            const std::size_t c = static_cast<std::size_t>(CellIndex(xx, yy));
            if (c < m_vCharaGrid.size() && m_vCharaGrid[c].IsOccupied() && m_vCharaGrid[c].IsPlayer()) {
                x = xx;
                y = yy;
                return true;
            }
        }
    }
    x = -1;
    y = -1;
    return false;
}

bool cStage::HasPlayer() const
{
    int x;
    int y;
    return FindPlayer(x, y);
}

void cStage::KeepOnePlayer()
{
    int nLast = -1;
    for (int y = 0; y < m_nHeight; ++y) {
        for (int x = 0; x < m_nWidth; ++x) {
            const int c = CellIndex(x, y);
            if (static_cast<std::size_t>(c) >= m_vCharaGrid.size())
                continue;
            cEdChara& chara = m_vCharaGrid[static_cast<std::size_t>(c)];
            if (!chara.IsOccupied() || !chara.IsPlayer())
                continue;
            if (nLast >= 0)
                m_vCharaGrid[static_cast<std::size_t>(nLast)].ClearPlacement();
            nLast = c;
        }
    }
}

void cStage::PlaceChara(int nCell, const cEdChara& chara)
{
    if (nCell < 0 || nCell >= m_vCharaGrid.Size())
        return;
    cEdChara record = chara;
    if (record.m_bbInherit.size() > static_cast<std::size_t>(kCharaGroupOperation))
        record.m_bbInherit[kCharaGroupOperation] = 0;
    const cEdChara& current = m_vCharaGrid[static_cast<std::size_t>(nCell)];
    const bool bCellPlayer = current.IsOccupied() && current.IsPlayer();
    const bool bNewPlayer = record.IsPlayer();
    if (!(bCellPlayer && bNewPlayer)) {
        if (bCellPlayer) {
            int nTarget = -1;
            for (int y = 0; y < m_nHeight && nTarget < 0; ++y) {
                for (int x = 0; x < m_nWidth; ++x) {
                    const int c = CellIndex(x, y);
                    if (c != nCell && !m_vCharaGrid[static_cast<std::size_t>(c)].IsOccupied()) {
                        nTarget = c;
                        break;
                    }
                }
            }
            const cEdChara player = current;
            m_vCharaGrid[static_cast<std::size_t>(nTarget < 0 ? 0 : nTarget)] = player;
        }
        if (bNewPlayer) {
            const cEdChara empty = m_vPalChara.empty() ? cEdChara() : m_vPalChara[0];
            for (cEdChara& cell : m_vCharaGrid) {
                if (cell.IsPlayer())
                    cell = empty;
            }
        }
    }
    m_vCharaGrid[static_cast<std::size_t>(nCell)] = record;
}

void cStage::ValidateAll(bool bSecondary)
{
    auto validate = [](auto& list) {
        for (auto& record : list)
            record.Validate();
    };
    validate(m_vPalBlock);
    validate(m_vPalChara);
    validate(m_vPalItem);
    validate(m_vBlockGrid);
    validate(m_vCharaGrid);
    validate(m_vItemGrid);
    if (!bSecondary)
        return;
    for (cVector<cEdBlock>* lpList : {&m_vPalBlock, &m_vBlockGrid}) {
        for (cEdBlock& block : *lpList)
            block.ValidateItemRef();
    }
    for (cVector<cEdChara>* lpList : {&m_vPalChara, &m_vCharaGrid}) {
        for (cEdChara& chara : *lpList)
            chara.ValidateCmdParams();
    }
    for (cVector<cEdItem>* lpList : {&m_vPalItem, &m_vItemGrid}) {
        for (cEdItem& item : *lpList)
            item.ValidateCmdParams();
    }
}

void cStage::ReapplyInheritBlocks()
{
    ReapplyCommonPasses(m_vPalBlock, m_vBlockGrid);
}

void cStage::ReapplyInheritCharas()
{
    ReapplyCommonPasses(m_vPalChara, m_vCharaGrid);
}

void cStage::ReapplyInheritItems()
{
    ReapplyCommonPasses(m_vPalItem, m_vItemGrid);
}

void cStage::ReapplyStageInheritBlocks()
{
    ReapplyGrid(m_vBlockGrid, kInheritStage);
}

void cStage::ReapplyStageInheritCharas()
{
    ReapplyGrid(m_vCharaGrid, kInheritStage);
}

void cStage::ReapplyStageInheritItems()
{
    ReapplyGrid(m_vItemGrid, kInheritStage);
}

void cStage::ReapplyAllInherit(bool bValidate)
{
    ReapplyInheritBlocks();
    ReapplyInheritCharas();
    ReapplyInheritItems();
    if (bValidate)
        ValidateAll(true);
}

void cStage::CopySettingsFrom(const cStage& src)
{
    if (this == &src)
        return;
    CopyFrom(src);
    m_vRankItem = src.m_vRankItem;
    for (int i = 0; i < kVanishCount; ++i)
        m_Vanish[i] = src.m_Vanish[i];
    m_vBackLayer = src.m_vBackLayer;
    m_vVarName = src.m_vVarName;
}
