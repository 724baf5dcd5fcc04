#pragma once
// A fresh copy of the build's sample project (<build>\sample\, written by the sample_project
// target) as the current folder, and the editor's global state as a start finds it.
#include <windows.h>

#include <string>

#include "common/DataFile.h"
#include "common/MainWnd.h"
#include "common/PropSheet.h"
#include "editor/app/EditorGlobals.h"
#include "project/EditConfig.h"
#include "project/Globals.h"
#include "project/SheetSize.h"
#include "tests/support/BuildTree.h"
#include "tests/support/TempDir.h"

// The project records, the configuration records and the editor's flags as before a start.
inline void ResetEditorState()
{
    g_Database = cDatabase();
    g_SystemData = cSystemData();
    g_CommonPalette = cCommonPalette();
    g_WorldMap = cWorldMap();
    g_PrjOption = cPrjOption();
    g_GValInfo.clear();
    g_Stage = cStage();
    EditConfig = cEditConfig();
    g_SheetSize = cSheetSize();
    SetDlgUnitRates(1.0, 1.0);
    g_TooNewFlag = 0;
    g_InitDone = 0;
    g_AppActive = 0;
}

// The sample copy is the current folder for the life of the object (Path() ends in a backslash).
// It is a workplace the editor has not started in: without the sample's e_data\ (whose settings
// reopen Grass-1), so a start opens no stage and writes the settings of a new workplace.
class cSampleCopy
{
public:
    cSampleCopy()
    {
        m_bCopied = CopyTree(BuildFolder("sample"), m_Dir.File("project"));
        if (m_bCopied)
            RemoveTree(m_Dir.File("project\\e_data"));
        GetCurrentDirectoryA(MAX_PATH, m_szPrevious);
        m_bEntered = m_bCopied && SetCurrentDirectoryA(m_Dir.File("project").c_str());
        ResetEditorState();
    }
    ~cSampleCopy()
    {
        SetCurrentDirectoryA(m_szPrevious);
        ResetEditorState();
    }
    cSampleCopy(const cSampleCopy&) = delete;
    cSampleCopy& operator=(const cSampleCopy&) = delete;

    bool Ready() const { return m_bEntered; }
    std::string Path() const { return m_Dir.File("project\\"); }

private:
    cTempDir m_Dir;
    char m_szPrevious[MAX_PATH] = "";
    bool m_bCopied = false;
    bool m_bEntered = false;
};
