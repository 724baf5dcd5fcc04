#pragma once
// "ターゲットの設定" (kind 21): fills one target slot of the acting character by a search among
// the characters of the stage (the player, itself, the nearest, one of a character ID, its parent
// or a child, or one of its own slots), keeping the back-links through SetTargetFromFlow.
#include <list>

#include "common/Vector.h"

class cCharaObj;
class cEdCmd;
struct cCharaFilter;
struct cCharaLink;

// The first character of the list, in list order, that passes the filter (the range is not used).
cCharaObj* FindCharaById(const std::list<cCharaObj*>& list, const cCharaFilter& filter);
// The newest back-link of kind nKind whose character passes the filter and, unless bAllSides,
// belongs to side nSide.
cCharaObj* FindChildChara(const cVector<cCharaLink>& vLinks, int nKind, int nSide, int bAllSides,
                          const cCharaFilter& filter);
// Kind 21: parameter 0 the slot (0..3), 1 what to search, 2 the side, 3 all sides, 4 the range,
// 5..8 the exclusions, 9 and 10 the ID filter, 11..14 the variable filter, 15 what nothing found
// does (0 clears the slot, 1 keeps it, another value leaves it alone whatever was found). 0.
int TargetCommand(cCharaObj& actor, cEdCmd& cmd, int bMessageWait);
