#pragma once
// Keeps the global records that palette, stage and project option tests change (common palette,
// stage, project options, database) and puts them back afterwards; each test starts from new
// records.
#include <gtest/gtest.h>

#include "project/Globals.h"

class PaletteTest : public ::testing::Test
{
protected:
    PaletteTest()
        : m_SavedPalette(g_CommonPalette), m_SavedStage(g_Stage), m_SavedOption(g_PrjOption), m_SavedDb(g_Database)
    {
        g_CommonPalette = cCommonPalette();
        g_Stage = cStage();
        g_PrjOption = cPrjOption();
        g_Database.SetDefaults();
    }
    ~PaletteTest() override
    {
        g_CommonPalette = m_SavedPalette;
        g_Stage = m_SavedStage;
        g_PrjOption = m_SavedOption;
        g_Database = m_SavedDb;
    }

private:
    cCommonPalette m_SavedPalette;
    cStage m_SavedStage;
    cPrjOption m_SavedOption;
    cDatabase m_SavedDb;
};

// A block, character or item with a graphic (an occupied cell) and a name.
template <class T>
T Named(const char* lpName, int16_t sGraphic = 1)
{
    T record;
    record.m_strName = lpName;
    record.m_sGraphicNo = sGraphic;
    return record;
}
