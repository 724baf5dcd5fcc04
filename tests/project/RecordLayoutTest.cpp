// Every record class of the project registers a layout that depends on the data version alone
// (tests/project/RecordLayoutCheck.h).
#include "tests/project/RecordLayoutCheck.h"

#include "project/Block.h"
#include "project/Chara.h"
#include "project/Cmd.h"
#include "project/CommonPalette.h"
#include "project/Cond.h"
#include "project/CondList.h"
#include "project/Database.h"
#include "project/DbAnime.h"
#include "project/DbCharaBmp.h"
#include "project/DbEffect.h"
#include "project/DbMedia.h"
#include "project/DbSwordType.h"
#include "project/EditConfig.h"
#include "project/Flow.h"
#include "project/FlowKey.h"
#include "project/Item.h"
#include "project/Move.h"
#include "project/PrjOption.h"
#include "project/SheetSize.h"
#include "project/Shot.h"
#include "project/Stage.h"
#include "project/SysRecords.h"
#include "project/SystemData.h"
#include "project/VarName.h"
#include "project/WndPlacement.h"
#include "project/WorldEvent.h"
#include "project/WorldMap.h"

namespace {

using record_layout::CheckClass;

// CheckClass creates two default-constructed records of the class and overwrites the registered
// members of the second: plain bytes become 0x5A, so an int32_t reads 0x5A5A5A5A. Both then build
// their layout for the versions 0 to kDataVersion, and a registration that branches on a member's
// value or stores a fixed address shows up as a difference. The second record is also destroyed
// with those values in it, so a destructor must cope with them.
TEST(RecordLayout, EveryClassRegistersByVersionAlone)
{
    // The list is kept by hand: a new record class is checked only once it has a line here and its
    // header is included above. The string only labels failures through SCOPED_TRACE.
    CheckClass<cEdBlock>("cEdBlock");
    CheckClass<cEdChara>("cEdChara");
    CheckClass<cEdItem>("cEdItem");
    CheckClass<cEdCmd>("cEdCmd");
    CheckClass<cEdFlow>("cEdFlow");
    CheckClass<cEdFlowKey>("cEdFlowKey");
    CheckClass<cEdMove>("cEdMove");
    CheckClass<cEdShot>("cEdShot");
    CheckClass<cCond>("cCond");
    CheckClass<cCondList>("cCondList");
    CheckClass<cCommonPalette>("cCommonPalette");
    CheckClass<cDatabase>("cDatabase");
    // A failed ASSERT inside CheckClass returns from that call alone, so the classes after it are
    // still checked in the same run.
    CheckClass<cDbAnimeFrame>("cDbAnimeFrame");
    CheckClass<cDbAnime>("cDbAnime");
    CheckClass<cDbAnimeSet>("cDbAnimeSet");
    CheckClass<cDbCharaBmp>("cDbCharaBmp");
    CheckClass<cDbEffectFrame>("cDbEffectFrame");
    CheckClass<cDbEffect>("cDbEffect");
    CheckClass<cDbCharaEffect>("cDbCharaEffect");
    CheckClass<cDbScrEffect>("cDbScrEffect");
    CheckClass<cDbPicture>("cDbPicture");
    CheckClass<cDbSound>("cDbSound");
    CheckClass<cDbBgm>("cDbBgm");
    CheckClass<cDbSwordPos>("cDbSwordPos");
    CheckClass<cDbSwordType>("cDbSwordType");
    CheckClass<cEditConfig>("cEditConfig");
    CheckClass<cPrjOption>("cPrjOption");
    CheckClass<cSheetSize>("cSheetSize");
    CheckClass<cStageSection>("cStageSection");
    CheckClass<cStageBackLayer>("cStageBackLayer");
    CheckClass<cStage>("cStage");
    CheckClass<cSysEntry>("cSysEntry");
    CheckClass<cSysText>("cSysText");
    CheckClass<cSysValue>("cSysValue");
    CheckClass<cSysIniKey>("cSysIniKey");
    CheckClass<cSystemData>("cSystemData");
    CheckClass<cVarName>("cVarName");
    CheckClass<cWndPlacementRec>("cWndPlacementRec");
    CheckClass<cWorldEventPage>("cWorldEventPage");
    CheckClass<cWorldEvent>("cWorldEvent");
    CheckClass<cDbWorldChip>("cDbWorldChip");
    CheckClass<cWorldMap>("cWorldMap");
}

} // namespace
