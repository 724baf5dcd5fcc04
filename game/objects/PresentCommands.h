#pragma once
// The presentation commands of flows and items: "エフェクトの実行" (kind 29), "キャラエフェクトの実行"
// (30), "画面エフェクトの実行" (31), "ピクチャーの表示" (32), "画面の色を変更" (33), "背景の変更" (34),
// "効果音の再生" (35), "BGMの再生" (36), "コードの実行" (37) and "アレンジ" (38). Each runs once per
// run of its command with the acting character and the command record; the pausing effect and
// picture hand the frozen stage to the pause thread and wait for it (the stage scene's one
// start-and-join).
class cCharaObj;
class cEdCmd;

// Kind 29: effect parameter 0 (0 ends every running effect) placed by parameter 1 with the cells
// 2, 3 and the offsets 4, 5, drawn at parameter 6 percent; parameter 7 freezes the game until it
// has played once. Nothing while the game closes.
int EffectCommand(cCharaObj& actor, cEdCmd& cmd, int bMessageWait);
// Kind 30: the acting character's chara effect (number, execution type, loop).
int CharaEffectCommand(cCharaObj& actor, cEdCmd& cmd, int bMessageWait);
// Kind 31: the stage's screen effect (number, execution type, loop).
int ScreenEffectCommand(cCharaObj& actor, cEdCmd& cmd, int bMessageWait);
// Kind 32: shows picture parameter 0 (0 erases; with the ID switch 12 only the picture of ID 13).
// A picture of an ID already shown replaces it at its place in the drawing order and keeps its
// surface when the file is the same. A file that cannot be loaded ends the game (box, log, close).
int PictureCommand(cCharaObj& actor, cEdCmd& cmd, int bMessageWait);
// Kind 33: the stage's screen colour from the command.
int ScreenColorCommand(cCharaObj& actor, cEdCmd& cmd, int bMessageWait);
// Kind 34: background layer parameter 0 (1-based) shown (parameter 1 = 0), hidden (1) or toggled
// (2); other layers and operations change nothing.
int BackgroundCommand(cCharaObj& actor, cEdCmd& cmd, int bMessageWait);
// Kind 35: database sound parameter 0, silent while the actor is off screen when the command's
// on-screen-only switch is set.
int SoundCommand(cCharaObj& actor, cEdCmd& cmd, int bMessageWait);
// Kind 36: music parameter 0 with the loop flag 1.
int BgmCommand(cCharaObj& actor, cEdCmd& cmd, int bMessageWait);
// Kind 37: the command's code text evaluated for the actor.
int CodeCommand(cCharaObj& actor, cEdCmd& cmd, int bMessageWait);
// Kind 38: a copy of the five parameters queued for the next command: the player's queue for an
// item command, else the running flow's (nothing without one).
int ArrangeCommand(cCharaObj& actor, cEdCmd& cmd, int bMessageWait);
