#pragma once
// The rules of the character flow page that depend on values only: the line texts of its flow and
// key lists, what a flow's trigger allows (the group letter, the involved-character target and
// the note shown beside it), and the checks that pasted flows and commands go through.
#include <string>

#include "common/Vector.h"
#include "project/Cmd.h"
#include "project/Flow.h"
#include "project/FlowKey.h"

// The flow list's line: "×%d %s %s" with the command count, the group letter and the ID letter
// ("-" for none; an index outside the letters reads empty).
std::string FlowListLine(const cEdFlow& flow);

// The key list's line: "1～∞ ： " for an unbounded press, else "<from>～<to> ： ", then every
// pressed key (value 1) in key order, joined by " <sign> " with the sign of the judge mode ("+",
// "･", "/"; none outside them) and one blank after the last. Keys missing from a short stored key
// vector count as not pressed; released keys (2) are not shown.
std::string FlowKeyLine(const cEdFlowKey& key);

// The note under the trigger: the P-0 rule of "死亡した時", the parallel rule of "ステージ開始前",
// a single blank otherwise.
const char* FlowTriggerNote(int nTrigger);
// The group letter is chosen only for "常時" (0).
bool TriggerTakesGroup(int nTrigger);
// The triggers that involve another character, whose flows may make it a target: 1, 2, 4, 7, 16
// to 20.
bool TriggerTakesTarget(int nTrigger);
// The flow's values as its trigger allows them: the group letter "-" unless the trigger is 0, the
// involved-character target cleared unless the trigger involves a character. True when a value
// changed.
bool ApplyTriggerRules(cEdFlow& flow);

// After flows were pasted into a flow list: the commands of every flow of the list and of the
// current-flow copy hold no reference outside the database or the palettes.
void CheckPastedFlows(cVector<cEdFlow>& flows, cEdFlow& current);
