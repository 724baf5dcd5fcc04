// The registration of every record class describes a layout that depends on the data version only:
// two records of a class at different addresses, one of them holding other member values, register
// the same layout at every version from 0 to the current one, and the shared layout is that one.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "common/SerialObj.h"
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

// Every plain member of the current layout gets other bytes and every string another text.
void ChangeEveryMember(cSerialObj& record)
{
    for (const SerialPlainEntry& e : record.PlainEntries())
        std::memset(e.lpData, 0x5A, static_cast<std::size_t>(e.nWidth) * static_cast<std::size_t>(e.nCount));
    for (const SerialStrEntry& e : record.StrEntries()) {
        if (e.lpStr != &g_ObsoleteStr)
            *e.lpStr = "changed";
    }
}

::testing::AssertionResult SameLayout(const SerialLayout& a, const SerialLayout& b)
{
    if (a.vPlain.size() != b.vPlain.size() || a.vStr.size() != b.vStr.size())
        return ::testing::AssertionFailure() << "entry counts " << a.vPlain.size() << "/" << a.vStr.size() << " and "
                                             << b.vPlain.size() << "/" << b.vStr.size();
    for (std::size_t i = 0; i < a.vPlain.size(); ++i) {
        const SerialPlainSlot& x = a.vPlain[i];
        const SerialPlainSlot& y = b.vPlain[i];
        if (x.nOffset != y.nOffset || x.lpAbsolute != y.lpAbsolute || x.nCount != y.nCount || x.nWidth != y.nWidth)
            return ::testing::AssertionFailure() << "plain entry " << i;
    }
    for (std::size_t i = 0; i < a.vStr.size(); ++i) {
        if (a.vStr[i].nOffset != b.vStr[i].nOffset || a.vStr[i].lpAbsolute != b.vStr[i].lpAbsolute)
            return ::testing::AssertionFailure() << "string entry " << i;
    }
    return ::testing::AssertionSuccess();
}

template <class T>
void CheckClass(const char* lpName)
{
    SCOPED_TRACE(lpName);
    // One on the heap, one in a second heap block holding other values: two addresses.
    std::unique_ptr<T> lpFirst(new T());
    std::unique_ptr<T> lpSecond(new T());
    ChangeEveryMember(*lpSecond);
    for (uint32_t v = 0; v <= kDataVersion; ++v) {
        const SerialLayout a = lpFirst->BuildLayout(v);
        const SerialLayout b = lpSecond->BuildLayout(v);
        ASSERT_TRUE(SameLayout(a, b)) << "version " << v;
        // Every member entry lies inside the record; only shared scratch storage is absolute.
        for (const SerialPlainSlot& slot : a.vPlain) {
            ASSERT_EQ(slot.lpAbsolute, nullptr) << "version " << v;
            ASSERT_GE(slot.nOffset, 0);
            ASSERT_LE(static_cast<std::size_t>(slot.nOffset) + slot.nBytes, sizeof(T));
        }
        for (const SerialStrSlot& slot : a.vStr) {
            if (slot.lpAbsolute)
                ASSERT_EQ(slot.lpAbsolute, &g_ObsoleteStr) << "version " << v;
            else
                ASSERT_LE(static_cast<std::size_t>(slot.nOffset) + sizeof(std::string), sizeof(T));
        }
    }
    EXPECT_TRUE(SameLayout(lpSecond->Layout(kDataVersion), lpFirst->BuildLayout(kDataVersion)));
}

TEST(RecordLayout, EveryClassRegistersByVersionAlone)
{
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
