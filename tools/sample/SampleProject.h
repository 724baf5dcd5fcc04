#pragma once
// The sample project: a small playable game made entirely by our own code. Every data file is
// written by the project's own records, so its formats are always those the programs read.
//
// What WriteSampleProject makes under its folder:
//   data\      System.dat, PrjOption.dat, WorldMap.dat, GValInfo.dat, CommonPalette.cpltk,
//              database\ (ten tables), stgk\ (three stages, the same three as the challenge
//              stages 01-1 to 03-1, and Default.stgk_890), stgk\old_ver\,
//              work\ (empty)
//   default\   a copy of data\ (the programs copy it to data\ when data\ is missing)
//   bmp\       the system pictures, palette pictures, backgrounds, effects, blend tables (hbt\)
//   e_bmp\     the editor's toolbar strips
//   wave\      the system sounds and the database's sounds
//   e_data\    EditConfig.dat: the editor's settings, naming the first stage as the last one open
//   bgm\       the songs as MIDI and as Ogg files
//   System.ini Direct3D in a window, "Exit"
#include <string>
#include <vector>

// The stage files, in world order, then the challenge stages (relative to the project folder).
const std::vector<std::string>& SampleStagePaths();
// The template stage of new stages.
extern const char* const kSampleDefaultStage;
// The first stage of the project a user starts from (WriteEmptyProject), which the editor opens on
// its first start.
extern const char* const kNewFirstStage;
// Stage 1's standing character: its cell and the stage palette entry it inherits its flows from.
constexpr int kVillagerX = 7;
constexpr int kVillagerY = 12;
constexpr int kVillagerPaletteEntry = 4;
// What the villager says to the walker that touches it, above itself, and for how long (1/10 s).
constexpr char kSampleGreeting[] = "ようこそ！\n←→で歩く　Zでジャンプ　Xでアタック";
constexpr int kSampleGreetingTime = 30;
// The editor's undo steps ("元に戻せる回数") of every sample stage: the most it allows.
constexpr int kSampleUndoSteps = 9;
// The story's lives ("初期人数"; the System data's play mode 0): the only mode with a number of lives,
// the challenge list and free play have infinite ones.
constexpr int kSampleStoryMode = 0;
constexpr int kSampleStoryLives = 3;
// The one common variable the sample names, "コイン枚数" (its name only: no flow uses it).
constexpr int kSampleCoinCountVariable = 1;

// Writes the whole sample project into the folder root (created when missing, its parent must
// exist; a trailing backslash is optional). Files already there are written over, so start from
// an empty folder for an exact project. Uses the project's global records (g_Database, g_SystemData,
// g_Stage, ...) and the current folder while it runs, and leaves the current folder as it found
// it. Returns an empty text on success, else what failed.
std::string WriteSampleProject(const std::string& root);

// Writes the project a user starts from into the folder root, as WriteSampleProject does: the
// pictures and sounds (the title picture a plain one of its own), System.ini as the sample's, and
// default\ of a new project: System data, project options, world map and variable names as new
// ones, the ten database tables each holding its entry 0 alone, the common palette with the ground's
// two blocks and a player who walks with the arrows and jumps with Z, the template stage
// stgk\Default.stgk_890 and the first stage kNewFirstStage (each 40 x 15 with ground all along and
// the player at its left, the same palettes, nine undo steps). No data\, which the programs make
// from default\. e_data\EditConfig.dat names the first stage as the last one open and makes a new
// stage take the template's palettes.
std::string WriteEmptyProject(const std::string& root);

// The lines of System.ini (line feeds only: a carriage return would become part of a value).
std::string SampleSystemIni();
