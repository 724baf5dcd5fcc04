/*
 * Works from the stored bytes of a condition record and the project's name tables to give enable
 * flags, value ranges, item lists and the text of a row. NameAt and StatusName check an index
 * before they read a table and answer an empty name outside it, so a row can still be built from
 * odd bytes. FormatCondLine builds that row by appending: the kind name first, then the pieces of
 * the kind, with AppendStatusSide and AppendVarSide adding the two sides of a status condition.
 * Between calls only static fallbacks and the lists of Status2ItemNames stay alive.
 */
#include "editor/chara/CondRules.h"

#include <cstdarg>
#include <iterator>

#include "common/StrUtil.h"
#include "editor/controls/NumText.h"
#include "project/CmdTables.h"
#include "project/CondNames.h"

namespace {

// The owner value that switches a lookup from character statuses to system values, or from status
// flags to scroll axes.
constexpr int kOwnerSystem = 5;
constexpr int kStatusX = 6;
constexpr int kStatusY = 7;
constexpr int kValueLimit = 999999;

// Entry i of a name table of nCount entries; the empty name outside.
const std::string& NameAt(const std::string* lpTable, int nCount, int i)
{
    // Static, because the function returns a reference that must outlive the call.
    static const std::string kNone;
    return i >= 0 && i < nCount ? lpTable[i] : kNone;
}

template <std::size_t N>
const std::string& NameAt(const std::string (&table)[N], int i)
{
    // The array length comes from the type, so a table passed this way needs no separate count.
    return NameAt(table, static_cast<int>(N), i);
}

const std::string& NameAt(const std::vector<std::string>& names, int i)
{
    // An empty vector may give a null data pointer; its size of 0 makes the range check fail
    // before the pointer is read.
    return NameAt(names.data(), static_cast<int>(names.size()), i);
}

// Entry i of a status table (g_CharaStatusNames, g_SystemValueNames); the empty name outside.
const std::string& StatusName(const CmdOptionEntry* lpTable, int nCount, int i)
{
    static const std::string kNone;
    return i >= 0 && i < nCount ? lpTable[i].m_Name : kNone;
}

// The number and name of a variable: the index as at least three digits, a blank, the name.
void VarLabel(std::string& number, std::string& name, const cVector<cVarName>* lpNames, int nIndex)
{
    IntToText(number, nIndex, 3);
    name = lpNames ? VariableName(*lpNames, nIndex) : std::string();
}

void Append(std::string& line, const char* lpFormat, ...) KESTREL_PRINTF(2, 3);
void Append(std::string& line, const char* lpFormat, ...)
{
    // One call adds at most 5119 bytes, since vsnprintf cuts longer text and ends the buffer with
    // a zero.
    char buf[5120];
    va_list args;
    va_start(args, lpFormat);
    vsnprintf(buf, sizeof buf, lpFormat, args);
    va_end(args);
    line += buf;
}

const std::string& CharaVarName(int nVariable)
{
    // Variables count from 1 and the table from 0: variable 1 reads entry 0, while variable 0
    // becomes index -1 and gives the empty name.
    return NameAt(g_CharaVarNames, kCharaVarCount, nVariable - 1);
}

const std::string& CompareName(const cCond& c)
{
    return NameAt(g_CompareNames, kCompareCount, c.m_byCompare);
}

// One side of a status condition read as a status: owner, status, variable and coordinate kind.
void AppendStatusSide(std::string& line, const CondLineNames& names, int nOwner, int nItem, int nVariable,
                      int nCoord, bool bLeft)
{
    // Without an owner list the count of 0 yields the empty name, and the null table is never
    // read.
    const std::string& owner = names.lpOwners ? NameAt(*names.lpOwners, nOwner) : NameAt(nullptr, 0, 0);
    // Only the left side takes the subject particle; the right side is followed by the comparison
    // word.
    const char* lpTail = bLeft ? " が" : "";
    // A system value is written without owner, variable or coordinate kind, so those arguments go
    // unused here.
    if (nOwner == kOwnerSystem) {
        Append(line, " %s%s", StatusName(g_SystemValueNames, kSystemValueCount, nItem).c_str(), lpTail);
        return;
    }
    // Status 0 means a character variable, so nVariable matters only in this branch; nCoord
    // matters only for statuses 6 and 7.
    if (nItem == 0)
        Append(line, " %s の 「%s」%s", owner.c_str(), CharaVarName(nVariable).c_str(), lpTail);
    else if (nItem == kStatusX || nItem == kStatusY)
        Append(line, " %s の %s (%s)%s", owner.c_str(), StatusName(g_CharaStatusNames, kCharaStatusCount, nItem).c_str(),
               NameAt(g_CoordKindNames, nCoord).c_str(), lpTail);
    else
        Append(line, " %s の %s%s", owner.c_str(), StatusName(g_CharaStatusNames, kCharaStatusCount, nItem).c_str(),
               lpTail);
}

void AppendVarSide(std::string& line, const CondLineNames& names, int nScope, int nVariable, bool bLeft)
{
    std::string number, name;
    // Scope 0 takes the common names and any other value the stage names, the same split as in
    // StatusCondEnablesOf.
    VarLabel(number, name, nScope == 0 ? names.lpCommonVars : names.lpStageVars, nVariable);
    Append(line, " 「%s %s」%s", number.c_str(), name.c_str(), bLeft ? "が" : "");
}

} // namespace

int CondOwnerSetOf(int nOpenKind, bool bItemFlowDlg)
{
    switch (nOpenKind) {
    case 0:
        return kCondOwnersHero;
    case 1:
        return kCondOwnersSelf;
    case 2:
        return bItemFlowDlg ? kCondOwnersSelf : kCondOwnersHero;
    default:
        return kCondOwnersNone;
    }
}

void CondOwnerNamesOf(std::vector<std::string>& names, int nSet, bool bWithSystem)
{
    // Cleared before the set is looked at, so a set without names leaves an empty list and not the
    // old one.
    names.clear();
    const std::string* lpTable = nullptr;
    const std::string* lpSysTable = nullptr;
    if (nSet == kCondOwnersHero) {
        lpTable = g_HeroTargetNames;
        lpSysTable = g_HeroTargetSysNames;
    } else if (nSet == kCondOwnersSelf) {
        lpTable = g_StatusTargetNames;
        lpSysTable = g_StatusTargetSysNames;
    } else {
        return;
    }
    const std::string* lpNames = bWithSystem ? lpSysTable : lpTable;
    // The tables carry no count: the loop ends at the first empty name, so a table must close with
    // one and hold none earlier.
    for (int i = 0; !lpNames[i].empty(); ++i)
        names.push_back(lpNames[i]);
}

void SetNewCondDefaults(cCond& cond)
{
    // The kind must be stored in the record before this call. Fields that a case does not name
    // keep their values, and a kind without a case changes nothing.
    switch (cond.m_byKind) {
    case cCond::kKindCommonVar:
    case cCond::kKindStageVar:
    case cCond::kKindCharaVar:
        cond.m_sNumber = 1;
        break;
    case cCond::kKindStatus:
        cond.m_sNumber = 1;
        cond.m_sRightNumber = 1;
        break;
    case cCond::kKindStatus2:
        // Item 1 is the lowest flag that Status2Entry accepts; 0 is valid only for the scroll
        // axes.
        cond.m_byItem = 1;
        break;
    case cCond::kKindDistance:
        cond.m_nValue = 10;
        cond.m_sRightNumber = 0;
        cond.m_byRightKind = 1;
        cond.m_byRightSubject = 1;
        break;
    default:
        break;
    }
}

StatusCondEnables StatusCondEnablesOf(const cCond& c)
{
    // Zeroed first, so a flag that no branch below sets stays false.
    StatusCondEnables e{};
    const bool bLeftStatus = c.m_byLeftKind == 0;
    // System values have neither coordinates nor character variables, so the system owner is left
    // out of both tests.
    const bool bLeftOwnStatus = bLeftStatus && c.m_bySubject != kOwnerSystem;
    e.bOwner = e.bItem = bLeftStatus;
    e.bLeftScope = !bLeftStatus;
    e.bLeftCoord = bLeftOwnStatus && (c.m_byItem == kStatusX || c.m_byItem == kStatusY);
    if (bLeftOwnStatus && c.m_byItem == 0) {
        e.bLeftVar = true;
        e.nLeftVars = kCondVarsChara;
    } else if (!bLeftStatus) {
        // A variable on the left always needs its list, and only common and stage variables can be
        // renamed; character variables leave bLeftRename false.
        e.bLeftVar = e.bLeftRename = true;
        e.nLeftVars = c.m_byLeftScope == 0 ? kCondVarsCommon : kCondVarsStage;
    } else {
        e.nLeftVars = kCondVarsNone;
    }

    const int nRight = c.m_byRightKind;
    e.bConst = nRight == 0;
    e.bRandLow = e.bRandHigh = nRight == 1;
    e.bRightOwner = e.bRightItem = nRight == 2;
    e.bRightScope = nRight == 3;
    // The right side follows the left's rules, but its kind has four values: 0 constant, 1 random
    // range, 2 status, 3 variable.
    const bool bRightOwnStatus = nRight == 2 && c.m_byRightSubject != kOwnerSystem;
    e.bRightCoord = bRightOwnStatus && (c.m_byRightItem == kStatusX || c.m_byRightItem == kStatusY);
    if (bRightOwnStatus && c.m_byRightItem == 0) {
        e.bRightVar = true;
        e.nRightVars = kCondVarsChara;
    } else if (nRight == 3) {
        e.bRightVar = e.bRightRename = true;
        e.nRightVars = c.m_byRightScope == 0 ? kCondVarsCommon : kCondVarsStage;
    } else {
        e.nRightVars = kCondVarsNone;
    }
    e.bPercent = StatusAllowsPercent(c.m_byItem);
    return e;
}

void StatusCondValueRange(const cCond& cond, int* lpMin, int* lpMax)
{
    *lpMin = -kValueLimit;
    *lpMax = kValueLimit;
    // The wide limits set above stand for a variable on the left and for an item past the table's
    // end.
    if (cond.m_byLeftKind != 0 || cond.m_byItem >= kCharaStatusCount)
        return;
    *lpMin = g_CharaStatusNames[cond.m_byItem].m_nOperandMin;
    *lpMax = g_CharaStatusNames[cond.m_byItem].m_nOperandMax;
}

bool StatusAllowsPercent(int nStatus)
{
    // The bounds come first, so that the table is read only with a valid index.
    return nStatus >= 0 && nStatus < kCharaStatusCount && g_CharaStatusNames[nStatus].m_bPercentCond != 0;
}

const CmdParamEntry* Status2Entry(int nOwner, int nItem)
{
    if (nOwner == kOwnerSystem)
        return nItem >= 0 && nItem < kScrollAxisCount ? &g_ScrollNames[nItem] : nullptr;
    if (nOwner < 0 || nOwner > kOwnerSystem)
        return nullptr;
    // Flags start at 1 and axes at 0, the same first values that Status2ItemNames reports through
    // lpFirst.
    return nItem >= 1 && nItem < kStatusFlagCount ? &g_StatusFlagNames[nItem] : nullptr;
}

const std::vector<std::string>& Status2ItemNames(int nOwner, int* lpFirst)
{
    static std::vector<std::string> flags;
    static std::vector<std::string> axes;
    // Both lists are filled together on the first call, so testing one is enough. Later calls
    // return references to the same vectors.
    if (flags.empty()) {
        for (int i = 1; i < kStatusFlagCount; ++i)
            flags.push_back(g_StatusFlagNames[i].m_Name);
        for (int i = 0; i < kScrollAxisCount; ++i)
            axes.push_back(g_ScrollNames[i].m_Name);
    }
    *lpFirst = nOwner == kOwnerSystem ? 0 : 1;
    // The stored item is the combo position plus *lpFirst: position 2 means item 3 for a character
    // owner, but position 1 means item 1 for the system.
    return nOwner == kOwnerSystem ? axes : flags;
}

void FormatCondLine(std::string& line, const cCond& c, const CondLineNames& names)
{
    // Assignment drops the caller's old text; everything after this appends.
    line = NameAt(g_CondKindNames, kCondKindCount, c.m_byKind);
    static const std::vector<std::string> kNoOwners;
    const std::vector<std::string>& owners = names.lpOwners ? *names.lpOwners : kNoOwners;
    switch (c.m_byKind) {
    case cCond::kKindCommonVar:
    case cCond::kKindStageVar: {
        std::string number, name;
        VarLabel(number, name, c.m_byKind == cCond::kKindCommonVar ? names.lpCommonVars : names.lpStageVars,
                 c.m_sNumber);
        Append(line, " ： 「%s %s」 が %d %s", number.c_str(), name.c_str(), c.m_nValue, CompareName(c).c_str());
        break;
    }
    case cCond::kKindCharaVar:
        Append(line, " ： キャラ変数 「%s」が %d %s", CharaVarName(c.m_sNumber).c_str(), c.m_nValue,
               CompareName(c).c_str());
        break;
    case cCond::kKindStatus:
        line += " ：";
        if (c.m_byLeftKind == 0)
            AppendStatusSide(line, names, c.m_bySubject, c.m_byItem, c.m_sNumber, c.m_byLeftCoord, true);
        else if (c.m_byLeftKind == 1)
            AppendVarSide(line, names, c.m_byLeftScope, c.m_sNumber, true);
        switch (c.m_byRightKind) {
        case 0:
            Append(line, " %d", c.m_nValue);
            break;
        case 1:
            Append(line, " %d～%d", c.m_nRandLow, c.m_nRandHigh);
            break;
        case 2:
            AppendStatusSide(line, names, c.m_byRightSubject, c.m_byRightItem, c.m_sRightNumber, c.m_byRightCoord,
                             false);
            break;
        case 3:
            AppendVarSide(line, names, c.m_byRightScope, c.m_sRightNumber, false);
            break;
        default:
            break;
        }
        // The sign directly follows the right side, so a constant 50 reads "50%" before the
        // comparison word.
        if (c.m_byPercent)
            line += "%";
        Append(line, " %s", CompareName(c).c_str());
        break;
    case cCond::kKindStatus2: {
        line += " ：";
        const CmdParamEntry* lpEntry = Status2Entry(c.m_bySubject, c.m_byItem);
        // Option names start at the entry's minimum: with a minimum of 1, a stored 3 picks name 2.
        // A value below the minimum turns negative and gives the empty name.
        const int nOption = lpEntry ? c.m_sNumber - lpEntry->m_nMin : -1;
        const std::string& option = lpEntry ? NameAt(lpEntry->m_Names, nOption) : NameAt(nullptr, 0, 0);
        // An owner above 5 matches neither branch, and the row goes on with the comparison alone.
        if (c.m_bySubject == kOwnerSystem)
            Append(line, " %s が %s", lpEntry ? lpEntry->m_Name.c_str() : "", option.c_str());
        else if (c.m_bySubject < kOwnerSystem)
            Append(line, " %s の %s が %s", NameAt(owners, c.m_bySubject).c_str(),
                   lpEntry ? lpEntry->m_Name.c_str() : "", option.c_str());
        Append(line, " %s", CompareName(c).c_str());
        break;
    }
    case cCond::kKindStatus3:
        // This kind words its comparison byte with g_IfNames, not with the comparison names used
        // above.
        Append(line, " ： %s が %s %s", NameAt(owners, c.m_bySubject).c_str(), NameAt(g_CharaStateNames, c.m_byItem).c_str(),
               NameAt(g_IfNames, kIfCount, c.m_byCompare).c_str());
        break;
    case cCond::kKindDistance:
        // The subject byte indexes the distance target names here, not the owner list, and the
        // comparison byte indexes the range names.
        Append(line, " ： %s が %s %d %s", NameAt(g_CondTargetNames, kCondTargetCount, c.m_bySubject).c_str(),
               NameAt(g_CondDirNames, kCondDirCount, c.m_byDirection).c_str(), c.m_nValue,
               NameAt(g_CondRangeNames, kCondRangeCount, c.m_byCompare).c_str());
        break;
    default:
        break;
    }
}
