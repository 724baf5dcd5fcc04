#pragma once
// The list operations of the palette windows, free of any window: entry copy, paste, insert,
// delete, the entry count and the data move, with the rules that keep the stage document's
// palette clipboard and selection naming the same entries. Palette 0 is the common palette
// (g_CommonPalette), 1 the stage palette (g_Stage); kind 0 blocks, 1 characters, 2 items.
//
// No inheritance index held by a record is renumbered by any of these operations: stage files
// refer to entries by number, and the re-application (ReapplyPaletteInherit) copies the flagged
// groups from whatever entry has the number afterwards.
#include <string>

#include "project/RecordList.h"

enum
{
    kPaletteCommon = 0,
    kPaletteStage = 1,
};
enum
{
    kPaletteKindBlock = 0,
    kPaletteKindChara = 1,
    kPaletteKindItem = 2,
};

// The size of a palette list; 0 for a palette or kind outside the ranges.
int PaletteListSize(int nPalette, int nKind);
// True when the clipboard holds data that a window of this kind can paste: has-data set and the
// kind's copy present (a copy taken in a palette of another kind does not count).
bool PaletteClipHasData(int nKind);

// The clipboard's copy of the kind becomes a copy of entry i (the other kinds' copies are
// released, so the clipboard holds one kind). Nothing when i names no entry. Sets no flag.
void PaletteCopyEntry(int nPalette, int nKind, int i);
// Cut (bCut 1) or copy of entry i: PaletteCopyEntry, then has-data, cut, source index and palette.
void PaletteClipTake(int nPalette, int nKind, int i, int bCut);
// Entry i (i not below the size, taken as unsigned, becomes the last entry) becomes a copy of the
// clipboard's record: a common entry's source becomes none; a stage entry taking from the stage
// palette becomes none. Nothing without the kind's copy or on an empty list.
void PalettePasteAt(int nPalette, int nKind, int i);
// Inserts a copy of the project's default record before position p (at or past the end, or
// below 0: appended); a stage entry is linked with the project's new-stage-entry default. The
// clipboard's source index follows the entry it named.
void PaletteInsertNewAt(int nPalette, int nKind, int p);
// PaletteInsertNewAt then PalettePasteAt at the new entry; a cut entry is then deleted from its
// old place (in the twin palette when it came from there) and the clipboard emptied. Nothing
// without clipboard data of the kind. Returns true when the selection moved (reload the pen).
bool PaletteInsertCopyAt(int nPalette, int nKind, int p);
// Removes entry i (nothing when it names no entry); the clipboard taken from it is emptied, a
// later source index and selection index step down, a selected entry i falls back to entry 0.
// True when the selection changed (reload the pen).
bool PaletteDeleteAt(int nPalette, int nKind, int i);
// Sets the count without entry 0 to m (1 to 9999): cut from the end or grown with default
// records (new stage entries linked as by PaletteInsertNewAt), sets the palette's modified flag
// and empties the clipboard. Nothing for m outside 1 to 9999 or equal to the count it has.
void PaletteSetCount(int nPalette, int nKind, int m);
// The data move dialog's OK steps. The range must satisfy 1 <= first <= last <= size - 1 and, to
// move or copy, 1 <= destination <= size; otherwise nothing changes and 0 is returned. Applies
// MoveRecordRange, clamps this palette's selection into the list (-1 stays), re-applies the
// kind's inheritance, empties the clipboard and sets the modified flag; 1. A move onto the range's
// own place changes nothing (1).
int PaletteDataMove(int nPalette, int nKind, const MoveRangeSettings& s);
// The pen of the kind follows the selection (palette, index): nothing for index -1; an index
// past the selected palette's list falls back to entry 0 (copied unlinked); otherwise pen element
// 0 becomes a copy of the entry linked to it with the project's defaults for records placed from
// that palette. The pen becomes 1 x 1 in both cases.
void PaletteLoadPen(int nKind);
// Entry i readied for its data window: the selection becomes (palette, i), the pen 1 x 1 with
// element 0 an unlinked copy of the entry, the edit mode that of the palette (2 common, 1 stage)
// and the edit target of the kind entry i. False (nothing changed) when i names no entry.
bool PaletteEditTarget(int nPalette, int nKind, int i);
// The name of entry i; empty when i names no entry.
std::string PaletteEntryName(int nPalette, int nKind, int i);
// Inheritance re-applied to the whole stage and the whole common palette, with validation.
void ReapplyPaletteInherit();
