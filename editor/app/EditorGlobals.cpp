#include "editor/app/EditorGlobals.h"

#include "editor/app/FrameWnd.h"

HINSTANCE g_hInstance = nullptr;
int g_AppActive = 0;
int g_InitDone = 0;
cMainWnd* g_MainWnd = nullptr;
cDlgManager g_DlgManager;
// After the registry, so it goes first at exit: the sheet it may still own leaves the registry.
cFrameWnd g_FrameWnd;
cSystemIni g_SystemIni;
cBgmPlayer g_BgmPlayer;
BgmEntry g_BgmOggList[1] = {{"bgm\\Free.ogg", 100}};
BgmEntry g_BgmMidiList[1] = {{"bgm\\Free.mid", 100}};
cMciSound g_MciSound;

const char* const g_EditorFolders[] = {"e_data", "e_bmp", nullptr};
const char* const g_ProjectFolders[] = {
    "user_data", "user_data\\story", "user_data\\challenge", "user_data\\free", "user_data\\rplk",
    "data", "data\\database", "data\\stgk", "data\\stgk\\old_ver", "data\\work", "data\\pltk",
    "bmp", "bmp\\back", "bmp\\chara_sp", "bmp\\effect", "bmp\\picture", "bmp\\sword", "bmp\\convert",
    "bmp\\plt", "bmp\\hbt", "wave", "bgm", nullptr,
};
