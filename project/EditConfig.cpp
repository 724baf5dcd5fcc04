#include "project/EditConfig.h"

#include <windows.h>

#include <string>

#include "common/DataFile.h"
#include "common/SerialObj.h"
#include "project/DataPaths.h"
#include "project/LoadFailure.h"

// File e_data\EditConfig.dat (little-endian), data version v:
//   u32 v
//   the registered part: u32 P and the plain members, u32 S and the strings (below)
//   from 130: eleven window placements (project/WndPlacement.h), in the order of the table
// Plain members in order: two dropped i32 (288 <= v < 784); palette choice (from 130); three data
// window pages (from 95); two resize directions (from 198); three event palette flags; input
// transparent flag; transparent colour; replace flag, line colour, replacement colour (from 87);
// output same as input.
// Strings in order: a dropped string (below 129); last stage (from 73); template stage path and
// stage palette file path (from 130); a dropped string (exactly 130); the conversion output path.

const std::string g_NewStagePaletteNames[kNewStagePaletteCount + 1] = {
    "上記ステージのパレットをそのまま使用",
    "データなし",
    "コモンパレットをコピー",
    "ステージパレットファイルからコピー",
    "",
};

cEditConfig EditConfig;

int SaveEditConfig()
{
    if (IsFileKept(g_PathEditConfig))
        return 0;
    // The values a save shares hold in memory whether or not the file needs them.
    EditConfig.ShareExtraValues();
    if (SaveToPathIfChanged(EditConfig, g_PathEditConfig))
        return 1;
    // The settings stay in memory for the next write; the editor's end tells a failure that is left.
    LogSaveFailure(g_PathEditConfig);
    return 0;
}

int LoadEditConfig()
{
    if (EditConfig.LoadFromPath(g_PathEditConfig))
        return 1;
    EditConfig = cEditConfig();
    if (GetFileAttributesA(g_PathEditConfig) == INVALID_FILE_ATTRIBUTES)
        return 0;
    AskBeforeReplacing(g_PathEditConfig, std::string(g_PathEditConfig) + " の読み込みに失敗しました！" +
                                              LoadFailureReason(g_PathEditConfig) +
                                              "\nエディターの設定（ウインドウの位置など）を初期状態に戻します。");
    return 0;
}

cEditConfig::cEditConfig()
{
    SetDefaults();
}

void cEditConfig::RegisterMembers(uint32_t nVersion)
{
    ClearRegistrations();
    // Each value is a member of its own (the arrays are not registered as one entry).
    if (nVersion >= 288 && nVersion < 784)
        AddEach(m_anDropped);
    if (nVersion >= 130)
        Add(m_nNewPaletteChoice);
    if (nVersion >= 95)
        AddEach(m_anDataPage);
    if (nVersion >= 198)
        AddEach(m_anResizeDir);
    AddEach(m_abEventPalette);
    Add(m_bConvTransparent);
    Add(m_nConvTransColor);
    if (nVersion >= 87) {
        Add(m_bConvReplaceLine);
        Add(m_nConvLineColor);
        Add(m_nConvReplaceColor);
    }
    Add(m_bConvSameAsInput);

    if (nVersion < 129)
        AddString(&g_ObsoleteStr);
    if (nVersion >= 73)
        Add(m_strLastStage);
    if (nVersion >= 130) {
        Add(m_strNewTemplateStage);
        Add(m_strNewPaletteFile);
    }
    if (nVersion == 130)
        AddString(&g_ObsoleteStr);
    Add(m_strConvOutput);
}

void cEditConfig::SetDefaults()
{
    Clear();
    for (cWndPlacementRec& placement : m_aPlacements)
        placement = cWndPlacementRec();
    m_strNewTemplateStage = "data\\stgk\\Default.stgk_***";
    m_nNewPaletteChoice = 1;
    m_abEventPalette[0] = 0;
    m_abEventPalette[1] = 1;
    m_abEventPalette[2] = 1;
    m_bConvTransparent = 1;
    m_nConvTransColor = 0;
    m_bConvReplaceLine = 0;
    m_nConvLineColor = 1;
    m_nConvReplaceColor = 15;
    m_bConvSameAsInput = 0;
    m_strConvOutput = "bmp\\convert";
}

int cEditConfig::Load(cDataFile& file)
{
    cEditConfig loaded(*this);
    bool bRead = loaded.cSerialObj::Load(file);
    if (bRead && g_FileDataVersion >= 130) {
        for (cWndPlacementRec& placement : loaded.m_aPlacements)
            bRead = bRead && placement.Load(file);
    }
    if (!bRead) {
        file.Fail();
        return 0;
    }
    if (g_FileDataVersion < 198) {
        loaded.m_anResizeDir[0] = 0;
        loaded.m_anResizeDir[1] = 0;
    }
    if (loaded.m_nNewPaletteChoice < 0 || loaded.m_nNewPaletteChoice >= kNewStagePaletteCount)
        loaded.m_nNewPaletteChoice = 0;
    loaded.ShareExtraValues();
    *this = loaded;
    return 1;
}

int cEditConfig::Save(cDataFile& file)
{
    ShareExtraValues();
    if (!cSerialObj::Save(file))
        return 0;
    for (cWndPlacementRec& placement : m_aPlacements) {
        if (!placement.Save(file))
            return 0;
    }
    return 1;
}

void cEditConfig::ShareExtraValues()
{
    m_aPlacements[kWndPalette3].m_nExtra = m_aPlacements[kWndPalette1].m_nExtra;
    m_aPlacements[kWndPalette5].m_nExtra = m_aPlacements[kWndPalette1].m_nExtra;
    m_aPlacements[kWndPalette4].m_nExtra = m_aPlacements[kWndPalette2].m_nExtra;
    m_aPlacements[kWndPalette6].m_nExtra = m_aPlacements[kWndPalette2].m_nExtra;
}
