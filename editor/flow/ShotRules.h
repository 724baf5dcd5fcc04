#pragma once
// The rules of the dialogs that edit a command's shot record ("ショット", "ソード" and the three
// summons) as plain functions over control values: which controls a formation, a movement type or
// a mode enables, the parameter descriptors of a formation or movement type, the name tables a
// palette combo offers, the lines of the palette entry lists, the preview's source cell and the
// values a new command starts with.
#include <string>
#include <vector>

#include "project/Shot.h"

class cEdCmd;

// Command kinds edited on the shot record.
constexpr int kShotCmdKind = 11;
constexpr int kSwordCmdKind = 12;
constexpr int kBlockSummonKind = 13;
constexpr int kCharaSummonKind = 14;
constexpr int kItemSummonKind = 15;

// The three descriptors of a formation (g_ShotFormationParams) or of a movement type
// (g_ShotOrbitParams); null for a value outside the table (damaged data, no selection), for which
// the dialogs leave the parameter labels and edits as they are.
const cShotParamDesc* FormationParamDescs(int nFormation);
const cShotParamDesc* OrbitParamDescs(int nMoveType);

// Whether a change of formation (or movement type) shows the descriptors' defaults: only when one
// had been applied before (nApplied >= 0) and it differs. Opening the dialog applies the stored
// one, so the stored parameters stay.
bool ParamsTakeDefaults(int nApplied, int nNow);

// What a formation does to the shot's aiming controls: "ターゲットを狙って角度を設定" (1063),
// "角度に応じて発射位置を変更" (1062) and the aim combo (1136). bKnown is false outside 0 to 5,
// where nothing changes.
struct cShotAimEnables
{
    bool bKnown;
    bool bAimAtTargetOn;    // 1063 enabled
    int nAimAtTargetCheck;  // 1063: -1 as it is, 0 cleared, 1 checked
    bool bOffsetByAngleOn;  // 1062 enabled
    bool bAimOn;            // 1136 enabled
};
cShotAimEnables ShotAimEnables(int nFormation);
// The shot's aim target combo (1484): formations 0 to 2 follow 1063, 3 and 5 need the aim
// "ターゲット" (0); 4 and unknown formations disable it.
bool ShotAimTargetEnabled(int nFormation, bool bAimAtTarget, int nAim);
// The movement target combo (1483): movement types 3 and 6 aim at a target.
bool ShotMoveTargetEnabled(int nMoveType);

// The summons' aim (1136): formations 3 and 5. Their aim target (1484): the same for the block
// and item summons; the character summon also needs the aim "ターゲット" (0).
bool SummonAimEnabled(int nFormation);
bool SummonAimTargetEnabled(int nKind, int nFormation, int nAim);
// The block summon's palette, entry and fail checks by the mode: 1 for modes 0 and 2, 0 for mode
// 1 ("ブロックを消す"), -1 for another value (as they are).
int BlockSummonCtrlsEnabled(int nMode);
// The character summon's faction edit: only mode 2 ("番号で指定") uses it.
bool SummonFactionEnabled(int nFactionMode);

// The item palette combo of the shot and sword (0 none, 1 common, 2 stage): without "ステージ
// パレット" while the data window edits a common palette entry (edit mode 2).
const std::string* ShotItemPaletteNames(int nEditMode);
// The summon palette combo (0 common, 1 stage), "コモンパレット" alone in edit mode 2.
const std::string* SummonPaletteNames(int nEditMode);

// The lines of a palette's list (the common palette 0, the current stage's 1) for a command
// kind's entries: blocks for the block summon, characters for the character summon, items
// otherwise; entry 1 onward, "%03d name". No lines for another palette.
void BuildPaletteEntryLines(std::vector<std::string>& lines, int nKind, int nPalette);
// The number of entries of that list, entry 0 included; 0 for another palette.
int PaletteEntryCount(int nKind, int nPalette);

// The first real entry of a table of nSize entries (entry 0 being none): 1 when the table holds
// it, else 0.
int FirstEntryOf(int nSize);

// The source of the 16 x 16 preview cell of the shot graphic typed as text: false for a text
// without a number, a number outside 1 to 120 or a cell outside a sheet of nSheetW x nSheetH
// pixels; else its top-left corner, x = (n / 30) x 32, y = (n mod 30) x 16.
bool ShotPreviewCell(const std::string& text, int nSheetW, int nSheetH, int* lpX, int* lpY);

// The values a new command of the kind starts with, on a fresh shot record of its own; database
// and palette entries 1 become 0 where the table or list holds only entry 0. The sword's time is
// its sword type's (kept when the type has no entry).
void ApplyNewShotDefaults(cEdCmd& cmd);
void ApplyNewSwordDefaults(cEdCmd& cmd);
void ApplyNewSummonDefaults(cEdCmd& cmd, int nKind);
// The shot record a dialog edits: a command holding none gets a fresh one (on the dialog's copy,
// so the command receives it on OK only).
cEdShot& EnsureShot(cEdCmd& cmd);

// The time shown for a sword type: its positions' summed time, or nKeep for a type outside the
// SwordType table.
int SwordTimeOr(int nSwordType, int nKeep);
