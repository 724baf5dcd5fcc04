#include "project/Globals.h"

// Definitions in construction order; each later record class takes its marked place.

// g_PrjOption

cVector<cVarName> g_GValInfo;

// g_Stage

cWorldMap g_WorldMap;

// g_CommonPalette

cSystemData g_SystemData;

cDatabase g_Database;
