#pragma once
// Starting stages outside the world map: a new story, a stage file played on its own (free play,
// the game started on a stage file, a single-file stage played again), and the stage load that
// every stage start goes through.
class cStage;
class cEdChara;

// The cell index of the first placed player character of the stage in storage order (rows from the
// top, columns from the left); -1 when there is none.
int FindPlayerStart(const cStage& stage);

// Loads a stage for play into g_Stage (bNewest: the path names the stage, its newest numbered file
// is loaded; else the file itself). On success g_PlayStagePath holds the file relative to the
// current folder, lpSnapshot (when given) the stage's settings without placements and stage palette,
// and lpPlayer (when given) the placed player's record; 1. 0 when the stage cannot be played (the
// user was told, except when no numbered file exists).
int LoadStageForPlay(const char* lpPath, int bNewest, cStage* lpSnapshot, cEdChara* lpPlayer);

// A new story: the story save reset, the walker on the map's start, the story lives.
void StartNewStory();

// Loads the stage file for play outside the story (bNewest as LoadStageForPlay). On success the
// story save is a fresh one on world 1, stage 1 with the free-play lives (999999 in a direct start)
// and the stage as its stage file: 1. A stage that cannot be loaded leaves the story save as it
// was: 0.
int StartStageFromFile(const char* lpPath, int bNewest);
