/*
 * Starts, ends and resets the game inside a tool's process, with a few helpers for child processes
 * and whole files. StartGameHere makes the window and runs GameInit, the caller then runs the
 * frames, and EndGameHere takes it down again. The game keeps its state in globals, so
 * FreshGameState has to run between two starts, after the first has ended.
 */
#include "tools/gamerun/GameRun.h"

#include <cstdio>

#include "game/app/GameGlobals.h"
#include "game/app/GameInit.h"
#include "game/app/GameProgram.h"
#include "game/app/GameWindow.h"
#include "common/MainWnd.h"
#include "game/app/BootData.h"
#include "game/app/WindowPlacement.h"
#include "game/display/MenuCursor.h"
#include "game/scenes/OptionData.h"
#include "game/scenes/PadState.h"
#include "game/scenes/Replay.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/StageScene.h"
#include "game/scenes/StorySave.h"
#include "project/CommonPalette.h"
#include "project/Database.h"
#include "project/Globals.h"
#include "project/PrjOption.h"
#include "project/Stage.h"
#include "project/SystemData.h"
#include "project/WorldMap.h"

HWND StartGameHere()
{
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &MainWndProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = kGameClassName;
    // A second start in one process finds the class registered already, which is no failure.
    if (!RegisterClassExA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return nullptr;
    const LONG_PTR style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    // The layout is set before the window is created because the outer size passed to
    // CreateWindowExA is read back from it.
    g_GameWindow.SetLayout(640, 480, 100, 100, 640, 480, style, 0, 0, 0, 0, 0);
    HWND hWnd = CreateWindowExA(0, kGameClassName, "", static_cast<DWORD>(style), 0, 0,
                                g_GameWindow.GetFrame().nWindowW, g_GameWindow.GetFrame().nWindowH, nullptr, nullptr,
                                wc.hInstance, nullptr);
    if (!hWnd)
        return nullptr;
    SetPauseWindowFlags(&g_GameActive, &g_NameEntryDone);
    if (!GameInit("", SW_SHOWNORMAL)) {
        GameTerm();
        DestroyWindow(hWnd);
        return nullptr;
    }
    // The flags are raised only after GameInit has succeeded, so a failed start leaves them as
    // they were.
    g_GameActive = 1;
    g_GameRunning = 1;
    return hWnd;
}

void EndGameHere(HWND hWnd)
{
    g_GameRunning = 0;
    GameTerm();
    // The window may be gone by now, closed by a message during the run.
    if (hWnd && IsWindow(hWnd))
        DestroyWindow(hWnd);
}

void PumpMessages()
{
    MSG msg;
    // PeekMessageA also takes a WM_QUIT off the queue and goes on, so the loop ends only when the
    // queue is empty.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

int RunChild(const std::string& cmdLine, const std::string& folder, DWORD nTimeoutMs, DWORD* lpExitCode)
{
    // CreateProcessA takes a writable command line, hence the copy.
    std::string cmd = cmdLine;
    STARTUPINFOA si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi))
        return 2;
    int nResult = 0;
    if (WaitForSingleObject(pi.hProcess, nTimeoutMs) != WAIT_OBJECT_0) {
        TerminateProcess(pi.hProcess, 255);
        // TerminateProcess only asks for the end; the wait lets the process finish before its exit
        // code is read. A child ended here reports 255.
        WaitForSingleObject(pi.hProcess, 5000);
        nResult = 1;
    }
    DWORD nCode = 255;
    GetExitCodeProcess(pi.hProcess, &nCode);
    if (lpExitCode)
        *lpExitCode = nCode;
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return nResult;
}

std::string ReadWholeFile(const std::string& path)
{
    // An empty result stands for an empty file as well as for one that cannot be opened.
    std::string bytes;
    FILE* lpFile = std::fopen(path.c_str(), "rb");
    if (!lpFile)
        return bytes;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof(buffer), lpFile)) > 0;)
        bytes.append(buffer, n);
    std::fclose(lpFile);
    return bytes;
}

bool WriteWholeFile(const std::string& path, const std::string& bytes)
{
    FILE* lpFile = std::fopen(path.c_str(), "wb");
    if (!lpFile)
        return false;
    const bool bOk = std::fwrite(bytes.data(), 1, bytes.size(), lpFile) == bytes.size();
    // fclose writes out what is still buffered, so its failure counts too. It stands before bOk so
    // that the file is closed even after a short write.
    return std::fclose(lpFile) == 0 && bOk;
}

std::string ThisProgram()
{
    // Zeroed, so that a failed call gives an empty path.
    char szExe[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, szExe, MAX_PATH);
    return szExe;
}

namespace {
DWORD s_nStepClock = 0;
}

DWORD FrameStepClock()
{
    // The first reading after a reset is 17, the next 34.
    return s_nStepClock += 17;
}

void FreshGameState()
{
    s_nStepClock = 0;
    // Done before the globals are reset, so that handlers of leftover messages cannot change the
    // fresh values.
    PumpMessages();
    g_SceneManager.DestroyAll();
    g_SceneManager.m_nCurScene = 0;
    g_SceneManager.m_nNextScene = 0;
    g_SceneManager.m_nPrevScene = 0;
    g_SceneManager.m_nTitleCmd = 0;
    g_SceneManager.m_nPlayMode = 0;
    g_SceneManager.m_nSelectCursor = 0;
    g_SceneManager.m_nSelectTop = 0;
    g_SceneManager.m_bRanking = 0;
    g_SceneManager.m_nFrameRate = 60;
    g_SceneManager.m_nFadeSpeed = 10;
    g_SceneManager.m_nLastBgm = 0;
    g_SceneManager.m_bLastBgmLoop = 0;
    g_SceneManager.m_bNoFlip = 0;
    g_Database = cDatabase();
    g_SystemData = cSystemData();
    g_PrjOption = cPrjOption();
    g_WorldMap = cWorldMap();
    g_CommonPalette = cCommonPalette();
    g_Stage = cStage();
    g_SystemIni = cSystemIni();
    g_BootData = cBootData();
    g_OptionData = cOptionData();
    g_WindowPlacement = cWindowPlacement();
    g_StorySave = cStorySave();
    g_Players.clear();
    g_Charas.clear();
    g_Items.clear();
    g_BlockGrid.clear();
    g_Pads = cVector<cPadState>(1);
    g_MenuCursor = cMenuCursor();
    g_Replay = cReplay();
    g_LastReplay = cReplay();
    g_hMainWnd = nullptr;
    g_bDirectStart = 0;
    g_bOpeningStage = 0;
    g_TestPlay = 0;
    g_PlayStagePath.clear();
    g_GameActive = 0;
    g_GameRunning = 0;
    g_Windowed = -1;
}
