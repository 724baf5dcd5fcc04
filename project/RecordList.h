#pragma once
// List operations shared by the block, character and item lists of the palettes and grids.
#include <cstddef>
#include <vector>

#include "common/Vector.h"

// Empties the vector (freeing its storage) and fills it with n default records.
template <class T>
void ResetRecordList(cVector<T>& v, int n)
{
    cVector<T>().swap(v);
    if (n > 0)
        v.resize(static_cast<std::size_t>(n));
}

// Grows the vector with copies of the record, or shrinks it from the end, to n entries.
template <class T>
void ResizeRecordList(cVector<T>& v, int n, const T& record)
{
    v.resize(n > 0 ? static_cast<std::size_t>(n) : 0, record);
}

// Erases nCount records at nIndex, one at a time. 0 as soon as the index is no longer inside the
// vector (the records erased until then stay erased), 1 otherwise.
template <class T>
int EraseRecords(cVector<T>& v, int nIndex, int nCount)
{
    for (int i = 0; i < nCount; ++i) {
        if (nIndex < 0 || nIndex >= v.Size())
            return 0;
        v.erase(v.begin() + nIndex);
    }
    return 1;
}

// The settings of the editor's data-move operation on a list.
struct MoveRangeSettings
{
    enum
    {
        kMove = 0,   // move the range before the destination
        kCopy = 1,   // insert copies of the range at the destination
        kDelete = 2, // erase the range
    };
    int nFirst;
    int nLast;
    int nDest;
    int nOperation;
};

// Moves, copies or erases the records nFirst to nLast. A range that is empty or does not lie
// inside the list changes nothing. Moving to a destination inside the range or just after it
// changes nothing; otherwise the range ends before the record that stood at the destination.
// Insertion positions at or past the end append.
template <class T>
void MoveRecordRange(const MoveRangeSettings& s, cVector<T>& v)
{
    const int n = s.nLast - s.nFirst + 1;
    if (n <= 0 || s.nFirst < 0 || s.nLast >= v.Size())
        return;
    auto insertAt = [&v](int nPos, const T& record) {
        if (nPos < 0)
            nPos = 0;
        if (nPos >= v.Size())
            v.push_back(record);
        else
            v.insert(v.begin() + nPos, record);
    };
    switch (s.nOperation) {
    case MoveRangeSettings::kMove: {
        if (s.nDest >= s.nFirst && s.nDest <= s.nLast + 1)
            return;
        std::vector<T> moved(v.begin() + s.nFirst, v.begin() + s.nFirst + n);
        v.erase(v.begin() + s.nFirst, v.begin() + s.nFirst + n);
        const int nBase = s.nDest < s.nFirst ? s.nDest : s.nDest - n;
        for (int i = 0; i < n; ++i)
            insertAt(nBase + i, moved[static_cast<std::size_t>(i)]);
        break;
    }
    case MoveRangeSettings::kCopy: {
        std::vector<T> copies(v.begin() + s.nFirst, v.begin() + s.nFirst + n);
        for (int i = 0; i < n; ++i)
            insertAt(s.nDest + i, copies[static_cast<std::size_t>(i)]);
        break;
    }
    case MoveRangeSettings::kDelete:
        EraseRecords(v, s.nFirst, n);
        break;
    default:
        break;
    }
}
