#include "game/objects/CharaAnime.h"

#include <algorithm>

#include "project/Globals.h"

namespace
{
constexpr int32_t kEndCode = -4;   // the anime has ended
constexpr int32_t kLoopCode = -2;  // back to the first frame

int32_t Frames(int32_t nTenths)
{
    return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(nTenths) * 6, INT32_MIN, INT32_MAX));
}
} // namespace

AnimeSequence MakeAnimeSequence(int nAnime)
{
    const cDbAnime& anime = g_Database.m_Animes.At(nAnime);
    const bool bPlaceholder = nAnime == 0;
    AnimeSequence seq;
    int32_t bHold = 0;
    for (const cDbAnimeFrame& frame : anime.m_Frames) {
        if (frame.m_bCommand)
            bHold = 1;
        seq.push_back({frame.m_nFrame, bPlaceholder ? 0 : Frames(frame.m_nTime), bPlaceholder ? 1 : bHold});
    }
    seq.push_back(bPlaceholder ? AnimeFrame{kLoopCode, 0, 1} : AnimeFrame{kEndCode, 0, 0});
    return seq;
}

int AnimeLeadFrames(int nAnime)
{
    const cDbAnime& anime = g_Database.m_Animes.At(nAnime);
    int64_t nSum = 0;
    for (const cDbAnimeFrame& frame : anime.m_Frames) {
        if (frame.m_bCommand)
            break;
        nSum += static_cast<int64_t>(frame.m_nTime) * 6;
    }
    return static_cast<int>(std::clamp<int64_t>(nSum, 0, INT32_MAX));
}

cCharaAnime::cCharaAnime(int nAnime, int nLength, int nCmdTime, int nSerial, int bHold)
    : m_bHold(bHold), m_nRemain(nLength), m_nSerial(nSerial)
{
    AnimeSequence seq = MakeAnimeSequence(nAnime);
    if (nCmdTime > 1 && bHold) {
        m_nLoopExtra = nCmdTime - 1;
        for (AnimeFrame& frame : seq) {
            if (frame.nValue >= 0 && frame.bNoBreak) {
                frame.nTime = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(frame.nTime) + m_nLoopExtra, INT32_MAX));
                break;
            }
        }
    }
    cVector<AnimeSequence> sequences;
    sequences.push_back(seq);
    m_player.Set(sequences);
    m_player.SetAnime(0, 1);
}

void cCharaAnime::Skip(int nTicks)
{
    for (int i = 0; i < nTicks; ++i)
        m_player.Step();
}
