#pragma once
// The window-free rules of the database window: its page table, the entry counts and numbering of
// the pages' lists, the preview sequence of an animation, the graphic-kind rules of the sample
// fields and the text of a failed save.
#include <string>
#include <vector>

#include "common/AnimePlayer.h"
#include "common/SerialObj.h"
#include "common/Vector.h"

class cDbAnime;

constexpr int kDbPageCount = 11;

// The pages in page order.
enum DbPage : int
{
    kDbPageAnimeSet = 0,
    kDbPageAnime,
    kDbPageCharaBmp,
    kDbPageSwordType,
    kDbPageEffect,
    kDbPageCharaEffect,
    kDbPageScrEffect,
    kDbPagePicture,
    kDbPageSound,
    kDbPageBgm,
    kDbPageWorldChip,
};

// One page: its template, tab caption, entry list, the first entry its list shows (0 or 1: entry 0
// of a table starting at 1 is the reserved "no entry" and never shown) and the largest entry count
// it accepts (the smallest is 1).
struct DbPageInfo
{
    int nResId;
    const char* lpCaption;
    int nListId;
    int nFirst;
    int nMaxCount;
};
const DbPageInfo& DbPageAt(int nPage);

// The fewest entries a table of the page keeps: entry 0 and one listed entry when the list starts
// at 1, else one.
int DbMinTableSize(int nFirst);
// The number of listed entries of a table of nSize entries.
int DbListedCount(int nSize, int nFirst);
// The number the list shows for entry nIndex.
int DbEntryNumber(int nIndex, int nFirst);
// True when the count dialog's value can be taken.
bool DbCountAccepted(int nCount, int nMaxCount);
// Grows a working copy to the page's minimum with default records; the table it came from keeps
// its size.
template <class T>
void GrowToMinimum(cVector<T>& copy, int nFirst)
{
    const int nMin = DbMinTableSize(nFirst);
    if (copy.Size() < nMin)
        copy.resize(static_cast<std::size_t>(nMin));
}

// What a page hands back to a table that had nLoaded entries: its working copy, less the entries
// that GrowToMinimum added when they still hold their defaults, so that a table nobody changed is
// written as it was read.
template <class T>
cVector<T> TableToStore(const cVector<T>& copy, int nLoaded)
{
    if (nLoaded < 0 || nLoaded >= copy.Size())
        return copy;
    const T blank;
    for (int i = nLoaded; i < copy.Size(); ++i) {
        if (!SameStoredValues(copy.At(i), blank))
            return copy;
    }
    cVector<T> table = copy;
    table.resize(static_cast<std::size_t>(nLoaded));
    return table;
}

// Display times are held within 1 to 9999 tenths of a second before they become ticks.
constexpr int kAnimeTimeMin = 1;
constexpr int kAnimeTimeMax = 9999;
// Ticks of the preview per tenth of a second (the player counts 1/60 s).
constexpr int kTicksPerTenth = 6;
// The preview sequence of an animation: one entry per frame {frame, time x 6}, then {-2, 0},
// which starts the sequence again.
AnimeSequence MakePreviewSequence(const cDbAnime& anime);

// What the sample fields allow for a graphic kind (0 block, 1 character, 2 item, 3 shot, 4 special
// character bitmap): the start-frame edit and its range, the number range and the picker button.
struct SampleKindRule
{
    bool bStartEnabled;
    int nStartMin;
    int nStartMax;
    int nNumberMin;
    int nNumberMax;
    bool bPickEnabled;
};
// nCharaBmpCount: entries of the special character bitmap table (entry 0 included).
SampleKindRule SampleKindRuleFor(int nKind, int nCharaBmpCount);

// The cell a preview draws: the start frame, the frame, and the flying shift for the flying
// animations (entries 2 and 3 of a set).
int PreviewCell(int nStart, int nFrame, int nSetRow, int nFlightShift);

// The lines of the lists: a set's animation "%s ×%d", a frame "実行 %d-%d" or "%d-%d".
std::string AnimeLineText(const cDbAnime& anime);
std::string AnimeFrameLineText(int nFrame, int nTime, int bCommand);

// The error text of a save that left files unwritten: each path on its own line, with why it could
// not be written (SaveFailureReason) after it. A file kept at the question about another program's
// change (HeldFileKept) is no failure and is left out; empty when no file is left.
std::string DbSaveFailureText(const std::vector<std::string>& failedPaths);

// ---- pages 2 to 10 ----

class cDbSwordPos;
class cDbEffectFrame;

// A browse button ("参照"): the edit it fills, the open-file dialog's initial folder, title, filter
// (description, pattern) and default extension.
struct DbBrowseSetting
{
    int nPage;
    int nButton;
    int nEdit;
    const char* lpFolder;
    const char* lpTitle;
    const char* lpFilterName;
    const char* lpPattern;
    const char* lpDefExt;
};
// The setting of a page's button; null when the page has no such button.
const DbBrowseSetting* DbBrowseFor(int nPage, int nButton);
// The open-file dialog's filter: description, NUL, pattern, NUL, NUL.
std::string DbBrowseFilter(const DbBrowseSetting& setting);

// The name "ファイル名と同じ" takes from a path: the file name without folder and extension. False
// (the name left alone) when the file name has no extension.
bool NameFromPath(const std::string& path, std::string* lpName);

// The lines of the position list "%s(%d,%d) 横%d 縦%d 時間%d" and of the effect frame list "%d-%d".
std::string SwordPosLineText(const cDbSwordPos& pos);
std::string EffectFrameLineText(const cDbEffectFrame& frame);

// What the character effect (bChara) or screen effect page shows for a kind: the note, each
// parameter's label, range and default (an unused parameter has an empty label and a disabled edit),
// and whether the colour sample shows. A kind outside the table is not known: no note, no label,
// every edit disabled.
struct EffectKindView
{
    bool bKnown = false;
    std::string note;
    std::string labels[5];
    bool bEnabled[5] = {};
    int nMin[5] = {};
    int nMax[5] = {};
    int nDefault[5] = {};
    bool bColourSample = false;
};
EffectKindView EffectKindViewFor(bool bChara, int nKind);
// The range the five parameter edits have before a kind's range is applied: a stored value of any
// kind keeps its sign until the kind's range holds it.
constexpr int kEffectParamWideMin = -9999;
constexpr int kEffectParamWideMax = 9999;
// The character effect kind whose parameter 4 is a palette colour.
constexpr int kCharaEffectColourKind = 13;

// The world chip bitmap: 32 x 32 cells, five to a row; graphic numbers 0 to 74.
constexpr int kWorldChipGraphicMax = 74;
struct ChipCellPos
{
    int x;
    int y;
};
ChipCellPos WorldChipCell(int nGraphic);
