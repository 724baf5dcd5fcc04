#pragma once
// Steps through frame sequences one tick per call. A sequence is a list of frame entries; the
// entry after the last picture holds a control code that says what happens when that picture's
// time has run out:
//   -1  stay on the last picture;
//   -2  loop to the first entry of the sequence;
//   -3  start the sequence whose number is this entry's time (forced).
// Times are in ticks (the game: 1/60 s; the editor's preview: tenths of a second x 6).
#include <cstdint>

#include "common/Vector.h"

// One entry of a sequence in the player.
struct AnimeFrame
{
    std::int32_t nValue;   // frame value (0 or more) or control code (negative)
    std::int32_t nTime;    // ticks shown; for -3 the sequence to start
    std::int32_t bNoBreak; // non-zero: an unforced change is refused while this entry is shown

    bool operator==(const AnimeFrame& o) const
    {
        return nValue == o.nValue && nTime == o.nTime && bNoBreak == o.bNoBreak;
    }
};

// One entry of a frame table as the game stores it.
struct AnimeTableEntry
{
    std::int32_t nValue;
    std::int32_t nTime;
    std::uint8_t bNoBreak;
};

typedef cVector<AnimeFrame> AnimeSequence;

class cAnimePlayer
{
public:
    cAnimePlayer() = default;

    // Replaces the sequences with copies of the given ones and starts sequence 0. The copies reuse
    // the memory of the sequences held: no heap block is made when they were as long before.
    void Set(const cVector<AnimeSequence>& sequences);
    // Replaces the sequences with one per table of the null-terminated list: each holds the
    // table's entries up to and including the first one whose value is negative. Starts
    // sequence 0.
    void SetTables(const AnimeTableEntry* const* lpTables);
    // Starts the sequence at its first entry (also when it is the current one). Refused (0)
    // without bForce while the current entry has its no-interrupt flag, and always for a sequence
    // that does not exist or has no entries.
    int SetAnime(int nSeq, int bForce);
    // As SetAnime, but asking for the current sequence changes nothing and answers 1.
    int ChangeAnime(int nSeq, int bForce);
    // Advances one tick; the frame value to show now, 0 when there are no sequences.
    int Step();
    // The value of the current entry (0 when there are no sequences).
    int Current() const;

    // Empties the player.
    void Clear();
    // Leaves one empty sequence (its memory kept from before) for the caller to fill, then to
    // start with SetAnime: the same as Set with one sequence, without making heap blocks when
    // the player held a sequence as long before.
    AnimeSequence& ReuseSingle();
    int SequenceCount() const { return m_Sequences.Size(); }
    // The same sequences at the same place: the two players step alike from here on.
    bool operator==(const cAnimePlayer& other) const;
    int CurrentSequence() const { return m_nSeq; }
    int CurrentEntry() const { return m_nEntry; }
    int TickCount() const { return m_nTick; }

private:
    bool HasEntry() const;

    cVector<AnimeSequence> m_Sequences;
    std::int32_t m_nSeq = 0;
    std::int32_t m_nEntry = 0;
    std::int32_t m_nTick = 0;
};
