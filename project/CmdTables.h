#pragma once
// The vocabulary shared by the editor and the game: command kinds of the character and item
// command sets with their parameter counts, trigger kinds, the option lists of flows, key
// conditions, conditions and commands, and the status tables.
//
// An option list is an array of texts, index = stored value, ended by one empty text; the editor's
// choice boxes list the entries up to the empty text. All tables are built before the entry point
// and never change afterwards. Tables that copy another table are defined in the same translation
// unit after it, so no table depends on the order in which translation units are initialised.
#include <cstdint>
#include <string>
#include <vector>

// One entry of a command name table: the kind's name and its count of integer parameters.
struct cNameEntry
{
    std::string m_Name;
    std::int32_t m_nNumber;
};

// One status of the status tables. The value range bounds the status itself; the operand range
// bounds the number a status condition compares with or a status operation applies. The two flags
// let the condition and the operation editors offer "％で指定" for the status.
struct CmdOptionEntry
{
    std::string m_Name;
    std::int32_t m_nValueMin;
    std::int32_t m_nValueMax;
    std::int32_t m_nOperandMin;
    std::int32_t m_nOperandMax;
    std::int32_t m_nFifth; // 0 in every entry
    std::int32_t m_bPercentCond;
    std::int32_t m_bPercentOp;
};

// A switchable status (or scroll axis): its values run from minimum to maximum and m_Names holds
// the text of each, in that order.
struct CmdParamEntry
{
    // The names are the entries of lpList up to its empty terminator.
    CmdParamEntry(const char* lpName, std::int32_t nMin, std::int32_t nMax, std::int32_t nDefault,
                  const std::string* lpList);

    std::string m_Name;
    std::int32_t m_nMin;
    std::int32_t m_nMax;
    std::vector<std::string> m_Names;
    std::int32_t m_nDefault;
};

// The number of entries of an option list before its empty terminator.
int CountNames(const std::string* lpList);

// Command kinds ---------------------------------------------------------------------------------

// Character command kinds 1 to 39; 0 = none.
constexpr int kCmdKindCount = 40;
// Item command kinds 1 to 24; 0 = none.
constexpr int kItemCmdKindCount = 25;
// Item kind k (2 to 24) is the same command as character kind k + kItemCmdKindOffset.
constexpr int kItemCmdKindOffset = 15;
// Trigger kinds 0 to 22 of a flow.
constexpr int kTriggerCount = 23;
// The trigger that the stage start runs at once ("ステージ開始前").
constexpr int kTriggerStageStart = 21;

extern const cNameEntry g_CmdNames[];
extern const cNameEntry g_ItemCmdNames[];
extern const std::string g_FlowTriggerNames[];

// The character command kind that an item command kind stands for; 0 for item kind 1
// ("フローの変更"), which has no character counterpart, and for kinds outside 1 to 24.
int ItemCmdToCmdKind(int nItemKind);

// Option lists (each with its empty terminator) -------------------------------------------------

extern const std::string g_FlowIdNames[28];         // "-", "A" to "Z"
extern const std::string g_FlowIdAllNames[28];      // "全て", "A" to "Z"
extern const std::string g_FlowSubIdNames[28];      // "-", "a" to "z"
extern const std::string g_FlowChangeIdNames[28];   // "全て削除", "A" to "Z"
extern const std::string g_FlowChangeOpNames[4];
extern const std::string g_TargetNames[6];
extern const std::string g_FlowOpNames[7];
extern const std::string g_FlowScopeNames[4];
extern const std::string g_StatusTargetNames[6];
extern const std::string g_StatusTargetSysNames[7];
extern const std::string g_HeroTargetNames[6];
extern const std::string g_HeroTargetSysNames[7];
extern const std::string g_OperandKind2Names[3];
extern const std::string g_OperandKindNames[5];
extern const std::string g_VarScopeNames[3];
extern const std::string g_CalcModeNames[4];
extern const std::string g_CoordKindNames[4];
extern const std::string g_OnNames[2];
extern const std::string g_CharaStateNames[6];
extern const std::string g_KeyModeNames[4];
extern const std::string g_KeyPressNames[4];
extern const std::string g_StageClearModeNames[5];
extern const std::string g_ClearDirNames[4];
extern const std::string g_MessagePosNames[10];
extern const std::string g_MessageTimeNames[4];
extern const std::string g_TargetSearchNames[12];
extern const std::string g_TargetRangeNames[4];
extern const std::string g_TargetNoneNames[3];
extern const std::string g_TargetKindNames[7];
extern const std::string g_RangeNames[3];
extern const std::string g_PaletteNames[3];
extern const std::string g_PaletteCommonOnlyNames[2]; // "コモンパレット" alone
extern const std::string g_PicturePosNames[6];
extern const std::string g_PictureTimeNames[4];
extern const std::string g_AnimePlayNames[4];
extern const std::string g_ShowModeNames[4];
extern const std::string g_VarKindNames[4];

// Value texts of the switchable statuses of the block and character definitions, shared with
// their records and editors.
extern const std::string g_OffOnNames[3];      // "OFF", "ON"
extern const std::string g_FlightNames[5];     // "飛行": 0 to 3
extern const std::string g_InvincibleNames[4]; // "無敵": 0 to 2
extern const std::string g_GiantNames[11];     // "巨大化": stored value 1 to 10 = index + 1
// Scroll kinds of the stage: "主人公の位置に合わせてスクロール", "オートスクロール".
extern const std::string g_ScrollModeNames[3];

// Status tables ---------------------------------------------------------------------------------

constexpr int kCharaStatusCount = 17;
constexpr int kSystemValueCount = 5;
constexpr int kStatusFlagCount = 7;
constexpr int kScrollAxisCount = 2;

// index = character status number
extern const CmdOptionEntry g_CharaStatusNames[];
// the statuses of "システム"
extern const CmdOptionEntry g_SystemValueNames[];
// the switchable statuses of "ステータスの操作2" and of conditions
extern const CmdParamEntry g_StatusFlagNames[];
// "横スクロール", "縦スクロール"; complete from static construction on (the stage's scroll kinds
// live in this unit)
extern CmdParamEntry g_ScrollNames[];

// Rebuilds g_ScrollNames from the stage's scroll kinds; the editor's start-up calls it once. The
// table is already complete before it, so calling it again changes nothing.
void InitScrollNames();
