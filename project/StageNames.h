#pragma once
// Name tables of the stage settings, as the editor shows them. The index into a table is the stored
// value unless said otherwise; each table ends with an empty entry.
#include <string>

extern const std::string g_ScrollKindNames[3];
// Size-change directions of the stage settings: index = the shift flag of cStage::SetSize.
extern const std::string g_SizeDirXNames[3];
extern const std::string g_SizeDirYNames[3];
// Hit-test levels: text i stands for the level i + 1.
extern const std::string g_HitLevelNames[20];
extern const std::string g_ShotPrecisionNames[7];
extern const std::string g_BoxPosNames[3];
// Short forms of the box positions for the labels of default values.
extern const std::string g_BoxPosShortNames[3];
extern const std::string g_BoxShowNames[4];
extern const std::string g_BoxColorNames[9];
extern const std::string g_WheelDirNames[3];
// Items of the ranking (cStage::m_vRankItem), in their order.
extern const std::string g_RankItemNames[6];
