// Every record class of the game's own files (story saves, challenge records, rankings, replays,
// options, boot data, window placement, the title's command list) registers a layout that depends on
// the data version alone (tests/project/RecordLayoutCheck.h).
#include "tests/project/RecordLayoutCheck.h"

#include "game/app/BootData.h"
#include "game/app/WindowPlacement.h"
#include "game/scenes/CmdList.h"
#include "game/scenes/OptionData.h"
#include "game/scenes/Ranking.h"
#include "game/scenes/Replay.h"
#include "game/scenes/StorySave.h"

namespace {

using record_layout::CheckClass;

TEST(RecordLayout, EveryGameRecordClassRegistersByVersionAlone)
{
    CheckClass<cBootData>("cBootData");
    CheckClass<cWindowPlacement>("cWindowPlacement");
    CheckClass<cIdTextRec>("cIdTextRec");
    CheckClass<cOptionData>("cOptionData");
    CheckClass<cRankingEntry>("cRankingEntry");
    CheckClass<cRanking>("cRanking");
    CheckClass<cRankingSet>("cRankingSet");
    CheckClass<cReplay>("cReplay");
    CheckClass<cSavedCharaStatus>("cSavedCharaStatus");
    CheckClass<cStageResult>("cStageResult");
    CheckClass<cChallengeStage>("cChallengeStage");
    CheckClass<cStorySave>("cStorySave");
    CheckClass<cStorySlotInfo>("cStorySlotInfo");
}

} // namespace
