/*
 * Decides what the dialogs of the computing commands show and enable, working from plain integers
 * and the shared name tables and keeping no state of its own. For one side of a status operation,
 * StatusCmdVarList picks the list of the variable combo, and StatusCmdRenameOn judges that result.
 * The lookups test an index before using it and answer with null, false or an "invalid" flag. The
 * functions that fill a list of names clear it first, so a refused owner leaves it empty.
 */
#include "editor/flow/CmdComputeRules.h"

#include "common/StrUtil.h"
#include "project/Cmd.h"
#include "project/CmdParamTable.h"
#include "project/CmdTables.h"

namespace {

// A write past the end is dropped and does not grow the vector, so the caller must have sized it
// for the kind. Only the upper end is tested: nIndex must not be negative.
void SetParam(cEdCmd& cmd, int nIndex, std::int32_t nValue)
{
    if (nIndex < cmd.m_vParams.Size())
        cmd.m_vParams[static_cast<std::size_t>(nIndex)] = nValue;
}

// Relies on the system owner's number lying directly above the characters 0 to 4.
bool IsCharaOwner(int nOwner)
{
    return nOwner >= 0 && nOwner < kStatusOwnerSystem;
}

} // namespace

void SetNewComputeCmd(cEdCmd& cmd, int nKind)
{
    cmd.m_sTime = 0;
    cmd.m_bParallel = 1;
    switch (nKind) {
    case 22:
        // Variable choices start on number 1; the bar over the character is shown.
        SetParam(cmd, kStLeftVar, 1);
        SetParam(cmd, kStRightVar, 1);
        SetParam(cmd, kStBar, 1);
        break;
    case 38:
        // "直線移動", setting row 0, "＝", common variable 1.
        SetParam(cmd, 0, 2);
        SetParam(cmd, 4, 1);
        break;
    case 39:
        // Two repeats of the one following command.
        SetParam(cmd, 0, 2);
        SetParam(cmd, 1, 1);
        break;
    // Kinds 23 and 37 end here: they keep the parameters the vector already holds.
    default:
        break;
    }
}

int StatusCmdVarList(int nKind, int nStatusKind, int nVarKind, int nOwner, int nStatus, int nScope)
{
    // For a right side (status kind 2, variable kind 3), kind 2 with owner 0 and status 0 gives
    // the character variables. With owner 5 the same kind fails both tests and gives none.
    if (nKind == nStatusKind && nOwner != kStatusOwnerSystem && nStatus == 0)
        return kCmdVarsChara;
    if (nKind == nVarKind) {
        if (nScope == 0)
            return kCmdVarsCommon;
        if (nScope == 1)
            return kCmdVarsStage;
    }
    return kCmdVarsNone;
}

bool StatusCmdRenameOn(int nVarList)
{
    return nVarList == kCmdVarsCommon || nVarList == kCmdVarsStage;
}

bool StatusCmdOperandRange(int nStatus, int* lpMin, int* lpMax)
{
    if (nStatus < 0 || nStatus >= kCharaStatusCount)
        return false;
    *lpMin = g_CharaStatusNames[nStatus].m_nOperandMin;
    *lpMax = g_CharaStatusNames[nStatus].m_nOperandMax;
    return true;
}

bool StatusCmdCoordOn(int nKind, int nStatusKind, int nOwner, int nStatus)
{
    return nKind == nStatusKind && nOwner != kStatusOwnerSystem && (nStatus == 6 || nStatus == 7);
}

StatusPercentEnables StatusCmdPercentEnables(int nOwner, int nStatus)
{
    StatusPercentEnables e = {false, false, false, false};
    if (nStatus < 0 || nStatus >= kCharaStatusCount)
        return e;
    e.bValid = true;
    if (IsCharaOwner(nOwner) && (nStatus == 1 || nStatus == 2)) {
        e.bCalcMode = true;
        e.bBar = true;
    } else {
        // The system owner comes here too and is judged by the character entry of the same index:
        // owner 5 with status 1 reads g_CharaStatusNames[1] and gets neither calculation mode nor
        // bar.
        e.bPercent = g_CharaStatusNames[nStatus].m_bPercentOp != 0;
    }
    return e;
}

bool StatusCmdItemNames(std::vector<std::string>& names, int nOwner)
{
    names.clear();
    if (IsCharaOwner(nOwner)) {
        for (int i = 0; i < kCharaStatusCount; ++i)
            names.push_back(g_CharaStatusNames[i].m_Name);
        return true;
    }
    if (nOwner == kStatusOwnerSystem) {
        for (int i = 0; i < kSystemValueCount; ++i)
            names.push_back(g_SystemValueNames[i].m_Name);
        return true;
    }
    return false;
}

const CmdParamEntry* Status2CmdEntry(int nOwner, int nItem)
{
    if (IsCharaOwner(nOwner))
        return nItem >= 0 && nItem < kStatusFlagCount ? &g_StatusFlagNames[nItem] : nullptr;
    if (nOwner == kStatusOwnerSystem)
        return nItem >= 0 && nItem < kScrollAxisCount ? &g_ScrollNames[nItem] : nullptr;
    return nullptr;
}

bool Status2CmdItemNames(std::vector<std::string>& names, int nOwner)
{
    names.clear();
    if (IsCharaOwner(nOwner)) {
        for (int i = 0; i < kStatusFlagCount; ++i)
            names.push_back(g_StatusFlagNames[i].m_Name);
        return true;
    }
    if (nOwner == kStatusOwnerSystem) {
        for (int i = 0; i < kScrollAxisCount; ++i)
            names.push_back(g_ScrollNames[i].m_Name);
        return true;
    }
    return false;
}

bool Status2CmdFlightOn(int nOwner, int nItem)
{
    return IsCharaOwner(nOwner) && nItem == 3;
}

int ArrangeParamNames(std::vector<std::string>& names, int nKind)
{
    names.clear();
    // Two upper limits are needed: the first keeps to known kinds, the second keeps At inside a
    // table that may be shorter.
    if (nKind >= 1 && nKind < kCmdKindCount && nKind < g_CmdParamTable.Size()) {
        for (const cCmdParamDesc& row : g_CmdParamTable.At(nKind))
            names.push_back(row.strLabel);
    }
    // Counted before the placeholder is added, so a list showing that single line still returns 0.
    const int nRows = static_cast<int>(names.size());
    if (nRows == 0)
        names.push_back("×　非対応");
    return nRows;
}

int ArrangeVarList(int nVarKind)
{
    switch (nVarKind) {
    case 0:
        return kCmdVarsCommon;
    case 1:
        return kCmdVarsStage;
    case 2:
        return kCmdVarsChara;
    default:
        return kCmdVarsEmpty;
    }
}

std::string CutCodeText(const std::string& text, std::size_t nBytes)
{
    std::size_t n = 0;
    while (n < text.size()) {
        // Advances by whole characters. With nBytes 3 and two double-byte characters, the first
        // brings n to 2, the second would reach 4, and 2 bytes are kept.
        const std::size_t nStep = IsDbcsPair(text.c_str() + n) ? 2 : 1;
        if (n + nStep > nBytes)
            break;
        n += nStep;
    }
    return text.substr(0, n);
}
