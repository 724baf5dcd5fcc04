/*
 * Defines the game's global objects in one unit, because C++ constructs the objects of a unit from
 * top to bottom and destroys them in reverse, but fixes no such order between units. The place of
 * a definition is therefore part of its behaviour: moving a line changes what exists while a
 * constructor or destructor runs. Tables that need contents before the entry point are filled by
 * static initialisers placed directly below them.
 */
#include "game/app/GameGlobals.h"

#include "game/app/BootData.h"
#include "game/display/Font.h"

// Definitions in construction order; the row numbers are those of the table in GameGlobals.h.
// A later object takes its row: between the definitions of the rows before and after it.

cBootData g_BootData;                                       // 0: before every row
cDlgManager g_DlgManager;                                   // 1
cGameWindow g_GameWindow;                                   // 2
// Defined below the window and its registry, so that both still exist while the thread destructors
// stop a running thread.
cThread thGame;                                             // 3
cThread thPause;                                            // 4
cThread thRanking;                                          // 5
cThread thStageLoad;                                        // 6

cMenuCursor g_MenuCursor;                                   // 7
cVector<cPadState> g_Pads(1);                               // 8

cVector<DDSURFACEDATA> g_CharaBmpSurfaces;                 // 9
cVector<SystemBmpRecord> g_CharaBmpRecords;                 // 10
cVector<DDSURFACEDATA> g_SwordSurfaces;                     // 11
cVector<SystemBmpRecord> g_SwordBmpRecords;                 // 12
cVector<DDSURFACEDATA> g_EffectSurfaces;                    // 13
cVector<SystemBmpRecord> g_EffectBmpRecords;                // 14
cVector<DDSURFACEDATA> g_SceneSurfaces;                     // 15
cVector<SystemBmpRecord> g_SceneBmpRecords;                 // 16
DDSurfaceList g_PictureSurfaces;                            // 17
SystemBmpList g_PictureBmpRecords;                          // 18
DDSurfaceList Off_Msg;                                      // 19
SystemBmpList g_MessageBmpRecords;                          // 20

DDSURFACEDATA g_SystemSurfaces[kSystemBmpCount];            // 21
// 22: g_Fonts is defined with its class (game/display/Font.cpp).
static_assert(kGameFontCount == kGameFonts, "one font per font description");
// The assertion above ties this length to the number of font descriptions; changing only one of
// the two counts stops the build.
DDSURFACEDATA g_FontSurfaces[kGameFontCount];               // 23

SystemBmpRecord g_SystemBmpTable[kSystemBmpCount];          // 24
// The comma expression runs the filler and yields 1 merely to give the constant a value. It must
// stay below its table: run earlier, it would write to records whose own construction is still to
// come.
static const int s_bSystemBmpTableFilled = (InitSystemBmpNames(), 1);
FontSpec g_FontSpecs[kGameFontCount];                       // 25
static const int s_bFontSpecsFilled = (InitFontSpecs(), 1);
SystemBmpRecord g_FontSurfaceSpecs[kGameFontCount];         // 26
static const int s_bFontSurfaceSpecsFilled = (InitFontSurfaceSpecs(), 1);

cVector<SoundSlot> g_SoundSlots;                            // 27
cVector<SoundNameRecord> g_SoundNames;                      // 28
cBgmPlayer g_BgmPlayer;                                     // 29

// Rows 30 to 32 are defined in other units, so constructors here cannot count on those objects
// existing yet.
PlayStepTable g_AnimeSteps;                                 // 33
PlayStepTable g_EffectSteps;                                // 34

cVector<cCharaEffectInst> g_CharaEffectInsts;              // 35
cVector<cCharaEffectInst> g_CharaEffectInstsRev;           // 36
cVector<cScrEffectInst> g_ScrEffectInsts;                   // 37
cVector<cScrEffectInst> g_ScrEffectInstsRev;                // 38

cReplay g_Replay;                                           // 39
cReplay g_LastReplay;                                       // 40

// Objects still held at exit are deleted in reverse order of definition: items first, then the
// computer-controlled characters, then the block records and last the players.
cVector<std::unique_ptr<cPlayerChara>> g_Players;          // 41
cVector<cEdBlock> g_BlockGrid;                              // 42
cList<std::unique_ptr<cNpcChara>> g_Charas;                 // 43
// Both counters are unsigned and wrap to 0, so a reader should compare for a different value, not
// a greater one.
uint32_t g_nCharaListVersion = 0;
uint32_t g_nCharaMoveVersion = 0;
cList<std::unique_ptr<cItemObj>> g_Items;                   // 44

cStage g_StageSnapshot;                                     // 46
cEdChara g_PlayerDef;                                       // 47

cStorySave g_StorySave;                                     // 49
cStorySave g_StoryAtStart;                                  // 50
cStorySave g_StoryOfLastReplay;                             // 51

cOptionData g_OptionData;                                   // 52

cStorySlotList g_StorySlots(cStorySave::kSlotCount);        // 53

// From here on the objects have no row. Those with constructors are built last in this unit and so
// are destroyed first.
int g_bDirectStart = 0;
int g_bOpeningStage = 0;
int g_TestPlay = 0;
std::string g_PlayStagePath;
cSystemIni g_SystemIni;
cWindowPlacement g_WindowPlacement;
