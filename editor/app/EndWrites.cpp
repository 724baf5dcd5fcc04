/*
 * Writes the common variable names, then the project options, asking before the change of a failed
 * write is dropped.
 */
#include "editor/app/EndWrites.h"

#include "project/DataPaths.h"
#include "project/Globals.h"
#include "project/LoadFailure.h"
#include "project/PrjOption.h"
#include "project/VarName.h"

bool WriteChangesBeforeEnd(HWND hOwner, UINT uBoxFlags)
{
    const char* lpNames = g_PathTable[kPathGValInfo];
    // Choosing to stay returns here, before the options are tried.
    if (!SaveGValInfoIfChanged(g_GValInfo, lpNames) && !AskToEndWithoutSaving(lpNames, hOwner, uBoxFlags))
        return false;
    const char* lpOptions = g_PathTable[kPathPrjOption];
    return SavePrjOptionFileIfChanged() || AskToEndWithoutSaving(lpOptions, hOwner, uBoxFlags);
}
