#pragma once
// The commands that change what exists on the stage or how the acting character looks: "消滅"
// (kind 24) vanishes characters and shots, "アイテムの取得" (25) gives the player an item's effects,
// "グラフィックの変更" (26), "基本アニメセットの変更" (27) and "アニメの実行" (28). Each runs once per run
// of its command with the acting character and the command record.
//
// Vanishing a character: a computer character is flagged as removed (its step then reports it
// gone); a player-controlled one loses all its HP and dies. A shot is flagged while the object
// collision pass runs (the pass erases it at its end), otherwise erased at once.
class cCharaObj;
class cEdCmd;

// Targets of "消滅" (g_TargetKindNames).
enum
{
    kVanishCharas = 0,
    kVanishShots = 1,
    kVanishChildren = 2,
    kVanishOwnShots = 3,
    kVanishChildrenAndShots = 4,
    kVanishChildrenAndTheirShots = 5,
};

// Kind 24: parameter 0 the target, 1 the side ("勢力" 0..7) and 2 the range (0 on screen, 1 all)
// of targets 0 and 1. 0.
int VanishCommand(cCharaObj& actor, cEdCmd& cmd, int bMessageWait);
// The children of c (its kind-4 back-links) and theirs, grandchildren before their parent, each
// with its own shots when bShots; the pending-defeat flag is set. Deeper than 1000 generations
// nothing more is vanished.
void VanishChildren(cCharaObj& c, int nDepth, bool bShots);
// The shots and swords c fired (its kind-4 object links).
void VanishOwnShots(cCharaObj& c);
// The deepest nesting of items whose commands take items.
constexpr int kMaxItemNesting = 16;
// Kind 25: the item of the common (parameter 0 = 0) or stage palette (1), number parameter 1, is
// taken by the player: its commands run on the player and their result becomes the stage's end
// request. An item outside the palette's list does nothing. 0.
int ItemGetCommand(cCharaObj& actor, cEdCmd& cmd, int bMessageWait);
// Kind 26: the graphic kind, number and offset of the character. 0.
int GraphicCommand(cCharaObj& actor, cEdCmd& cmd, int bMessageWait);
// Kind 27: the basic anime set (a 16-bit value). 0.
int AnimeSetCommand(cCharaObj& actor, cEdCmd& cmd, int bMessageWait);
// Kind 28: starts anime parameter 0 at the front of the character's list, owned by the running
// flow (its serial), or with "このアニメを終了する" removes every entry of that anime. 0.
int AnimeCommand(cCharaObj& actor, cEdCmd& cmd, int bMessageWait);
