#pragma once
// The game's long-lived objects, all defined in game/app/GameGlobals.cpp and constructed before the
// entry point runs, in the order of the table below; they are destroyed in the reverse order after
// it returns. Construction reads no object of another file. The project records (g_CommonPalette,
// g_SystemData, g_Database, g_Stage, g_WorldMap: project/Globals.h) and the fonts (g_Fonts) are
// defined with their classes.
//
// Order of construction (row: object). A class that arrives later defines its object at its row in
// GameGlobals.cpp and declares it here in the same order.
//    0 g_BootData               the launcher's answer (declared in game/app/BootData.h)
//    1 g_DlgManager             the window registry of the game's dialogs and window
//    2 g_GameWindow             the game window's object
//    3-6 thGame, thPause, thRanking, thStageLoad
//    7 g_MenuCursor             8 g_Pads
//    9-10 g_CharaBmpSurfaces, g_CharaBmpRecords         11-12 g_SwordSurfaces, g_SwordBmpRecords
//   13-14 g_EffectSurfaces, g_EffectBmpRecords           15-16 g_SceneSurfaces, g_SceneBmpRecords
//   17-18 g_PictureSurfaces, g_PictureBmpRecords (lists) 19-20 Off_Msg, g_MessageBmpRecords (lists)
//   21 g_SystemSurfaces         22 (g_Fonts)              23 g_FontSurfaces
//   24 g_SystemBmpTable         25 g_FontSpecs            26 g_FontSurfaceSpecs (each filled here)
//   27-28 the sound slot tables 29 g_BgmPlayer
//   30-32 (g_CommonPalette, g_SystemData, g_Database)     33-34 g_AnimeSteps, g_EffectSteps
//   35-38 g_CharaEffectInsts, g_CharaEffectInstsRev, g_ScrEffectInsts, g_ScrEffectInstsRev
//   39-40 the two replay records
//   41 g_Players   42 g_BlockGrid   43 g_Charas   44 g_Items
//   45 (g_Stage)   46 g_StageSnapshot   47 g_PlayerDef   48 (g_WorldMap)
//   49-51 the story saves   52 g_OptionData   53 the story slot list   54 g_Rankings (Ranking.cpp)
//   after the table: g_bDirectStart, g_bOpeningStage, g_TestPlay, g_PlayStagePath, g_SystemIni, g_WindowPlacement
// The threads are therefore stopped at exit in the order thStageLoad, thRanking, thPause, thGame
// (each destructor stops a thread that still runs), then g_GameWindow and g_DlgManager go.
#include <memory>
#include <string>

#include "common/BgmPlayer.h"
#include "common/DlgManager.h"
#include "common/Thread.h"
#include "common/Vector.h"
#include "game/app/GameWindow.h"
#include "game/app/RuntimeTables.h"
#include "game/app/SystemBmpTable.h"
#include "game/app/WindowPlacement.h"
#include "game/display/FontSpec.h"
#include "game/display/Sound.h"
#include "game/display/SurfaceData.h"
#include "game/objects/CharaEffectInst.h"
#include "game/objects/ScrEffectInst.h"
#include "game/objects/ItemObj.h"
#include "game/objects/NpcChara.h"
#include "game/objects/PlayerChara.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/OptionData.h"
#include "game/scenes/PadState.h"
#include "game/scenes/Replay.h"
#include "game/scenes/StorySave.h"
#include "project/Block.h"
#include "project/Chara.h"
#include "project/Stage.h"
#include "project/SystemIni.h"

// 1: the registry of the game window and every game dialog.
extern cDlgManager g_DlgManager;
// 2
extern cGameWindow g_GameWindow;
// 3: one scene-manager frame per turn while the game is the active application.
extern cThread thGame;
// 4: the pause and wait-for-key screens of a stage.
extern cThread thPause;
// 5: the ranking display after a result.
extern cThread thRanking;
// 6: reads a stage file while the caller pumps messages.
extern cThread thStageLoad;

// 7: the shared menu cursor of the menu scenes.
extern cMenuCursor g_MenuCursor;
// 8: the input records, one per player (the game has one: player 0), polled by the scene manager
// at the start of every frame.
extern cVector<cPadState> g_Pads;

// 9-20: the surface collections of the stage and the scenes, each beside the records its surfaces
// are made from (index for index). Emptied when their owner goes.
// 9-10: four surfaces per loaded special character bitmap of the database.
extern cVector<DDSURFACEDATA> g_CharaBmpSurfaces;
extern cVector<SystemBmpRecord> g_CharaBmpRecords;
// 11-12: four surfaces per sword type (type x 4 + facing, + 2 for the copies of stretched draws).
extern cVector<DDSURFACEDATA> g_SwordSurfaces;
extern cVector<SystemBmpRecord> g_SwordBmpRecords;
// 13-14: two surfaces per loaded effect of the database.
extern cVector<DDSURFACEDATA> g_EffectSurfaces;
extern cVector<SystemBmpRecord> g_EffectBmpRecords;
// 15-16: the pictures of the title, option, stage-select and world-map scenes.
extern cVector<DDSURFACEDATA> g_SceneSurfaces;
extern cVector<SystemBmpRecord> g_SceneBmpRecords;
// 17-18: the pictures of the picture command (list nodes never move while others come and go).
extern DDSurfaceList g_PictureSurfaces;
extern SystemBmpList g_PictureBmpRecords;
// 19-20: the message windows of the message command and the message objects.
extern DDSurfaceList Off_Msg;
extern SystemBmpList g_MessageBmpRecords;

// 21: the system pictures, made from g_SystemBmpTable at start-up and released at shutdown.
extern DDSURFACEDATA g_SystemSurfaces[kSystemBmpCount];
// 23: the fonts' work surfaces.
extern DDSURFACEDATA g_FontSurfaces[kGameFontCount];
// 24-26
extern SystemBmpRecord g_SystemBmpTable[kSystemBmpCount];
extern FontSpec g_FontSpecs[kGameFontCount];
extern SystemBmpRecord g_FontSurfaceSpecs[kGameFontCount];

// 27-28: one sound slot per sound number (0-16 the system sounds, 16 + n database sound n) and the
// file, buffer count and volume each slot is made from, index for index. Sized and filled by the
// start-up; the slots are released by DSRelease.
extern cVector<SoundSlot> g_SoundSlots;
extern cVector<SoundNameRecord> g_SoundNames;
// 29: music, played by the window thread.
extern cBgmPlayer g_BgmPlayer;

// 33-34: playback steps of the database's animations and effects (BuildDbRuntimeArrays).
extern PlayStepTable g_AnimeSteps;
extern PlayStepTable g_EffectSteps;

// 35-36: the prepared records of every CharaEffect entry, for normal and for reversed runs
// (PrepareCharaEffectInsts).
extern cVector<cCharaEffectInst> g_CharaEffectInsts;
extern cVector<cCharaEffectInst> g_CharaEffectInstsRev;
// 37-38: the same for every ScrEffect entry (PrepareScrEffectInsts).
extern cVector<cScrEffectInst> g_ScrEffectInsts;
extern cVector<cScrEffectInst> g_ScrEffectInstsRev;

// 39: the recorder of the running attempt; in replay mode the replay being played.
extern cReplay g_Replay;
// 40: the recording of the previous attempt.
extern cReplay g_LastReplay;

// 41: the player characters; element 0 is the player of the stage in play. The list owns them
// through pointers, so a character keeps its address while others point at it.
extern cVector<std::unique_ptr<cPlayerChara>> g_Players;
// 42: the block records of the stage in play.
extern cVector<cEdBlock> g_BlockGrid;
// 43: the computer-controlled characters of the stage in play, in creation order (owned likewise).
extern cList<std::unique_ptr<cNpcChara>> g_Charas;
// Counts every character g_Charas gains or loses and every change of a character's definition
// (the stage's lists of block characters are rebuilt when it moves; game/scenes/BlockCharaIndex.h).
extern uint32_t g_nCharaListVersion;
// Counts the events of a play step that may move or resize a character other than the one
// stepping: any command but the actor's own movement, shot and sword commands (and any command of
// a block character), item effects and defeats. The riding pass's grid of block characters
// (game/scenes/BlockCharaIndex.h) is taken again after it moved.
extern uint32_t g_nCharaMoveVersion;
// 44: the items of the stage in play, in creation order (owned likewise).
extern cList<std::unique_ptr<cItemObj>> g_Items;

// 46: the stage as loaded, without its placements and stage palette (restarts and replays).
extern cStage g_StageSnapshot;
// 47: the character definition that places the player of the stage in play.
extern cEdChara g_PlayerDef;

// 49: the story being played.
extern cStorySave g_StorySave;
// 50: the story save as the running attempt started (kept with g_Replay).
extern cStorySave g_StoryAtStart;
// 51: the story save that belongs to g_LastReplay.
extern cStorySave g_StoryOfLastReplay;
// 52: the player's options (user_data\Option.dat), read by the start-up.
extern cOptionData g_OptionData;
// 53: the headers of the 99 story save slots.
extern cStorySlotList g_StorySlots;

// 1 when the game was started on a stage of its command line (no title).
extern int g_bDirectStart;
// 1 while the project's opening stage is played: its end leads to the title.
extern int g_bOpeningStage;
// 1 when the game runs as the editor's test play: started with SW_SHOW (set by the entry point).
extern int g_TestPlay;
// The stage file being played, relative to the current folder.
extern std::string g_PlayStagePath;
// The System.ini settings of this run.
extern cSystemIni g_SystemIni;
// The game window's placement in window mode (user_data\Window.dat).
extern cWindowPlacement g_WindowPlacement;
