#include "project/Globals.h"

#include "project/Inherit.h"

// Definitions in construction order; each later record class takes its marked place.

cPrjOption g_PrjOption;

cVector<cVarName> g_GValInfo;

cWorkerThread g_WorkerThread;

cStage g_Stage;

cWorldMap g_WorldMap;

cCommonPalette g_CommonPalette;

cSystemData g_SystemData;

cDatabase g_Database;

namespace {
// The command validations ask the palettes above for their sizes from the start.
const int s_bPaletteQueryBound = (BindPaletteSizeQuery(), 1);
}
