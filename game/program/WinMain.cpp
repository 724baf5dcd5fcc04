// The game program's entry point: the command line names a stage to play at once (a test play of
// the editor), the show command tells a test play (SW_SHOW) from a normal start.
#include <windows.h>

#include "game/app/GameProgram.h"

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR lpCmdLine, int nShowCmd)
{
    return RunGame(hInstance, lpCmdLine, nShowCmd);
}
