#include "tools/bench/VariedStage.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "project/CondList.h"
#include "project/Globals.h"
#include "project/Inherit.h"
#include "project/Move.h"
#include "project/Shot.h"
#include "project/Stage.h"
#include "tools/bench/BenchTools.h"

namespace {

// Stage palette entries of each kind (entry 0 is the empty default), and the seed of the palette,
// which every varied stage shares (a project's stages are saved with the palette of g_Stage).
constexpr int kPalette = 64;
constexpr std::uint64_t kPaletteSeed = 0x5EED;
// The seed of the large varied stage.
constexpr std::uint64_t kStageSeed = 20261215;

// splitmix64: the same numbers on every machine and compiler.
class cRandom
{
public:
    explicit cRandom(std::uint64_t nSeed) : m_n(nSeed) {}
    std::uint64_t Next()
    {
        std::uint64_t z = (m_n += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 to n - 1.
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    // True with a chance of 1 in n.
    bool OneIn(int n) { return Below(n) == 0; }

private:
    std::uint64_t m_n;
};

std::string RandomText(cRandom& rnd, int nMaxLength)
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 _";
    std::string text(static_cast<std::size_t>(rnd.Below(nMaxLength + 1)), ' ');
    for (char& c : text)
        c = kLetters[rnd.Below(static_cast<int>(sizeof kLetters) - 1)];
    return text;
}

// Every registered member of a record: small random numbers of the member's width, random texts.
void RandomMembers(cSerialObj& record, cRandom& rnd)
{
    for (const SerialPlainEntry& entry : record.PlainEntries()) {
        for (std::int32_t i = 0; i < entry.nCount; ++i) {
            char* p = static_cast<char*>(entry.lpData) + static_cast<std::size_t>(i) * entry.nWidth;
            switch (entry.nWidth) {
            case 1: {
                const std::uint8_t n = static_cast<std::uint8_t>(rnd.Below(4));
                std::memcpy(p, &n, 1);
                break;
            }
            case 2: {
                const std::int16_t n = static_cast<std::int16_t>(rnd.Below(64));
                std::memcpy(p, &n, 2);
                break;
            }
            case 4: {
                const std::int32_t n = rnd.Below(1000);
                std::memcpy(p, &n, 4);
                break;
            }
            default: {
                const double d = rnd.Below(4000) / 8.0;
                std::memcpy(p, &d, 8);
                break;
            }
            }
        }
    }
    for (const SerialStrEntry& entry : record.StrEntries())
        *entry.lpStr = RandomText(rnd, 12);
}

cCondVector RandomConds(cRandom& rnd, int nMax)
{
    cCondVector conds(static_cast<std::size_t>(rnd.Below(nMax + 1)));
    for (cCond& cond : conds) {
        RandomMembers(cond, rnd);
        cond.m_byKind = static_cast<std::uint8_t>(1 + rnd.Below(7));
    }
    return conds;
}

// A command of the character set (bItem false) or of the item set, with the parameter count of
// its kind and the parameter records the kinds that use them hold.
cEdCmd RandomCmd(cRandom& rnd, bool bItem)
{
    cEdCmd cmd;
    RandomMembers(cmd, rnd);
    cmd.m_bySet = static_cast<std::int8_t>(bItem ? 1 : 0);
    cmd.m_byKind = static_cast<std::int8_t>(bItem ? 2 + rnd.Below(kItemCmdKindCount - 2) : 1 + rnd.Below(kCmdKindCount - 1));
    if (!rnd.OneIn(3))
        cmd.m_strText.clear();
    const int k = cmd.CharaKind();
    if ((k >= 2 && k <= 8) || k == 20)
        RandomMembers(*cmd.NewMove(), rnd);
    if (k >= 11 && k <= 15)
        RandomMembers(*cmd.NewShot(), rnd);
    if (k == 16) {
        cCondList* lpList = cmd.NewCondList();
        RandomMembers(*lpList, rnd);
        lpList->m_vConds = RandomConds(rnd, 2);
    }
    cmd.m_vParams.resize(static_cast<std::size_t>(std::max(0, cmd.ParamCount())));
    for (std::int32_t& n : cmd.m_vParams)
        n = rnd.Below(rnd.OneIn(4) ? 1000 : 8);
    return cmd;
}

cCowVector<cEdCmd> RandomCmds(cRandom& rnd, bool bItem, int nMin, int nMax)
{
    cVector<cEdCmd> cmds;
    for (int n = nMin + rnd.Below(nMax - nMin + 1); n > 0; --n)
        cmds.push_back(RandomCmd(rnd, bItem));
    return cCowVector<cEdCmd>(std::move(cmds));
}

cCowVector<cEdFlow> RandomFlows(cRandom& rnd)
{
    cVector<cEdFlow> flows(static_cast<std::size_t>(1 + rnd.Below(3)));
    for (cEdFlow& flow : flows) {
        RandomMembers(flow, rnd);
        flow.m_byFlowId = static_cast<std::uint8_t>(1 + rnd.Below(26));
        flow.m_byTrigger = static_cast<std::int8_t>(rnd.Below(23));
        flow.m_byKeyEase = static_cast<std::uint8_t>(rnd.Below(16));
        flow.m_vCond = RandomConds(rnd, 2);
        flow.m_vCmd = RandomCmds(rnd, false, 1, 4);
    }
    return cCowVector<cEdFlow>(std::move(flows));
}

// The registered members of each kind at random, then what makes the record a sound one: a
// graphic, no inheritance of its own (the caller sets it), a computer character.
template <class T>
T RandomRecord(cRandom& rnd)
{
    T record;
    RandomMembers(record, rnd);
    record.m_byInheritSrc = kInheritNone;
    record.m_sInheritNo = 0;
    record.m_sGraphicNo = static_cast<std::int16_t>(1 + rnd.Below(999));
    record.m_vCond = RandomConds(rnd, 1);
    return record;
}

cEdBlock RandomBlock(cRandom& rnd)
{
    return RandomRecord<cEdBlock>(rnd);
}

cEdChara RandomChara(cRandom& rnd)
{
    cEdChara chara = RandomRecord<cEdChara>(rnd);
    chara.m_byOperation = cEdChara::kOperationComputer;
    chara.m_byGiant = static_cast<std::uint8_t>(1 + rnd.Below(3));
    chara.m_vFlow = RandomFlows(rnd);
    return chara;
}

cEdItem RandomItem(cRandom& rnd)
{
    cEdItem item = RandomRecord<cEdItem>(rnd);
    item.m_vCmd = RandomCmds(rnd, true, 1, 3);
    return item;
}

std::vector<std::uint8_t> RandomFlags(cRandom& rnd, int nGroups)
{
    std::vector<std::uint8_t> flags(static_cast<std::size_t>(nGroups));
    for (std::uint8_t& flag : flags)
        flag = static_cast<std::uint8_t>(rnd.Below(2));
    return flags;
}

// The name of a placed record: random, with its grid and cell, so that no two are alike.
void NameForCell(std::string& name, char cGrid, int nCell)
{
    name += '#';
    name += cGrid;
    name += std::to_string(nCell);
}

// A placed record: one in four takes a random choice of groups from a random palette entry (its
// own values stay in the other groups), the rest are their own.
template <class T, class Make, class Inherit>
T PlacedRecord(cRandom& rnd, Make make, Inherit inherit, int nGroups, char cGrid, int nCell)
{
    T record = make(rnd);
    NameForCell(record.m_strName, cGrid, nCell);
    if (rnd.OneIn(4))
        inherit(record, kInheritStage, 1 + rnd.Below(kPalette - 1), RandomFlags(rnd, nGroups));
    return record;
}

} // namespace

void FillVariedStage(int nWidth, int nHeight, std::uint64_t nSeed)
{
    cRandom rnd(kPaletteSeed);
    cStage& st = g_Stage;
    st.ResetToDefault();
    st.SetSize(nWidth, nHeight, 0, 0);
    st.m_strName = "varied";
    st.m_vPalBlock.resize(kPalette);
    st.m_vPalChara.resize(kPalette);
    st.m_vPalItem.resize(kPalette);
    for (int i = 1; i < kPalette; ++i) {
        st.m_vPalBlock.At(i) = RandomBlock(rnd);
        st.m_vPalChara.At(i) = RandomChara(rnd);
        st.m_vPalItem.At(i) = RandomItem(rnd);
    }
    rnd = cRandom(nSeed);
    for (int y = 0; y < nHeight; ++y) {
        for (int x = 0; x < nWidth; ++x) {
            const int c = st.CellIndex(x, y);
            const std::size_t n = static_cast<std::size_t>(c);
            st.m_vBlockGrid[n] = PlacedRecord<cEdBlock>(rnd, RandomBlock, SetInheritSource, kBlockGroupCount, 'b', c);
            if (rnd.OneIn(2))
                st.m_vCharaGrid[n] = PlacedRecord<cEdChara>(rnd, RandomChara, SetInheritSourceChara, kCharaGroupCount, 'c', c);
            if (rnd.Below(5) < 2)
                st.m_vItemGrid[n] = PlacedRecord<cEdItem>(rnd, RandomItem, SetInheritSourceItem, kItemGroupCount, 'i', c);
        }
    }
}

bool WriteVariedStage(const char* lpPath, int nSize)
{
    FillVariedStage(nSize, nSize, kStageSeed);
    return g_Stage.SaveToPath(lpPath) != 0;
}

namespace {

// FNV-1a of a file's bytes: equal figures in two runs of the table (before and after a change of
// the record layer) say that the saves wrote the same bytes.
std::uint64_t Fingerprint(const std::vector<char>& bytes)
{
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (char c : bytes)
        h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
    return h;
}

} // namespace

void VariedStageTable(int nSize, int nRuns, int nFresh)
{
    const std::string path = "data\\stgk\\Varied-1.stgk_890";
    const std::string resaved = "raw\\varied.resave";
    FillVariedStage(nSize, nSize, kStageSeed);
    const double dSave = TimeMedian(nRuns, [&] {
        if (!g_Stage.SaveToPath(path.c_str()))
            Fail("cannot save the varied stage");
    });
    const std::uint64_t nBytes = FileSize(path);
    std::vector<char> raw;
    const double dFread = TimeMedian(nRuns, [&] { RawFread(path, raw); });
    const double dRawWrite = TimeMedian(nRuns, [&] { RawWrite("raw\\varied.raw", raw); });
    const double dLoad = TimeMedian(nRuns, [&] {
        if (!g_Stage.LoadFromPath(path.c_str()))
            Fail("cannot load the varied stage");
    });
    // The loaded stage saved again gives the bytes it was loaded from.
    std::vector<char> again;
    if (!g_Stage.SaveToPath(resaved.c_str()))
        Fail("cannot save the loaded varied stage");
    RawFread(resaved, again);
    if (again != raw)
        Fail("the loaded varied stage saves other bytes");

    std::printf("\nvaried stage %d x %d (seeded; placed records mostly their own), file %.1f MB, fingerprint "
                "%016llx\n",
                nSize, nSize, static_cast<double>(nBytes) / 1048576.0, static_cast<unsigned long long>(Fingerprint(raw)));
    PrintRow({"varied stage load", dLoad, dFread, "fread", nBytes});
    PrintRow({"varied stage save", dSave, dRawWrite, "WriteFile", nBytes});
    if (nFresh > 0) {
        const FreshLoads fresh = RunFreshLoads(path, nFresh);
        const double dMs = Median(fresh.vMs);
        const std::uint64_t nPeak = fresh.nPeakMax - fresh.nBeforeMin;
        std::printf("%-26s median %.1f ms (x %.1f fread), peak working set %.1f MB above the %.1f MB before the "
                    "load: %.2f x the file size\n",
                    "varied fresh loads", dMs, dFread > 0 ? dMs / dFread : 0.0, static_cast<double>(nPeak) / 1048576.0,
                    static_cast<double>(fresh.nBeforeMin) / 1048576.0,
                    static_cast<double>(nPeak) / static_cast<double>(nBytes));
        // What memory alone costs here: a first write to each new page of the file's size and of
        // the fresh load's peak, on all the processors at once (no load can hold the stage in
        // less memory than it touches for the first time).
        const int nTouchRuns = 3;
        const double dTouchFile = FirstTouchMs(nBytes, nTouchRuns);
        const double dTouchPeak = FirstTouchMs(nPeak, nTouchRuns);
        std::printf("%-26s %.1f MB (the file): %.1f ms (x %.1f fread); %.1f MB (the peak): %.1f ms (x %.1f fread); "
                    "on %d threads\n",
                    "first touch of new memory", static_cast<double>(nBytes) / 1048576.0, dTouchFile,
                    dFread > 0 ? dTouchFile / dFread : 0.0, static_cast<double>(nPeak) / 1048576.0, dTouchPeak,
                    dFread > 0 ? dTouchPeak / dFread : 0.0, ProcessorCount());
        std::fflush(stdout);
    }
    ProjectTable("varied project", 'V', nSize, nRuns, [](int nWidth, int nHeight, const std::string& stagePath, int i) {
        FillVariedStage(nWidth, nHeight, kStageSeed + 1 + static_cast<std::uint64_t>(i));
        if (!g_Stage.SaveToPath(stagePath.c_str()))
            Fail("cannot write a varied project stage");
    });
}
