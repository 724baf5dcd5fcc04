/*
 * Builds and advances the playback of a character's animes. The constructor goes through Reset,
 * which copies the table's steps into the player's sequence, lengthens the hold frame if needed
 * and only then starts the player. MakeAnimeSequence uses the same copying step without a player.
 */
#include "game/objects/CharaAnime.h"

#include <algorithm>

#include "game/app/GameGlobals.h"

namespace
{
void AppendAnimeSteps(int nAnime, AnimeSequence& seq)
{
    const cVector<PlayStep>& steps = g_AnimeSteps.At(nAnime);
    seq.reserve(seq.size() + steps.size()); // one block for a new entry, none for a reused one
    for (const PlayStep& step : steps)
        seq.push_back({step.nPicture, step.nTime, step.nFlag});
}
} // namespace

AnimeSequence MakeAnimeSequence(int nAnime)
{
    AnimeSequence seq;
    AppendAnimeSteps(nAnime, seq);
    return seq;
}

int AnimeLeadFrames(int nAnime)
{
    int64_t nSum = 0;
    // Stops at a negative picture number or at the first flagged step, whichever comes first:
    // unflagged steps of 5 and 7 before a flagged one give 12. The sum is 64-bit and is capped at
    // INT32_MAX.
    for (const PlayStep& step : g_AnimeSteps.At(nAnime)) {
        if (step.nPicture < 0 || step.nFlag)
            break;
        nSum += step.nTime;
    }
    return static_cast<int>(std::min<int64_t>(nSum, INT32_MAX));
}

cCharaAnime::cCharaAnime(int nAnime, int nLength, int nCmdTime, int nSerial, int bHold)
{
    Reset(nAnime, nLength, nCmdTime, nSerial, bHold);
}

void cCharaAnime::Reset(int nAnime, int nLength, int nCmdTime, int nSerial, int bHold)
{
    m_bHold = bHold;
    m_nRemain = nLength;
    m_nLoopExtra = 0;
    m_nSerial = nSerial;
    m_bPaused = 0;
    m_nAnime = nAnime;
    AnimeSequence& seq = m_player.ReuseSingle();
    AppendAnimeSteps(nAnime, seq);
    if (nCmdTime > 1 && bHold) {
        // A command time of 10 adds 9, so a hold frame of 4 lasts 13. Only the first flagged frame
        // with a picture is changed, and the sum saturates instead of overflowing. m_nLoopExtra is
        // set even when no such frame exists.
        m_nLoopExtra = nCmdTime - 1;
        for (AnimeFrame& frame : seq) {
            if (frame.nValue >= 0 && frame.bNoBreak) {
                frame.nTime = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(frame.nTime) + m_nLoopExtra, INT32_MAX));
                break;
            }
        }
    }
    m_player.SetAnime(0, 1);
}

bool cCharaAnime::operator==(const cCharaAnime& other) const
{
    // The plain numbers are compared first, so the player is compared only when they all agree.
    return m_nAnime == other.m_nAnime && m_nSerial == other.m_nSerial && m_nRemain == other.m_nRemain &&
           m_bHold == other.m_bHold && m_bPaused == other.m_bPaused && m_nLoopExtra == other.m_nLoopExtra &&
           m_player == other.m_player;
}

void cCharaAnime::Skip(int nTicks)
{
    // Steps the player even while m_bPaused is set and leaves m_nRemain alone; both are left to
    // the caller. Zero or negative ticks do nothing.
    for (int i = 0; i < nTicks; ++i)
        m_player.Step();
}
