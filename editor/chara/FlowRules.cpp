/*
 * Turns flows and key conditions into list lines and holds the rules that tie a flow's other
 * values to its trigger. The functions keep no state: the line builders and the Trigger functions
 * only read their arguments, while ApplyTriggerRules and CheckPastedFlows correct the flows passed
 * to them in place.
 */
#include "editor/chara/FlowRules.h"

#include "common/StrUtil.h"
#include "project/CmdTables.h"

namespace {

const char* const kKeyNames[cEdFlowKey::kKeyCount] = {"方n", "←",  "→",  "↑", "↓", "←↑", "←↓",
                                                     "→↑", "→↓", "方向", "アn", "Z",  "X",  "C",
                                                     "V",  "A",  "S",  "D",  "F"};
const char* const kJudgeSigns[] = {"+", "･", "/"};

// A letter of a 27-entry letter table ("-" and 26 letters); empty outside it.
std::string Letter(const std::string* lpTable, int nIndex)
{
    // Index 26 is the last of the 27 entries. The check keeps a stored value beyond it, such as
    // 27, from reading past the table.
    return nIndex >= 0 && nIndex <= 26 ? lpTable[nIndex] : std::string();
}

} // namespace

std::string FlowListLine(const cEdFlow& flow)
{
    std::string line;
    StrFormat(line, "×%d %s %s", static_cast<int>(flow.m_vCmd.size()), Letter(g_FlowSubIdNames, flow.m_byGroup).c_str(),
              Letter(g_FlowIdNames, flow.m_byFlowId).c_str());
    return line;
}

std::string FlowKeyLine(const cEdFlowKey& key)
{
    std::string line;
    if (key.m_bPressUnlimited)
        line = "1～∞ ： ";
    else
        StrFormat(line, "%s%d～%d ： ", "", key.m_sPressMin, key.m_sPressMax);
    // For a press of 1 to 5, judge mode 0 and keys 1 and 11 pressed, the line becomes "1～5 ： ← + Z
    // ". A mode of 3 or more gets an empty sign, which leaves two blanks between the names.
    const int nMode = key.m_byKeyJudge;
    const char* lpSign = nMode < static_cast<int>(sizeof kJudgeSigns / sizeof kJudgeSigns[0]) ? kJudgeSigns[nMode] : "";
    bool bFirst = true;
    for (int i = 0; i < cEdFlowKey::kKeyCount && i < key.m_bbKeys.Size(); ++i) {
        if (key.m_bbKeys.At(i) != 1)
            continue;
        // The sign goes before every pressed key but the first, so none is left hanging at the
        // end.
        if (!bFirst)
            line.append(" ").append(lpSign).append(" ");
        line += kKeyNames[i];
        bFirst = false;
    }
    if (!bFirst)
        line += " ";
    return line;
}

const char* FlowTriggerNote(int nTrigger)
{
    if (nTrigger == 3)
        return "※実行時間0の並列実行コマンド（P-0）のみ実行可";
    if (nTrigger == kTriggerStageStart)
        return "※移動・アクション系以外の並列実行コマンド（P-）のみ実行可";
    return " ";
}

bool TriggerTakesGroup(int nTrigger)
{
    return nTrigger == 0;
}

bool TriggerTakesTarget(int nTrigger)
{
    switch (nTrigger) {
    case 1:
    case 2:
    case 4:
    case 7:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
        return true;
    default:
        return false;
    }
}

bool ApplyTriggerRules(cEdFlow& flow)
{
    bool bChanged = false;
    // Trigger 0 keeps the group but loses the target, trigger 1 the reverse, and trigger 3 loses
    // both. A value that is already 0 does not count as a change.
    if (!TriggerTakesGroup(flow.m_byTrigger) && flow.m_byGroup != 0) {
        flow.m_byGroup = 0;
        bChanged = true;
    }
    if (!TriggerTakesTarget(flow.m_byTrigger) && flow.m_bTargetInvolved != 0) {
        flow.m_bTargetInvolved = 0;
        bChanged = true;
    }
    return bChanged;
}

void CheckPastedFlows(cVector<cEdFlow>& flows, cEdFlow& current)
{
    for (cEdFlow& flow : flows)
        ValidateFlowCmds(flow);
    // The current flow is a separate copy, so validating the list does not reach it.
    ValidateFlowCmds(current);
}
