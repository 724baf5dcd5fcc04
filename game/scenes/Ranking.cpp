// Ranking records, their files and the ranking panel.
#include "game/scenes/Ranking.h"

#include <cstdio>
#include <cstring>

#include "common/Path.h"
#include "common/StrUtil.h"
#include "game/app/GameGlobals.h"
#include "game/display/Blit.h"
#include "game/display/Font.h"
#include "game/scenes/GameDialogs.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/StageResult.h"
#include "game/scenes/StorySave.h"
#include "game/scenes/UserFile.h"
#include "project/Globals.h"

namespace
{
constexpr int kBmpAccessory = 50;
constexpr int kTermCategory = 5;   // System texts 5..9: the category labels
constexpr int kTermSwitchHint = 25; // "Vキーでジャンルの切り替え"
constexpr int kPathSize = 260;
// The heading's place in the panel drawn at (x, y): inside the box (the window at (x + 1, y + 1) in
// its frame), its glyphs clear of the frame's top-left corner and of the first place's row at y + 16.
constexpr int kHeadingDx = 8;
constexpr int kHeadingDy = 3;
// Files up to this version may hold other than five rankings, and rankings 3 and 4 in order 0.
constexpr std::uint32_t kLastOldRankingVersion = 180;
// The order of each category's ranking: a shorter clear time ranks higher, larger values otherwise.
constexpr std::int32_t kOrders[cRankingSet::kRankings] = {1, 1, 0, 1, 1};

// The folder, file name and extension of a world's ranking file, whatever its length; empty for a
// mode without rankings.
std::string RankingFileText(int nMode, const char* lpWorldPath, int bVarSet, int nVarNo, int nValue)
{
    static const char* const kFolders[] = {"user_data\\story\\", "user_data\\challenge\\", "user_data\\free\\"};
    if (nMode < 0 || nMode > 2)
        return std::string();
    std::string key = lpWorldPath ? lpWorldPath : "";
    if (nMode == 0)
        AppendVarKey(key, bVarSet, nVarNo, nValue);
    // Stripped in a buffer of its own length: a name too long for a path is still named whole.
    std::vector<char> name(key.begin(), key.end());
    name.push_back('\0');
    StripToFileName(name.data());
    return kFolders[nMode] + std::string(name.data()) + "rkg";
}

// Whether the ranking of a category holds what the game writes; the first value refused goes to
// the check under the name "m_vRankings[<category>]..." (names are made only for it).
bool RankingAllowed(const cRanking& ranking, int nCategory, cValueCheck& check)
{
    std::string name;
    StrFormat(name, "m_vRankings[%d]", nCategory);
    if (!check.Range((name + ".m_nOrder").c_str(), ranking.m_nOrder, kOrders[nCategory], kOrders[nCategory]) ||
        !check.Range((name + ".m_vEntries の数").c_str(), static_cast<std::int64_t>(ranking.m_vEntries.size()),
                     cRanking::kPlaces, cRanking::kPlaces))
        return false;
    bool bEmptySeen = false;
    const cRankingEntry* lpPrev = nullptr;
    for (size_t i = 0; i < ranking.m_vEntries.size(); ++i) {
        const cRankingEntry& e = ranking.m_vEntries[i];
        const auto field = [&](const char* lpField) {
            std::string text;
            StrFormat(text, "%s.m_vEntries[%d]%s", name.c_str(), static_cast<int>(i), lpField);
            return text;
        };
        if (e.m_bUsed == 0) {
            // An empty place: nothing in it, and none used after it. A place that holds a name or a
            // value is refused for its flag, which marks it empty.
            if (!e.m_strName.empty()) {
                cValueCheck held;
                held.Text("m_strName", false, e.m_strName);
                return check.That(field(".m_bUsed").c_str(), false, "0 (holding " + held.Why() + ")");
            }
            if (e.m_nValue != 0)
                return check.That(field(".m_bUsed").c_str(), false,
                                  "0 (holding m_nValue = " + std::to_string(e.m_nValue) + ")");
            bEmptySeen = true;
            continue;
        }
        if (e.m_bUsed != 1)
            return check.Flag(field(".m_bUsed").c_str(), e.m_bUsed);
        if (bEmptySeen)
            return check.That(field(".m_bUsed").c_str(), false, "1 (after an empty place)");
        if (e.m_nValue < 0)
            return check.NotBelowZero(field(".m_nValue").c_str(), e.m_nValue);
        if (!IsRankName(e.m_strName))
            return check.Text(field(".m_strName").c_str(), false, e.m_strName);
        if (lpPrev && (ranking.m_nOrder == 0 ? e.m_nValue < lpPrev->m_nValue : e.m_nValue > lpPrev->m_nValue)) {
            std::string shown;
            StrFormat(shown, "%d (%d before it)", e.m_nValue, lpPrev->m_nValue);
            return check.That(field(".m_nValue").c_str(), false, shown);
        }
        lpPrev = &e;
    }
    return true;
}

// Draws with Font16's layout-text switch off when the System data sets it, so that the text is
// drawn exactly as it stands.
void DrawLiteral(DDSURFACEDATA* lpSurface, int x, int y, const char* lpText)
{
    const int bPrev = Font16.m_bSymbols;
    if (g_SystemData.m_bSymbolText)
        Font16.m_bSymbols = 0;
    Font16.DrawText(lpSurface, x, y, lpText);
    Font16.m_bSymbols = bPrev;
}
} // namespace

cRankingSet g_Rankings;

void cRankingEntry::RegisterMembers(std::uint32_t)
{
    ClearRegistrations();
    Add(m_bUsed);
    Add(m_strName);
    Add(m_nValue);
}

cRanking::cRanking()
{
    Clear();
    m_vEntries.resize(kPlaces);
}

void cRanking::RegisterMembers(std::uint32_t)
{
    ClearRegistrations();
    cSerialObj::Add(m_nOrder);
}

int cRanking::Load(cDataFile& file)
{
    return cSerialObj::Load(file) && LoadRecordVector(file, m_vEntries);
}

int cRanking::Save(cDataFile& file)
{
    return cSerialObj::Save(file) && SaveRecordVector(file, m_vEntries);
}

void cRanking::ClearRanking()
{
    Clear();
    m_vEntries.resize(kPlaces);
}

int cRanking::FindInsertPos(std::int32_t nValue) const
{
    for (size_t i = 0; i < m_vEntries.size(); ++i) {
        const cRankingEntry& e = m_vEntries[i];
        if (!e.m_bUsed || (m_nOrder == 0 && e.m_nValue > nValue) || (m_nOrder == 1 && e.m_nValue < nValue))
            return static_cast<int>(i);
    }
    return -1;
}

void cRanking::Add(const std::string& strName, std::int32_t nValue)
{
    const int p = FindInsertPos(nValue);
    if (p < 0 || m_vEntries.empty())
        return;
    cRankingEntry entry;
    entry.m_bUsed = 1;
    entry.m_strName = strName;
    entry.m_nValue = nValue;
    m_vEntries.insert(m_vEntries.begin() + p, entry);
    m_vEntries.pop_back();
}

int cRankingSet::Load(cDataFile& file)
{
    return LoadAllOrNothing(*this, file, &cRankingSet::LoadInPlace);
}

int cRankingSet::LoadInPlace(cDataFile& file)
{
    const std::uint32_t nLoose = file.LooseTexts();
    if (!cSerialObj::Load(file) || !LoadRecordVector(file, m_vRankings)) {
        ReportUserFileRefused(file.Path(), UserFileFault::Cut);
        return 0;
    }
    // Every caller indexes five rankings; only the oldest files may hold another number.
    const size_t nRead = m_vRankings.size();
    if (g_FileDataVersion <= kLastOldRankingVersion) {
        if (nRead > static_cast<size_t>(kRankings))
            m_vRankings.resize(kRankings);
        const cRankingSet defaults;
        for (size_t i = nRead; i < static_cast<size_t>(kRankings); ++i)
            m_vRankings.push_back(defaults.m_vRankings[i]);
        m_vRankings[3].m_nOrder = 1;
        m_vRankings[4].m_nOrder = 1;
    }
    std::string why;
    if (file.LooseTexts() != nLoose || !ValuesAllowed(&why)) {
        file.Fail();
        ReportUserFileRefused(file.Path(), why.empty() ? UserFileFault::Cut : UserFileFault::NeverWritten, why);
        return 0;
    }
    return 1;
}

bool cRankingSet::ValuesAllowed(std::string* lpWhy) const
{
    cValueCheck check;
    bool bAllowed = check.Range("m_vRankings の数", static_cast<std::int64_t>(m_vRankings.size()), kRankings, kRankings);
    for (int i = 0; bAllowed && i < kRankings; ++i)
        bAllowed = RankingAllowed(m_vRankings[static_cast<size_t>(i)], i, check);
    if (lpWhy)
        *lpWhy = check.Why();
    return check.Passed();
}

bool IsRankName(const std::string& name)
{
    int nChars = 0;
    for (size_t i = 0; i < name.size(); ++i, ++nChars) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7F)
            return false;
        if (IsDbcsLeadByte932(c)) {
            if (!IsDbcsPair(name.c_str() + i))
                return false;
            ++i;
        }
    }
    return nChars <= kRankNameChars;
}

int cRankingSet::Save(cDataFile& file)
{
    return cSerialObj::Save(file) && SaveRecordVector(file, m_vRankings);
}

void cRankingSet::Reset()
{
    m_vRankings.assign(kRankings, cRanking());
    for (int i = 0; i < kRankings; ++i)
        m_vRankings[i].m_nOrder = kOrders[i];
}

void cRankingSet::Draw(DDSURFACEDATA* lpSurface, int x, int y, int nCategory, int nHighlight) const
{
    if (nCategory >= 0 && nCategory < static_cast<int>(m_vRankings.size()))
        DrawRanking(m_vRankings[nCategory], lpSurface, x, y, nCategory, nHighlight);
}

int RankingFilePath(char* lpOut, int nMode, const char* lpWorldPath, int bVarSet, int nVarNo, int nValue)
{
    lpOut[0] = '\0';
    const std::string path = RankingFileText(nMode, lpWorldPath, bVarSet, nVarNo, nValue);
    if (path.empty() || path.size() >= static_cast<size_t>(kPathSize))
        return 0;
    std::snprintf(lpOut, kPathSize, "%s", path.c_str());
    return 1;
}

int LoadRanking(cRankingSet& set, int nMode, const char* lpWorldPath, int bVarSet, int nVarNo, int nValue,
                UserFileRead use)
{
    char szPath[kPathSize];
    if (RankingFilePath(szPath, nMode, lpWorldPath, bVarSet, nVarNo, nValue) && LoadUserFile(set, szPath, use))
        return 1;
    set.Reset();
    return 0;
}

int SaveRanking(cRankingSet& set, int nMode, const char* lpWorldPath, int bVarSet, int nVarNo, int nValue)
{
    char szPath[kPathSize];
    if (!RankingFilePath(szPath, nMode, lpWorldPath, bVarSet, nVarNo, nValue)) {
        // A mode without rankings has no file to write; a name too long for a path is a failure.
        const std::string path = RankingFileText(nMode, lpWorldPath, bVarSet, nVarNo, nValue);
        if (!path.empty())
            TellUserFileNotSaved(path.c_str());
        return 0;
    }
    return SaveUserFile(set, szPath);
}

int CountRankCategories(int nMode)
{
    if (nMode < 0 || nMode >= g_SystemData.m_vRanking.Size())
        return 0;
    int n = 0;
    for (uint8_t b : g_SystemData.m_vRanking.At(nMode).m_vItems)
        n += b != 0;
    return n;
}

std::string RankingTitle(int nCategory)
{
    // The game's font gives every character a cell of its own, a half-width one too: the English
    // word, two cells longer than the Japanese one, is followed by two blanks fewer, so the label
    // stands in the same cell and the title ends where the Japanese one does.
    std::string title;
    StrFormat(title, g_SystemIni.m_nEnglish ? "Ranking  %s" : "ランキング    %s",
              g_SystemData.Term(kTermCategory + nCategory));
    return title;
}

void DrawRanking(const cRanking& ranking, DDSURFACEDATA* lpSurface, int x, int y, int nCategory, int nHighlight)
{
    Font16.DrawWindow(lpSurface, x + 1, y + 1, 270, 350);
    const std::string title = RankingTitle(nCategory);
    if (g_SystemIni.m_nEnglish)
        DrawLiteral(lpSurface, x + kHeadingDx, y + kHeadingDy, title.c_str());
    else
        Font16.DrawText(lpSurface, x + kHeadingDx, y + kHeadingDy, title.c_str());
    const int nPlaces = static_cast<int>(ranking.m_vEntries.size());
    if (nPlaces == 0)
        return;
    {
        const int nWidth = nCategory == 2 ? 8 : CountDigits(ranking.m_vEntries[0].m_nValue);
        std::string text;
        for (int i = 0; i < nPlaces; ++i) {
            const cRankingEntry& e = ranking.m_vEntries[i];
            if (!e.m_bUsed)
                continue;
            const int ry = y + 16 * (i + 1);
            Font16.DrawTextF(lpSurface, x + 16, ry, "%d", i + 1);
            DrawLiteral(lpSurface, x + 64, ry, e.m_strName.c_str());
            if (nCategory == 2) {
                FormatTime(text, e.m_nValue);
                Font16.DrawText(lpSurface, x + 144, ry, text.c_str());
            } else {
                Font16.DrawTextF(lpSurface, x + 16 * (nWidth + 9 - CountDigits(e.m_nValue)), ry, "%d", e.m_nValue);
            }
        }
    }
    if (CountRankCategories(g_SceneManager.m_nPlayMode) > 1) {
        const char* lpHint = g_SystemData.Term(kTermSwitchHint);
        Font16.DrawText(lpSurface, x + 136 - 8 * CountTextChars(lpHint), y + 16 * (nPlaces + 1), lpHint);
    }
    if (nHighlight != -1)
        DDBlt(lpSurface, x, y + 16 * (nHighlight + 1), 16, 16, &g_SystemSurfaces[kBmpAccessory], 16, 48, 1);
}
