#include "project/Flow.h"

#include <algorithm>

#include "project/CheckMemo.h"
#include "project/RepeatCache.h"

// Record layout, in file order:
//   u32 P, u8 flow id, u8 group, u8 test play only, u8 cond judge, u8 cond latch, i8 trigger,
//   u8 target involved (762), u8 involved target (767), u8 key ease, u8 key hold repeat;
//   u32 S, the memo (from 676; S is 0 before);
//   u32 count + conditions, u32 count + key conditions, u32 count + commands.
// A new flow is 34 bytes. Files below 890 have their trigger kinds renumbered in Load.

namespace {

// Fewest bytes a stored flow takes: its two counts and the three vector counts.
constexpr std::size_t kMinFlowBytes = 20;

}

cEdFlow::cEdFlow()
{
    SetDefaults();
}

cEdFlow::cEdFlow(const cEdFlow& src) = default;

cEdFlow& cEdFlow::operator=(const cEdFlow& src)
{
    if (this == &src)
        return *this;
    Assign(src);
    m_strMemo = src.m_strMemo;
    m_byFlowId = src.m_byFlowId;
    m_byGroup = src.m_byGroup;
    m_bTestPlayOnly = src.m_bTestPlayOnly;
    m_vCond = src.m_vCond;
    m_byCondJudge = src.m_byCondJudge;
    m_bCondLatch = src.m_bCondLatch;
    m_byTrigger = src.m_byTrigger;
    m_bTargetInvolved = src.m_bTargetInvolved;
    m_byInvolvedTarget = src.m_byInvolvedTarget;
    m_byKeyEase = src.m_byKeyEase;
    m_bKeyHoldRepeat = src.m_bKeyHoldRepeat;
    m_vKey = src.m_vKey;
    m_vCmd = src.m_vCmd;
    return *this;
}

void cEdFlow::RegisterMembers(uint32_t nVersion)
{
    ClearRegistrations();
    if (nVersion >= 676)
        AddString(&m_strMemo);
    AddByte(&m_byFlowId, 1);
    AddByte(&m_byGroup, 1);
    AddByte(&m_bTestPlayOnly, 1);
    AddByte(&m_byCondJudge, 1);
    AddByte(&m_bCondLatch, 1);
    AddByte(&m_byTrigger, 1);
    if (nVersion >= 762)
        AddByte(&m_bTargetInvolved, 1);
    if (nVersion >= 767)
        AddByte(&m_byInvolvedTarget, 1);
    AddByte(&m_byKeyEase, 1);
    AddByte(&m_bKeyHoldRepeat, 1);
}

void cEdFlow::SetDefaults()
{
    Clear();
    m_byKeyEase = 3;
}

int cEdFlow::Load(cDataFile& file)
{
    return LoadAllOrNothing(*this, file, &cEdFlow::LoadInPlace);
}

int cEdFlow::LoadInPlace(cDataFile& file)
{
    if (!cSerialObj::Load(file))
        return 0;
    if (!LoadCondVector(m_vCond, file) || !LoadFlowKeyVector(m_vKey, file) ||
        !LoadCmdVector(m_vCmd, file)) {
        file.Fail();
        return 0;
    }
    const uint32_t v = g_FileDataVersion;
    if (v < 890) {
        // Trigger kinds were inserted over the versions; each step sees the previous one's result.
        if (v <= 131 && m_byTrigger >= 11)
            m_byTrigger += 1;
        if (v < 163 && m_byTrigger != 0)
            m_byGroup = 0;
        if (v < 164 && m_byTrigger >= 5)
            m_byTrigger += 2;
        if (v < 762 && m_byTrigger >= 18)
            m_byTrigger += 3;
    }
    // Validate has nothing left to do: each command validated itself as it loaded, and key
    // conditions have nothing to correct.
    return 1;
}

int cEdFlow::Save(cDataFile& file)
{
    Validate();
    return cSerialObj::Save(file) && SaveCondVector(m_vCond, file) && SaveFlowKeyVector(m_vKey, file) &&
           SaveCmdVector(m_vCmd, file);
}

void cEdFlow::Validate()
{
    // Key conditions have nothing to correct (cEdFlowKey::Validate): their buffer stays shared.
    ValidateCmds(m_vCmd);
}

// Key conditions have nothing to correct (cEdFlowKey::Validate).
bool cEdFlow::NeedsValidate() const
{
    return CmdsNeedValidate(m_vCmd);
}

bool cEdFlow::NeedsParamCheck() const
{
    return CmdsNeedParamCheck(m_vCmd);
}

bool cEdFlow::operator==(const cEdFlow& other) const
{
    return IsEqual(other) && m_vCond == other.m_vCond &&
           m_vKey == other.m_vKey && m_vCmd == other.m_vCmd;
}

int LoadFlowVector(cCowVector<cEdFlow>& vFlow, cDataFile& file)
{
    // A character's flows (not nested in a command) may repeat an earlier character's bytes.
    cRepeatCache* lpRepeat = file.NestingDepth() == 0 ? cRepeatCache::Of(file) : nullptr;
    if (lpRepeat && lpRepeat->flows.Reuse(file, vFlow))
        return 1;
    const std::uint64_t nBefore = file.Remaining();
    uint32_t nCount = 0;
    if (!file.ReadCount(nCount, kMinFlowBytes) || (nCount > 0 && file.NestingDepth() >= kMaxFlowNesting)) {
        file.Fail();
        return 0;
    }
    cVector<cEdFlow> vLoaded(nCount);
    ++file.NestingDepth();
    int bOk = 1;
    for (cEdFlow& flow : vLoaded) {
        if (!flow.LoadInPlace(file)) {
            bOk = 0;
            break;
        }
    }
    --file.NestingDepth();
    if (bOk) {
        vFlow = std::move(vLoaded);
        if (lpRepeat)
            lpRepeat->flows.Keep(file, nBefore, vFlow);
    }
    return bOk;
}

int SaveFlowVector(cCowVector<cEdFlow>& vFlow, cDataFile& file)
{
    return SaveCowVector(vFlow, file, &cRepeatCache::savedFlows);
}

void RemoveTestPlayFlows(cCowVector<cEdFlow>& vFlow)
{
    auto isTestPlayOnly = [](const cEdFlow& flow) { return flow.m_bTestPlayOnly != 0; };
    if (std::none_of(vFlow.cbegin(), vFlow.cend(), isTestPlayOnly))
        return;
    cVector<cEdFlow>& flows = vFlow.Edit();
    flows.erase(std::remove_if(flows.begin(), flows.end(), isTestPlayOnly), flows.end());
}

bool FlowsNeedValidate(const cCowVector<cEdFlow>& vFlow)
{
    cCheckMemo* lpMemo = cCheckMemo::Current();
    if (lpMemo && lpMemo->flowsValid.Has(vFlow))
        return false;
    const bool bNeeds = std::any_of(vFlow.begin(), vFlow.end(), [](const cEdFlow& flow) { return flow.NeedsValidate(); });
    if (lpMemo && !bNeeds)
        lpMemo->flowsValid.Add(vFlow);
    return bNeeds;
}

void ValidateFlows(cCowVector<cEdFlow>& vFlow)
{
    if (!FlowsNeedValidate(vFlow))
        return;
    for (cEdFlow& flow : vFlow.Edit())
        flow.Validate();
}

bool FlowsNeedParamCheck(const cCowVector<cEdFlow>& vFlow)
{
    cCheckMemo* lpMemo = cCheckMemo::Current();
    if (lpMemo && lpMemo->flowsParams.Has(vFlow))
        return false;
    const bool bNeeds =
        std::any_of(vFlow.begin(), vFlow.end(), [](const cEdFlow& flow) { return flow.NeedsParamCheck(); });
    if (lpMemo && !bNeeds)
        lpMemo->flowsParams.Add(vFlow);
    return bNeeds;
}

void ValidateFlowsCmdParams(cCowVector<cEdFlow>& vFlow)
{
    if (!FlowsNeedParamCheck(vFlow))
        return;
    for (cEdFlow& flow : vFlow.Edit())
        ValidateFlowCmds(flow);
}
