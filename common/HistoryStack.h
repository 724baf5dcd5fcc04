#pragma once
// A stack of small state records for back-and-forth navigation (the game's menu levels): the top
// record is the current state, the one below it the state to return to.
#include <cstdint>

#include "common/Vector.h"

class cHistoryStack
{
public:
    // Four values whose meaning belongs to the user of the stack.
    struct Record
    {
        std::int32_t v[4];
    };

    cHistoryStack() = default;

    // Appends a zeroed record as the new top; with mode 1 and at least two records afterwards,
    // the previous top is copied into it.
    void Push(int nMode);
    // With at least two records: removes the top; the record below becomes the top and is zeroed
    // (mode 0), given the removed record's values (mode 2) or left as it was (other modes).
    // Nothing with fewer than two records.
    void Pop(int nMode);
    void Clear() { m_Records.clear(); }

    // The top record and the one below it; null when there is no such record. Valid until the
    // next Push or Pop.
    Record* Top();
    Record* Below();
    int Size() const { return m_Records.Size(); }

private:
    cVector<Record> m_Records;
};
