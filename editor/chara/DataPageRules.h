#pragma once
// The value-dependent rules of the block page and the character pages 1 to 3, without a window:
// the ranges the graphic kind and the block action give their edits, which controls the operation,
// the sight shape, the mark display and the group box leave usable, and which character groups
// the placed characters of a stage use.
#include <bitset>

#include "common/Vector.h"

class cEdChara;

// The graphic kinds of a record (combo 1254).
enum GraphicKind : int
{
    kGraphicBlock = 0,
    kGraphicChara = 1,
    kGraphicItem = 2,
    kGraphicShot = 3,
    kGraphicSpecial = 4, // a special character bitmap of the database
};

// What a graphic kind allows: the number edit 1036, the frame (block) or offset (character) edit
// 1038 and the list button 1446.
struct GraphicKindRange
{
    int nNumberMin;
    int nNumberMax;
    bool bShiftEnabled;
    int nShiftMin; // meaningful while enabled
    int nShiftMax;
    bool bListEnabled;
};

// nSpecialCount: the entries of the database's special character bitmap table. "専用bmp" numbers
// 1 .. count - 1, and at least 1 .. 1 (a table of entry 0 alone, or none, has no higher number).
// The block's frame: "キャラ" 0 .. 39, "専用bmp" 0 .. 239.
GraphicKindRange BlockGraphicRange(int nKind, int nSpecialCount);
// The character's offset: "キャラ" -19 .. 19, "専用bmp" -239 .. 239.
GraphicKindRange CharaGraphicRange(int nKind, int nSpecialCount);
// The item's frame ("コマ"): as the block's, "キャラ" 0 .. 39, "専用bmp" 0 .. 239.
GraphicKindRange ItemGraphicRange(int nKind, int nSpecialCount);

// Block action (combo 1263): the range of X (edit 1130), its default, and whether X is usable.
struct BlockActionRange
{
    int nMin;
    int nMax;
    int nDefault;
    bool bEnabled; // minimum or maximum not 0
};
// Actions outside 0 .. 5 are treated as "なし".
BlockActionRange BlockActionRangeOf(int nAction);
// X takes the action's default only when the user changes the action on the entry it was last seen
// on: a remembered action (-1: none) that differs, seen on the entry shown now.
bool BlockActionTakesDefault(int nRemembered, int nRememberedIndex, int nAction, int nIndex);

// The mark number and its list button follow the mark display: usable unless "表示しない".
bool MarkCtrlsEnabled(int nMarkDisp);

// Character page 1: the appearance group (list 1044, its buttons, 1255, 1051) and the clone count
// 1259 are for computer characters only; the operation group (1256, 1257) and its box 1025 never
// change for a placed or a default character (modes 0 and 3).
bool CharaAppearanceEnabled(int nOperation);
bool CharaOperationEditable(int nMode);

// Character page 2: the block combo 1262 is for computer characters; sight (1267 and the range
// 1268) only for the player, the range only when the shape is not "画面内全て".
bool CharaBlockEnabled(int nOperation);
struct SightEnables
{
    bool bShape;
    bool bRange;
};
SightEnables CharaSightEnables(int nOperation, int nShape);

// Character page 3: the action-condition, group, score and carried-item rows are for computer
// characters only.
bool CharaComputerRowsEnabled(int nOperation);
// The group number 1079: with its group box clear and 1180 usable, exactly when "グループあり" is
// ticked.
bool CharaGroupNumberEnabled(bool bGroupInherited, bool bHasGroupEnabled, bool bHasGroup);

// The character groups (0 .. 59) used by the characters of a grid: those with "グループあり" set
// and a group number in range (a number outside 0 .. 59 has no box and counts for none).
constexpr int kCharaGroupNumbers = 60;
std::bitset<kCharaGroupNumbers> UsedCharaGroups(const cVector<cEdChara>& grid);
