#pragma once
// Events of the world map: worlds that start a stage, roads and walls. An event sits on one chip of
// the grid and holds one or more pages; each page carries its appearance condition, its look, its
// event type and, for a world, its number, name, start stage and clear options.
#include <cstdint>
#include <string>

#include "common/SerialObj.h"
#include "common/Vector.h"

// Event types of a page (index into g_WorldEventTypeNames).
enum WorldEventType : int32_t
{
    kWorldEventWorld = 0, // "ワールド": starts a stage
    kWorldEventRoad,      // "道"
    kWorldEventWall,      // "壁"
    kWorldEventTypeCount
};

// "ワールド", "道", "壁" and an empty end entry.
extern const std::string g_WorldEventTypeNames[kWorldEventTypeCount + 1];

// What clearing a world does to the game (index into g_GameClearNames).
enum WorldGameClear : int32_t
{
    kGameClearNone = 0,  // "しない"
    kGameClearSecondRun, // "2周目へ突入"
    kGameClearToTitle,   // "タイトルへ戻る"
    kGameClearCount
};

// "しない", "2周目へ突入", "タイトルへ戻る" and an empty end entry.
extern const std::string g_GameClearNames[kGameClearCount + 1];

// One page of an event.
// Layout at data version 890: u32 14, the fourteen i32 members in declaration order, u32 2, the world
// name, the start stage. The required total score is stored from version 209, the three variation
// members from 758; older files leave them at their defaults.
class cWorldEventPage : public cSerialObj
{
public:
    cWorldEventPage();

    void RegisterMembers(uint32_t nVersion) override;
    // The base part; pages of files below version 209 require no total score.
    int Load(cDataFile& file) override;

    // Clear, then variation variable 1.
    void SetDefaults();

    int32_t m_nType = 0;            // WorldEventType ("イベントタイプ")
    int32_t m_nGraphic = 0;         // row of the world event bitmap (two columns of 32 x 32 cells)
    int32_t m_nWorldNo = 0;         // "ワールド番号" 0 to 999; 0: no number, cleared from the start
    int32_t m_bPassable = 0;        // passable without clearing it
    int32_t m_bReplayable = 0;      // playable again after it was cleared
    int32_t m_nGameClear = 0;       // WorldGameClear
    int32_t m_nRequiredWorld = 0;   // shown once this world is cleared; 0: always
    int32_t m_nCondVar = 0;         // 0: no variable condition; k: common variable k - 1
    int32_t m_nCondValue = 0;       // value compared with that variable
    int32_t m_nCondCompare = 0;     // index into g_CompareNames
    int32_t m_nRequiredScore = 0;   // shown once the total score is at least this (from 209)
    int32_t m_bVariation = 0;       // sets a common variable before the world starts (from 758)
    int32_t m_nVariationVar = 1;    // that variable, position from 0 (from 758)
    int32_t m_nVariationValue = 0;  // the value it is set to (from 758)
    std::string m_strWorldName;     // "ワールド名", at most 20 bytes in the editor
    std::string m_strStartStage;    // "開始ステージ": path of the stage file the world starts
};

// One event placed on the map (or a template of the editor's event palette).
// Layout: u32 2, i32 x, i32 y, u32 1, the name; then u32 page count and each page.
class cWorldEvent : public cSerialObj
{
public:
    cWorldEvent();

    void RegisterMembers(uint32_t nVersion) override;
    // The base part, then the pages. An event stored without pages gets one default page, so that
    // every reader finds page 0. 0 when the file is damaged; the event is then unchanged.
    int Load(cDataFile& file) override;
    int Save(cDataFile& file) override;

    // Clear, then one default page.
    void SetDefaults();

    int32_t m_nX = 0;       // grid column
    int32_t m_nY = 0;       // grid row
    std::string m_strName;  // "イベント名", at most 20 bytes in the editor
    cVector<cWorldEventPage> m_vPages;
};
