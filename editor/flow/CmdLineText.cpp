/*
 * Turns one command into the single line of text that describes it: a time head, the name between
 * two separators, and a detail that depends on the kind. FormatCmdLine picks a table by the
 * command's set and a formatter by its kind. The formatters only append to the caller's string, so
 * the head has to be written first, then Opening, then the detail. Stored numbers reach the name
 * tables through lookups that give an empty name outside the range, so a command with an odd value
 * still gets a line. Names come from the loaded database, palettes and stage at the moment of the
 * call.
 */
#include "editor/flow/CmdLineText.h"

#include <cstdarg>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <type_traits>

#include "common/Vector.h"
#include "project/Cmd.h"
#include "project/CmdParamTable.h"
#include "project/CmdTables.h"
#include "project/CondList.h"
#include "project/CondNames.h"
#include "project/Globals.h"
#include "project/Move.h"
#include "project/Shot.h"

namespace {

// The lookups return references, and callers keep c_str() pointers from them. This shared empty
// string lives as long as the program, so a failed lookup stays valid as well.
const std::string kNoName;

// Entry i of a name table (the empty terminator included in N); empty outside it.
template <std::size_t N>
const std::string& TableName(const std::string (&table)[N], std::int64_t i)
{
    // Compared in 64 bits before the conversion to size_t, where a negative index would turn into
    // a huge one.
    return i >= 0 && i < static_cast<std::int64_t>(N) ? table[static_cast<std::size_t>(i)] : kNoName;
}

// The name of entry i of a database table, palette list or variable name list; empty outside it.
template <class T>
const std::string& EntryName(const cVector<T>& list, std::int64_t i)
{
    if (i < 0 || i >= list.Size())
        return kNoName;
    const T& e = list[static_cast<std::size_t>(i)];
    // The palette records call their name m_strName and the other entry types m_Name. The
    // constexpr test compiles only the branch whose member exists, so a further record type with
    // m_strName must be added here.
    if constexpr (std::is_same_v<T, cEdBlock> || std::is_same_v<T, cEdChara> || std::is_same_v<T, cEdItem>)
        return e.m_strName;
    else
        return e.m_Name;
}

// The pointer leads into the list itself and is good only until the list changes. Null outside the
// list lets a caller write its line with a blank name.
template <class T>
const T* EntryAt(const cVector<T>& list, std::int64_t i)
{
    return i >= 0 && i < list.Size() ? &list[static_cast<std::size_t>(i)] : nullptr;
}

// Parameter i of the command; 0 past its vector.
int Param(const cEdCmd& cmd, int i)
{
    return i >= 0 && i < cmd.m_vParams.Size() ? cmd.m_vParams[static_cast<std::size_t>(i)] : 0;
}

const std::string& CharaStatusName(std::int64_t i)
{
    return i >= 0 && i < kCharaStatusCount ? g_CharaStatusNames[i].m_Name : kNoName;
}

const std::string& SystemValueName(std::int64_t i)
{
    return i >= 0 && i < kSystemValueCount ? g_SystemValueNames[i].m_Name : kNoName;
}

// Character variable n (stored 1 to 8) is entry n - 1 of its name table.
const std::string& CharaVarName(std::int64_t n)
{
    return n >= 1 && n <= kCharaVarCount ? g_CharaVarNames[n - 1] : kNoName;
}

// The name of common variable (scope 0) or stage variable (scope 1) n.
const std::string& VarName(int nScope, std::int64_t n)
{
    // No list has an entry past the int range.
    if (n < 0 || n > std::numeric_limits<int>::max())
        return kNoName;
    // The range test above has to come first, as the index is narrowed to int here.
    if (nScope == 0)
        return VariableName(g_GValInfo, static_cast<int>(n));
    if (nScope == 1)
        return VariableName(g_Stage.m_vVarName, static_cast<int>(n));
    return kNoName;
}

// The list of a palette (0 common, 1 stage) of one record type; null for another palette.
const cVector<cEdBlock>* BlockList(int nPalette)
{
    return nPalette == 0 ? &g_CommonPalette.m_vBlock : nPalette == 1 ? &g_Stage.m_vPalBlock : nullptr;
}
const cVector<cEdChara>* CharaList(int nPalette)
{
    return nPalette == 0 ? &g_CommonPalette.m_vChara : nPalette == 1 ? &g_Stage.m_vPalChara : nullptr;
}
const cVector<cEdItem>* ItemList(int nPalette)
{
    return nPalette == 0 ? &g_CommonPalette.m_vItem : nPalette == 1 ? &g_Stage.m_vPalItem : nullptr;
}

// A palette number other than 0 or 1 arrives as a null list and gives the empty name, so callers
// need no test of their own.
template <class T>
const std::string& PaletteName(const cVector<T>* lpList, std::int64_t i)
{
    return lpList ? EntryName(*lpList, i) : kNoName;
}

// " 「%s %s」": the 3-digit number and a name.
void AppendNumbered(std::string& text, std::int64_t n, const std::string& name)
{
    // Number 7 named "A" gives " 「007 A」". When the lookup failed, the number still shows which
    // entry was stored.
    StrPrintf(text, " 「%s %s」", ThreeDigits(n).c_str(), name.c_str());
}

void Separator(std::string& text)
{
    text += " ◆";
}

// The head, the name and the separator: every line starts with them.
using HeadFn = void (*)(std::string& text, const cEdCmd& cmd);

// With m_sTime 30 the head is "P-30" for a parallel command and "30" otherwise.
void TimeHead(std::string& text, const cEdCmd& cmd)
{
    FormatCmdHead(text, cmd, cmd.m_sTime);
}

// Ignores m_sTime: a kind with this head shows 0 whatever time it stores.
void ZeroHead(std::string& text, const cEdCmd& cmd)
{
    FormatCmdHead(text, cmd, 0);
}

// FormatCmdName already writes the separator in front of the name, so only the closing one is
// added here.
void Opening(std::string& text, const cEdCmd& cmd)
{
    FormatCmdName(text, cmd);
    Separator(text);
}

// Lines of the kinds whose detail is none.
void TimeOnlyLine(std::string& text, const cEdCmd& cmd)
{
    TimeHead(text, cmd);
    Opening(text, cmd);
}

void ZeroOnlyLine(std::string& text, const cEdCmd& cmd)
{
    ZeroHead(text, cmd);
    Opening(text, cmd);
}

// Movements (kinds 2 to 7) ----------------------------------------------------------------------

void MoveHead(std::string& text, const cEdCmd& cmd)
{
    const cEdMove* m = cmd.GetMove();
    // Timing 2 stores speed and distance but no time, so the head shows an estimate marked with
    // "?", for example "P-2.0?". The other timings show the stored time.
    if (m && m->m_byTiming == 2)
        FormatCmdHeadText(text, cmd, "%0.1lf?", EstimateMoveTime(m->m_sSpeed, m->m_sDistance, m->m_byDistanceUnit));
    else
        TimeHead(text, cmd);
}

// The timing mode says which two of time, speed and distance are given, and only those are shown.
// Mode 1 with time 30, distance 64 and unit 1 gives " 時30 距64dot"; any other unit leaves the
// suffix out.
void TimingPart(std::string& text, const cEdCmd& cmd, const cEdMove& m)
{
    switch (m.m_byTiming) {
    case 0:
        StrPrintf(text, " 時%d 速%d", cmd.m_sTime, m.m_sSpeed);
        break;
    case 1:
        StrPrintf(text, " 時%d 距%d", cmd.m_sTime, m.m_sDistance);
        if (m.m_byDistanceUnit == 1)
            text += "dot";
        break;
    case 2:
        StrPrintf(text, " 速%d 距%d", m.m_sSpeed, m.m_sDistance);
        if (m.m_byDistanceUnit == 1)
            text += "dot";
        break;
    default:
        break;
    }
}

void DirectionPart(std::string& text, const cEdMove& m, bool bBothTargets)
{
    if (m.m_byPosMode == 0) {
        StrPrintf(text, " %s", TableName(g_DirectionNames, m.m_byDirection).c_str());
        // The angle follows the direction name without a space and only a negative one carries a
        // sign: 15 and -15 append "15" and "-15".
        if (m.m_sAngle != 0)
            StrPrintf(text, "%d", m.m_sAngle);
    } else if (m.m_byPosMode == 1) {
        // An axis that is not used shows "-" in place of its number. With bBothTargets the use
        // flags are not consulted at all. A position mode other than 0 and 1 adds nothing.
        if (bBothTargets || (m.m_bUseTargetX && m.m_bUseTargetY))
            StrPrintf(text, " 目標(%d,%d)", m.m_sTargetX, m.m_sTargetY);
        else if (m.m_bUseTargetX)
            StrPrintf(text, " 目標(%d,-)", m.m_sTargetX);
        else if (m.m_bUseTargetY)
            StrPrintf(text, " 目標(-,%d)", m.m_sTargetY);
        else
            text += " 目標(-,-)";
    }
}

void StraightMoveLine(std::string& text, const cEdCmd& cmd)
{
    MoveHead(text, cmd);
    Opening(text, cmd);
    // Without a movement record the line ends after the name, as it does in the other movement
    // formatters.
    if (const cEdMove* m = cmd.GetMove()) {
        DirectionPart(text, *m, false);
        TimingPart(text, cmd, *m);
    }
}

void TurnMoveLine(std::string& text, const cEdCmd& cmd)
{
    MoveHead(text, cmd);
    Opening(text, cmd);
    if (const cEdMove* m = cmd.GetMove())
        TimingPart(text, cmd, *m);
}

void CircleMoveLine(std::string& text, const cEdCmd& cmd)
{
    const cEdMove* m = cmd.GetMove();
    // Here timing 1 is the mode that gives a speed, where MoveHead looks for 2. This kind also
    // uses its fields differently: m_sAngle is the start angle and m_sDistance the end angle, in
    // the estimate as well as in the range printed at the end.
    if (m && m->m_byTiming == 1)
        FormatCmdHeadText(text, cmd, "%0.1lf?", EstimateTurnTime(m->m_sSpeed, m->m_sAngle, m->m_sDistance));
    else
        TimeHead(text, cmd);
    Opening(text, cmd);
    if (!m)
        return;
    if (m->m_byTiming == 0)
        StrPrintf(text, " 時%d", cmd.m_sTime);
    else if (m->m_byTiming == 1)
        StrPrintf(text, " 速%d", m->m_sSpeed);
    StrPrintf(text, " 角%d～%d", m->m_sAngle, m->m_sDistance);
}

void TargetMoveLine(std::string& text, const cEdCmd& cmd)
{
    MoveHead(text, cmd);
    Opening(text, cmd);
    if (const cEdMove* m = cmd.GetMove()) {
        StrPrintf(text, " %s", TableName(g_MoveTargetNames, m->m_byTargetSlot).c_str());
        TimingPart(text, cmd, *m);
    }
}

void AvoidMoveLine(std::string& text, const cEdCmd& cmd)
{
    MoveHead(text, cmd);
    Opening(text, cmd);
    if (const cEdMove* m = cmd.GetMove()) {
        // Passes true so that both coordinates appear whatever the use flags hold.
        DirectionPart(text, *m, true);
        TimingPart(text, cmd, *m);
    }
}

// Direction change and jump (kinds 9 and 10) --------------------------------------------------

void DirectionLine(std::string& text, const cEdCmd& cmd)
{
    TimeHead(text, cmd);
    Opening(text, cmd);
    StrPrintf(text, " %s", TableName(g_TurnNames, Param(cmd, 0)).c_str());
}

void JumpLine(std::string& text, const cEdCmd& cmd)
{
    // No duration is worked out for a jump. The "?" goes through the head function so that a
    // parallel command still gets its "P-".
    FormatCmdHeadText(text, cmd, "%s", "?");
    Opening(text, cmd);
    const int nType = Param(cmd, 0);
    // Types 0 and 1 have one height, parameter 2. Type 2 has a range whose lower end is parameter
    // 4: with 1 there and 5 in parameter 2 it reads " 高さ1～5". Other types show no height.
    if (nType == 0 || nType == 1)
        StrPrintf(text, " 高さ%d", Param(cmd, 2));
    else if (nType == 2)
        StrPrintf(text, " 高さ%d～%d", Param(cmd, 4), Param(cmd, 2));
}

// Shot, sword and summons (kinds 11 to 15) ----------------------------------------------------

void ShotLine(std::string& text, const cEdCmd& cmd)
{
    TimeHead(text, cmd);
    Opening(text, cmd);
    const cEdShot* s = cmd.GetShot();
    if (!s)
        return;
    // The number in brackets is m_byClones, printed directly behind the shot count: 3 and 2 give "
    // 数3(2)".
    StrPrintf(text, " %s 数%d(%d)", TableName(g_ShotFormationNames, s->m_byFormation).c_str(), s->m_byCount,
              s->m_byClones);
    StrPrintf(text, " %s", TableName(g_DirectionNames, s->m_byDirection).c_str());
    if (s->m_sAngleOffset != 0)
        StrPrintf(text, "%d", s->m_sAngleOffset);
    StrPrintf(text, " 速%d 威%d %s", s->m_sSpeed, s->m_nPower, TableName(g_ShotOrbitNames, s->m_byMoveType).c_str());
}

void SwordLine(std::string& text, const cEdCmd& cmd)
{
    TimeHead(text, cmd);
    Opening(text, cmd);
    // A sword uses m_byMoveType as an index into the database's sword types, while ShotLine reads
    // the same field as an orbit.
    if (const cEdShot* s = cmd.GetShot())
        StrPrintf(text, " %s 威%d", EntryName(g_Database.m_SwordTypes, s->m_byMoveType).c_str(), s->m_nPower);
}

void BlockSummonLine(std::string& text, const cEdCmd& cmd)
{
    TimeHead(text, cmd);
    Opening(text, cmd);
    const cEdShot* s = cmd.GetShot();
    if (!s)
        return;
    // Mode 1 removes a block and so names none, even if an index is still stored. Modes 0 and 2
    // name the block, and another mode leaves the detail empty.
    if (s->m_byBlockSummonMode == 1)
        text += " ブロックを消す";
    else if (s->m_byBlockSummonMode == 0 || s->m_byBlockSummonMode == 2)
        AppendNumbered(text, s->m_sSummonIndex, PaletteName(BlockList(s->m_bySummonPalette), s->m_sSummonIndex));
}

void CharaSummonLine(std::string& text, const cEdCmd& cmd)
{
    TimeHead(text, cmd);
    Opening(text, cmd);
    // The summon formatters share m_sSummonIndex and m_bySummonPalette. The list chosen here is
    // what makes the number mean a character.
    if (const cEdShot* s = cmd.GetShot())
        AppendNumbered(text, s->m_sSummonIndex, PaletteName(CharaList(s->m_bySummonPalette), s->m_sSummonIndex));
}

void ItemSummonLine(std::string& text, const cEdCmd& cmd)
{
    TimeHead(text, cmd);
    Opening(text, cmd);
    if (const cEdShot* s = cmd.GetShot())
        AppendNumbered(text, s->m_sSummonIndex, PaletteName(ItemList(s->m_bySummonPalette), s->m_sSummonIndex));
}

// Flow operation to target setting (kinds 16 to 21) ------------------------------------------

void FlowOpLine(std::string& text, const cEdCmd& cmd)
{
    ZeroHead(text, cmd);
    Opening(text, cmd);
    // The sentence needs target, scope and operation in that order, which is parameters 3, 1 and
    // 0.
    StrPrintf(text, " %s の %s を %s", TableName(g_TargetNames, Param(cmd, 3)).c_str(),
              TableName(g_FlowScopeNames, Param(cmd, 1)).c_str(), TableName(g_FlowOpNames, Param(cmd, 0)).c_str());
    // Parameter 2 counts only for scope 2; for another scope a leftover ID must not appear.
    if (Param(cmd, 1) == 2)
        StrPrintf(text, " (ID:%s)", TableName(g_FlowIdNames, Param(cmd, 2)).c_str());
    if (const cCondList* c = cmd.GetCondList()) {
        // The line only marks that conditions are switched on; their content is not written out.
        if (c->m_byEnabled)
            text += "  ★条件あり★";
    }
}

void GameWaitLine(std::string& text, const cEdCmd& cmd)
{
    // The waiting time is parameter 0 and not m_sTime. It is cut to 16 bits, so 65541 would show
    // as 5.
    FormatCmdHead(text, cmd, static_cast<std::int16_t>(Param(cmd, 0)));
    Opening(text, cmd);
}

// The head of a command shown for a time: "P-0" when it only erases, else by its display mode
// (parameter nMode): "?" until a key, "P-0(∞)" for good, or parallel for the time in nMode + 1.
void ShownTimeHead(std::string& text, const cEdCmd& cmd, bool bErase, int nMode)
{
    // The erase case and modes 0 and 1 write fixed text without looking at m_bParallel. An unknown
    // mode leaves the head empty.
    if (bErase) {
        text += "P-0";
        return;
    }
    switch (Param(cmd, nMode)) {
    case 0:
        text += "?";
        break;
    case 1:
        text += "P-0(∞)";
        break;
    case 2:
        // Only this mode has a duration, in the parameter after the mode, and only here does the
        // parallel flag matter: 60 gives "P-0(60)" or "0(60)".
        FormatCmdHead2(text, cmd, 0, static_cast<std::int16_t>(Param(cmd, nMode + 1)));
        break;
    default:
        break;
    }
}

void MessageLine(std::string& text, const cEdCmd& cmd)
{
    const bool bErase = Param(cmd, 15) != 0;
    // Passing 6 makes parameter 6 the display mode and parameter 7 the time, so the two must stay
    // neighbours.
    ShownTimeHead(text, cmd, bErase, 6);
    Opening(text, cmd);
    if (bErase)
        text += " メッセージの消去";
    else
        StrPrintf(text, " %s", cmd.m_strText.c_str());
}

void WarpLine(std::string& text, const cEdCmd& cmd)
{
    ZeroHead(text, cmd);
    Opening(text, cmd);
    const cEdMove* m = cmd.GetMove();
    if (!m)
        return;
    StrPrintf(text, " %s", TableName(g_MoveSpec2Names, m->m_byPosMode).c_str());
    // The position mode has other values here than in DirectionPart: up to 4 it goes with a
    // direction and a distance, 5 with coordinates, and above 5 only the mode's name is shown.
    if (m->m_byPosMode <= 4) {
        StrPrintf(text, " %s 距%d", TableName(g_DirectionNames, m->m_byDirection).c_str(), m->m_sDistance);
    } else if (m->m_byPosMode == 5) {
        // The pointer may be held across the calls below because it leads into a table string or
        // into kNoName, and neither is a temporary.
        const char* lpType = TableName(g_MoveCoord3Names, m->m_byTargetCoord).c_str();
        if (m->m_bUseTargetX && m->m_bUseTargetY)
            StrPrintf(text, " %s (%d,%d)", lpType, m->m_sTargetX, m->m_sTargetY);
        else if (m->m_bUseTargetX)
            StrPrintf(text, " %s (%d,-)", lpType, m->m_sTargetX);
        else if (m->m_bUseTargetY)
            StrPrintf(text, " %s (-,%d)", lpType, m->m_sTargetY);
        else
            StrPrintf(text, " %s (-,-)", lpType);
    }
}

void TargetLine(std::string& text, const cEdCmd& cmd)
{
    ZeroHead(text, cmd);
    Opening(text, cmd);
    StrPrintf(text, " %s を %s にする", TableName(g_MoveTargetNames, Param(cmd, 0)).c_str(),
              TableName(g_TargetSearchNames, Param(cmd, 1)).c_str());
}

// Status operations (kinds 22 and 23) ----------------------------------------------------------

// One side of a status operation: a character's status or variable, or a system value. The left
// side ends with " を".
void StatusSide(std::string& text, int nTarget, int nStatus, int nVar, int nCoord, bool bLeft)
{
    const char* lpEnd = bLeft ? "を" : "";
    if (nTarget >= 0 && nTarget <= 4) {
        const char* lpTarget = TableName(g_StatusTargetSysNames, nTarget).c_str();
        // Status 0 stands for a character variable, so nVar is shown only in that case and nCoord
        // is not. Target 0 with status 0 and nVar 3 shows the third variable name.
        if (nStatus != 0) {
            StrPrintf(text, " %s の %s", lpTarget, CharaStatusName(nStatus).c_str());
            // Statuses 6 and 7 are the coordinates, the same pair StatusCmdCoordOn tests, and only
            // they have a coordinate type to show.
            if (nStatus == 6 || nStatus == 7)
                StrPrintf(text, " (%s)", TableName(g_CoordKindNames, nCoord).c_str());
            if (bLeft)
                text += " を";
        } else {
            StrPrintf(text, " %s の 「%s」%s", lpTarget, CharaVarName(nVar).c_str(), lpEnd);
        }
    } else if (nTarget == 5) {
        // For the system, nStatus indexes the system values instead, and nVar and nCoord are not
        // read.
        StrPrintf(text, " %s", SystemValueName(nStatus).c_str());
        if (bLeft)
            text += " を";
    }
}

// The numbers are the indexes of StatusCmdParam in CmdComputeRules.h and must change together with
// it. The two sides count their kinds differently: status and variable are 0 and 1 on the left but
// 2 and 3 on the right, where 0 and 1 are a constant and a random range.
void StatusLine(std::string& text, const cEdCmd& cmd)
{
    ZeroHead(text, cmd);
    Opening(text, cmd);
    // Left side.
    if (Param(cmd, 0) == 0) {
        StatusSide(text, Param(cmd, 3), Param(cmd, 4), Param(cmd, 2), Param(cmd, 18), true);
    } else if (Param(cmd, 0) == 1) {
        AppendNumbered(text, Param(cmd, 2), VarName(Param(cmd, 1), Param(cmd, 2)));
        text += "を";
    }
    StrPrintf(text, " %s", TableName(g_OperatorNames, Param(cmd, 5)).c_str());
    // Right side.
    switch (Param(cmd, 6)) {
    case 0:
        StrPrintf(text, " %d", Param(cmd, 7));
        break;
    case 1:
        StrPrintf(text, " %d～%d", Param(cmd, 8), Param(cmd, 9));
        break;
    case 2:
        StatusSide(text, Param(cmd, 12), Param(cmd, 13), Param(cmd, 11), Param(cmd, 19), false);
        break;
    case 3:
        AppendNumbered(text, Param(cmd, 11), VarName(Param(cmd, 10), Param(cmd, 11)));
        break;
    default:
        break;
    }
    // The sign is appended directly to whatever the right side wrote, so a constant 50 reads "
    // 50%".
    if (Param(cmd, 14))
        text += "%";
}

// The name of value v of a switchable status or scroll axis.
const std::string& FlagValueName(const CmdParamEntry& e, std::int64_t v)
{
    // The names start at the entry's smallest value: with a minimum of 1, value 2 is name 1. A
    // value below the minimum gives a negative index and so the empty name. The 64-bit type keeps
    // the subtraction from overflowing.
    const std::int64_t i = v - e.m_nMin;
    return i >= 0 && i < static_cast<std::int64_t>(e.m_Names.size()) ? e.m_Names[static_cast<std::size_t>(i)] : kNoName;
}

void Status2Line(std::string& text, const cEdCmd& cmd)
{
    ZeroHead(text, cmd);
    Opening(text, cmd);
    const int nTarget = Param(cmd, 0);
    const int nFlag = Param(cmd, 1);
    if (nTarget >= 0 && nTarget <= 4) {
        // The same choice of table as in Status2CmdEntry: the status flags for targets 0 to 4, the
        // scroll axes for 5. A null entry leaves both names blank but keeps the sentence.
        const CmdParamEntry* e = nFlag >= 0 && nFlag < kStatusFlagCount ? &g_StatusFlagNames[nFlag] : nullptr;
        StrPrintf(text, " %s の %s を", TableName(g_StatusTargetSysNames, nTarget).c_str(),
                  e ? e->m_Name.c_str() : "");
        StrPrintf(text, " %s にする", e ? FlagValueName(*e, Param(cmd, 2)).c_str() : "");
    } else if (nTarget == 5) {
        const CmdParamEntry* e = nFlag >= 0 && nFlag < kScrollAxisCount ? &g_ScrollNames[nFlag] : nullptr;
        StrPrintf(text, " %s を %s にする", e ? e->m_Name.c_str() : "", e ? FlagValueName(*e, Param(cmd, 2)).c_str() : "");
    }
}

// Vanish to background (kinds 24 to 34) --------------------------------------------------------

void VanishLine(std::string& text, const cEdCmd& cmd)
{
    ZeroHead(text, cmd);
    Opening(text, cmd);
    const int nKind = Param(cmd, 0);
    // Only target kinds 0 and 1 have a range and a force number; for the others parameters 1 and 2
    // are ignored.
    if (nKind == 0 || nKind == 1)
        StrPrintf(text, " %s %s 対象勢力%d", TableName(g_TargetKindNames, nKind).c_str(),
                  TableName(g_RangeNames, Param(cmd, 2)).c_str(), Param(cmd, 1));
    else
        StrPrintf(text, " %s", TableName(g_TargetKindNames, nKind).c_str());
}

void ItemGetLine(std::string& text, const cEdCmd& cmd)
{
    TimeHead(text, cmd);
    Opening(text, cmd);
    AppendNumbered(text, Param(cmd, 1), PaletteName(ItemList(Param(cmd, 0)), Param(cmd, 1)));
}

void AnimeSetLine(std::string& text, const cEdCmd& cmd)
{
    ZeroHead(text, cmd);
    Opening(text, cmd);
    StrPrintf(text, " %s", EntryName(g_Database.m_AnimeSets, Param(cmd, 0)).c_str());
}

// The sum of the display times of the frames, capped at 9999 after each addition when bCap.
template <class T>
int FrameTimeSum(const T* lpEntry, bool bCap)
{
    // A null entry sums to 0. With the cap, frames of 6000 and 5000 stop at 9999, and a further 10
    // leaves it there.
    std::int64_t nSum = 0;
    if (lpEntry) {
        for (const auto& f : lpEntry->m_Frames) {
            nSum += f.m_nTime;
            if (bCap && nSum > 9999)
                nSum = 9999;
        }
    }
    return static_cast<int>(nSum);
}

void AnimeLine(std::string& text, const cEdCmd& cmd)
{
    const bool bEnd = Param(cmd, 1) != 0;
    const cDbAnime* a = EntryAt(g_Database.m_Animes, Param(cmd, 0));
    // Ending an animation takes no time, so the head is a fixed "P-0" whatever the parallel flag
    // says. Otherwise the capped sum of its frames is the duration.
    if (bEnd)
        text += "P-0";
    else
        FormatCmdHead2(text, cmd, 0, FrameTimeSum(a, true));
    Opening(text, cmd);
    StrPrintf(text, bEnd ? " %s を 終了" : " %s", a ? a->m_Name.c_str() : "");
}

void EffectLine(std::string& text, const cEdCmd& cmd)
{
    const int nEffect = Param(cmd, 0);
    const cDbEffect* e = EntryAt(g_Database.m_Effects, nEffect);
    // Effect 0 means erasing and skips the frame sum. Unlike an animation's, an effect's sum is
    // not capped.
    if (nEffect != 0)
        FormatCmdHead2(text, cmd, 0, FrameTimeSum(e, false));
    else
        text += "P-0";
    Opening(text, cmd);
    if (nEffect != 0)
        StrPrintf(text, " %s", e ? e->m_Name.c_str() : "");
    else
        text += " エフェクトの消去";
}

template <class T>
void TypedEffectLine(std::string& text, const cEdCmd& cmd, const cVector<T>& table)
{
    const int nEffect = Param(cmd, 0);
    const int nPlay = Param(cmd, 1);
    const T* e = EntryAt(table, nEffect);
    // The entry's first parameter is taken as its duration, and play mode 2 doubles it: 30 shows
    // as "(60)". The loop flag further down does not change it.
    std::int64_t nTime = e ? e->m_anParams[0] : 0;
    if (nPlay == 2)
        nTime *= 2;
    FormatCmdHead2(text, cmd, 0, static_cast<int>(nTime));
    Opening(text, cmd);
    // The head is already written at this point, so index 0 still shows the duration of entry 0 if
    // the table has one.
    if (nEffect == 0) {
        text += " なし";
        return;
    }
    StrPrintf(text, " %s", e ? e->m_Name.c_str() : "");
    if (nPlay != 0)
        StrPrintf(text, " %s", TableName(g_AnimePlayNames, nPlay).c_str());
    if (Param(cmd, 2))
        text += " ループ実行";
}

void CharaEffectLine(std::string& text, const cEdCmd& cmd)
{
    TypedEffectLine(text, cmd, g_Database.m_CharaEffects);
}

void ScrEffectLine(std::string& text, const cEdCmd& cmd)
{
    TypedEffectLine(text, cmd, g_Database.m_ScrEffects);
}

void PictureLine(std::string& text, const cEdCmd& cmd)
{
    const int nPicture = Param(cmd, 0);
    // Picture 0 means erasing. Otherwise parameter 8 is the display mode and parameter 9 the time.
    ShownTimeHead(text, cmd, nPicture == 0, 8);
    Opening(text, cmd);
    if (nPicture != 0)
        StrPrintf(text, " %s", EntryName(g_Database.m_Pictures, nPicture).c_str());
    else
        text += " ピクチャーの消去";
}

void ScreenColorLine(std::string& text, const cEdCmd& cmd)
{
    // With parameter 6 set, the time counts once per flash: parameter 5 at 10 and parameter 7 at 3
    // give "(30)". The product is formed in 64 bits.
    std::int64_t nTime = Param(cmd, 5);
    if (Param(cmd, 6))
        nTime *= Param(cmd, 7);
    FormatCmdHead2(text, cmd, 0, static_cast<int>(nTime));
    Opening(text, cmd);
    // Restoring the screen needs no colour, so the line ends here, with the duration still in its
    // head.
    if (Param(cmd, 4)) {
        text += " 元に戻す";
        return;
    }
    StrPrintf(text, " R%d G%d B%d %d%%", Param(cmd, 0), Param(cmd, 1), Param(cmd, 2), Param(cmd, 3));
    if (Param(cmd, 6))
        StrPrintf(text, " 瞬間表示 × %d", Param(cmd, 7));
}

void BackgroundLine(std::string& text, const cEdCmd& cmd)
{
    ZeroHead(text, cmd);
    Opening(text, cmd);
    StrPrintf(text, " %d番 を %s", Param(cmd, 0), TableName(g_ShowModeNames, Param(cmd, 1)).c_str());
}

// Sound to loop (kinds 35 to 39) ---------------------------------------------------------------

void SoundLine(std::string& text, const cEdCmd& cmd)
{
    ZeroHead(text, cmd);
    Opening(text, cmd);
    StrPrintf(text, " %s", EntryName(g_Database.m_Sounds, Param(cmd, 0)).c_str());
}

void BgmLine(std::string& text, const cEdCmd& cmd)
{
    ZeroHead(text, cmd);
    Opening(text, cmd);
    StrPrintf(text, " %s", EntryName(g_Database.m_Bgms, Param(cmd, 0)).c_str());
}

void CodeLine(std::string& text, const cEdCmd& cmd)
{
    ZeroHead(text, cmd);
    Opening(text, cmd);
    // The code is passed as an argument and not as the format, so a "%" in it is printed as it
    // stands.
    StrPrintf(text, " %s", cmd.m_strText.c_str());
}

void ArrangeLine(std::string& text, const cEdCmd& cmd)
{
    ZeroHead(text, cmd);
    Opening(text, cmd);
    const int nKind = Param(cmd, 0);
    const int nRow = Param(cmd, 1);
    const cCmdParamList* lpList = EntryAt(g_CmdParamTable, nKind);
    // Each test guards an access below: EntryAt refuses a kind outside the parameter table,
    // kCmdKindCount protects g_CmdNames, and the row test protects the list. A command that fails
    // any of them gets the fixed notice in place of the detail.
    if (nKind >= kCmdKindCount || !lpList || nRow < 0 || nRow >= lpList->Size()) {
        text += " ※不正です。設定を見直して下さい。";
        return;
    }
    StrPrintf(text, " 次の 「%s」 の %s %s", g_CmdNames[nKind].m_Name.c_str(),
              (*lpList)[static_cast<std::size_t>(nRow)].strLabel.c_str(),
              TableName(g_OperatorNames, Param(cmd, 2)).c_str());
    const int nVar = Param(cmd, 4);
    // Kinds 0 and 1 double as the scope VarName expects. Kind 2 uses the character variables,
    // whose stored numbers start at 1. Another kind ends the line after the operator.
    switch (Param(cmd, 3)) {
    case 0:
    case 1:
        AppendNumbered(text, nVar, VarName(Param(cmd, 3), nVar));
        break;
    case 2:
        AppendNumbered(text, nVar, CharaVarName(nVar));
        break;
    default:
        break;
    }
}

void LoopLine(std::string& text, const cEdCmd& cmd)
{
    ZeroHead(text, cmd);
    Opening(text, cmd);
    // Parameter 1, the number of commands, is printed before parameter 0, the repeats. The
    // defaults of SetNewComputeCmd, 2 and 1, read as one command repeated twice.
    StrPrintf(text, " 後続 %d 個のコマンドを %d 回繰り返す", Param(cmd, 1), Param(cmd, 0));
}

} // namespace

// One formatter per character kind: a table of another length does not match its declaration.
const CmdLineFn g_FlowCmdLineTable[] = {
    nullptr,          TimeOnlyLine,    StraightMoveLine, TurnMoveLine,    CircleMoveLine, TargetMoveLine,
    TargetMoveLine,   AvoidMoveLine,   TimeOnlyLine,     DirectionLine,   JumpLine,       ShotLine,
    SwordLine,        BlockSummonLine, CharaSummonLine,  ItemSummonLine,  FlowOpLine,     ZeroOnlyLine,
    GameWaitLine,     MessageLine,     WarpLine,         TargetLine,      StatusLine,     Status2Line,
    VanishLine,       ItemGetLine,     ZeroOnlyLine,     AnimeSetLine,    AnimeLine,      EffectLine,
    CharaEffectLine,  ScrEffectLine,   PictureLine,      ScreenColorLine, BackgroundLine, SoundLine,
    BgmLine,          CodeLine,        ArrangeLine,      LoopLine,
};
// The command kind is the index into this table, so the order matters as much as the length. This
// check catches a missing or extra row but not two rows that changed places.
static_assert(std::size(g_FlowCmdLineTable) == kCmdKindCount, "one formatter slot per character command kind");

namespace {
// Item kind 1 "フローの変更": the zero head, the name and the separators.
constexpr CmdLineFn ItemFlowChangeLine = ZeroOnlyLine;
} // namespace

// Item kinds have their own numbering. From kind 2 on, each entry equals the flow entry 15 places
// higher: GameWaitLine is 3 here and 18 there, LoopLine 24 and 39. Slots after the last entry are
// null.
const CmdLineFn g_ItemCmdLineTable[kCmdLineSlots] = {
    nullptr,           ItemFlowChangeLine, ZeroOnlyLine,    GameWaitLine,    MessageLine,    WarpLine,
    TargetLine,        StatusLine,         Status2Line,     VanishLine,      ItemGetLine,    ZeroOnlyLine,
    AnimeSetLine,      AnimeLine,          EffectLine,      CharaEffectLine, ScrEffectLine,  PictureLine,
    ScreenColorLine,   BackgroundLine,     SoundLine,       BgmLine,         CodeLine,       ArrangeLine,
    LoopLine,
};
static_assert(kItemCmdKindCount <= kCmdLineSlots, "every item command kind has a slot");

void FormatCmdLine(std::string& text, const cEdCmd& cmd)
{
    // Set 0 is the flow table and any other value the item table, the same split FormatCmdName
    // makes. The two must agree, or a line would pair one command's name with another's detail.
    const CmdLineFn* lpTable = cmd.m_bySet == 0 ? g_FlowCmdLineTable : g_ItemCmdLineTable;
    const int nKind = cmd.m_byKind;
    // A kind outside the slots, or one with a null slot such as 0, leaves the text untouched,
    // without even a head.
    if (nKind < 0 || nKind >= kCmdLineSlots || !lpTable[nKind])
        return;
    lpTable[nKind](text, cmd);
}

void FormatCmdHead(std::string& text, const cEdCmd& cmd, int nValue)
{
    // Only the value 1 counts as parallel; anything else gives the bare number.
    StrPrintf(text, cmd.m_bParallel == 1 ? "P-%d" : "%d", nValue);
}

void FormatCmdHeadText(std::string& text, const cEdCmd& cmd, const char* lpFormat, ...)
{
    // The caller's part is formatted by itself first, within this buffer, so that the prefix can
    // then be chosen with a plain "%s".
    char buf[256];
    va_list args;
    va_start(args, lpFormat);
    FormatBoundedV(buf, sizeof buf, lpFormat, args);
    va_end(args);
    StrPrintf(text, cmd.m_bParallel == 1 ? "P-%s" : "%s", buf);
}

// The duration stands in brackets behind the value: 0 and 60 give "P-0(60)" for a parallel
// command.
void FormatCmdHead2(std::string& text, const cEdCmd& cmd, int nValue, int nDuration)
{
    StrPrintf(text, cmd.m_bParallel == 1 ? "P-%d(%d)" : "%d(%d)", nValue, nDuration);
}

void FormatCmdName(std::string& text, const cEdCmd& cmd)
{
    const int nKind = cmd.m_byKind;
    // Starts at the empty name, so an unknown kind still writes its separator and a blank.
    const std::string* lpName = &kNoName;
    if (cmd.m_bySet != 0) {
        if (nKind >= 0 && nKind < kItemCmdKindCount)
            lpName = &g_ItemCmdNames[nKind].m_Name;
    } else if (nKind >= 0 && nKind < kCmdKindCount) {
        lpName = &g_CmdNames[nKind].m_Name;
    }
    Separator(text);
    StrPrintf(text, " %s", lpName->c_str());
}

double EstimateMoveTime(int nSpeed, int nDistance, int nUnit)
{
    // A speed of 0 would divide by zero below, so the estimate is 0.0.
    if (nSpeed == 0)
        return 0.0;
    // Distances count in steps of 16 dots unless the unit is 1. Speed 40 and distance 3 in unit 0
    // make 48 dots; 48 / 4.0 / 6.0 gives 2.0.
    const double dDots = nUnit == 1 ? nDistance : nDistance * 16.0;
    return dDots / (nSpeed / 10.0) / 6.0;
}

double EstimateTurnTime(int nSpeed, int nStartAngle, int nEndAngle)
{
    if (nSpeed == 0)
        return 0.0;
    // Converting the end angle first keeps the whole calculation in floating point. Speed 50 from
    // 0 to 360 gives 7.2, then 72, then 12.0.
    return (static_cast<double>(nEndAngle) - nStartAngle) / nSpeed * 10.0 / 6.0;
}

std::string ThreeDigits(std::int64_t nValue)
{
    std::string text;
    // The sign is written separately because a width of 3 would count it: -5 becomes "-005" and
    // not "-05". Adding 1 before negating and again afterwards as unsigned also handles the
    // smallest 64-bit value, which has no positive counterpart. Numbers with more than three
    // digits are not shortened.
    if (nValue < 0)
        StrPrintf(text, "-%03llu", static_cast<unsigned long long>(-(nValue + 1)) + 1ULL);
    else
        StrPrintf(text, "%03lld", static_cast<long long>(nValue));
    return text;
}
