#pragma once
// One running anime of a character: an anime of the Anime table started by one of its flows (or
// its basic animation), played frame by frame while the character is drawn. It carries the serial
// of the flow instance that started it, so that stopping, pausing, resuming or removing that flow
// acts on exactly its animes.
#include <cstdint>

#include "common/AnimePlayer.h"

class cCharaAnime
{
public:
    // The entry for Anime table entry nAnime, played from its playback steps (g_AnimeSteps; a bad
    // index is a checked-vector fault and entry 0 is used). The hold flag of a step is set from the
    // first frame whose "コマンドを実行する" switch is on; the list ends with the end code. With bHold
    // and a command time above 1 that first hold frame lasts (command time - 1) frames longer, so
    // that it shows while the command runs. The player starts on the first frame.
    cCharaAnime(int nAnime, int nLength, int nCmdTime, int nSerial, int bHold);
    // Makes this entry as the constructor would, reusing its memory.
    void Reset(int nAnime, int nLength, int nCmdTime, int nSerial, int bHold);
    // Advances the frame counter by n ticks.
    void Skip(int nTicks);
    // Equal entries (the same anime, flow, flags and counts, the player at the same place) play
    // alike from here on, and every operation on a character's anime list treats them alike.
    bool operator==(const cCharaAnime& other) const;

    cAnimePlayer m_player;
    int32_t m_bHold = 0;
    int32_t m_nRemain = 0;      // frames left before the loop frame
    int32_t m_nLoopExtra = 0;   // frames added to the first hold frame
    int32_t m_nSerial = 0;
    int32_t m_bPaused = 0;
    int32_t m_nAnime = 0;       // the Anime table entry played
};

// The playback steps of Anime table entry nAnime as a sequence of the anime player.
AnimeSequence MakeAnimeSequence(int nAnime);
// Sum of the display times of the entry's frames before its first hold frame, in frames.
int AnimeLeadFrames(int nAnime);
