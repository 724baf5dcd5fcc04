/*
 * Runs short assignment texts through ExecuteCode and checks what they leave in variables,
 * statuses and system values. A call returns 1 on success and 0 on an error, with g_ExprErrorFlag
 * matching; cBoxRecorder catches the message boxes, so a test can tell reported errors from quiet
 * ones. The last two tests tie the evaluator to the editor's checker and feed it mutated texts.
 */
#include "game/objects/CodeEval.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/objects/StatusOps.h"
#include "project/ExprCompiler.h"
#include "tests/game/objects/StageContext.h"
#include "tests/support/BoxRecorder.h"

namespace
{
class CodeEvalTest : public StageContext
{
protected:
    void SetUp() override
    {
        StageContext::SetUp();
        m_Scene.m_axisX.m_dPos = 320;
        m_Scene.m_axisY.m_dPos = 320;
        m_lpActor = &Walker(100, 100);
        m_lpActor->m_Def.m_nHp = 200;
        m_lpActor->m_Def.m_nSp = 50;
        m_lpActor->m_nHp = 100;
        m_lpActor->m_nSp = 50;
    }

    int Exec(const std::string& text) { return ExecuteCode(text, *m_lpActor); }
    int32_t& C(int n) { return g_StorySave.m_vCommonVars.At(n); }

    TestChara* m_lpActor = nullptr;
};

// Common variables hold at most 999999, so the cases about 32-bit wrapping divide before storing:
// 2147483647 + 1 becomes -2147483648 and, divided by 1000000 towards zero, leaves -2147. In the
// same way 65536 * 65536 wraps to 0 and the added 5 is all that remains.
TEST_F(CodeEvalTest, ValuesFollowTheLevelsAndTheBounds)
{
    struct Case
    {
        const char* lpText;
        // Goes into Compat(15). With it set, a chain on one level yields its first result alone: 1
        // + 2 + 3 gives 3, not 6, while 2 + 3 * 4 is 14 either way.
        int bCompat;
        int32_t nC1;
    };
    const Case cases[] = {
        {"C1 = 2 + 3 * 4", 0, 14},
        {"C1 = 2 + 3 * 4", 1, 14},
        {"C1 = 1 + 2 + 3", 0, 6},
        {"C1 = 1 + 2 + 3", 1, 3},
        {"C1 = (2 - 7) * 3", 0, -15},
        {"C1 = 5000000", 0, 999999},
        {"C1 = -15 / 7", 0, -2},
        {"C1 = -15 % 7", 0, -1},
        {"C1 = 7 - 9 - 1", 0, -3},
        {"C1 = 99999999999", 0, 999999},            // held at the 32-bit limit, then bounded
        {"C1 = (2147483647 + 1) / 1000000", 0, -2147}, // "+" wraps at 32 bits
        {"C1 = (65536 * 65536) + 5", 0, 5},
        {"C1 = (-2147483648 / -1) / 1000000", 0, -2147},
        {"C1 = -2147483648 % -1", 0, 0},
        {"C1 = 3 C2", 0, 3},                        // a value after the reduction is left over
        {"C1 = 12abc", 0, 12},                      // a number reads its leading digits
    };
    cBoxRecorder boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpText);
        g_SystemData.Compat(15) = c.bCompat;
        C(1) = 0;
        C(2) = 0;
        EXPECT_EQ(Exec(c.lpText), 1);
        EXPECT_EQ(C(1), c.nC1);
    }
    EXPECT_EQ(boxes.Count(), 0u);
    // A value is read once, where its word stands.
    C(1) = 4;
    g_SystemData.Compat(15) = 0;
    EXPECT_EQ(Exec("C1 = C1 + 1"), 1);
    EXPECT_EQ(C(1), 5);
    for (int i = 0; i < 50; ++i) {
        // The limits are given in falling order and must still mean 1 to 6, both ends included.
        ASSERT_EQ(Exec("C1 = rand(6, 1)"), 1);
        ASSERT_GE(C(1), 1);
        ASSERT_LE(C(1), 6);
    }
}

// A failed text normally leaves C1 at 7, because the assignment is not reached. The exception is a
// division by zero inside brackets: the box quotes just the bracket, the bracket counts as 0 and
// C1 takes that 0, though the call still returns 0.
TEST_F(CodeEvalTest, ErrorsShowTheirBoxOrEndQuietly)
{
    struct Case
    {
        const char* lpText;
        const char* lpBox; // null: no box
        int32_t nC1;       // C1 afterwards (it starts at 7)
    };
    const Case cases[] = {
        {"C1 = 7 / 0", "0除算が行われました！(C1 = 7 / 0)", 7},
        {"C1 = (7 / 0)", "0除算が行われました！(7 / 0)", 0},
        {"5 = C1", "代入先が不正です！", 7},
        {"C1 = (1 + 2", "\")\"が見つかりません！", 7},
        {"C1 = rand(1, 2, 3)", "関数 rand の引数が不正です！", 7},
        {"C1 = xx.hp", "オブジェクト \"xx.\" が認識できません！", 7},
        {"tg.hp = 0", nullptr, 7},
        {"C1 = tg2.v1", nullptr, 7},
        {"C1001 = 1", nullptr, 7},
        {"S1000 = 1", nullptr, 7},
        {"C-1 = 1", nullptr, 7},
        {"C1 = +", nullptr, 7},
        {"C1 = = 1", nullptr, 7},
        {"* 2", nullptr, 7},
        {"sys.hp = 1", nullptr, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpText);
        cBoxRecorder boxes;
        C(1) = 7;
        EXPECT_EQ(Exec(c.lpText), 0);
        EXPECT_EQ(g_ExprErrorFlag, 1);
        EXPECT_EQ(C(1), c.nC1);
        if (c.lpBox) {
            ASSERT_EQ(boxes.Count(), 1u);
            EXPECT_EQ(boxes.Last().text, c.lpBox);
        } else {
            EXPECT_EQ(boxes.Count(), 0u);
        }
    }
    // Assignments made before the error stay; the gauge shows nothing after an error.
    cBoxRecorder boxes;
    // The bracket is worked out first, so C2 already has its 40 when the division fails.
    EXPECT_EQ(Exec("my.hp = (C2 = 40) / 0"), 0);
    EXPECT_EQ(C(2), 40);
    EXPECT_EQ(m_lpActor->m_HpGauge.nTimer, 0);
}

TEST_F(CodeEvalTest, MembersAndSystemValuesKeepTheirRules)
{
    TestChara& actor = *m_lpActor;
    TestChara& other = Walker(300, 100);
    other.m_Def.m_nHp = 80;
    other.m_nHp = 80;
    m_Scene.m_lpCurActor = &actor;
    // Slot 0 is what both "tg" and "tg1" name in the texts below.
    SetTargetFromFlow(actor, 0, &other, 1);
    cBoxRecorder boxes;

    EXPECT_EQ(Exec("my.hp = 9999"), 1);
    EXPECT_EQ(actor.m_nHp, 200);
    EXPECT_GT(actor.m_HpGauge.nTimer, 0);
    actor.m_nHp = 0;
    EXPECT_EQ(Exec("my.mhp = 50"), 1);
    EXPECT_EQ(actor.m_Def.m_nHp, 50);
    // Setting the maximum also brings the current value into range, and the lower end there is 1:
    // the 0 set above becomes 1.
    EXPECT_EQ(actor.m_nHp, 1);
    m_Scene.m_bPendingDefeat = 0;
    // 80 - 100 is -20, held at 0; reaching 0 this way raises the pending defeat, which is why the
    // flag is cleared first.
    EXPECT_EQ(Exec("tg.hp = tg1.hp - 100"), 1);
    EXPECT_EQ(other.m_nHp, 0);
    EXPECT_EQ(m_Scene.m_bPendingDefeat, 1);
    // x_rel is measured from the acting character: 300 - 100 = 200. The rest, 300 * 0, adds
    // nothing.
    EXPECT_EQ(Exec("my.v3 = tg.x_rel + 300 * 0"), 1);
    EXPECT_EQ(actor.m_vVars.At(3), 200);
    EXPECT_EQ(Exec("my.imp = -50"), 1);
    EXPECT_EQ(actor.m_Def.m_cBodyImpact, -20);
    EXPECT_EQ(Exec("cid = 300"), 1);
    EXPECT_EQ(actor.m_Def.m_byCharaId, 99);
    EXPECT_EQ(Exec("tg.x_scr = 320"), 1);
    EXPECT_EQ(Exec("C3 = tg.x_scr"), 1);
    EXPECT_EQ(C(3), other.ScreenCentreX());
    EXPECT_NEAR(C(3), 320, 1);

    // With infinite lives an assignment changes nothing and a read gives 100. With Compat(28) set,
    // "tg.life" reads 0.
    g_StorySave.m_nLives = kInfiniteLivesValue;
    EXPECT_EQ(Exec("life = 5"), 1);
    EXPECT_EQ(g_StorySave.m_nLives, kInfiniteLivesValue);
    EXPECT_EQ(Exec("C4 = life"), 1);
    EXPECT_EQ(C(4), 100);
    g_SystemData.Compat(28) = 1;
    EXPECT_EQ(Exec("C4 = tg.life"), 1);
    EXPECT_EQ(C(4), 0);
    g_StorySave.m_nLives = 3;
    EXPECT_EQ(Exec("sys.life = 500"), 1);
    EXPECT_EQ(g_StorySave.m_nLives, 99);
    m_Scene.m_nTimeLeft = 50;
    EXPECT_EQ(Exec("time = time * 100"), 1);
    EXPECT_EQ(m_Scene.m_nTimeLeft, 999);
    g_Stage.m_nScrollKindX = 1;
    EXPECT_EQ(Exec("scrlx = -1000"), 1);
    EXPECT_EQ(g_Stage.m_nAutoSpeedX, -480);
    EXPECT_EQ(m_Scene.m_axisX.m_bAutoScroll, 1);
    EXPECT_EQ(boxes.Count(), 0u);
}

// Every text the editor's checker accepts runs without an error or a box; the rest are refused
// by the checker before they can be stored.
TEST_F(CodeEvalTest, CheckedTextsRunInTheGame)
{
    struct Case
    {
        const char* lpText;
        // The verdict of the checker, which is stricter than the evaluator: "C1 = 12abc" is
        // refused here although ExecuteCode runs it and gives 12.
        int bAccepted;
    };
    const Case cases[] = {
        {"my.hp = my.hp + rand(1, 10)", 1},
        {"C12 = S3 * 2", 1},
        {"C0 = C1000 + S999 + S0 + C007", 1},
        {"", 1},
        {"  ", 1},
        {"-5", 1},
        {"+5", 1},
        {"my.hp = 5", 1},
        {"1 2 3", 1},
        {"tg.time = 2", 1},
        {"pl.C5 = 3", 1},
        {"sys.life = sys.score", 1},
        {"tg4.getsc = tg2.x_scr % 3 / 2", 1},
        {"score = (time - 1) * (scrlx + (scrly))", 1},
        {"my.v8 = rand( (1) ,rand(2, 3) ) + rand(-5, +5)", 1},
        {"my.v1 = ()", 1},
        {"rand(1, )", 1},
        {"life = 5 7", 1},
        {"my.", 1},
        {"my.hp = my.sp = 1", 0},
        {"Cxyz = 1", 0},
        {"C1001 = 1", 0},
        {"S1000 = 1", 0},
        {"C1 = C-1", 0},
        {"sys.hp = 1", 0},
        {"C1 = sys.x_abs", 0},
        {"C1 = = 1", 0},
        {"C1 = - 5", 0},
        {"1 + * 2", 0},
        {"C1 = 12abc", 0},
    };
    TestChara& other = Walker(300, 100);
    m_Scene.m_lpCurActor = m_lpActor;
    // All slots are filled, because an empty one behind a name such as tg4 would be an error of
    // its own.
    for (int i = 0; i < cCharaObj::kTargetCount; ++i)
        SetTargetFromFlow(*m_lpActor, i, &other, 1);
    for (const int bCompat : {0, 1}) {
        g_SystemData.Compat(15) = bCompat;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.lpText) + (bCompat ? " (compatible)" : ""));
            cBoxRecorder boxes;
            const int bAccepted = CompileCode(c.lpText);
            // The verdicts listed are those of the normal mode. In compatible mode the checker's
            // own answer decides whether the text is run.
            if (!bCompat) {
                EXPECT_EQ(bAccepted, c.bAccepted);
            }
            if (!bAccepted)
                continue;
            // Starts the count anew, so that boxes from the checker are not charged to the run.
            boxes.Clear();
            EXPECT_EQ(Exec(c.lpText), 1);
            EXPECT_EQ(boxes.Count(), 0u);
        }
    }
    g_SystemData.Compat(15) = 0;
}

// A fixed seed and plain remainders of mt19937 give the same 3000 texts in each run. Characters
// and variables are not reset in between, so the bounds must hold over whatever the earlier texts
// left behind.
TEST_F(CodeEvalTest, FuzzedTextsNeverFault)
{
    std::mt19937 rng(20261215);
    const std::string alphabet = "()(),. .=+-*/%0123456789CSmyhptgrand_xvsl";
    const std::vector<std::string> seeds = {
        "my.hp = (my.sp * (rand(1, (2)) + C3)) - S4", "tg.v1 = C1000 % (S999 + 1)", "life = time / 0",
        "pl.x_scr = 320", "C1 = rand(C2, 5) * -2147483648", "sys.score = 99999999 * 99999999",
    };
    SetUpPlayer(CharaDef(0), 5, 5);
    TestChara& other = Walker(300, 100);
    m_lpActor->m_Def.m_nHp = 200;
    m_Scene.m_lpCurActor = m_lpActor;
    SetTargetFromFlow(*m_lpActor, 0, &other, 1);
    cBoxRecorder boxes;
    for (int n = 0; n < 3000; ++n) {
        std::string text = seeds[rng() % seeds.size()];
        const int edits = 1 + static_cast<int>(rng() % 6);
        for (int e = 0; e < edits; ++e) {
            // The position may equal the length: an insertion then appends, but erasing or
            // overwriting needs an existing character, hence the checks in those two cases.
            const std::size_t at = text.empty() ? 0 : rng() % (text.size() + 1);
            switch (rng() % 4) {
            case 0: text.insert(at, 1, alphabet[rng() % alphabet.size()]); break;
            case 1:
                if (at < text.size())
                    text.erase(at, 1 + rng() % 3);
                break;
            case 2:
                if (at < text.size())
                    text[at] = static_cast<char>(rng() % 256);
                break;
            default: text.insert(at, seeds[rng() % seeds.size()]); break;
            }
        }
        SCOPED_TRACE(text);
        boxes.Clear();
        const int ok = Exec(text);
        ASSERT_EQ(ok == 1, g_ExprErrorFlag == 0);
        // Statuses and variables stay within their bounds.
        ASSERT_GE(m_lpActor->m_nHp, 0);
        ASSERT_LE(m_lpActor->m_nHp, m_lpActor->m_Def.m_nHp);
        ASSERT_LE(g_StorySave.m_nScore, 999999);
    }
}
} // namespace
