#pragma once
// The high-score tables: five rankings per world and play mode (one per ranking category: 0 world
// score, 1 remaining time, 2 clear time, 3 remaining HP, 4 remaining SP), each of 20 places.
//
// Ranking file (user_data\<story|challenge|free>\<world>.rkg, little-endian, the record layout):
//   u32 data version, u32 0, u32 0 (the set has no members), u32 R rankings (5), then per ranking:
//   u32 1, i32 m_nOrder, u32 0, u32 E places (20), then per place: u32 2, i32 m_bUsed,
//   i32 m_nValue, u32 1, the name (u32 length + 1, then the text and its NUL when not empty).
// Five rankings of empty places take 2096 bytes. A file is damaged (the set is reset) when it holds
// other than five rankings (files up to version 180 are brought to five), a ranking in another order
// than its category's or with other than 20 places, a used flag other than 0 or 1, a used place
// after an empty one, used places out of their order, a value below 0, a name the name dialog could
// not give, an empty place with a name or a value, or a text stored without its NUL. Why is written
// to the report log (UserFile.h).
#include <cstdint>
#include <string>
#include <vector>

#include "common/SerialObj.h"
#include "game/scenes/UserFile.h"

struct DDSURFACEDATA;

// One place of a ranking.
class cRankingEntry : public cSerialObj
{
public:
    cRankingEntry() { Clear(); }
    void RegisterMembers(std::uint32_t nVersion) override;

    std::int32_t m_bUsed = 0;
    std::string m_strName;
    std::int32_t m_nValue = 0;
};

// The ranking of one category.
class cRanking : public cSerialObj
{
public:
    static constexpr int kPlaces = 20;

    // Order 0 and 20 empty places.
    cRanking();
    void RegisterMembers(std::uint32_t nVersion) override;
    int Load(cDataFile& file) override;
    int Save(cDataFile& file) override;
    // Order 0 and exactly 20 places (cut, or filled up with empty ones).
    void ClearRanking();

    // The place a new value takes (the first empty place, or the first whose value it beats; an
    // equal value goes behind); -1 when it does not enter.
    int FindInsertPos(std::int32_t nValue) const;
    // Inserts the result at its place and drops the last place; unchanged when it does not enter.
    void Add(const std::string& strName, std::int32_t nValue);

    std::vector<cRankingEntry> m_vEntries;
    // 0: smaller values rank higher; 1: larger values rank higher.
    std::int32_t m_nOrder = 0;
};

// The five rankings of one world and play mode (the content of one ranking file).
class cRankingSet : public cSerialObj
{
public:
    static constexpr int kRankings = 5;

    cRankingSet() { Reset(); }
    int Load(cDataFile& file) override;
    int Save(cDataFile& file) override;
    // Five new rankings with the orders 1, 1, 0, 1, 1.
    void Reset();
    // The ranking of category nCategory (DrawRanking); nothing for a category the set lacks.
    void Draw(DDSURFACEDATA* lpSurface, int x, int y, int nCategory, int nHighlight) const;

    std::vector<cRanking> m_vRankings;

    // The values of a set as the game writes them (see the top of the file); the first value
    // refused goes to lpWhy. None depends on the project.
    bool ValuesAllowed(std::string* lpWhy = nullptr) const;

private:
    int LoadInPlace(cDataFile& file);
};

// The rankings of the world being played or shown.
extern cRankingSet g_Rankings;

// A ranking name as the name dialog takes it: at most kRankNameChars characters (a double-byte
// character counts once), no control byte, no lead byte without its trail byte.
bool IsRankName(const std::string& name);

// The ranking file of a world: folder by play mode (0 story, 1 challenge, 2 free), the file name
// of the world path (ending in a point; in mode 0 with the common-variable setting appended) and
// "rkg". 1 and the path in lpOut (260 bytes); 0 and an empty text for any other mode or a path
// that does not fit.
int RankingFilePath(char* lpOut, int nMode, const char* lpWorldPath, int bVarSet, int nVarNo, int nValue);
// 1 when the file was read; otherwise the set is reset and 0 is returned. The stage's set-up reads
// the rankings that its registration adds to and writes back (UserFileRead::ToWriteBack); the world
// map and the challenge list read them to show.
int LoadRanking(cRankingSet& set, int nMode, const char* lpWorldPath, int bVarSet, int nVarNo, int nValue,
                UserFileRead use);
// 1 when the file was written; a failed write (a path that does not fit included) is told in the
// box that names the file (UserFile.h).
int SaveRanking(cRankingSet& set, int nMode, const char* lpWorldPath, int bVarSet, int nVarNo, int nValue);
// The ranking panel's title of category nCategory: "ランキング    " and the category's label, or
// with System.ini's English on "Ranking  " and the label, which then starts in the same cell.
std::string RankingTitle(int nCategory);
// The ranking panel of category nCategory at (x, y) in Font16: window (inside its frame of the
// font's thickness, from (x + 1, y + 1)), the title inside it at (x + 8, y + 3), the used places
// (number, name, value) on the rows y + 16 (i + 1) and, for highlight >= 0, the place icon beside
// that place. A ranking without places draws only the window and the title.
void DrawRanking(const cRanking& ranking, DDSURFACEDATA* lpSurface, int x, int y, int nCategory, int nHighlight);
// The number of ranking categories enabled for a play mode in the System data (0 outside 0..2).
int CountRankCategories(int nMode);
