#pragma once
// Name tables of the block, character and item definitions, as the editor's combo boxes show
// them. The index into a table is the stored value unless said otherwise; each table ends with an
// empty entry.
#include <string>

// Graphic kinds of blocks, characters and items: 4 is a special character bitmap of the database.
extern const std::string g_GraphicKindNames[6];
extern const std::string g_MarkDispNames[4];
extern const std::string g_TransparentNames[3];

// Blocks.
extern const std::string g_BlockTypeNames[4];
// Text i stands for the faction i - 1: "なし" is 255.
extern const std::string g_IgnoreFactionNames[10];
extern const std::string g_BlockActionNames[7];
// Obtained item source of placed blocks and stage palette entries; of common palette entries and
// the project's default block.
extern const std::string g_BlockItemSrcNames[4];
extern const std::string g_BlockItemSrcCommonNames[3];

// Characters.
extern const std::string g_CharaEffectExecNames[4];
extern const std::string g_OperationNames[3];
extern const std::string g_PlayerNoNames[2];
// Defined with the command tables (project/CmdTables.cpp).
extern const std::string g_FlightNames[5];
extern const std::string g_InvincibleNames[4];
// Giant sizes 1 to 10: text i stands for the size i + 1.
extern const std::string g_GiantNames[11];
// The database page of special character bitmaps: text i stands for the size i + 2.
extern const std::string g_GiantOnlyNames[10];
extern const std::string g_ViewShapeNames[6];
extern const std::string g_BodyHitRangeNames[5];
extern const std::string g_ActRangeNames[5];
extern const std::string g_ActJudgeNames[4];

// Items.
extern const std::string g_TakeTypeNames[4];
