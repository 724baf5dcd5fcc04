// The editor program's entry point; the command line and the show flag are not used.
#include <windows.h>

#include "editor/app/EditorApp.h"
#include "editor/chara/DataWindows.h"

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int)
{
    InstallDataWindows();
    return RunEditor(hInstance);
}
