/*
 * Holds the setting labels as constant string arrays built during static initialization; the
 * header's extern declarations give these const arrays the external linkage other sources need.
 */
#include "project/StageNames.h"

const std::string g_ScrollKindNames[3] = {"主人公の位置に合わせてスクロール", "オートスクロール", ""};
const std::string g_SizeDirXNames[3] = {"右方向へ拡張（または右を削除）", "左方向へ拡張（または左を削除）", ""};
const std::string g_SizeDirYNames[3] = {"下方向へ拡張（または下を削除）", "上方向へ拡張（または上を削除）", ""};
// Up to index 9 the limit is 60 * (index + 1); from index 10 the shown number restarts at 1 with
// the limit fixed at 600, so index 12 reads レベル3.
const std::string g_HitLevelNames[20] = {
    "レベル1 (速度制限=60)",  "レベル2 (速度制限=120)", "レベル3 (速度制限=180)", "レベル4 (速度制限=240)",
    "レベル5 (速度制限=300)", "レベル6 (速度制限=360)", "レベル7 (速度制限=420)", "レベル8 (速度制限=480)",
    "レベル9 (速度制限=540)", "レベル10 (速度制限=600)", "レベル1 (速度制限=600)", "レベル2 (速度制限=600)",
    "レベル3 (速度制限=600)", "レベル4 (速度制限=600)", "レベル5 (速度制限=600)", "レベル6 (速度制限=600)",
    "レベル7 (速度制限=600)", "レベル8 (速度制限=600)", "レベル9 (速度制限=600)", "",
};
// Index 0 follows the hit-test level; indices 1 to 5 show speed 60 * index, so 3 gives 180.
const std::string g_ShotPrecisionNames[7] = {
    "最大 (当たり判定レベルと同じ)", "1 (対応速度=60)",       "2 (対応速度=最大120)", "3 (対応速度=最大180)",
    "4 (対応速度=最大240)",          "5 (対応速度=最大300)", "",
};
const std::string g_BoxPosNames[3] = {"中央", "下", ""};
const std::string g_BoxPosShortNames[3] = {"中", "下", ""};
const std::string g_BoxShowNames[4] = {"表示しない", "表示する", "枠のみ表示", ""};
const std::string g_BoxColorNames[9] = {"赤", "緑", "青", "黄", "赤紫", "青紫", "黒", "虹", ""};
const std::string g_WheelDirNames[3] = {"水平方向", "垂直方向", ""};
const std::string g_RankItemNames[6] = {"スコア", "残り時間", "クリア時間", "残りHP", "残りSP", ""};
