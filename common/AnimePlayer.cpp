/*
 * Keeps a place in a list of frame sequences as sequence, entry and tick numbers and moves it
 * forward by one tick per Step. Loading sequences puts that place back to zero, SetAnime moves it
 * to the start of another sequence, and Step follows the control codes between pictures. HasEntry
 * guards the reads of the current place, so a player without frames answers 0 instead of reading
 * outside its lists.
 */
#include "common/AnimePlayer.h"

void cAnimePlayer::Clear()
{
    m_Sequences.clear();
    m_nSeq = 0;
    m_nEntry = 0;
    m_nTick = 0;
}

AnimeSequence& cAnimePlayer::ReuseSingle()
{
    m_Sequences.resize(1);
    m_Sequences.front().clear();
    m_nSeq = 0;
    m_nEntry = 0;
    m_nTick = 0;
    return m_Sequences.front();
}

void cAnimePlayer::Set(const cVector<AnimeSequence>& sequences)
{
    // Assigned over the sequences held: their memory serves the copies (emptied first, it would be
    // freed and made again).
    m_Sequences = sequences;
    m_nSeq = 0;
    m_nEntry = 0;
    m_nTick = 0;
}

void cAnimePlayer::SetTables(const AnimeTableEntry* const* lpTables)
{
    Clear();
    if (!lpTables)
        return;
    for (; *lpTables; ++lpTables) {
        AnimeSequence seq;
        // The entry is stored before its value is tested, so the closing control code ends up in
        // the sequence, where Step looks for it. Each table needs a negative value, as nothing
        // else ends this loop.
        for (const AnimeTableEntry* e = *lpTables;; ++e) {
            seq.push_back(AnimeFrame{e->nValue, e->nTime, e->bNoBreak});
            if (e->nValue < 0)
                break;
        }
        m_Sequences.push_back(seq);
    }
}

bool cAnimePlayer::operator==(const cAnimePlayer& other) const
{
    return m_nSeq == other.m_nSeq && m_nEntry == other.m_nEntry && m_nTick == other.m_nTick &&
           m_Sequences == other.m_Sequences;
}

bool cAnimePlayer::HasEntry() const
{
    return m_nSeq >= 0 && m_nSeq < m_Sequences.Size() && m_nEntry >= 0 &&
           m_nEntry < m_Sequences[m_nSeq].Size();
}

int cAnimePlayer::SetAnime(int nSeq, int bForce)
{
    if (!bForce && HasEntry() && m_Sequences[m_nSeq][m_nEntry].bNoBreak)
        return 0;
    if (nSeq < 0 || nSeq >= m_Sequences.Size() || m_Sequences[nSeq].empty())
        return 0;
    m_nSeq = nSeq;
    m_nEntry = 0;
    m_nTick = 0;
    return 1;
}

int cAnimePlayer::ChangeAnime(int nSeq, int bForce)
{
    if (nSeq == m_nSeq && HasEntry())
        return 1;
    return SetAnime(nSeq, bForce);
}

int cAnimePlayer::Step()
{
    if (!HasEntry())
        return 0;
    const AnimeSequence& seq = m_Sequences.At(m_nSeq);
    ++m_nTick;
    // With nTime 3 the tick counts 1, 2, 3, so the third call moves on and the next entry starts
    // at tick 0.
    if (m_nTick >= seq.At(m_nEntry).nTime) {
        m_nTick = 0;
        // A sequence without a closing code stays on its last entry instead of running past it.
        if (m_nEntry + 1 < seq.Size()) {
            ++m_nEntry;
            const AnimeFrame& next = seq.At(m_nEntry);
            // The place is on the control code itself here, so each known code must move it before
            // Current reads the value.
            if (next.nValue == -3) {
                // A jump to a sequence that does not exist stays on the previous frame.
                if (!SetAnime(next.nTime, 1))
                    --m_nEntry;
            } else if (next.nValue == -2) {
                m_nEntry = 0;
            } else if (next.nValue == -1) {
                --m_nEntry;
            }
        }
    }
    return Current();
}

int cAnimePlayer::Current() const
{
    if (!HasEntry())
        return 0;
    return m_Sequences[m_nSeq][m_nEntry].nValue;
}
