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
#include "tests/support/TempDir.h"

// A folder of the build, found from the test executable (<build>\tests\editor\app\).
inline std::string BuildFolder(const std::string& relative)
{
    char szSelf[MAX_PATH];
    GetModuleFileNameA(nullptr, szSelf, MAX_PATH);
    std::string path = szSelf;
    return path.substr(0, path.rfind('\\')) + "\\..\\..\\..\\" + relative;
}

// Copies a folder with everything below it; false when anything could not be copied.
inline bool CopyTree(const std::string& from, const std::string& to)
{
    if (!CreateDirectoryA(to.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        return false;
    WIN32_FIND_DATAA fd;
    HANDLE hFind = FindFirstFileA((from + "\\*").c_str(), &fd);
    if (hFind == INVALID_HANDLE_VALUE)
        return false;
    bool bOk = true;
    do {
        const std::string name = fd.cFileName;
        if (name == "." || name == "..")
            continue;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            bOk = CopyTree(from + "\\" + name, to + "\\" + name) && bOk;
        else
            bOk = CopyFileA((from + "\\" + name).c_str(), (to + "\\" + name).c_str(), FALSE) && bOk;
    } while (FindNextFileA(hFind, &fd));
    FindClose(hFind);
    return bOk;
}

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
class cSampleCopy
{
public:
    cSampleCopy()
    {
        m_bCopied = CopyTree(BuildFolder("sample"), m_Dir.File("project"));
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
