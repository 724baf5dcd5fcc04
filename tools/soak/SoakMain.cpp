// kestrel_soak: plays stages with random input and starts the game on damaged projects, looking for
// crashes, hangs, unexpected boxes and resource growth. CTest runs the short form; by hand:
//
//   kestrel_soak.exe WORK_FOLDER [--seed S] [--frames N] [--random-stages K] [--damaged D] [--rounds R]
//       R rounds (default 1) of: the sample's stages and K random stages (default 2), each played for
//       N frames (default 300) with random input, and D damaged projects started (default 6)
//   kestrel_soak.exe --play FRAMES SEED OUT_FILE     one play in this process (internal)
//   kestrel_soak.exe --start OUT_FILE                one start-up in this process (internal)
//
// Every play and start-up runs in a process of its own with a time limit, so a crash or a hang is
// seen by the parent. A child writes its figures and each box it was shown to OUT_FILE:
//   "frames F peak P growth H G M" then "box TEXT" lines (the play), or "started S" and "box" lines.
// Everything follows from the seed: the same seed plays the same stages with the same input.
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "common/DataFile.h"
#include "common/FrameTimer.h"
#include "common/Log.h"
#include "common/MainWnd.h"
#include "common/Path.h"
#include "common/UiSeam.h"
#include "game/scenes/PadState.h"
#include "game/scenes/SceneManager.h"
#include "project/Globals.h"
#include "project/LoadFailure.h"
#include "project/Stage.h"
#include "project/StageLoad.h"
#include "tools/gamerun/GameRun.h"
#include "tools/sample/SampleProject.h"

namespace {

// A frame or a start-up over this is a hang (generous: a loaded shared machine under Wine).
constexpr DWORD kFrameLimitMs = 10000;
constexpr DWORD kStartLimitMs = 60000;
// Growth allowed after warm-up over a play.
constexpr DWORD kHandleGrowth = 64;
constexpr DWORD kGdiGrowth = 64;
constexpr SIZE_T kMemoryGrowth = 64u << 20;
constexpr int kWarmUpFrames = 60;

// What every load-failure box of the game says (a data file, or the database as a whole).
const char kLoadFailureText[] = "読み込みに失敗";

// ---- children ----------------------------------------------------------------------------------

std::vector<std::string> s_Boxes;
int AnswerBox(HWND, const char* lpText, const char* lpCaption, UINT uType)
{
    s_Boxes.push_back(std::string(lpCaption ? lpCaption : "") + " / " + (lpText ? lpText : ""));
    const UINT nButtons = uType & 0xF;
    return nButtons == MB_YESNO || nButtons == MB_YESNOCANCEL ? IDNO : IDOK;
}

DWORD s_nClock = 0;
DWORD FakeClock()
{
    return s_nClock += 17;
}

std::mt19937 s_Input;
SHORT s_KeyDown[256] = {};
SHORT RandomKeys(int nVirtKey)
{
    return nVirtKey >= 0 && nVirtKey < 256 ? s_KeyDown[nVirtKey] : 0;
}

// New key states: each of the game's keys down with probability 1/4.
void ShuffleKeys()
{
    static const int kKeys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, 'Z', 'X', 'C', 'A', 'S', 'D', VK_SPACE, VK_SHIFT};
    std::memset(s_KeyDown, 0, sizeof(s_KeyDown));
    for (int k : kKeys)
        s_KeyDown[k] = (s_Input() % 4 == 0) ? static_cast<SHORT>(0x8000) : 0;
}

void ChildSetUp()
{
    SetMessageBoxHook(&AnswerBox);
    SetMillisecondSource(&FakeClock);
    SetKeyStateSource(&RandomKeys);
    SetErrorLog(0, "EC_Game.txt");
    SetFaultClose(FaultClose::PostClose);
    SetLoadFailureTexts(LoadFailureTexts::Game);
    SetStageLoadProgram(StageLoadProgram::Game);
    StartReportLog("Report_Game.txt", std::to_string(kDataVersion).c_str());
}

void WriteBoxes(FILE* lpFile)
{
    for (const std::string& box : s_Boxes) {
        std::string line = box;
        std::replace(line.begin(), line.end(), '\n', ' ');
        std::fprintf(lpFile, "box %s\n", line.c_str());
    }
}

struct Usage
{
    DWORD nHandles = 0;
    DWORD nGdi = 0;
    SIZE_T nPrivate = 0;
    SIZE_T nPeak = 0;
};

Usage Measure()
{
    Usage u;
    GetProcessHandleCount(GetCurrentProcess(), &u.nHandles);
    u.nGdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    PROCESS_MEMORY_COUNTERS pmc{};
    pmc.cb = sizeof(pmc);
    if (GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof(pmc))) {
        u.nPrivate = pmc.PagefileUsage;
        u.nPeak = pmc.PeakWorkingSetSize;
    }
    return u;
}

int Play(int nFrames, unsigned nSeed, const char* lpOut)
{
    ChildSetUp();
    s_Input.seed(nSeed);
    HWND hWnd = StartGameHere();
    FILE* lpFile = std::fopen(lpOut, "w");
    if (!lpFile)
        return 2;
    if (!hWnd) {
        std::fprintf(lpFile, "frames 0 peak 0 growth 0 0 0\n");
        WriteBoxes(lpFile);
        std::fclose(lpFile);
        return 0;
    }
    Usage warm;
    int nPlayed = 0;
    int nSlow = 0;
    for (; nPlayed < nFrames; ++nPlayed) {
        if (nPlayed % 8 == 0)
            ShuffleKeys();
        PumpMessages();
        if (!IsWindow(hWnd))
            break;
        const DWORD t0 = GetTickCount();
        const bool bOk = g_SceneManager.Frame();
        if (GetTickCount() - t0 > kFrameLimitMs)
            ++nSlow;
        if (!bOk)
            break;
        if (nPlayed == kWarmUpFrames)
            warm = Measure();
    }
    const Usage end = Measure();
    long long nHandles = 0;
    long long nGdi = 0;
    long long nMemory = 0;
    if (nPlayed > kWarmUpFrames) {
        nHandles = static_cast<long long>(end.nHandles) - warm.nHandles;
        nGdi = static_cast<long long>(end.nGdi) - warm.nGdi;
        nMemory = static_cast<long long>(end.nPrivate) - static_cast<long long>(warm.nPrivate);
    }
    std::fprintf(lpFile, "frames %d peak %llu growth %lld %lld %lld slow %d\n", nPlayed,
                 static_cast<unsigned long long>(end.nPeak), nHandles, nGdi, nMemory, nSlow);
    WriteBoxes(lpFile);
    std::fclose(lpFile);
    EndGameHere(hWnd);
    return 0;
}

int Start(const char* lpOut)
{
    ChildSetUp();
    s_Input.seed(1);
    HWND hWnd = StartGameHere();
    int nPlayed = 0;
    if (hWnd) {
        for (; nPlayed < 30; ++nPlayed) {
            PumpMessages();
            if (!IsWindow(hWnd) || !g_SceneManager.Frame())
                break;
        }
    }
    FILE* lpFile = std::fopen(lpOut, "w");
    if (!lpFile)
        return 2;
    std::fprintf(lpFile, "started %d frames %d\n", hWnd ? 1 : 0, nPlayed);
    WriteBoxes(lpFile);
    std::fclose(lpFile);
    if (hWnd)
        EndGameHere(hWnd);
    return 0;
}

// ---- the parent ----------------------------------------------------------------------------------

void ListFiles(const std::string& folder, const std::string& rel, std::vector<std::string>& out)
{
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((folder + "\\" + rel + "\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::string name = fd.cFileName;
        if (name == "." || name == "..")
            continue;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            ListFiles(folder, rel + "\\" + name, out);
        else
            out.push_back(rel + "\\" + name);
    } while (FindNextFileA(h, &fd));
    FindClose(h);
}

std::string ReadAll(const std::string& path)
{
    std::string s;
    FILE* lpFile = std::fopen(path.c_str(), "rb");
    if (!lpFile)
        return s;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof(buf), lpFile)) > 0)
        s.append(buf, n);
    std::fclose(lpFile);
    return s;
}

bool WriteAll(const std::string& path, const std::string& bytes)
{
    FILE* lpFile = std::fopen(path.c_str(), "wb");
    if (!lpFile)
        return false;
    const bool bOk = std::fwrite(bytes.data(), 1, bytes.size(), lpFile) == bytes.size();
    return std::fclose(lpFile) == 0 && bOk;
}

bool WriteIni(const std::string& folder, const std::string& stage)
{
    const std::string ini = "Direct3D=1\nWindowMode=1\nVSync=0\nFreeStage=" + stage + "\nExit\n";
    return WriteAll(folder + "\\System.ini", ini);
}

// A random stage from the sample's palette: random size, blocks, characters and items, and the
// player on a free cell.
bool WriteRandomStage(const cStage& sample, std::mt19937& rng, const std::string& path)
{
    auto pick = [&rng](int a, int b) { return a + static_cast<int>(rng() % static_cast<unsigned>(b - a + 1)); };
    g_Stage = cStage();
    g_Stage.m_strName = "Random";
    const int w = pick(20, 160);
    const int h = pick(15, 40);
    if (g_Stage.SetSize(w, h, 0, 0) != 1)
        return false;
    g_Stage.m_vPalBlock = sample.m_vPalBlock;
    g_Stage.m_vPalChara = sample.m_vPalChara;
    g_Stage.m_vPalItem = sample.m_vPalItem;
    g_Stage.m_vBackLayer = sample.m_vBackLayer;
    g_Stage.m_nBgm = 0;
    const int nBlocks = g_Stage.m_vPalBlock.Size();
    const int nCharas = g_Stage.m_vPalChara.Size();
    const int nItems = g_Stage.m_vPalItem.Size();
    std::vector<int> freeCells;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int nCell = g_Stage.CellIndex(x, y);
            const int r = pick(0, 99);
            if (r < 25 && nBlocks > 1)
                g_Stage.m_vBlockGrid.At(nCell) = g_Stage.m_vPalBlock.At(pick(1, nBlocks - 1));
            else
                freeCells.push_back(nCell);
            if (r >= 25 && r < 29 && nCharas > 2)
                g_Stage.PlaceChara(nCell, g_Stage.m_vPalChara.At(pick(2, nCharas - 1)));
            if (r >= 90 && r < 93 && nItems > 1)
                g_Stage.m_vItemGrid.At(nCell) = g_Stage.m_vPalItem.At(pick(1, nItems - 1));
        }
    }
    if (freeCells.empty() || nCharas < 2)
        return false;
    g_Stage.PlaceChara(freeCells[rng() % freeCells.size()], g_Stage.m_vPalChara.At(1));
    return g_Stage.SaveToPath(path.c_str()) == 1;
}

// Damages one random file of the project's data folder: cut short, a few bytes changed, or removed.
std::string Damage(const std::string& folder, std::mt19937& rng)
{
    std::vector<std::string> files;
    ListFiles(folder, "data", files);
    if (files.empty())
        return "nothing to damage";
    const std::string rel = files[rng() % files.size()];
    const std::string path = folder + "\\" + rel;
    std::string bytes = ReadAll(path);
    switch (rng() % 3) {
    case 0:
        bytes.resize(bytes.empty() ? 0 : rng() % bytes.size());
        WriteAll(path, bytes);
        return "cut " + rel;
    case 1: {
        const int n = 1 + static_cast<int>(rng() % 8);
        for (int i = 0; i < n && !bytes.empty(); ++i)
            bytes[rng() % bytes.size()] = static_cast<char>(rng() & 0xFF);
        WriteAll(path, bytes);
        return "bytes " + rel;
    }
    default:
        DeleteFileA(path.c_str());
        return "removed " + rel;
    }
}

struct Totals
{
    long long nFrames = 0;
    int nPlays = 0;
    int nProjects = 0;
    unsigned long long nPeak = 0;
    std::map<std::string, int> boxes;
    std::vector<std::string> faults;
};

// Reads a child's OUT_FILE; the boxes go to the totals, unexpected ones also to the faults.
std::vector<std::string> ReadReport(const std::string& out, std::string& first, Totals& totals)
{
    std::vector<std::string> boxes;
    const std::string text = ReadAll(out);
    std::size_t pos = 0;
    bool bFirst = true;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (bFirst) {
            first = line;
            bFirst = false;
        } else if (line.compare(0, 4, "box ") == 0) {
            boxes.push_back(line.substr(4));
            ++totals.boxes[line.substr(4)];
        }
    }
    return boxes;
}

bool PlayOne(const std::string& folder, const std::string& stage, int nFrames, unsigned nSeed, Totals& totals)
{
    const std::string label = "play " + stage + " seed " + std::to_string(nSeed);
    if (!WriteIni(folder, stage)) {
        totals.faults.push_back(label + ": cannot write System.ini");
        return false;
    }
    const std::string out = folder + "\\soak_play.txt";
    DeleteFileA(out.c_str());
    const std::string cmd = "\"" + ThisProgram() + "\" --play " + std::to_string(nFrames) + " " +
                            std::to_string(nSeed) + " \"" + out + "\"";
    DWORD nCode = 0;
    const int r = RunChild(cmd, folder, kStartLimitMs + static_cast<DWORD>(nFrames) * 200, &nCode);
    ++totals.nPlays;
    if (r != 0 || nCode != 0) {
        char szText[64];
        std::snprintf(szText, sizeof(szText), r == 1 ? ": hang" : ": ended with code 0x%lx",
                      static_cast<unsigned long>(nCode));
        totals.faults.push_back(label + szText);
        return false;
    }
    std::string first;
    const std::vector<std::string> boxes = ReadReport(out, first, totals);
    int nPlayed = 0;
    unsigned long long nPeak = 0;
    long long nHandles = 0, nGdi = 0, nMemory = 0;
    int nSlow = 0;
    if (std::sscanf(first.c_str(), "frames %d peak %llu growth %lld %lld %lld slow %d", &nPlayed, &nPeak, &nHandles,
                    &nGdi, &nMemory, &nSlow) < 5) {
        totals.faults.push_back(label + ": no figures");
        return false;
    }
    totals.nFrames += nPlayed;
    totals.nPeak = std::max(totals.nPeak, nPeak);
    bool bOk = true;
    for (const std::string& box : boxes) {
        totals.faults.push_back(label + ": unexpected box " + box);
        bOk = false;
    }
    if (nPlayed == 0) {
        totals.faults.push_back(label + ": the game did not start");
        bOk = false;
    }
    if (nSlow > 0 || nHandles > static_cast<long long>(kHandleGrowth) || nGdi > static_cast<long long>(kGdiGrowth) ||
        nMemory > static_cast<long long>(kMemoryGrowth)) {
        totals.faults.push_back(label + ": slow frames " + std::to_string(nSlow) + ", growth of handles " +
                                std::to_string(nHandles) + ", GDI objects " + std::to_string(nGdi) + ", memory " +
                                std::to_string(nMemory));
        bOk = false;
    }
    return bOk;
}

bool StartDamaged(const std::string& base, const std::string& folder, std::mt19937& rng, Totals& totals)
{
    // The data folder back as the sample wrote it, then damaged.
    std::vector<std::string> files;
    ListFiles(folder, "data", files);
    for (const std::string& rel : files)
        DeleteFileA((folder + "\\" + rel).c_str());
    CopyTree(base + "\\data", folder + "\\data");
    // The settings of a windowed Direct3D start, so that no launcher waits for a person.
    const std::vector<std::string>& stages = SampleStagePaths();
    const std::string& stage = stages[rng() % stages.size()];
    WriteIni(folder, stage.substr(0, stage.rfind('_')));
    const std::string what = Damage(folder, rng);
    const std::string label = "start after " + what;
    const std::string out = folder + "\\soak_start.txt";
    DeleteFileA(out.c_str());
    DWORD nCode = 0;
    const int r = RunChild("\"" + ThisProgram() + "\" --start \"" + out + "\"", folder, kStartLimitMs, &nCode);
    ++totals.nProjects;
    if (r != 0 || nCode != 0) {
        char szText[64];
        std::snprintf(szText, sizeof(szText), r == 1 ? ": hang" : ": ended with code 0x%lx",
                      static_cast<unsigned long>(nCode));
        totals.faults.push_back(label + szText);
        return false;
    }
    std::string first;
    const std::vector<std::string> boxes = ReadReport(out, first, totals);
    int bStarted = 0;
    if (std::sscanf(first.c_str(), "started %d", &bStarted) != 1) {
        totals.faults.push_back(label + ": no figures");
        return false;
    }
    // A damaged file that the game refuses ends in its load-failure box; a change the records
    // still read (a byte of a name, a picture) may start. Any other box is a fault.
    bool bOk = true;
    for (const std::string& box : boxes) {
        if (box.find(kLoadFailureText) == std::string::npos) {
            totals.faults.push_back(label + ": unexpected box " + box);
            bOk = false;
        }
    }
    if (!bStarted && boxes.empty()) {
        totals.faults.push_back(label + ": start-up failed without a box");
        bOk = false;
    }
    return bOk;
}

int Soak(const std::string& workArg, unsigned nSeed, int nFrames, int nRandomStages, int nDamaged, int nRounds)
{
    char szWork[MAX_PATH];
    if (!GetFullPathNameA(workArg.c_str(), MAX_PATH, szWork, nullptr))
        return 2;
    const std::string work = szWork;
    CreateDirectoryA(work.c_str(), nullptr);
    const std::string base = work + "\\base";
    const std::string play = work + "\\play";
    const std::string damaged = work + "\\damaged";
    const std::string error = WriteSampleProject(base);
    if (!error.empty()) {
        std::fprintf(stderr, "sample project: %s\n", error.c_str());
        return 2;
    }
    if (!CopyTree(base, play) || !CopyTree(base, damaged)) {
        std::fprintf(stderr, "cannot copy the sample project\n");
        return 2;
    }
    cStage sample;
    if (sample.LoadFromPath((base + "\\" + SampleStagePaths().at(0)).c_str()) != 1) {
        std::fprintf(stderr, "cannot load the sample stage\n");
        return 2;
    }

    std::mt19937 rng(nSeed);
    Totals totals;
    for (int nRound = 0; nRound < nRounds; ++nRound) {
        for (const std::string& path : SampleStagePaths())
            PlayOne(play, path.substr(0, path.rfind('_')), nFrames, static_cast<unsigned>(rng()), totals);
        for (int i = 0; i < nRandomStages; ++i) {
            const std::string stage = "data\\stgk\\Random" + std::to_string(i) + ".stgk";
            if (!WriteRandomStage(sample, rng, play + "\\" + stage + "_" + std::to_string(kDataVersion))) {
                totals.faults.push_back("cannot write " + stage);
                continue;
            }
            PlayOne(play, stage, nFrames, static_cast<unsigned>(rng()), totals);
        }
        for (int i = 0; i < nDamaged; ++i)
            StartDamaged(base, damaged, rng, totals);
    }

    std::printf("seed %u: %lld frames played in %d plays, %d damaged projects started, peak working set %.1f MB\n",
                nSeed, totals.nFrames, totals.nPlays, totals.nProjects, static_cast<double>(totals.nPeak) / 1048576.0);
    for (const auto& box : totals.boxes)
        std::printf("  box x%d: %s\n", box.second, box.first.c_str());
    for (const std::string& fault : totals.faults)
        std::printf("FAULT %s\n", fault.c_str());
    return totals.faults.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 5 && std::strcmp(argv[1], "--play") == 0)
        return Play(std::atoi(argv[2]), static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)), argv[4]);
    if (argc >= 3 && std::strcmp(argv[1], "--start") == 0)
        return Start(argv[2]);
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: kestrel_soak WORK_FOLDER [--seed S] [--frames N] [--random-stages K] "
                             "[--damaged D] [--rounds R]\n");
        return 2;
    }
    unsigned nSeed = 46;
    int nFrames = 300;
    int nRandom = 2;
    int nDamaged = 6;
    int nRounds = 1;
    for (int i = 2; i + 1 < argc; i += 2) {
        const int n = std::max(0, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--seed") == 0)
            nSeed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
        else if (std::strcmp(argv[i], "--frames") == 0)
            nFrames = n;
        else if (std::strcmp(argv[i], "--random-stages") == 0)
            nRandom = n;
        else if (std::strcmp(argv[i], "--damaged") == 0)
            nDamaged = n;
        else if (std::strcmp(argv[i], "--rounds") == 0)
            nRounds = std::max(1, n);
    }
    return Soak(argv[1], nSeed, nFrames, nRandom, nDamaged, nRounds);
}
