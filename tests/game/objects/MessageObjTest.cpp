/*
 * Checks the messages a stage shows: how variable tokens in their text are written out, how large
 * their boxes are, how long they stay and where they are drawn. Some tests build a cMessageObj
 * straight from a cMessageParams and call Update without a surface, reading its answer (0 while
 * the message lives) and its fields. Others fire commands through the fixture or call the scene,
 * then look at m_Scene.m_lMessages and the surface list Off_Msg. Variable values come from
 * g_StorySave and the scene's stage variables.
 */
#include "game/objects/MessageObj.h"

#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/display/Font.h"
#include "game/objects/FlowCommands.h"
#include "game/objects/ItemObj.h"
#include "tests/game/objects/ShotFixture.h"

namespace
{
// Pins the global Font16 to a 16 x 16 cell during a test, so that expected sizes can be worked out
// by hand; a line of n characters is n * 16 + 2 dots wide.
class MessageObjTest : public ShotFixture
{
protected:
    void SetUp() override
    {
        ShotFixture::SetUp();
        m_nSavedCellW = Font16.m_nCellW;
        m_nSavedCellH = Font16.m_nCellH;
        Font16.m_nCellW = 16;
        Font16.m_nCellH = 16;
    }
    void TearDown() override
    {
        // Several tests compare Off_Msg with exact counts, so the surfaces of one test are cleared
        // before the next begins.
        m_Scene.ClearMessageSurfaces();
        Font16.m_nCellW = m_nSavedCellW;
        Font16.m_nCellH = m_nSavedCellH;
        ShotFixture::TearDown();
    }

    // A "メッセージ" command: position 0, display kind 2 for 1 s, no pause.
    static cEdCmd MessageCmd(const std::string& text, int nId = -1, int bErase = 0)
    {
        cEdCmd cmd = Cmd(19, 0);
        cmd.m_strText = text;
        cmd.m_vParams.At(6) = cMessageObj::kShowTimed;
        cmd.m_vParams.At(7) = 10;
        if (nId >= 0) {
            cmd.m_vParams.At(12) = 1;
            cmd.m_vParams.At(13) = nId;
        }
        cmd.m_vParams.At(15) = bErase;
        return cmd;
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> v;
        for (const cMessageObj& msg : m_Scene.m_lMessages)
            v.push_back(msg.m_strText);
        return v;
    }

    int m_nSavedCellW = 0;
    int m_nSavedCellH = 0;
};

TEST_F(MessageObjTest, VariableTokensAreWrittenWithTheirOptions)
{
    struct Row
    {
        const char* lpText;
        int nValue;
        const char* lpExpected;
    };
    // A token is a kind letter (C or S), an index, and an optional part after an underscore: a
    // minimum width, z for zeros, p for a plus sign. The sign stands outside the width, so 7 with
    // 3zp gives +007. The closing dot is swallowed, but a token can also end at another character,
    // which stays. A token that cannot be read is left as it is. The last row splits its literal
    // because the hex escape would otherwise take in the 7.
    const Row rows[] = {
        {"#C1.", 7, "7"},
        {"#C1_3z.", 7, "007"},
        {"#C1_3zp.", 7, "+007"},
        {"#C1_3.", 7, "  7"},
        {"#C1_3.", -7, "-  7"},
        {"#c1_2p", 0, "+ 0"},
        {"a#C1 b", 42, "a42 b"},
        {"#C1#S2.", 5, "5-3"},
        {"#C1_3_2.", 7, " 7"},           // a later digit replaces the minimum
        {"#C0.", 7, "#C0."},              // no variable 0
        {"#X1.", 7, "#X1."},              // no kind
        {"#C.", 7, "#C."},                // no number
        {"#S1000.", 7, "#S1000."},        // beyond the stage variables
        {"#C99999999999999999999.", 7, "#C99999999999999999999."},
        {"##C1.", 7, "#7"},
        {"\x82\xa0#C1.", 7, "\x82\xa0" "7"},
    };
    m_Scene.m_vStageVars.At(2) = -3;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lpText);
        g_StorySave.m_vCommonVars.At(1) = row.nValue;
        std::string text = row.lpText;
        ExpandMessageVars(text);
        EXPECT_EQ(text, row.lpExpected);
    }
}

TEST_F(MessageObjTest, BoxesAreTheMeasuredTextPlusTwo)
{
    struct Row
    {
        const char* lpText;
        int w, h;
    };
    // The widest line and the number of lines decide the box: ABC over DE gives 3 * 16 + 2 = 50 by
    // 2 * 16 + 2 = 34. An empty text still counts as one line, hence 2 by 18, and the four bytes
    // of two double-byte characters fill two cells.
    const Row rows[] = {
        {"AB", 2 * 16 + 2, 16 + 2},
        {"ABC\nDE", 3 * 16 + 2, 2 * 16 + 2},
        {"\x93\xfa\x96\x7b", 2 * 16 + 2, 16 + 2}, // two double-byte characters
        {"", 2, 16 + 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lpText);
        int w = 0;
        int h = 0;
        MeasureTextWidth(row.lpText, &w, &h);
        EXPECT_EQ(w, row.w);
        EXPECT_EQ(h, row.h);
        cMessageParams params;
        params.lpText = row.lpText;
        cMessageObj msg(params);
        EXPECT_EQ(msg.m_nWidth, row.w);
        EXPECT_EQ(msg.m_nHeight, row.h);
    }
    // Variables are expanded before measuring; the icons are 16 x 16.
    g_StorySave.m_vCommonVars.At(3) = 12345;
    cMessageParams vars;
    vars.lpText = "#C3.";
    vars.bVariables = 1;
    cMessageObj expanded(vars);
    EXPECT_EQ(expanded.m_strText, "12345");
    EXPECT_EQ(expanded.m_strRaw, "#C3.");
    // Five digits give 82 dots; the four characters of the raw token would have given 66.
    EXPECT_EQ(expanded.m_nWidth, 5 * 16 + 2);
    cMessageParams icon;
    icon.nKind = cMessageObj::kKindGraphic;
    cMessageObj graphic(icon);
    EXPECT_EQ(graphic.m_nWidth, 16);
    EXPECT_EQ(graphic.m_lpSurface, nullptr);
}

TEST_F(MessageObjTest, TimedMessagesCountTheirFramesAndEnd)
{
    struct Row
    {
        const char* lpLabel;
        int bHold;
        int bPause;
        int nCalls;   // calls answering 0 before the one that ends it
    };
    const Row rows[] = {
        {"drawn 30 frames", 0, 0, 30},
        {"a pausing one counts while frozen", 1, 1, 30},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        cMessageParams params;
        params.lpText = "";
        params.nDisplayKind = cMessageObj::kShowTimed;
        params.nFrames = 30;
        params.bPause = row.bPause;
        cMessageObj msg(params);
        int nCalls = 0;
        // Counts the calls that answer 0: with 30 frames the 31st call ends the message. The bound
        // of 100 keeps the test from hanging if the message stays.
        while (nCalls < 100 && msg.Update(nullptr, row.bHold) == 0)
            ++nCalls;
        EXPECT_EQ(nCalls, row.nCalls);
        EXPECT_EQ(msg.m_lpSurface, nullptr);
    }
    // A message that does not freeze the game keeps its time while the game is frozen.
    cMessageParams params;
    params.lpText = "";
    params.nDisplayKind = cMessageObj::kShowTimed;
    params.nFrames = 30;
    cMessageObj msg(params);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(msg.Update(nullptr, 1), 0);
    EXPECT_EQ(msg.m_nRemain, 30);
    // The other display kinds never end by themselves.
    params.nDisplayKind = cMessageObj::kShowUntilEnd;
    cMessageObj kept(params);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(kept.Update(nullptr, 0), 0);
}

TEST_F(MessageObjTest, AWindowOpensOverNineFramesUnlessInAMessageWait)
{
    cMessageParams params;
    params.lpText = "A";
    params.bWindow = 1;
    params.nDisplayKind = cMessageObj::kShowUntilKey;
    cMessageObj opening(params);
    for (int i = 1; i <= 9; ++i) {
        opening.Update(nullptr, 0);
        EXPECT_EQ(opening.m_bOpening, 1) << i;
    }
    // The tenth call clears m_bOpening. With bMessageWait set, below, it is already 0 when the
    // object is built, before an Update.
    opening.Update(nullptr, 0);
    EXPECT_EQ(opening.m_bOpening, 0);
    params.bMessageWait = 1;
    cMessageObj atOnce(params);
    EXPECT_EQ(atOnce.m_bOpening, 0);
}

TEST_F(MessageObjTest, AMessageOfAVanishedCharacterEnds)
{
    TestChara& c = Walker(100, 100);
    for (int nKind : {cMessageObj::kKindText, cMessageObj::kKindGraphic}) {
        SCOPED_TRACE(nKind);
        cMessageParams params;
        params.nKind = nKind;
        params.lpText = "A";
        params.nPosKind = cMessageObj::kPosAboveSelf;
        params.nAttached = c.m_nNo;
        params.nDisplayKind = cMessageObj::kShowUntilEnd;
        cMessageObj msg(params);
        EXPECT_EQ(msg.Update(nullptr, 0), 0);
        // No character carries the number 999, so Update finds nobody to attach to and answers 1,
        // although this display kind has no time limit.
        params.nAttached = 999;
        cMessageObj orphan(params);
        EXPECT_EQ(orphan.Update(nullptr, 0), 1);
    }
}

TEST_F(MessageObjTest, IdsReplaceInPlaceOrAtTheirPositionAndErase)
{
    TestChara& a = Walker(100, 100);
    std::vector<cEdCmd> cmds = {MessageCmd("AB", 5), MessageCmd("XY", 7), MessageCmd("Z")};
    for (cEdCmd& cmd : cmds)
        Fire(a, cmd);
    ASSERT_EQ(Texts(), (std::vector<std::string>{"AB", "XY", "Z"}));
    EXPECT_EQ(Off_Msg.size(), 3u);
    const cMessageObj* lpFirst = &m_Scene.m_lMessages.front();
    // Same box: the same object, in place, keeping its surface.
    cEdCmd same = MessageCmd("CD", 5);
    // CD measures 34 x 18 like AB, so the existing object is reused, which the address comparison
    // proves.
    Fire(a, same);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"CD", "XY", "Z"}));
    EXPECT_EQ(&m_Scene.m_lMessages.front(), lpFirst);
    EXPECT_EQ(Off_Msg.size(), 3u);
    // Another box: a new message at the old one's place; the old surface is released.
    cEdCmd longer = MessageCmd("CDE", 5);
    // CDE is 50 dots wide instead of 34, so one surface is released and another made, and the
    // count stays at 3.
    Fire(a, longer);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"CDE", "XY", "Z"}));
    EXPECT_EQ(Off_Msg.size(), 3u);
    // Erase by ID; erasing without an ID or an ID nobody carries does nothing.
    cEdCmd erase = MessageCmd("", 7, 1);
    Fire(a, erase);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"CDE", "Z"}));
    EXPECT_EQ(Off_Msg.size(), 2u);
    cEdCmd eraseNone = MessageCmd("", 8, 1);
    cEdCmd eraseNoId = MessageCmd("", -1, 1);
    Fire(a, eraseNone);
    Fire(a, eraseNoId);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"CDE", "Z"}));
    // Positions 1 to 3 attach the actor, 4 to 6 the player.
    cEdCmd above = MessageCmd("P");
    above.m_vParams.At(0) = cMessageObj::kPosAboveSelf;
    Fire(a, above);
    EXPECT_EQ(m_Scene.m_lMessages.back().m_nAttached, a.m_nNo);
    // No new message while the stage is being left.
    m_Scene.m_bExit = 1;
    Fire(a, above);
    EXPECT_EQ(m_Scene.m_lMessages.size(), 3u);
    m_Scene.m_bExit = 0;
}
TEST_F(MessageObjTest, ATakenItemRisesOverThePlayer)
{
    Player().m_nHp = 100;
    // The player number 4, image 3, graphic kind 2 and frame 1 all differ, so a value copied to
    // the wrong field shows up below.
    Player().m_nNo = 4;
    cItemObj item;
    item.m_nImage = 3;
    item.m_bAppeared = 1;
    item.m_Item.m_byGraphicKind = 2;
    item.m_Item.m_sGraphicFrame = 1;
    item.m_Item.m_bShowOverHead = 0;
    m_Scene.ItemGetEffects(&item, Player());
    EXPECT_TRUE(m_Scene.m_lMessages.empty());
    item.m_Item.m_bShowOverHead = 1;
    m_Scene.ItemGetEffects(&item, Player());
    ASSERT_EQ(m_Scene.m_lMessages.size(), 1u);
    const cMessageObj& msg = m_Scene.m_lMessages.front();
    EXPECT_EQ(msg.m_nKind, cMessageObj::kKindGraphic);
    EXPECT_EQ(msg.m_nGraphicKind, 2);
    EXPECT_EQ(msg.m_nGraphicNo, 3);
    EXPECT_EQ(msg.m_nGraphicSub, 1);
    EXPECT_EQ(msg.m_nPosKind, cMessageObj::kPosAbovePlayer);
    EXPECT_EQ(msg.m_nAttached, 4);
    EXPECT_EQ(msg.m_nRemain, 30);
    EXPECT_EQ(msg.m_bPause, 0);
    EXPECT_EQ(Off_Msg.size(), 0u);
}
TEST_F(MessageObjTest, PlacesFollowTheScreenOrTheStageAndFitTheView)
{
    TestChara& c = Walker(100, 100); // graphic 32 x 32 at stage dot (100, 100)
    m_Scene.m_axisX.m_dPos = 320;
    m_Scene.m_axisY.m_dPos = 320;
    // The view is 640 x 480 and, with both axes at 320, begins at stage dot (0, 0). Centred, the
    // box lies at (640 - 98) / 2 = 271 and (480 - 18) / 2 = 231. Above the character it is centred
    // on the graphic, 100 + 16 - 49 = 67, and y is 100 - 18 - 2 = 80 with the offset of -2. Stage
    // cell (2, 3) with offset 4 gives 2 * 32 + 4 = 68 and 3 * 32 = 96.
    struct Row
    {
        const char* lpLabel;
        int nPos, cx, cy, ox, oy, bFollow, bFit;
        int x1, y1;   // first frame
        // Places on the stage move against the scroll, 67 to 57 and 80 to 75. With bFollow set the
        // first result is kept, even above a character.
        int x2, y2;   // after the view scrolled 10 dots right and 5 down
    };
    // The text "ABCDEF" is 98 x 18.
    const Row rows[] = {
        {"centre, following the screen", 0, 0, 0, 0, 0, 1, 0, 271, 231, 271, 231},
        {"centre, on the stage", 0, 0, 0, 0, 0, 0, 0, 271, 231, 261, 226},
        {"above the character", 1, 0, 0, 0, -2, 0, 0, 67, 80, 57, 75},
        {"above the character, latched", 1, 0, 0, 0, -2, 1, 0, 67, 80, 67, 80},
        {"below the character", 2, 0, 0, 0, 0, 0, 0, 67, 133, 57, 128},
        {"stage cell", 8, 2, 3, 4, 0, 0, 0, 68, 96, 58, 91},
        {"screen cell, fitted", 7, 18, 0, 0, 5, 1, 1, 542, 20, 542, 20},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        m_Scene.m_axisX.m_dPos = 320;
        m_Scene.m_axisY.m_dPos = 320;
        cMessageParams params;
        params.lpText = "ABCDEF";
        params.nPosKind = row.nPos;
        params.nCoordX = row.cx;
        params.nCoordY = row.cy;
        params.nOffsetX = row.ox;
        params.nOffsetY = row.oy;
        params.bFollowScreen = row.bFollow;
        // Fitting pulls the box into the view: cell 18 starts at 576 and would end at 674, so x
        // becomes 640 - 98 = 542, while y goes from 5 to 20.
        params.bAutoFit = row.bFit;
        params.nAttached = c.m_nNo;
        params.nDisplayKind = cMessageObj::kShowUntilEnd;
        cMessageObj msg(params);
        ASSERT_EQ(msg.Update(nullptr, 0), 0);
        EXPECT_EQ(msg.m_nDrawX, row.x1);
        EXPECT_EQ(msg.m_nDrawY, row.y1);
        m_Scene.m_axisX.m_dPos = 330;
        m_Scene.m_axisY.m_dPos = 325;
        ASSERT_EQ(msg.Update(nullptr, 0), 0);
        EXPECT_EQ(msg.m_nDrawX, row.x2);
        EXPECT_EQ(msg.m_nDrawY, row.y2);
    }
}
} // namespace
