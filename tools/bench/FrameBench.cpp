// The frame table of kestrel_bench (Bench.cpp): the cost of the stage's play frame with many
// objects, printed as a table (scripts/bench.sh).
//
//   kestrel_bench.exe WORK_FOLDER [--frames N] [--counts A,B,...] [--idle A,B,...] [--groups N]
//                     [--pairs plain]
//       writes the sample project into WORK_FOLDER\frame, then for each character count (default
//       125,250,500,1000,2000) a 200 x 15 stress stage, and for each idle count (default 2000) an
//       idle stage, and plays each in a process of its own for N frames (default 600) on
//       Direct3D 9 in a window, on an injected clock (no waiting)
//   kestrel_bench.exe --play N COUNT OUT_FILE [--pairs-plain]
//       one stage in this process (the current folder is the project, System.ini names the stage):
//       writes two lines of figures to OUT_FILE
//
// Per frame it measures the play update without its drawing and collision passes (the object and
// flow pass), the collision passes, building the draw groups, and the flip, and prints for each
// the median and the 95th percentile in milliseconds. The growth column is the object, flow and
// collision time at this count over that at the previous count: 2.0 for doubled counts is linear.
// The passes that run once per character (collisions, triggers, flows) are timed on every other
// frame only: those frames give the split between objects and collisions and the steps' profile;
// the frames between give the object, flow and collision time together, the drawing and the whole
// frame, without the cost of tens of thousands of timer calls a frame.
//
// The stress stage: ground over its whole width, a wall shutting the player in at the left (its
// HP high, so that it never dies), and COUNT characters from the sample's palette spread over the
// rest: walkers, jumpers and shooters (the hero's jump and attack flows without their keys),
// fliers and moving block characters, all in one activation group that stays active once any
// member is on screen; items (coins and hearts) on a quarter as many cells. With --groups N
// (default 2) the characters take turns among N groups ("勢力") other than the player's and fight
// each other with high HP; with 1 they all share the sample's enemy group, as at first.
//
// The idle stage is the common real case of a long stage: 500 x 15, the same kinds and groups, but
// with the palette's activation (on screen), so that the few characters of the first screen play
// and most stand still off screen until the player comes near.
//
// Each play also counts the heap allocations of its frames after a warm-up of kWarmUpFrames, and
// splits the update into its steps (PassTimes.h): the profile table after the frame table gives
// the median milliseconds of each step. Steps nest in the passes of the frame table; "moves" is the
// computer characters' sub-steps without their triggers and flows.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "common/DataFile.h"
#include "common/FrameTimer.h"
#include "common/Log.h"
#include "common/SmallHeap.h"
#include "common/UiSeam.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameInit.h"
#include "game/app/GameProgram.h"
#include "game/app/GameWindow.h"
#include "game/display/Display.h"
#include "game/display/DisplayContext.h"
#include "game/objects/FlowInst.h"
#include "game/objects/NpcChara.h"
#include "game/objects/PlayerChara.h"
#include "game/scenes/GroupBoxIndex.h"
#include "game/scenes/PassTimes.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/StageScene.h"
#include "project/Globals.h"
#include "project/Stage.h"
#include "tools/bench/Bench.h"
#include "tools/bench/BenchTools.h"
#include "tools/gamerun/GameRun.h"
#include "tools/sample/SampleProject.h"

namespace {

constexpr int kStageW = 200;
constexpr int kIdleStageW = 500; // the widest stage
constexpr int kStageH = 15;
constexpr int kWarmUpFrames = 60;
constexpr int kGroundRow = 13;
constexpr int kWallColumn = 4;
constexpr int kFirstColumn = 6;

// Palette entries of the sample: characters 1 hero, 2 slime, 3 bird; blocks 1 grass, 2 earth,
// 4 stone; items 1 coin, 2 heart.
constexpr int kHero = 1;
constexpr int kSlime = 2;
constexpr int kBird = 3;

std::string StressStageName(int nCount, bool bIdle)
{
    return std::string("data\\stgk\\") + (bIdle ? "Idle" : "Stress") + std::to_string(nCount) + ".stgk";
}

// Builds the stress stage (or the idle stage) in g_Stage from the sample stage's palette and saves it.
bool WriteStressStage(const cStage& sample, int nCount, int nSides, bool bIdle)
{
    const int nStageW = bIdle ? kIdleStageW : kStageW;
    g_Stage = cStage();
    g_Stage.m_strName = "Stress";
    if (g_Stage.SetSize(nStageW, kStageH, 0, 0) != 1)
        return false;
    g_Stage.m_vPalBlock = sample.m_vPalBlock;
    g_Stage.m_vPalChara = sample.m_vPalChara;
    g_Stage.m_vPalItem = sample.m_vPalItem;
    g_Stage.m_vBackLayer = sample.m_vBackLayer;
    g_Stage.m_nBgm = 0;

    for (int x = 0; x < nStageW; ++x) {
        g_Stage.m_vBlockGrid.At(g_Stage.CellIndex(x, kGroundRow)) = g_Stage.m_vPalBlock.At(1);
        g_Stage.m_vBlockGrid.At(g_Stage.CellIndex(x, kGroundRow + 1)) = g_Stage.m_vPalBlock.At(2);
    }
    for (int y = 0; y < kGroundRow; ++y)
        g_Stage.m_vBlockGrid.At(g_Stage.CellIndex(kWallColumn, y)) = g_Stage.m_vPalBlock.At(4);

    cEdChara hero = g_Stage.m_vPalChara.At(kHero);
    hero.m_nHp = 999999;
    g_Stage.PlaceChara(g_Stage.CellIndex(1, kGroundRow - 1), hero);

    // The five kinds.
    auto grouped = [bIdle](cEdChara c) {
        if (bIdle)
            return c;
        c.m_bHasGroup = 1;
        c.m_sGroupNo = 0;
        c.m_byActJudge = 1; // once true, always
        return c;
    };
    const cEdChara& heroDef = g_Stage.m_vPalChara.At(kHero);
    std::vector<cEdChara> kinds;
    kinds.push_back(grouped(g_Stage.m_vPalChara.At(kSlime)));
    for (int nFlow : {2, 3}) { // jump, attack
        cEdChara c = grouped(g_Stage.m_vPalChara.At(kSlime));
        cEdFlow flow = heroDef.m_vFlow.At(nFlow);
        flow.m_vKey.clear();
        c.m_vFlow.clear();
        c.m_vFlow.push_back(flow);
        c.m_vFlow.push_back(g_Stage.m_vPalChara.At(kSlime).m_vFlow.At(0));
        kinds.push_back(c);
    }
    kinds.push_back(grouped(g_Stage.m_vPalChara.At(kBird)));
    cEdChara mover = grouped(g_Stage.m_vPalChara.At(kBird));
    mover.m_bBlock = 1;
    mover.m_nBodyPower = 0;
    kinds.push_back(mover);

    // The free cells column by column, nCount of them spread evenly.
    std::vector<int> cells;
    for (int x = kFirstColumn; x < nStageW; ++x)
        for (int y = 1; y < kGroundRow; ++y)
            cells.push_back(g_Stage.CellIndex(x, y));
    if (nCount > static_cast<int>(cells.size()))
        return false;
    for (int i = 0; i < nCount; ++i) {
        const int nCell = cells[static_cast<std::size_t>(i) * cells.size() / static_cast<std::size_t>(nCount)];
        cEdChara c = kinds[static_cast<std::size_t>(i) % kinds.size()];
        if (nSides > 1) {
            // Neighbours of different groups fight: body hits and shots between the groups. Their
            // HP is high, so that the count stays as it was set.
            c.m_byFaction = static_cast<uint8_t>(1 + i % nSides);
            c.m_nHp = 999999;
        }
        g_Stage.PlaceChara(nCell, c);
    }
    const int nItems = nCount / 4;
    for (int i = 0; i < nItems; ++i) {
        const int nCell = cells[static_cast<std::size_t>(i) * cells.size() / static_cast<std::size_t>(nItems)];
        g_Stage.m_vItemGrid.At(nCell) = g_Stage.m_vPalItem.At(1 + i % 2);
    }
    return g_Stage.SaveToPath((StressStageName(nCount, bIdle) + "_" + std::to_string(kDataVersion)).c_str()) == 1;
}

bool WriteIni(int nCount, bool bIdle)
{
    const std::string ini = "Direct3D=1\nWindowMode=1\nVSync=0\nShowFps=0\nFreeStage=" + StressStageName(nCount, bIdle) +
                            "\nExit\n";
    FILE* lpFile = std::fopen("System.ini", "wb");
    if (!lpFile)
        return false;
    const bool bOk = std::fwrite(ini.data(), 1, ini.size(), lpFile) == ini.size();
    return std::fclose(lpFile) == 0 && bOk;
}

struct Figures
{
    double dMedian = 0;
    double dP95 = 0;
};

Figures Summarise(std::vector<double> v)
{
    Figures f;
    if (v.empty())
        return f;
    std::sort(v.begin(), v.end());
    f.dMedian = v[v.size() / 2];
    f.dP95 = v[std::min(v.size() - 1, v.size() * 95 / 100)];
    return f;
}

// ---- one play, in its own process ------------------------------------------------------------


// One line per frame of the characters' state (box, speeds, HP, flags, flow runs, the frame their
// animes would show now) folded into a hash, for comparing the plays of two builds: with
// KESTREL_FRAME_TRACE naming a folder, each play writes its lines there, into the file named like
// its figures.
class cFrameTrace
{
public:
    explicit cFrameTrace(const char* lpOut)
    {
        const char* lpFolder = std::getenv("KESTREL_FRAME_TRACE");
        if (!lpFolder || !*lpFolder)
            return;
        const char* lpName = std::strrchr(lpOut, '\\');
        m_lpFile = std::fopen((std::string(lpFolder) + "\\" + (lpName ? lpName + 1 : lpOut)).c_str(), "w");
    }
    ~cFrameTrace()
    {
        if (m_lpFile)
            std::fclose(m_lpFile);
    }
    cFrameTrace(const cFrameTrace&) = delete;
    cFrameTrace& operator=(const cFrameTrace&) = delete;

    void Frame(int nFrame)
    {
        if (!m_lpFile)
            return;
        m_nHash = 14695981039346656037ull;
        auto one = [this](cCharaObj& c) {
            for (double d : {c.m_dX, c.m_dY, c.m_dRight, c.m_dBottom, c.m_dVX, c.m_dVY})
                Add(&d, sizeof d);
            // The frame is asked without advancing: the trace changes nothing. It is the frame a
            // character off screen would show if it were drawn now.
            const int32_t nShown = c.CurrentFrame(1);
            for (int32_t n : {c.m_nNo, c.m_nHp, c.m_bDying, c.m_bRiding, c.m_bLanded, c.m_bHitLeft, c.m_bHitRight,
                              c.m_bAppeared, c.m_anime.CurrentSequence(), c.m_anime.CurrentEntry(), c.m_anime.TickCount(),
                              nShown})
                Add(&n, sizeof n);
            for (const cFlowInst& inst : c.m_vFlowInsts)
                Add(&inst.m_nRuns, sizeof inst.m_nRuns);
        };
        for (const auto& lpPlayer : g_Players)
            one(*lpPlayer);
        for (const auto& lpChara : g_Charas) {
            one(*lpChara);
            Add(&lpChara->m_bActivated, sizeof lpChara->m_bActivated);
        }
        std::fprintf(m_lpFile, "%d %d %d %016llx\n", nFrame, g_Charas.Size(), g_Items.Size(),
                     static_cast<unsigned long long>(m_nHash));
    }

private:
    void Add(const void* lpBytes, std::size_t nBytes)
    {
        for (std::size_t i = 0; i < nBytes; ++i)
            m_nHash = (m_nHash ^ static_cast<const unsigned char*>(lpBytes)[i]) * 1099511628211ull;
    }

    FILE* m_lpFile = nullptr;
    std::uint64_t m_nHash = 0;
};

int Play(int nFrames, int nCount, const char* lpOut)
{
    SetMessageBoxHook(&BenchAnswerBox);
    SetMillisecondSource(&FrameStepClock);
    SetGameProcessRules();
    StartReportLog("Report_Game.txt", std::to_string(kDataVersion).c_str());

    HWND hWnd = StartGameHere();
    if (!hWnd) {
        std::fprintf(stderr, "the game's start-up failed\n");
        return 2;
    }
    PassTicksToMs(0); // calibrates the counter before the first measured frame

    // The stage's start display, until the play begins.
    for (int i = 0; i < 600; ++i) {
        PumpMessages();
        if (!g_SceneManager.Frame())
            break;
        if (g_pStageScene && g_pStageScene->State() == kStagePlayState)
            break;
    }
    if (!g_pStageScene || g_pStageScene->State() != kStagePlayState) {
        std::fprintf(stderr, "the stage did not reach its play\n");
        EndGameHere(hWnd);
        return 2;
    }
    const int nCharasAtStart = static_cast<int>(g_Charas.Size());
    std::fprintf(stderr, "%d characters: display %s\n", nCount,
                 !g_DisplayReady ? "not ready" : g_D3DContext ? "Direct3D 9" : "DirectDraw 7");

    cFrameTrace trace(lpOut);
    cPassTimes times;
    g_lpPassTimes = &times;
    std::vector<double> vObject;
    std::vector<double> vCollision;
    std::vector<double> vDraw;
    std::vector<double> vFlip;
    std::vector<double> vFrame;
    std::vector<double> vPasses;
    std::vector<double> vSteps[kPassCount];
    std::vector<double> vAllocs;
    std::uint64_t nStepAllocs[kPassCount] = {};
    int nPlayed = 0;
    int nLeftPlay = 0;
    for (; nPlayed < nFrames; ++nPlayed) {
        PumpMessages();
        times.Clear();
        // Every other frame is profiled: its passes timed per character give the split between
        // objects and collisions and the steps. The frames between time only the passes and the
        // walks around them, so that their totals hold no per-character timer's cost.
        const bool bProfiled = nPlayed % 2 == 0;
        g_bPerCharaTimes = bProfiled;
        const std::uint64_t nAllocs0 = SmallHeapAllocCount();
        const std::uint64_t t0 = PassTicks();
        const bool bOk = g_SceneManager.Frame();
        const double dFrame = PassTicksToMs(PassTicks() - t0);
        const std::uint64_t nAllocs = SmallHeapAllocCount() - nAllocs0;
        if (!bOk)
            break;
        const double dUpdate = times.Ms(kPassUpdate);
        const double dCollision = times.Ms(kPassCollision);
        const double dDraw = times.Ms(kPassDraw);
        if (bProfiled) {
            vObject.push_back(std::max(0.0, dUpdate - dCollision - dDraw));
            vCollision.push_back(dCollision);
            for (int n = kStepFlowFlags; n < kPassCount; ++n)
                vSteps[n].push_back(times.Ms(static_cast<ePlayPass>(n)));
        } else {
            vPasses.push_back(std::max(0.0, dUpdate - dDraw));
            vDraw.push_back(dDraw);
            vFlip.push_back(times.Ms(kPassFlip));
            vFrame.push_back(dFrame);
        }
        if (nPlayed >= kWarmUpFrames) {
            vAllocs.push_back(static_cast<double>(nAllocs));
            for (int n = 0; n < kPassCount; ++n)
                nStepAllocs[n] += times.nAllocs[n];
        }
        trace.Frame(nPlayed);
        if (!g_pStageScene || g_pStageScene->State() != kStagePlayState)
            ++nLeftPlay;
    }
    g_lpPassTimes = nullptr;
    g_bPerCharaTimes = true;
    const int nCharasAtEnd = static_cast<int>(g_Charas.Size());

    FILE* lpFile = std::fopen(lpOut, "w");
    if (lpFile) {
        const Figures o = Summarise(vObject);
        const Figures c = Summarise(vCollision);
        const Figures p = Summarise(vPasses);
        const Figures dr = Summarise(vDraw);
        const Figures fl = Summarise(vFlip);
        const Figures fr = Summarise(vFrame);
        std::fprintf(lpFile, "%d %d %d %d %d %d %.4f %.4f %.4f %.4f %.4f %.4f %.4f %.4f %.4f %.4f %.4f %.4f\n", nCount,
                     nPlayed, nCharasAtStart, nCharasAtEnd, nLeftPlay, BenchBoxesAnswered(), o.dMedian, o.dP95, c.dMedian, c.dP95,
                     p.dMedian, p.dP95, dr.dMedian, dr.dP95, fl.dMedian, fl.dP95, fr.dMedian, fr.dP95);
        // The second line: allocations per frame after the warm-up (mean and most), then the
        // steps' medians.
        double dAllocs = 0;
        for (double d : vAllocs)
            dAllocs += d;
        std::fprintf(lpFile, "%.2f %.0f", vAllocs.empty() ? 0.0 : dAllocs / static_cast<double>(vAllocs.size()),
                     vAllocs.empty() ? 0.0 : *std::max_element(vAllocs.begin(), vAllocs.end()));
        for (int n = kStepFlowFlags; n < kPassCount; ++n)
            std::fprintf(lpFile, " %.4f", Summarise(vSteps[n]).dMedian);
        std::fprintf(lpFile, "\n");
        // The third line: allocations per frame after the warm-up in each pass and step.
        for (int n = 0; n < kPassCount; ++n)
            std::fprintf(lpFile, " %.2f", vAllocs.empty() ? 0.0 : static_cast<double>(nStepAllocs[n]) / static_cast<double>(vAllocs.size()));
        std::fprintf(lpFile, "\n");
        std::fclose(lpFile);
    }
    EndGameHere(hWnd);
    return nPlayed == nFrames ? 0 : 1;
}

// ---- the table ----------------------------------------------------------------------------------

std::vector<int> ParseCounts(const char* lpText)
{
    std::vector<int> v;
    for (const char* p = lpText; *p;) {
        char* lpEnd = nullptr;
        const long n = std::strtol(p, &lpEnd, 10);
        if (lpEnd == p)
            break;
        if (n > 0)
            v.push_back(static_cast<int>(n));
        p = *lpEnd == ',' ? lpEnd + 1 : lpEnd;
    }
    return v;
}

// --pairs plain: the collision pass between groups walks every pair (for comparison).
bool s_bPairsPlain = false;

// The step columns of the profile table, in ePlayPass order from kStepFlowFlags.
const char* const kStepNames[kPassCount - kStepFlowFlags] = {"flags", "activ", "upkeep", "blkch", "player", "charas",
                                                              "trig",  "flows", "shots",  "contact", "pickup"};

int Table(const std::string& work, int nFrames, const std::vector<int>& counts, const std::vector<int>& idleCounts,
          int nSides)
{
    const std::string folder = work + "\\frame";
    const std::string error = WriteSampleProject(folder);
    if (!error.empty()) {
        std::fprintf(stderr, "sample project: %s\n", error.c_str());
        return 1;
    }
    char szPrev[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, szPrev);
    if (!SetCurrentDirectoryA(folder.c_str()))
        return 1;
    cStage sample;
    if (sample.LoadFromPath(SampleStagePaths().at(0).c_str()) != 1) {
        std::fprintf(stderr, "cannot load %s\n", SampleStagePaths().at(0).c_str());
        return 1;
    }

    SYSTEM_INFO si;
    GetSystemInfo(&si);
    std::printf("Stage play frame, 200 x 15 stage, %d frames per count, %lu processors, Direct3D 9 in a window, "
                "the characters in %d group%s%s\n",
                nFrames, static_cast<unsigned long>(si.dwNumberOfProcessors), nSides, nSides > 1 ? "s" : "",
                s_bPairsPlain ? ", pairs between groups walked one by one" : "");
    std::printf("times in ms per frame, median / 95th percentile; obj = objects and flows, coll = collision "
                "passes, draw = draw groups;\nobj and coll from the frames timed per character (every other frame), "
                "obj+coll, draw, DDFlip and whole frame from the frames between, untimed inside\n");
    std::printf("%6s %6s %15s %15s %15s %15s %15s %15s %7s %8s %13s\n", "chars", "alive", "obj", "coll", "obj+coll",
                "draw", "DDFlip", "whole frame", "growth", "us/char", "allocs/frame");
    struct Run
    {
        int nCount;
        bool bIdle;
    };
    std::vector<Run> runs;
    for (int nCount : counts)
        runs.push_back({nCount, false});
    for (int nCount : idleCounts)
        runs.push_back({nCount, true});
    std::vector<std::string> profile;
    std::vector<std::string> allocLines;
    int nFailed = 0;
    double dPrev = 0;
    for (const Run& run : runs) {
        const int nCount = run.nCount;
        const std::string label = std::to_string(nCount) + (run.bIdle ? "i" : "");
        if (!WriteStressStage(sample, nCount, nSides, run.bIdle) || !WriteIni(nCount, run.bIdle)) {
            std::printf("%6s cannot write the stage\n", label.c_str());
            ++nFailed;
            continue;
        }
        const std::string out = folder + "\\frame_" + label + ".txt";
        DeleteFileA(out.c_str());
        const std::string cmd = "\"" + ThisProgram() + "\" --play " + std::to_string(nFrames) + " " +
                                std::to_string(nCount) + " \"" + out + "\"" + (s_bPairsPlain ? " --pairs-plain" : "");
        DWORD nCode = 1;
        const bool bOk = RunChild(cmd, folder, INFINITE, &nCode) == 0 && nCode == 0;
        FILE* lpFile = std::fopen(out.c_str(), "r");
        int n = 0, nPlayed = 0, nStart = 0, nEnd = 0, nLeft = 0, nBoxes = 0;
        double f[12] = {};
        bool bRead = lpFile && std::fscanf(lpFile, "%d %d %d %d %d %d %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf",
                                           &n, &nPlayed, &nStart, &nEnd, &nLeft, &nBoxes, &f[0], &f[1], &f[2], &f[3],
                                           &f[4], &f[5], &f[6], &f[7], &f[8], &f[9], &f[10], &f[11]) == 18;
        double dAllocs = 0;
        double dAllocsMax = 0;
        double steps[kPassCount - kStepFlowFlags] = {};
        double stepAllocs[kPassCount] = {};
        bRead = bRead && std::fscanf(lpFile, "%lf %lf", &dAllocs, &dAllocsMax) == 2;
        for (double& d : steps)
            bRead = bRead && std::fscanf(lpFile, "%lf", &d) == 1;
        for (double& d : stepAllocs)
            bRead = bRead && std::fscanf(lpFile, "%lf", &d) == 1;
        if (lpFile)
            std::fclose(lpFile);
        if (!bOk || !bRead) {
            std::printf("%6s the play failed (see its error output)\n", label.c_str());
            ++nFailed;
            continue;
        }
        char szGrowth[16] = "-";
        if (dPrev > 0 && !run.bIdle)
            std::snprintf(szGrowth, sizeof(szGrowth), "%.2f", f[4] / dPrev);
        if (!run.bIdle)
            dPrev = f[4];
        char szAllocs[32];
        std::snprintf(szAllocs, sizeof(szAllocs), "%.1f/%.0f", dAllocs, dAllocsMax);
        std::printf("%6s %6d %7.3f/%7.3f %7.3f/%7.3f %7.3f/%7.3f %7.3f/%7.3f %7.3f/%7.3f %7.3f/%7.3f %7s %8.3f %13s\n",
                    label.c_str(), nEnd, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11],
                    szGrowth, f[4] * 1000.0 / nCount, szAllocs);
        if (nLeft || nBoxes)
            std::printf("       note: %d frames outside the play, %d boxes\n", nLeft, nBoxes);
        std::string line;
        char szCell[32];
        std::snprintf(szCell, sizeof(szCell), "%6s", label.c_str());
        line += szCell;
        for (std::size_t i = 0; i < std::size(steps); ++i) {
            std::snprintf(szCell, sizeof(szCell), " %7.3f", steps[i]);
            line += szCell;
        }
        // The computer characters' moves: their sub-steps without the triggers and flows.
        std::snprintf(szCell, sizeof(szCell), " %7.3f",
                      steps[kStepBlockCharas - kStepFlowFlags] + steps[kStepCharas - kStepFlowFlags] -
                          steps[kStepTriggers - kStepFlowFlags] - steps[kStepFlows - kStepFlowFlags]);
        line += szCell;
        profile.push_back(line);
        line = label;
        for (int i = 0; i < kPassCount; ++i) {
            if (CountsAllocs(static_cast<ePlayPass>(i)))
                std::snprintf(szCell, sizeof(szCell), " %.1f", stepAllocs[i]);
            else
                std::snprintf(szCell, sizeof(szCell), " -");
            line += szCell;
        }
        allocLines.push_back(line);
    }
    std::printf("\nsteps of the update, median ms per frame of the frames timed per character (their timers' cost "
                "included; i: the idle stage of %d x %d; allocs/frame: mean/most after %d frames)\n",
                kIdleStageW, kStageH, kWarmUpFrames);
    std::printf("%6s", "chars");
    for (const char* lpName : kStepNames)
        std::printf(" %7s", lpName);
    std::printf(" %7s\n", "moves");
    for (const std::string& line : profile)
        std::printf("%s\n", line.c_str());
    std::printf("\nheap allocations per frame in each pass (update, collision, draw, flip) and step (as above; -: the "
                "passes and steps timed once per character, counted in the sub-steps around them)\n");
    for (const std::string& line : allocLines)
        std::printf("%s\n", line.c_str());
    SetCurrentDirectoryA(szPrev);
    return nFailed ? 1 : 0;
}

} // namespace

int FrameBenchMain(int argc, char** argv)
{
    if (argc >= 5 && std::strcmp(argv[1], "--play") == 0) {
        g_bGroupPairsBroadPhase = !(argc >= 6 && std::strcmp(argv[5], "--pairs-plain") == 0);
        return Play(std::atoi(argv[2]), std::atoi(argv[3]), argv[4]);
    }
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: kestrel_bench WORK_FOLDER [--frames N] [--counts A,B,...] [--idle A,B,...] "
                             "[--groups 1..7] [--pairs plain]\n");
        return 2;
    }
    int nFrames = 600;
    std::vector<int> counts = {125, 250, 500, 1000, 2000};
    std::vector<int> idleCounts = {2000};
    int nSides = 2;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--frames") == 0)
            nFrames = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--counts") == 0)
            counts = ParseCounts(argv[i + 1]);
        else if (std::strcmp(argv[i], "--idle") == 0)
            idleCounts = ParseCounts(argv[i + 1]);
        else if (std::strcmp(argv[i], "--groups") == 0)
            nSides = std::clamp(std::atoi(argv[i + 1]), 1, 7);
        else if (std::strcmp(argv[i], "--pairs") == 0)
            s_bPairsPlain = std::strcmp(argv[i + 1], "plain") == 0;
    }
    return Table(argv[1], nFrames, counts, idleCounts, nSides);
}
