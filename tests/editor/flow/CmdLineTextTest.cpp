/*
 * Checks the one-line text that stands for a command, by comparing whole lines. A line is a head
 * ("P-" when parallel, then the time, an estimate or a question mark), the kind's name between ◆
 * marks, and a detail drawn from the command's parameters, its move or shot record or its text.
 * Small helpers build one command each, the fixture fills the global tables that give names and
 * lengths, and both row tables go through Line. The last test checks the number and head helpers
 * without the fixture.
 */
#include "editor/flow/CmdLineText.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "project/Cmd.h"
#include "project/CmdParamTable.h"
#include "project/CmdTables.h"
#include "project/CondList.h"
#include "project/Globals.h"
#include "project/Move.h"
#include "project/Shot.h"

namespace {

// A command of the set and kind with the parameters, time and parallel flag.
cEdCmd MakeCmd(int nKind, std::vector<int> params = {}, int nTime = 0, int bParallel = 0, int nSet = 0)
{
    cEdCmd cmd;
    cmd.m_bySet = static_cast<int8_t>(nSet);
    cmd.m_byKind = static_cast<int8_t>(nKind);
    cmd.m_sTime = static_cast<int16_t>(nTime);
    cmd.m_bParallel = static_cast<uint8_t>(bParallel);
    // The vector holds just what a row lists, which may be fewer than the kind uses; the loop row
    // with no parameters shows that missing ones read as 0.
    cmd.m_vParams.assign(params.begin(), params.end());
    return cmd;
}

// NewMove gives the command its move record and the callback fills the fields that matter to the
// row. A command from MakeCmd alone has no record, which later rows test.
cEdCmd MoveCmd(int nKind, int nTime, const std::function<void(cEdMove&)>& set, int bParallel = 0)
{
    cEdCmd cmd = MakeCmd(nKind, {}, nTime, bParallel);
    set(*cmd.NewMove());
    return cmd;
}

cEdCmd ShotCmd(int nKind, int nTime, const std::function<void(cEdShot&)>& set)
{
    cEdCmd cmd = MakeCmd(nKind, {}, nTime);
    set(*cmd.NewShot());
    return cmd;
}

std::string Line(const cEdCmd& cmd)
{
    std::string text;
    FormatCmdLine(text, cmd);
    return text;
}

// Fills the process-wide tables again before each test of the fixture. Entry 0 is left without a
// name here and the named entries start at 1 or later, so a lookup that is off by one does not
// give the expected name.
class CmdLineText : public testing::Test
{
protected:
    void SetUp() override
    {
        InitCmdParamTable();
        g_Database.SetDefaults();
        auto& sounds = g_Database.m_Sounds;
        sounds.resize(2);
        sounds.At(1).m_Name = "Jump";
        auto& bgms = g_Database.m_Bgms;
        bgms.resize(2);
        bgms.At(1).m_Name = "Field";
        auto& animes = g_Database.m_Animes;
        animes.resize(3);
        animes.At(1).m_Name = "Walk";
        // The length of an anime is the sum of its frame times: 5 + 7 gives the "0(12)" of the
        // Walk line.
        animes.At(1).m_Frames.resize(2);
        animes.At(1).m_Frames.At(0).m_nTime = 5;
        animes.At(1).m_Frames.At(1).m_nTime = 7;
        animes.At(2).m_Name = "Long";
        // 3 × 5000 is 15000, above the limit of 9999 at which the shown length stops.
        animes.At(2).m_Frames.resize(3);
        for (int i = 0; i < 3; ++i)
            animes.At(2).m_Frames.At(i).m_nTime = 5000;
        auto& effects = g_Database.m_Effects;
        effects.resize(2);
        effects.At(1).m_Name = "Spark";
        effects.At(1).m_Frames.resize(2);
        effects.At(1).m_Frames.At(0).m_nTime = 3;
        effects.At(1).m_Frames.At(1).m_nTime = 4;
        g_Database.m_CharaEffects.resize(2);
        g_Database.m_CharaEffects.At(1).m_Name = "Blink";
        // Parameter 0 is read as the length. Running there and back doubles it, so the Blink line
        // shows 30; looping adds nothing.
        g_Database.m_CharaEffects.At(1).m_anParams[0] = 15;
        g_Database.m_ScrEffects.resize(2);
        g_Database.m_ScrEffects.At(1).m_Name = "Shake";
        g_Database.m_ScrEffects.At(1).m_anParams[0] = 8;
        g_Database.m_Pictures.resize(2);
        g_Database.m_Pictures.At(1).m_Name = "Title";
        g_Database.m_AnimeSets.resize(2);
        g_Database.m_AnimeSets.At(1).m_Name = "Hero set";
        g_Database.m_SwordTypes.resize(2);
        g_Database.m_SwordTypes.At(1).m_Name = "Blade";
        // Each palette below gets its name at an index of its own. A summon or item line must read
        // the common palette for 0 and the stage's for 1, as the other one has no such name there.
        g_CommonPalette.m_vBlock.resize(3);
        g_CommonPalette.m_vBlock.At(2).m_strName = "Brick";
        g_Stage.m_vPalChara.resize(4);
        g_Stage.m_vPalChara.At(3).m_strName = "Slime";
        g_CommonPalette.m_vItem.resize(2);
        g_CommonPalette.m_vItem.At(1).m_strName = "Coin";
        g_Stage.m_vPalItem.resize(6);
        g_Stage.m_vPalItem.At(5).m_strName = "Key";
        g_GValInfo.resize(kGValCount);
        g_GValInfo.At(3).m_Name = "coins";
        g_Stage.m_vVarName.resize(kStageVarCount);
        g_Stage.m_vVarName.At(12).m_Name = "doors";
    }
};

TEST_F(CmdLineText, EveryKindReadsItsHeadNameAndDetail)
{
    const std::string arrangeLabel = g_CmdParamTable.At(2).At(0).strLabel;
    // With all 18 parameters 0 the message waits for a key, so its head is "?" and not a time.
    cEdCmd msg = MakeCmd(19, std::vector<int>(18, 0));
    msg.m_strText = "Hello";
    cEdCmd code = MakeCmd(37);
    code.m_strText = "x = 1";
    // Read as target, flow, operation and ID: 4 is ターゲット3, 2 the flow with a given ID, 2 the
    // deletion and 3 the letter B. The enabled condition list adds the ★ note at the end.
    cEdCmd flowOp = MakeCmd(16, {4, 2, 2, 3});
    flowOp.NewCondList()->m_byEnabled = 1;

    struct Row
    {
        const char* lpCase;
        // In the status commands parameters 0 to 2 are the left side's kind, scope and variable, 3
        // and 4 its owner and item, 5 the operator and 6 the right side's kind. The row of
        // variables is thus common variable 3 set to stage variable 12: left kind 1 with scope 0,
        // right kind 3 with scope 1 in parameter 10.
        cEdCmd cmd;
        // A kind without a detail ends at the second ◆ with no space after it; the comparison is
        // exact, so spaces count too.
        std::string expected;
    };
    // m_byTiming picks the two values shown for a straight move: 0 time and speed, 1 time and
    // distance, 2 speed and distance. With 2 the stored time of 12 is not used, and the head is
    // the estimate "5.3?". Times read as 16 bits wrap: 65536 + 25 shows 25 and 70000 shows 4464. A
    // flash multiplies, 6 × 3 = 18. Ending an anime and erasing an effect or picture show "P-"
    // although the flag is 0, and stage clear shows 0 although its time is 5.
    const Row rows[] = {
        {"wait", MakeCmd(1, {}, 30), "30 ◆ ウエイト ◆"},
        {"straight move, parallel",
         MoveCmd(2, 12, [](cEdMove& m) { m.m_byDirection = 3; m.m_byTiming = 0; m.m_sSpeed = 20; }, 1),
         "P-12 ◆ 直線移動 ◆ 右 時12 速20"},
        {"straight move with an angle",
         MoveCmd(2, 12, [](cEdMove& m) { m.m_byDirection = 3; m.m_sAngle = -30; m.m_byTiming = 0; m.m_sSpeed = 20; }),
         "12 ◆ 直線移動 ◆ 右-30 時12 速20"},
        {"straight move by speed and distance",
         MoveCmd(2, 12, [](cEdMove& m) { m.m_byDirection = 3; m.m_byTiming = 2; m.m_sSpeed = 20; m.m_sDistance = 4; m.m_byDistanceUnit = 0; }),
         "5.3? ◆ 直線移動 ◆ 右 速20 距4"},
        {"parallel estimate, speed 0",
         MoveCmd(2, 12, [](cEdMove& m) { m.m_byDirection = 3; m.m_byTiming = 2; m.m_sSpeed = 0; m.m_sDistance = 4; m.m_byDistanceUnit = 1; }, 1),
         "P-0.0? ◆ 直線移動 ◆ 右 速0 距4dot"},
        {"straight move to target Y only",
         MoveCmd(2, 5, [](cEdMove& m) { m.m_byPosMode = 1; m.m_bUseTargetX = 0; m.m_bUseTargetY = 1; m.m_sTargetY = -4; m.m_byTiming = 1; m.m_sDistance = 9; m.m_byDistanceUnit = 0; }),
         "5 ◆ 直線移動 ◆ 目標(-,-4) 時5 距9"},
        {"turn move", MoveCmd(3, 7, [](cEdMove& m) { m.m_byTiming = 1; m.m_sDistance = 2; m.m_byDistanceUnit = 1; }),
         "7 ◆ 地上折り返し移動 ◆ 時7 距2dot"},
        {"circle move by speed",
         MoveCmd(4, 9, [](cEdMove& m) { m.m_byTiming = 1; m.m_sSpeed = 20; m.m_sAngle = 0; m.m_sDistance = 360; }),
         "30.0? ◆ 円移動 ◆ 速20 角0～360"},
        {"charge move", MoveCmd(5, 6, [](cEdMove& m) { m.m_byTargetSlot = 1; m.m_byTiming = 0; m.m_sSpeed = 8; }),
         "6 ◆ 突撃移動 ◆ ターゲット2 時6 速8"},
        {"homing move", MoveCmd(6, 6, [](cEdMove& m) { m.m_byTargetSlot = 3; m.m_byTiming = 0; m.m_sSpeed = 8; }),
         "6 ◆ 誘導移動 ◆ ターゲット4 時6 速8"},
        {"avoid move always shows both targets",
         MoveCmd(7, 4, [](cEdMove& m) { m.m_byPosMode = 1; m.m_bUseTargetX = 0; m.m_bUseTargetY = 0; m.m_sTargetX = 2; m.m_sTargetY = 3; m.m_byTiming = 0; m.m_sSpeed = 1; }),
         "4 ◆ 画面外回避移動 ◆ 目標(2,3) 時4 速1"},
        {"movement off", MakeCmd(8, {}, 10), "10 ◆ 移動の無効化 ◆"},
        {"direction change", MakeCmd(9, {1}, 1), "1 ◆ 向き変更 ◆ 右を向く"},
        {"jump by key, parallel", MakeCmd(10, {1, 100, 7, 0, 4}, 1, 1), "P-? ◆ ジャンプ ◆ 高さ7"},
        {"jump by speed", MakeCmd(10, {2, 100, 7, 0, 4}, 1), "? ◆ ジャンプ ◆ 高さ4～7"},
        {"jump of an unknown type", MakeCmd(10, {5, 100, 7, 0, 4}, 1), "? ◆ ジャンプ ◆"},
        {"shot",
         ShotCmd(11, 3, [](cEdShot& s) { s.m_byFormation = 2; s.m_byCount = 3; s.m_byClones = 1; s.m_byDirection = 2; s.m_sAngleOffset = 15; s.m_sSpeed = 40; s.m_nPower = 2; s.m_byMoveType = 0; }),
         "3 ◆ ショット ◆ 拡散 数3(1) 左15 速40 威2 直進"},
        {"sword", ShotCmd(12, 2, [](cEdShot& s) { s.m_byMoveType = 1; s.m_nPower = 9; }), "2 ◆ ソード ◆ Blade 威9"},
        {"block summon", ShotCmd(13, 1, [](cEdShot& s) { s.m_byBlockSummonMode = 2; s.m_bySummonPalette = 0; s.m_sSummonIndex = 2; }),
         "1 ◆ ブロック召喚 ◆ 「002 Brick」"},
        {"block erase", ShotCmd(13, 1, [](cEdShot& s) { s.m_byBlockSummonMode = 1; }), "1 ◆ ブロック召喚 ◆ ブロックを消す"},
        {"chara summon", ShotCmd(14, 1, [](cEdShot& s) { s.m_bySummonPalette = 1; s.m_sSummonIndex = 3; }),
         "1 ◆ キャラ召喚 ◆ 「003 Slime」"},
        {"item summon", ShotCmd(15, 1, [](cEdShot& s) { s.m_bySummonPalette = 1; s.m_sSummonIndex = 5; }),
         "1 ◆ アイテム召喚 ◆ 「005 Key」"},
        {"flow operation with an ID and conditions", flowOp, "0 ◆ フローの操作 ◆ ターゲット3 の 指定IDのフロー を 削除 (ID:B)  ★条件あり★"},
        {"stage clear", MakeCmd(17, std::vector<int>(9, 0), 5, 1), "P-0 ◆ ステージクリア ◆"},
        {"game wait reads its 16 bits", MakeCmd(18, {65536 + 25}), "25 ◆ ゲームウエイト ◆"},
        {"message until a key", msg, "? ◆ メッセージ ◆ Hello"},
        {"warp by distance", MoveCmd(20, 0, [](cEdMove& m) { m.m_byPosMode = 0; m.m_byDirection = 6; m.m_sDistance = 4; }),
         "0 ◆ ワープ ◆ 方向と距離で指定 上 距4"},
        {"warp to X", MoveCmd(20, 0, [](cEdMove& m) { m.m_byPosMode = 5; m.m_byTargetCoord = 1; m.m_bUseTargetX = 1; m.m_bUseTargetY = 0; m.m_sTargetX = 8; }),
         std::string("0 ◆ ワープ ◆ ") + g_MoveSpec2Names[5] + " 絶対座標 (8,-)"},
        {"target", MakeCmd(21, std::vector<int>{1, 0}), "0 ◆ ターゲットの設定 ◆ ターゲット2 を 主人公 にする"},
        {"status with a coordinate and a percent",
         MakeCmd(22, {0, 0, 0, 2, 6, 1, 2, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 2, 0}),
         "0 ◆ ステータスの操作 ◆ ターゲット2 の X座標 (画面座標) を ＋ 自分 の HP%"},
        {"status of variables", MakeCmd(22, {1, 0, 3, 0, 0, 0, 3, 0, 0, 0, 1, 12, 0, 0, 0, 0, 0, 0, 0, 0}),
         "0 ◆ ステータスの操作 ◆ 「003 coins」を ＝ 「012 doors」"},
        {"status of the system by a random value", MakeCmd(22, {0, 0, 0, 5, 1, 2, 1, 0, -3, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         "0 ◆ ステータスの操作 ◆ 横スクロール速度 を － -3～9"},
        {"status 2 of a character", MakeCmd(23, {0, 5, 3}),
         std::string("0 ◆ ステータスの操作2 ◆ 自分 の 巨大化 を ") + g_GiantNames[2] + " にする"},
        {"status 2 of the system", MakeCmd(23, {5, 1, 1}), "0 ◆ ステータスの操作2 ◆ 縦スクロール を オートスクロール にする"},
        {"vanish of characters", MakeCmd(24, {0, 2, 1}), "0 ◆ 消滅 ◆ キャラ 全範囲 対象勢力2"},
        {"item get", MakeCmd(25, {0, 1}, 4), "4 ◆ アイテムの取得 ◆ 「001 Coin」"},
        {"graphic", MakeCmd(26, {0, 0, 0}), "0 ◆ グラフィックの変更 ◆"},
        {"anime set", MakeCmd(27, {1}), "0 ◆ 基本アニメセットの変更 ◆ Hero set"},
        {"anime", MakeCmd(28, {1, 0}), "0(12) ◆ アニメの実行 ◆ Walk"},
        {"anime past 9999", MakeCmd(28, {2, 0}, 0, 1), "P-0(9999) ◆ アニメの実行 ◆ Long"},
        {"anime ended", MakeCmd(28, {1, 1}), "P-0 ◆ アニメの実行 ◆ Walk を 終了"},
        {"effect", MakeCmd(29, {1, 0, 0, 0, 0, 0, 0, 0}), "0(7) ◆ エフェクトの実行 ◆ Spark"},
        {"effect erased", MakeCmd(29, std::vector<int>(8, 0)), "P-0 ◆ エフェクトの実行 ◆ エフェクトの消去"},
        {"chara effect there and back, looped", MakeCmd(30, {1, 2, 1}), "0(30) ◆ キャラエフェクトの実行 ◆ Blink 往復実行 ループ実行"},
        {"chara effect none", MakeCmd(30, {0, 0, 0}), "0(0) ◆ キャラエフェクトの実行 ◆ なし"},
        {"screen effect", MakeCmd(31, {1, 0, 0}), "0(8) ◆ 画面エフェクトの実行 ◆ Shake"},
        {"picture for a time", MakeCmd(32, {1, 0, 0, 0, 0, 0, 0, 0, 2, 70000, 0, 0, 0, 0, 0}),
         "0(4464) ◆ ピクチャーの表示 ◆ Title"},
        {"picture erased", MakeCmd(32, std::vector<int>(15, 0)), "P-0 ◆ ピクチャーの表示 ◆ ピクチャーの消去"},
        {"screen colour flashing", MakeCmd(33, {255, 0, 10, 50, 0, 6, 1, 3}), "0(18) ◆ 画面の色を変更 ◆ R255 G0 B10 50% 瞬間表示 × 3"},
        {"screen colour back", MakeCmd(33, {0, 0, 0, 0, 1, 6, 0, 0}), "0(6) ◆ 画面の色を変更 ◆ 元に戻す"},
        {"background", MakeCmd(34, {2, 2}), "0 ◆ 背景の変更 ◆ 2番 を 反転(表示⇔非表示)"},
        {"sound", MakeCmd(35, {1}), "0 ◆ 効果音の再生 ◆ Jump"},
        {"bgm", MakeCmd(36, {1, 0}), "0 ◆ BGMの再生 ◆ Field"},
        {"code", code, "0 ◆ コードの実行 ◆ x = 1"},
        {"arrange on a common variable", MakeCmd(38, {2, 0, 1, 0, 3}),
         "0 ◆ アレンジ ◆ 次の 「直線移動」 の " + arrangeLabel + " ＋ 「003 coins」"},
        {"loop", MakeCmd(39, {4, 2}), "0 ◆ ループ ◆ 後続 2 個のコマンドを 4 回繰り返す"},
        // The item set: names from the item table; item kind k + 15's formatter.
        {"item flow change", MakeCmd(1, {0, 0}, 9, 0, 1), "0 ◆ フローの変更 ◆"},
        {"item sound", MakeCmd(20, {1}, 0, 1, 1), "P-0 ◆ 効果音の再生 ◆ Jump"},
        {"kind 0 has no line", MakeCmd(0), ""},
        {"item kind past its table", MakeCmd(30, {}, 0, 0, 1), ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.lpCase);
        EXPECT_EQ(r.expected, Line(r.cmd));
    }
    // The item table uses the formatter of character kind k + 15 for item kinds 2 to 24.
    for (int k = 2; k < kItemCmdKindCount; ++k)
        EXPECT_EQ(g_FlowCmdLineTable[k + kItemCmdKindOffset], g_ItemCmdLineTable[k]) << k;
    for (int k = 1; k < kCmdKindCount; ++k)
        EXPECT_NE(nullptr, g_FlowCmdLineTable[k]) << k;
}

TEST_F(CmdLineText, StoredIndexesOutsideTheirTablesGiveEmptyNamesOrTheInvalidNote)
{
    struct Row
    {
        const char* lpCase;
        cEdCmd cmd;
        std::string expected;
    };
    // A failed lookup leaves its own part empty and the rest of the line stays, so "◆ " keeps its
    // trailing space and the quotes of a name stay around nothing. Arrange differs: an unknown
    // kind, a row past the kind's list or a kind without parameters replaces the whole detail with
    // the note. A move, shot or warp without its record has no detail at all and ends at the ◆.
    const Row rows[] = {
        // Character variables are stored 1 to 8.
        {"status on character variable 8", MakeCmd(22, {0, 0, 8, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         "0 ◆ ステータスの操作 ◆ 自分 の 「8 キャラ変数-8」を ＝ 5"},
        {"status on character variable 0", MakeCmd(22, {0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         "0 ◆ ステータスの操作 ◆ 自分 の 「」を ＝ 5"},
        {"arrange on character variable 1", MakeCmd(38, {11, 0, 0, 2, 1}),
         "0 ◆ アレンジ ◆ 次の 「ショット」 の " + g_CmdParamTable.At(11).At(0).strLabel + " ＝ 「001 1 キャラ変数-1」"},
        {"sound past the table", MakeCmd(35, {2}), "0 ◆ 効果音の再生 ◆ "},
        {"turn choice 12", MakeCmd(9, {12}, 1), "1 ◆ 向き変更 ◆ "},
        {"negative turn choice", MakeCmd(9, {-1}, 1), "1 ◆ 向き変更 ◆ "},
        {"summon past its palette", ShotCmd(14, 1, [](cEdShot& s) { s.m_bySummonPalette = 0; s.m_sSummonIndex = 50; }),
         "1 ◆ キャラ召喚 ◆ 「050 」"},
        {"summon from no palette", ShotCmd(14, 1, [](cEdShot& s) { s.m_bySummonPalette = 7; s.m_sSummonIndex = -7; }),
         "1 ◆ キャラ召喚 ◆ 「-007 」"},
        {"item get from an unknown palette", MakeCmd(25, {3, 1}, 4), "4 ◆ アイテムの取得 ◆ 「001 」"},
        {"arranged kind past the table", MakeCmd(38, {40, 0, 0, 0, 1}), "0 ◆ アレンジ ◆ ※不正です。設定を見直して下さい。"},
        {"arranged row past the kind's list", MakeCmd(38, {2, 999, 0, 0, 1}), "0 ◆ アレンジ ◆ ※不正です。設定を見直して下さい。"},
        {"arranged kind without parameters", MakeCmd(38, {9, 0, 0, 0, 1}), "0 ◆ アレンジ ◆ ※不正です。設定を見直して下さい。"},
        {"parameters past the vector read 0", MakeCmd(39, {}), "0 ◆ ループ ◆ 後続 0 個のコマンドを 0 回繰り返す"},
        {"flow operation past its tables", MakeCmd(16, {9, 2, -1, 9}), "0 ◆ フローの操作 ◆  の 指定IDのフロー を  (ID:)"},
        {"status 2 with an unknown flag", MakeCmd(23, {1, 9, 0}), "0 ◆ ステータスの操作2 ◆ ターゲット1 の  を  にする"},
        {"database entries past their tables", MakeCmd(28, {7, 0}), "0(0) ◆ アニメの実行 ◆ "},
        {"a move without its record", MakeCmd(2, {}, 12, 1), "P-12 ◆ 直線移動 ◆"},
        {"a shot without its record", MakeCmd(11, {}, 3), "3 ◆ ショット ◆"},
        {"a warp without its record", MakeCmd(20, {}, 3), "0 ◆ ワープ ◆"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.lpCase);
        EXPECT_EQ(r.expected, Line(r.cmd));
    }
}

TEST(CmdLineParts, EstimatesAndThreeDigitNumbers)
{
    // The speed is divided by 10 and distance unit 0 counts 16 dots, so 4 units are 64 dots: 64 /
    // 2 / 6 = 5.33, the "5.3?" of the move row. Unit 1 is plain dots.
    EXPECT_NEAR(64.0 / 2 / 6, EstimateMoveTime(20, 4, 0), 1e-9);
    EXPECT_NEAR(4.0 / 2 / 6, EstimateMoveTime(20, 4, 1), 1e-9);
    // Speed 0 gives 0.0 instead of a division by zero; the parallel move row shows it as "P-0.0?".
    EXPECT_EQ(0.0, EstimateMoveTime(0, 4, 0));
    // The angle is divided like a distance: 360 / 2 / 6 = 30. The sign is kept, so turning from
    // 180 to 0 gives -15.
    EXPECT_NEAR(30.0, EstimateTurnTime(20, 0, 360), 1e-9);
    EXPECT_NEAR(-15.0, EstimateTurnTime(20, 180, 0), 1e-9);
    EXPECT_EQ(0.0, EstimateTurnTime(0, 0, 360));
    EXPECT_EQ("007", ThreeDigits(7));
    EXPECT_EQ("1234", ThreeDigits(1234));
    EXPECT_EQ("-007", ThreeDigits(-7));
    // The magnitude of INT32_MIN does not fit in an int32_t, so negating it in that type would
    // overflow; the digits must still come out whole.
    EXPECT_EQ("-2147483648", ThreeDigits(INT32_MIN));

    cEdCmd cmd;
    cmd.m_bParallel = 1;
    std::string text;
    // Both calls append, so the second result follows the first without a separator. The flag puts
    // "P-" before each, and the format rounds 5.333 to "5.3?".
    FormatCmdHeadText(text, cmd, "%0.1lf?", 5.333);
    FormatCmdHead2(text, cmd, 0, 12);
    EXPECT_EQ("P-5.3?P-0(12)", text);
}

} // namespace
