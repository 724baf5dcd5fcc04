#include "project/WorldEvent.h"

#include "common/DataFile.h"

// Layouts at data version 890:
//   cWorldEventPage: u32 14, i32 type, graphic, world number, passable, replayable, game clear,
//                    required world, condition variable, condition value, comparison,
//                    required score (from 209), variation flag, variable, value (from 758);
//                    u32 2, world name, start stage.
//   cWorldEvent:     u32 2, i32 x, y; u32 1, name; u32 page count, the pages.

const std::string g_WorldEventTypeNames[kWorldEventTypeCount + 1] = {"ワールド", "道", "壁", ""};
const std::string g_GameClearNames[kGameClearCount + 1] = {"しない", "2周目へ突入", "タイトルへ戻る", ""};

cWorldEventPage::cWorldEventPage()
{
    SetDefaults();
}

void cWorldEventPage::RegisterMembers(uint32_t nVersion)
{
    ClearRegistrations();
    Add(m_nType);
    Add(m_nGraphic);
    Add(m_nWorldNo);
    Add(m_bPassable);
    Add(m_bReplayable);
    Add(m_nGameClear);
    Add(m_nRequiredWorld);
    Add(m_nCondVar);
    Add(m_nCondValue);
    Add(m_nCondCompare);
    if (nVersion >= 209)
        Add(m_nRequiredScore);
    if (nVersion >= 758) {
        Add(m_bVariation);
        Add(m_nVariationVar);
        Add(m_nVariationValue);
    }
    Add(m_strWorldName);
    Add(m_strStartStage);
}

int cWorldEventPage::Load(cDataFile& file)
{
    if (!cSerialObj::Load(file))
        return 0;
    if (g_FileDataVersion < 209)
        m_nRequiredScore = 0;
    return 1;
}

void cWorldEventPage::SetDefaults()
{
    Clear();
    m_nVariationVar = 1;
}

cWorldEvent::cWorldEvent()
{
    SetDefaults();
}

void cWorldEvent::RegisterMembers(uint32_t)
{
    ClearRegistrations();
    Add(m_nX);
    Add(m_nY);
    Add(m_strName);
}

int cWorldEvent::Load(cDataFile& file)
{
    cWorldEvent loaded(*this);
    if (!loaded.cSerialObj::Load(file) || !LoadRecordVector(file, loaded.m_vPages)) {
        file.Fail();
        return 0;
    }
    if (loaded.m_vPages.empty())
        loaded.m_vPages.resize(1);
    *this = loaded;
    return 1;
}

int cWorldEvent::Save(cDataFile& file)
{
    return cSerialObj::Save(file) && SaveRecordVector(file, m_vPages);
}

void cWorldEvent::SetDefaults()
{
    Clear();
    m_vPages.assign(1, cWorldEventPage());
}
