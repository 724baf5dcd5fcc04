#pragma once
// The rules of the block, character and item data windows that need no window: which owner holds
// a window by edit mode, what the inherit-source combo offers, what a write-back does per mode,
// which page a window opens on and which controls of an inheritance group are enabled. The kinds
// are the layer numbers (0 blocks, 1 characters, 2 items); the modes are g_EditMode's.

// The owner whose slot keeps the window of a kind.
enum DataOwner : int
{
    kOwnerNone = -1,
    kOwnerStagePalette = 0,  // the stage palette window of the kind (placed records and the stage palette)
    kOwnerCommonPalette = 1, // the common palette window of the kind
    kOwnerOptionsPage = 2,   // the project options page "全般" (the project's default records)
};

int DataOwnerOf(int nMode);

// Combo 1268 ("継承パレット"): the item at position p stores the inherit source p (0 none, 1 the
// common palette, 2 the stage palette). A placed record may inherit from either palette, a stage
// palette entry only from the common palette, a common entry or a default record from none.
int InheritSourceItemCount(int nMode);
// "継承しない", "コモンパレット", "ステージパレット"; null outside 0..2.
const char* InheritSourceItemText(int nPos);
// Both inheritance combos (1268 and 1269) take input only where a source can be chosen.
bool InheritCombosEnabled(int nMode);
// The palette arrows 1021/1022 and the label 1023 show in the palette modes only.
bool PaletteArrowsShown(int nMode);

enum DataReapply : int
{
    kReapplyNone = 0,
    kReapplyStageSourced = 1, // placed records whose source is the stage palette
    kReapplyAll = 2,          // stage palette entries and placed records of both sources
};

// What the apply of a data window does in a mode.
struct DataWriteBackPlan
{
    int nUndoMask;     // undo snapshot of these grids first (0: none)
    bool bIntoList;    // the edit copy goes into the list copy, which replaces the palette list
    int nReapply;      // DataReapply
    bool bStageModified;
    bool bCommonModified;
    bool bValid;       // false for an unknown kind or mode: nothing is written
};

DataWriteBackPlan DataWriteBackSteps(int nKind, int nMode);

// The page a window opens on: the stored page when it is one of the window's nPages pages, else
// the first (a damaged configuration file or a window with fewer pages).
int RememberedPage(int nStored, int nPages);

// The "継承→" box of group nGroup: enabled when a source is chosen, except the character's
// operation group (group 1) for a placed record or a default record, which never inherits.
bool InheritBoxEnabled(int nKind, int nMode, int nGroup, int nSource);
// The controls of group nGroup: enabled while the group's box is clear, and the character's
// operation group never in modes 0 and 3.
bool GroupCtrlEnabled(int nKind, int nMode, int nGroup, bool bTicked);

// The window titles by kind.
const char* DataWndTitle(int nKind);
