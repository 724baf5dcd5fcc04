#pragma once
// cEdFlow: one flow of a character (or, nested, of the item command "フローの変更"): started by a
// trigger, gated by conditions and key conditions, it runs its commands in order.
#include <cstdint>
#include <string>

#include "common/DataFile.h"
#include "common/CowVector.h"
#include "common/SerialObj.h"
#include "common/Vector.h"
#include "project/Cmd.h"
#include "project/Cond.h"
#include "project/FlowKey.h"

class cEdFlow : public cSerialObj
{
public:
    cEdFlow();
    cEdFlow(const cEdFlow& src);
    // Copies everything, the commands as deep copies.
    cEdFlow& operator=(const cEdFlow& src);
    ~cEdFlow() override = default;

    void RegisterMembers(uint32_t nVersion) override;
    // Reads the flow with its vectors, renumbers the trigger of an older version and validates. 0
    // when the file is damaged; the file is then marked failed.
    int Load(cDataFile& file) override;
    // Load reads all or nothing (LoadAllOrNothing); this is the load in place that it runs on a
    // copy, for a fresh record that a failure discards anyway (LoadFreshRecord).
    int LoadInPlace(cDataFile& file);
    int Save(cDataFile& file) override;

    // Clear, then key ease 3. The three vectors keep their contents.
    void SetDefaults();
    // Validates every condition, key condition and command.
    void Validate();
    // True when Validate, or ValidateFlowCmds, would change something; they change nothing.
    bool NeedsValidate() const;
    bool NeedsParamCheck() const;

    bool operator==(const cEdFlow& other) const;
    bool operator!=(const cEdFlow& other) const { return !(*this == other); }

    std::string m_strMemo;       // from 676
    uint8_t m_byFlowId;          // g_FlowIdNames: 0 none, 1 to 26 = "A" to "Z"
    uint8_t m_byGroup;           // g_FlowSubIdNames: 0 none, 1 to 26 = "a" to "z"
    uint8_t m_bTestPlayOnly;
    uint8_t m_byCondJudge;       // g_CondModeNames
    uint8_t m_bCondLatch;
    int8_t m_byTrigger;          // g_FlowTriggerNames, 0 to 22
    uint8_t m_bTargetInvolved;   // from 762
    uint8_t m_byInvolvedTarget;  // from 767; 0 to 3 = target 1 to 4
    uint8_t m_byKeyEase;         // 0 to 15
    uint8_t m_bKeyHoldRepeat;

    cVector<cCond> m_vCond;
    cCowVector<cEdFlowKey> m_vKey; // shared with copies until changed (CowVector.h)
    cCowVector<cEdCmd> m_vCmd;     // shared with copies until changed (CowVector.h)
};

// Deepest nesting of flow vectors (flows of commands of flows ...) that a file may hold.
constexpr int kMaxFlowNesting = 8;

// Reads a u32 count, then that many flows. The vector is replaced only when all of them loaded;
// 0 when the file is damaged (it is then marked failed). Flows nest inside commands only a few levels deep in any real file: a deeper
// nesting counts as damage, so a hostile file cannot exhaust the stack.
int LoadFlowVector(cCowVector<cEdFlow>& vFlow, cDataFile& file);
int SaveFlowVector(cCowVector<cEdFlow>& vFlow, cDataFile& file);

// Removes every test-play-only flow, keeping the order of the others. The game calls it outside a
// test play unless the project enables those flows everywhere; the editor never does.
void RemoveTestPlayFlows(cCowVector<cEdFlow>& vFlow);
// Validate / ValidateFlowCmds of every flow of a vector; the vector is made its own (copied from
// the buffer it shares) only when a flow needs a change.
bool FlowsNeedValidate(const cCowVector<cEdFlow>& vFlow);
void ValidateFlows(cCowVector<cEdFlow>& vFlow);
bool FlowsNeedParamCheck(const cCowVector<cEdFlow>& vFlow);
void ValidateFlowsCmdParams(cCowVector<cEdFlow>& vFlow);
