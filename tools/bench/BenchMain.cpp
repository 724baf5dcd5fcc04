// kestrel_bench: speed and memory of the record layer, printed as a table (scripts/bench.sh).
//
//   kestrel_bench.exe WORK_FOLDER [--runs N] [--fresh N] [--size N]
//                     the whole table (default 7 runs, 20 fresh loads, large stage 512 x 512; a
//                     smaller --size, a power of two from 64, gives a quicker table)
//   kestrel_bench.exe --child STAGE_FILE                  one load in this process: "ms peak_ws ws_before"
//   kestrel_bench.exe --repeat load|save|copy|equal STAGE_FILE N
//                     one step N times after a first load, for a profiler; prints the least and the
//                     median time (a save writes STAGE_FILE.repeat)
//   kestrel_bench.exe --varied STAGE_FILE N
//                     writes the varied stage of N x N of the table (a file for --repeat)
//
// Every time is the median of N runs, next to the time of one ReadFile, WriteFile or memcpy of the
// same number of bytes measured in the same run, so the ratio holds on a busy machine. The large
// stage is 512 x 512 with every cell used: blocks everywhere, characters and items in most cells,
// most of them taking their groups from the stage palette, whose characters and items carry flows
// and commands. The project holds 20 stages of 256 x 64 filled alike, and its data\ files. The
// varied stage and project follow (VariedStage.h): their placed records are mostly their own.
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/DataFile.h"
#include "project/DataPaths.h"
#include "project/Globals.h"
#include "project/Inherit.h"
#include "project/ProjectData.h"
#include "project/Stage.h"
#include "tools/bench/Bench.h"
#include "tools/bench/BenchTools.h"
#include "tools/bench/VariedStage.h"

namespace {

void MakeFolders(const std::string& path)
{
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '\\')
            CreateDirectoryA(path.substr(0, i).c_str(), nullptr);
    }
}

// A command of a character flow or of an item.
cEdCmd Command(int nSet, int nKind, int nTime)
{
    cEdCmd cmd;
    cmd.m_bySet = static_cast<uint8_t>(nSet);
    cmd.m_byKind = static_cast<uint8_t>(nKind);
    cmd.m_sTime = static_cast<int16_t>(nTime);
    cmd.m_strText = "bench";
    return cmd;
}

// Fills g_Stage (inheritance reads the palette of g_Stage) at W x H.
void FillStage(int nWidth, int nHeight)
{
    cStage& st = g_Stage;
    st.ResetToDefault();
    st.SetSize(nWidth, nHeight, 0, 0);
    st.m_strName = "bench";
    constexpr int kPal = 8;
    st.m_vPalBlock.resize(kPal);
    st.m_vPalChara.resize(kPal);
    st.m_vPalItem.resize(kPal);
    for (int i = 1; i < kPal; ++i) {
        cEdBlock& b = st.m_vPalBlock.At(i);
        b.m_sGraphicNo = static_cast<int16_t>(i);
        b.m_strName = "土" + std::to_string(i);
        cEdChara& c = st.m_vPalChara.At(i);
        c.m_sGraphicNo = static_cast<int16_t>(i);
        c.m_strName = "敵" + std::to_string(i);
        c.m_byOperation = cEdChara::kOperationComputer;
        c.m_vFlow.resize(3);
        for (int f = 0; f < 3; ++f) {
            cEdFlow& flow = c.m_vFlow.At(f);
            flow.m_strMemo = "歩く";
            flow.m_byFlowId = static_cast<uint8_t>(f + 1);
            flow.m_byTrigger = 1;
            flow.m_vCmd.push_back(Command(0, 1, 10 + f));
            flow.m_vCmd.push_back(Command(0, 1, 20 + i));
        }
        cEdItem& it = st.m_vPalItem.At(i);
        it.m_sGraphicNo = static_cast<int16_t>(i);
        it.m_strName = "薬" + std::to_string(i);
        it.m_vCmd.push_back(Command(1, 2, i));
        it.m_vCmd.push_back(Command(1, 2, i + 1));
    }
    const int f = cPrjOption::kForStagePlaced;
    for (int y = 0; y < nHeight; ++y) {
        for (int x = 0; x < nWidth; ++x) {
            const std::size_t c = static_cast<std::size_t>(st.CellIndex(x, y));
            const int k = 1 + (x + y) % (kPal - 1);
            // Seven cells in eight take from the stage palette, the rest hold their own copy.
            const bool bInherit = (x * 7 + y) % 8 != 0;
            cEdBlock block = st.m_vPalBlock.At(k);
            if (bInherit)
                SetInheritSource(block, kInheritStage, k, g_PrjOption.m_vInheritFlags[f][cPrjOption::kBlock]);
            st.m_vBlockGrid[c] = block;
            if ((x + 3 * y) % 4 != 0) {
                cEdChara chara = st.m_vPalChara.At(k);
                if (bInherit)
                    SetInheritSourceChara(chara, kInheritStage, k, g_PrjOption.m_vInheritFlags[f][cPrjOption::kChara]);
                st.m_vCharaGrid[c] = chara;
            }
            if ((2 * x + y) % 3 != 0) {
                cEdItem item = st.m_vPalItem.At(k);
                if (bInherit)
                    SetInheritSourceItem(item, kInheritStage, k, g_PrjOption.m_vInheritFlags[f][cPrjOption::kItem]);
                st.m_vItemGrid[c] = item;
            }
        }
    }
}

void WriteStage(int nWidth, int nHeight, const std::string& path)
{
    FillStage(nWidth, nHeight);
    if (!g_Stage.SaveToPath(path.c_str()))
        Fail("cannot write a stage");
}

// Repeats one step N times on a stage file, for a profiler: load, save, the three-grid copy or
// the equality of the character grid with a copy.
int Repeat(const char* lpWhat, const char* lpPath, int nTimes)
{
    if (!g_Stage.LoadFromPath(lpPath))
        return 1;
    const std::string saved = std::string(lpPath) + ".repeat";
    std::vector<double> times;
    for (int i = 0; i < nTimes; ++i) {
        const double t0 = NowMs();
        if (std::strcmp(lpWhat, "load") == 0) {
            g_Stage.LoadFromPath(lpPath);
        } else if (std::strcmp(lpWhat, "save") == 0) {
            g_Stage.SaveToPath(saved.c_str());
        } else if (std::strcmp(lpWhat, "copy") == 0) {
            cBlockVector blocks(g_Stage.m_vBlockGrid);
            cCharaVector charas(g_Stage.m_vCharaGrid);
            cItemVector items(g_Stage.m_vItemGrid);
            times.push_back(NowMs() - t0);
            continue;
        } else if (std::strcmp(lpWhat, "equal") == 0) {
            static const cCharaVector s_Copy(g_Stage.m_vCharaGrid);
            const double t1 = NowMs();
            for (std::size_t c = 0; c < s_Copy.size(); ++c) {
                if (!cEdChara::IsEqual(s_Copy[c], g_Stage.m_vCharaGrid[c]))
                    return 1;
            }
            times.push_back(NowMs() - t1);
            continue;
        }
        times.push_back(NowMs() - t0);
    }
    std::printf("%s x %d: min %.1f ms, median %.1f ms\n", lpWhat, nTimes, *std::min_element(times.begin(), times.end()),
                Median(times));
    return 0;
}

} // namespace

int RecordBenchMain(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0)
        return ChildLoad(argv[2]);
    if (argc == 5 && std::strcmp(argv[1], "--repeat") == 0)
        return Repeat(argv[2], argv[3], std::atoi(argv[4]));
    if (argc == 4 && std::strcmp(argv[1], "--varied") == 0)
        return WriteVariedStage(argv[2], std::min(512, std::max(1, std::atoi(argv[3])))) ? 0 : 1;
    if (argc < 2) {
        std::fprintf(stderr, "usage: kestrel_bench WORK_FOLDER [--runs N] [--fresh N]\n");
        return 2;
    }
    int nRuns = 7;
    int nFresh = 20;
    int nSize = 512;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--runs") == 0)
            nRuns = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--fresh") == 0)
            nFresh = std::max(0, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--size") == 0)
            nSize = std::min(512, std::max(64, std::atoi(argv[i + 1])));
    }
    CreateDirectoryA(argv[1], nullptr);
    if (!SetCurrentDirectoryA(argv[1]))
        Fail("cannot enter the work folder");
    for (const char* lpPath : {"data\\stgk\\x", "data\\database\\x", "e_data\\x", "raw\\x"})
        MakeFolders(lpPath);
    for (int t = 0; t < kPathCount; ++t) {
        if (g_PathTable[t])
            MakeFolders(g_PathTable[t]);
    }
    for (int t = 0; t < kDbTableCount; ++t)
        MakeFolders(DbDataPath(static_cast<DbTableId>(t)));

    std::printf("record layer benchmark: median of %d runs; ratios to one ReadFile / WriteFile / memcpy of the "
                "same bytes in this run\n\n",
                nRuns);

    // The large stage.
    const std::string big = "data\\stgk\\Big-1.stgk_890";
    std::vector<double> saves;
    FillStage(nSize, nSize);
    const double dSave = TimeMedian(nRuns, [&] {
        if (!g_Stage.SaveToPath(big.c_str()))
            Fail("cannot save the large stage");
    });
    const std::uint64_t nBig = FileSize(big);
    std::vector<char> raw;
    const double dRawRead = TimeMedian(nRuns, [&] { RawRead(big, raw); });
    const double dRawWrite = TimeMedian(nRuns, [&] { RawWrite("raw\\big.raw", raw); });
    const double dLoad = TimeMedian(nRuns, [&] {
        if (!g_Stage.LoadFromPath(big.c_str()))
            Fail("cannot load the large stage");
    });
    std::vector<char> copyTarget(raw.size());
    const double dMemcpy = TimeMedian(nRuns, [&] { std::memcpy(copyTarget.data(), raw.data(), raw.size()); });
    double dCopy = 0;
    {
        std::vector<double> times;
        for (int i = 0; i < nRuns; ++i) {
            const double t0 = NowMs();
            cBlockVector* lpBlocks = new cBlockVector(g_Stage.m_vBlockGrid);
            cCharaVector* lpCharas = new cCharaVector(g_Stage.m_vCharaGrid);
            cItemVector* lpItems = new cItemVector(g_Stage.m_vItemGrid);
            times.push_back(NowMs() - t0);
            delete lpBlocks;
            delete lpCharas;
            delete lpItems;
        }
        dCopy = Median(times);
    }
    const cBlockVector copyBlocks(g_Stage.m_vBlockGrid);
    const cCharaVector copyCharas(g_Stage.m_vCharaGrid);
    const cItemVector copyItems(g_Stage.m_vItemGrid);
    int nEqual = 0;
    const double dEqual = TimeMedian(nRuns, [&] {
        nEqual = 1;
        for (std::size_t c = 0; c < copyBlocks.size(); ++c) {
            nEqual &= cEdBlock::IsEqual(copyBlocks[c], g_Stage.m_vBlockGrid[c]) ? 1 : 0;
            nEqual &= cEdChara::IsEqual(copyCharas[c], g_Stage.m_vCharaGrid[c]) ? 1 : 0;
            nEqual &= cEdItem::IsEqual(copyItems[c], g_Stage.m_vItemGrid[c]) ? 1 : 0;
        }
    });
    if (!nEqual)
        Fail("the copied grids differ");

    std::printf("large stage %d x %d, file %.1f MB\n", nSize, nSize, static_cast<double>(nBig) / 1048576.0);
    std::fflush(stdout);
    PrintRow({"stage load", dLoad, dRawRead, "ReadFile", nBig});
    PrintRow({"stage save", dSave, dRawWrite, "WriteFile", nBig});
    PrintRow({"three-grid copy", dCopy, dMemcpy, "memcpy", nBig});
    PrintRow({"three-grid equality", dEqual, dMemcpy, "memcpy", nBig});

    // Fresh processes: the time of one load and the peak working set.
    if (nFresh > 0) {
        const FreshLoads fresh = RunFreshLoads(big, nFresh);
        const std::vector<double>& times = fresh.vMs;
        const std::uint64_t nPeakMax = fresh.nPeakMax;
        const std::uint64_t nBeforeMin = fresh.nBeforeMin;
        const double dMed = Median(times);
        const double dMax = *std::max_element(times.begin(), times.end());
        const double dMin = *std::min_element(times.begin(), times.end());
        std::printf("%-26s median %.1f ms, min %.1f ms, max %.1f ms (max / median %.2f)\n", "fresh-process loads",
                    dMed, dMin, dMax, dMax / dMed);
        // The memory the three grids' records take as laid out (one record of each kind per cell).
        const double dLayout = static_cast<double>(g_Stage.CellCount()) *
                               static_cast<double>(sizeof(cEdBlock) + sizeof(cEdChara) + sizeof(cEdItem));
        std::printf("%-26s %.1f MB peak, %.1f MB before the load: %.2f x the file size, %.2f x the grids' "
                    "record layout (%.1f MB)\n",
                    "peak working set", static_cast<double>(nPeakMax) / 1048576.0,
                    static_cast<double>(nBeforeMin) / 1048576.0,
                    static_cast<double>(nPeakMax - nBeforeMin) / static_cast<double>(nBig),
                    static_cast<double>(nPeakMax - nBeforeMin) / dLayout, dLayout / 1048576.0);
        std::fflush(stdout);
    }

    // Per-cell cost.
    std::printf("\nper cell (load, save; microseconds per cell)\n");
    for (int n : {64, 128, 256, 512}) {
        if (n > nSize)
            break;
        // The large stage is the one measured above.
        const std::string path = n == nSize ? big : "data\\stgk\\Cell" + std::to_string(n) + "-1.stgk_890";
        double dS = dSave;
        double dL = dLoad;
        if (n != nSize) {
            WriteStage(n, n, path);
            dS = TimeMedian(nRuns, [&] { g_Stage.SaveToPath(path.c_str()); });
            dL = TimeMedian(nRuns, [&] { g_Stage.LoadFromPath(path.c_str()); });
        }
        const double nCells = static_cast<double>(n) * n;
        std::printf("%4d x %-4d %9.1f MB  load %8.3f us  save %8.3f us\n", n, n,
                    static_cast<double>(FileSize(path)) / 1048576.0, dL * 1000.0 / nCells, dS * 1000.0 / nCells);
        std::fflush(stdout);
    }

    // The project: its data\ files and 20 stages of 256 x 64 (of nSize / 2 x nSize / 8 with --size).
    ProjectTable("project", 'P', nSize, nRuns, [](int nWidth, int nHeight, const std::string& path, int) {
        WriteStage(nWidth, nHeight, path);
    });

    // The varied stage and project: records mostly their own.
    VariedStageTable(nSize, nRuns, nFresh);
    return 0;
}
