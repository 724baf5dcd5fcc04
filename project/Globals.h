#pragma once
// The global data records of a program: one instance each, holding the loaded project. Every
// record's constructor registers its members and sets its defaults, so the globals hold a valid
// empty project before any file is read.
//
// They are all defined in project/Globals.cpp, in this order (destroyed in reverse at exit):
//   g_PrjOption, g_GValInfo, g_WorkerThread, g_Stage, g_WorldMap, g_CommonPalette, g_SystemData, g_Database.
// A record class that arrives later adds its global here: the header include and the extern
// declaration in this file, the definition at its place in the order in Globals.cpp.
// The path, extension and colour-name tables (project/DataPaths.h) are constants that exist before
// any of these.
#include "common/Thread.h"
#include "common/Vector.h"
#include "project/CommonPalette.h"
#include "project/Database.h"
#include "project/PrjOption.h"
#include "project/Stage.h"
#include "project/SystemData.h"
#include "project/VarName.h"
#include "project/WorldMap.h"

// Project options (data\PrjOption.dat).
extern cPrjOption g_PrjOption;

// Names of the common variables (data\GValInfo.dat); empty until the project load, then always
// kGValCount entries.
extern cVector<cVarName> g_GValInfo;

// The holder of the worker thread that reads stage files (LoadStageThreaded).
extern cWorkerThread g_WorkerThread;

// The stage being edited or played.
extern cStage g_Stage;

// The world map (data\WorldMap.dat).
extern cWorldMap g_WorldMap;

// The common palette (data\CommonPalette.cpltk).
extern cCommonPalette g_CommonPalette;

// System data (data\System.dat).
extern cSystemData g_SystemData;

// The database (the ten tables of data\database\).
extern cDatabase g_Database;
