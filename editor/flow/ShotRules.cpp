/*
 * Gathers the rules that the dialogs on the shot record share. One group answers which controls a
 * formation, movement type or mode allows; another picks the palette table for a command kind and
 * lists or counts its entries. The last group fills a new command: each ApplyNew function starts
 * from NewShotRecord, which replaces the shot record, and then sets the values of its kind. The
 * palettes and the database are read from globals, so these must be loaded before the lists and
 * defaults mean anything.
 */
#include "editor/flow/ShotRules.h"

#include <cctype>

#include "editor/app/stage/StageDoc.h"
#include "editor/controls/ComboLines.h"
#include "project/Cmd.h"
#include "project/CmdTables.h"
#include "project/Globals.h"
#include "project/PaletteNames.h"
#include "project/RefSizes.h"
#include "project/Stage.h"

namespace {

constexpr int kFormationExplosion = 4;
constexpr int kAimTarget = 0;
constexpr int kFirstGraphic = 1;
constexpr int kLastGraphic = 120;
constexpr int kShotCell = 16;
constexpr int kShotCellsPerColumn = 30;
constexpr int kShotColumnWidth = 32;

// These two formations take an aim choice, and the aim rules below treat them alike.
bool IsThunderOrSurround(int f)
{
    return f == 3 || f == 5;
}

template <class Table>
void LinesOf(std::vector<std::string>& lines, const Table& table)
{
    FillComboFromTable(lines, table);
}

} // namespace

// Returns null for a formation outside the table, so callers have to test the result before
// reading a description.
const cShotParamDesc* FormationParamDescs(int nFormation)
{
    if (nFormation < 0 || nFormation >= kShotFormationCount)
        return nullptr;
    return g_ShotFormationParams[nFormation];
}

const cShotParamDesc* OrbitParamDescs(int nMoveType)
{
    if (nMoveType < 0 || nMoveType >= kShotOrbitCount)
        return nullptr;
    return g_ShotOrbitParams[nMoveType];
}

// A negative nApplied means nothing was applied yet, so the first pass keeps the stored
// parameters. Going from -1 to 3 gives false, 3 to 3 gives false, and 3 to 5 gives true.
bool ParamsTakeDefaults(int nApplied, int nNow)
{
    return nApplied >= 0 && nApplied != nNow;
}

// Formations 0 to 2 leave the aim-at-target check to the user, and nAimAtTargetCheck stays -1. For
// the others the check is disabled and its value dictated: 1 for formations 3 and 5, 0 for the
// rest. An unknown formation returns with bKnown false.
cShotAimEnables ShotAimEnables(int nFormation)
{
    cShotAimEnables e = {false, false, -1, false, false};
    if (nFormation < 0 || nFormation >= kShotFormationCount)
        return e;
    e.bKnown = true;
    if (nFormation <= 2) {
        e.bAimAtTargetOn = true;
    } else if (IsThunderOrSurround(nFormation)) {
        e.nAimAtTargetCheck = 1;
    } else {
        e.nAimAtTargetCheck = 0;
    }
    e.bOffsetByAngleOn = nFormation == 0 || nFormation == 2;
    e.bAimOn = IsThunderOrSurround(nFormation);
    return e;
}

// The deciding control changes with the formation: the check for 0 to 2, the aim combo for 3 and
// 5. In the remaining formations no target can be chosen.
bool ShotAimTargetEnabled(int nFormation, bool bAimAtTarget, int nAim)
{
    if (nFormation >= 0 && nFormation <= 2)
        return bAimAtTarget;
    if (IsThunderOrSurround(nFormation))
        return nAim == kAimTarget;
    return false;
}

bool ShotMoveTargetEnabled(int nMoveType)
{
    return nMoveType == 3 || nMoveType == 6;
}

bool SummonAimEnabled(int nFormation)
{
    return IsThunderOrSurround(nFormation);
}

// The aim matters only to the character summon; the other kinds can choose a target in formations
// 3 and 5 whatever the aim is.
bool SummonAimTargetEnabled(int nKind, int nFormation, int nAim)
{
    if (!IsThunderOrSurround(nFormation))
        return false;
    return nKind != kCharaSummonKind || nAim == kAimTarget;
}

// Has three answers: 1 enables, 0 disables and -1 marks a mode outside 0 to 2, so the result must
// not be used as a plain bool.
int BlockSummonCtrlsEnabled(int nMode)
{
    if (nMode == 0 || nMode == 2)
        return 1;
    return nMode == 1 ? 0 : -1;
}

bool SummonFactionEnabled(int nFactionMode)
{
    return nFactionMode == 2;
}

const std::string* ShotItemPaletteNames(int nEditMode)
{
    return nEditMode == kEditCommonPalette ? g_BlockItemSrcCommonNames : g_BlockItemSrcNames;
}

const std::string* SummonPaletteNames(int nEditMode)
{
    return nEditMode == kEditCommonPalette ? g_ShotPaletteCommonOnlyNames : g_ShotPaletteNames;
}

// Clears the list first, so an unknown palette leaves it empty and not filled with earlier
// entries. Any kind other than block or character gets the items. PaletteEntryCount must pick its
// tables the same way, or a default index would not fit the list.
void BuildPaletteEntryLines(std::vector<std::string>& lines, int nKind, int nPalette)
{
    lines.clear();
    if (nPalette != kCommonPalette && nPalette != kStagePalette)
        return;
    const bool bCommon = nPalette == kCommonPalette;
    if (nKind == kBlockSummonKind)
        LinesOf(lines, bCommon ? g_CommonPalette.m_vBlock : g_Stage.m_vPalBlock);
    else if (nKind == kCharaSummonKind)
        LinesOf(lines, bCommon ? g_CommonPalette.m_vChara : g_Stage.m_vPalChara);
    else
        LinesOf(lines, bCommon ? g_CommonPalette.m_vItem : g_Stage.m_vPalItem);
}

int PaletteEntryCount(int nKind, int nPalette)
{
    if (nPalette != kCommonPalette && nPalette != kStagePalette)
        return 0;
    const bool bCommon = nPalette == kCommonPalette;
    if (nKind == kBlockSummonKind)
        return (bCommon ? g_CommonPalette.m_vBlock : g_Stage.m_vPalBlock).Size();
    if (nKind == kCharaSummonKind)
        return (bCommon ? g_CommonPalette.m_vChara : g_Stage.m_vPalChara).Size();
    return (bCommon ? g_CommonPalette.m_vItem : g_Stage.m_vPalItem).Size();
}

// Prefers entry 1 and falls back to 0 when the table has no second entry: size 5 gives 1, sizes 1
// and 0 give 0.
int FirstEntryOf(int nSize)
{
    return nSize > 1 ? 1 : 0;
}

// Turns a typed graphic number into the top left corner of its cell on the sheet. On failure the
// outputs keep their old values, and either pointer may be null. Leading zeros are accepted, so
// "007" is graphic 7.
bool ShotPreviewCell(const std::string& text, int nSheetW, int nSheetH, int* lpX, int* lpY)
{
    // Digits only; the value is held above 120 once it passes it, so no text overflows it.
    if (text.empty())
        return false;
    int n = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
        n = n * 10 + (c - '0');
        // Once past the limit the value cannot come back into range: "1205" is held at 121, and a
        // further digit makes at least 1210, which is held at 121 again.
        if (n > kLastGraphic)
            n = kLastGraphic + 1;
    }
    if (n < kFirstGraphic || n > kLastGraphic)
        return false;
    // Numbers run down columns of 30 cells, with 32 dots from one column to the next. Graphic 45
    // lies in column 1, row 15, so x is 32 and y is 240, and the sheet must be at least 48 by 256.
    const int x = (n / kShotCellsPerColumn) * kShotColumnWidth;
    const int y = (n % kShotCellsPerColumn) * kShotCell;
    if (x + kShotCell > nSheetW || y + kShotCell > nSheetH)
        return false;
    if (lpX)
        *lpX = x;
    if (lpY)
        *lpY = y;
    return true;
}

// Keeps a record that is already there and makes one only when it is missing, so it can follow the
// ApplyNew functions without undoing their defaults.
cEdShot& EnsureShot(cEdCmd& cmd)
{
    cEdShot* lpShot = cmd.GetShot();
    return lpShot ? *lpShot : *cmd.NewShot();
}

// Only a negative result counts as no time; 0 is taken over as a real time.
int SwordTimeOr(int nSwordType, int nKeep)
{
    const int nTime = GetSwordTypeTime(nSwordType);
    return nTime < 0 ? nKeep : nTime;
}

namespace {

// The command's own defaults shared by every kind on the shot record: a fresh record, time 1,
// the first animation and sound.
cEdShot& NewShotRecord(cEdCmd& cmd)
{
    cEdShot& shot = *cmd.NewShot();
    cmd.m_sTime = 1;
    cmd.m_sAnime = static_cast<int16_t>(FirstEntryOf(g_Database.m_Animes.Size()));
    cmd.m_sSound = static_cast<int16_t>(FirstEntryOf(g_Database.m_Sounds.Size()));
    return shot;
}

constexpr int kNewZ = 3;
constexpr int kNewShotSpeed = 20;
constexpr int kNewSwordPower = 10;
constexpr int kNewSummonLifetime = 100;

} // namespace

void ApplyNewShotDefaults(cEdCmd& cmd)
{
    cEdShot& shot = NewShotRecord(cmd);
    shot.m_sGraphic = kFirstGraphic;
    shot.m_sSpeed = kNewShotSpeed;
    shot.m_nPower = 1;
    shot.m_byZ = kNewZ;
    shot.m_bPierceBlock = 1;
    shot.m_sEffect = static_cast<int16_t>(FirstEntryOf(g_Database.m_Effects.Size()));
}

void ApplyNewSwordDefaults(cEdCmd& cmd)
{
    cEdShot& shot = NewShotRecord(cmd);
    shot.m_nPower = kNewSwordPower;
    shot.m_byZ = kNewZ;
    shot.m_sEffect = static_cast<int16_t>(FirstEntryOf(g_Database.m_Effects.Size()));
    shot.m_bPierceBlock = 1;
    shot.m_bPierceChara = 1;
    shot.m_bVanishOnShot = 0;
    // Comes after NewShotRecord, which supplies both the sword type, kept in m_byMoveType, and the
    // time of 1 that remains when the type has none.
    cmd.m_sTime = static_cast<int16_t>(SwordTimeOr(shot.m_byMoveType, cmd.m_sTime));
}

void ApplyNewSummonDefaults(cEdCmd& cmd, int nKind)
{
    cEdShot& shot = NewShotRecord(cmd);
    // The index depends on the kind and on the palette that the fresh record names, so the record
    // has to exist first. With only one entry, or none, it is 0.
    shot.m_sSummonIndex = static_cast<int16_t>(FirstEntryOf(PaletteEntryCount(nKind, shot.m_bySummonPalette)));
    if (nKind == kBlockSummonKind) {
        shot.m_bFailOnHero = 0;
        shot.m_bFailOnEnemy = 1;
        shot.m_bMirrorOffsetX = 1;
        // The block summon leaves here, without the score switch and the lifetime that the other
        // two kinds get below.
        return;
    }
    shot.m_bZeroScore = 1;
    shot.m_bUseRange = 1;
    shot.m_sRange = kNewSummonLifetime;
    if (nKind == kItemSummonKind)
        shot.m_bMirrorOffsetX = 1;
}
