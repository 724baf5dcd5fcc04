/*
 * Draws the sample project's bitmaps out of rectangles, ellipses, lines and text in palette
 * indices, then saves them under a root folder. The cell helpers paint at a given top left corner
 * into an image owned by a sheet builder, and the builders return finished images by value.
 * WriteSamplePictures collects these in a list with their paths and saves them with one palette,
 * then writes a blend table for each colour scheme. Later shapes cover earlier ones, so the order
 * of the drawing calls is part of each picture.
 */
#include "tools/sample/SamplePictures.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <utility>

#include "tools/sample/IndexImage.h"

using namespace pal;

const char* const kSampleBackMeadow = "bmp\\back\\Meadow.bmp";
const char* const kSampleBackDusk = "bmp\\back\\Dusk.bmp";
const char* const kSampleEffectSpark = "bmp\\effect\\Spark.bmp";
const char* const kSampleWorldBack = "bmp\\WorldBack.bmp";

namespace {

// ---- blocks and marks -------------------------------------------------------------------------

void DrawBlock(cIndexImage& img, int x, int y, int nBlock)
{
    // Paints one 32 x 32 cell whose top left corner is (x, y). A number without a case paints
    // nothing and leaves the cell as it was.
    switch (nBlock) {
    case art::kBlockGround:
        img.FillRect(x, y, 32, 32, Art(kBrown, 6));
        // The specks are scattered by a fixed formula, not a random one, so the picture comes out
        // the same on each run. The remainder keeps them 12 to 27 dots down, below the turf.
        for (int i = 0; i < 6; ++i)
            img.FillRect(x + 3 + 5 * i, y + 12 + (i * 7) % 16, 2, 2, Art(kBrown, 3));
        img.FillRect(x, y, 32, 7, Art(kGreen, 9));
        img.FillRect(x, y, 32, 2, Art(kGreen, 12));
        // Blades two and three dots long in turn hang from the turf, breaking its straight lower
        // edge.
        for (int i = 0; i < 8; ++i)
            img.FillRect(x + 4 * i + 1, y + 7, 2, 2 + i % 2, Art(kGreen, 7));
        break;
    case art::kBlockEarth:
        img.FillRect(x, y, 32, 32, Art(kBrown, 6));
        // A remainder below 29 plus a speck 3 wide reaches at most dot 31, so no speck crosses
        // into the next cell.
        for (int i = 0; i < 8; ++i)
            img.FillRect(x + (i * 11) % 29, y + (i * 13) % 29, 3, 2, Art(kBrown, 3 + i % 2));
        break;
    case art::kBlockBrick:
        img.FillRect(x, y, 32, 32, Art(kRed, 7));
        for (int row = 0; row < 4; ++row) {
            img.FillRect(x, y + 8 * row + 7, 32, 1, Art(kStone, 11));
            // Every second course moves its upright joints by half a brick, 8 of 16 dots, for the
            // usual brick bond.
            const int off = row % 2 ? 8 : 0;
            for (int k = 0; k < 3; ++k)
                img.FillRect(x + off + 16 * k, y + 8 * row, 1, 7, Art(kStone, 11));
        }
        // Drawn last, so the light edge also covers the tops of the joints in the first course.
        img.FillRect(x, y, 32, 1, Art(kRed, 11));
        break;
    case art::kBlockStone:
        img.FillRect(x, y, 32, 32, Art(kStone, 8));
        img.FrameRect(x, y, 32, 32, Art(kStone, 4));
        // The light edges lie one dot inside the dark frame and would be lost if the frame were
        // drawn as a filled block afterwards.
        img.FillRect(x + 1, y + 1, 30, 2, Art(kStone, 12));
        img.FillRect(x + 1, y + 1, 2, 30, Art(kStone, 12));
        img.Line(x + 6, y + 20, x + 14, y + 12, Art(kStone, 5));
        break;
    case art::kBlockBridge:
        // Only the top 12 rows are painted. WorldChips relies on this to let water show around the
        // bridge.
        img.FillRect(x, y, 32, 10, Art(kBrown, 9));
        img.FillRect(x, y + 10, 32, 2, Art(kBrown, 4));
        for (int k = 0; k < 4; ++k)
            img.FillRect(x + 8 * k, y, 1, 10, Art(kBrown, 5));
        break;
    default:
        break;
    }
}

void DrawMark(cIndexImage& img, int x, int y, int nMark)
{
    if (nMark == art::kMarkArrow) {
        img.FillRect(x + 13, y + 4, 6, 14, Art(kYellow, 10));
        // The head narrows from 18 dots to 18 - 2 * 8 = 2 over nine rows under the shaft, so the
        // arrow points down.
        for (int i = 0; i < 9; ++i)
            img.FillRect(x + 7 + i, y + 18 + i, 18 - 2 * i, 1, Art(kYellow, 10));
    } else if (nMark == 2) {
        img.FillRect(x + 13, y + 3, 6, 18, Art(kRed, 9));
        img.FillRect(x + 13, y + 24, 6, 5, Art(kRed, 9));
    } else if (nMark == 3) {
        img.FillEllipse(x + 6, y + 6, 20, 20, Art(kYellow, 12));
        img.FillEllipse(x + 11, y + 11, 10, 10, Art(kYellow, 8));
    }
}

// ---- characters (facing left) -----------------------------------------------------------------

// The hero: hair, face looking left, blue tunic, boots. nLeg moves the feet, nArm the arm
// (0 down, 1 forward, 2 stretched), nLift raises the whole body.
void DrawHero(cIndexImage& img, int x, int y, int nLeg, int nArm, int nLift, bool bHurt)
{
    // With no lift the boots end on the cell's last row: 2 + 27 + 3 = 32. A lift of 2, the largest
    // used, brings the hair to the first row; more would run into the cell above.
    const int top = y + 2 - nLift;
    const std::uint8_t skin = bHurt ? Art(kRed, 11) : Art(kSkin, 10);
    img.FillEllipse(x + 9, top, 14, 12, Art(kBrown, 4));          // hair
    // The face covers the lower left of the hair and leaves a cap on top and behind, which is what
    // turns the head to the left.
    img.FillEllipse(x + 8, top + 3, 13, 10, skin);                 // face
    img.FillRect(x + 11, top + 6, 2, 2, kBlack);                   // eye
    img.FillRect(x + 7, top + 8, 2, 2, skin);                      // nose
    img.FillRect(x + 10, top + 13, 12, 9, Art(kBlue, 8));          // tunic
    img.FillRect(x + 10, top + 20, 12, 2, Art(kBrown, 3));         // belt
    // The legs move in opposite directions. Pose 1 spreads them to x + 8 and x + 20; pose 2 brings
    // them to x + 13 and x + 15, where they overlap as if passing each other.
    const int legL = nLeg == 1 ? -3 : nLeg == 2 ? 2 : 0;
    const int legR = -legL;
    img.FillRect(x + 11 + legL, top + 22, 4, 6, Art(kBlue, 4));
    img.FillRect(x + 17 + legR, top + 22, 4, 6, Art(kBlue, 4));
    img.FillRect(x + 10 + legL, top + 27, 6, 3, Art(kBrown, 2));   // boots
    img.FillRect(x + 16 + legR, top + 27, 6, 3, Art(kBrown, 2));
    // The arm comes after the tunic so that it shows in front of it. Any value other than 0 or 1
    // gives the stretched arm.
    if (nArm == 0)
        img.FillRect(x + 14, top + 14, 3, 8, skin);
    else if (nArm == 1)
        img.FillRect(x + 7, top + 15, 7, 3, skin);
    else {
        img.FillRect(x + 3, top + 14, 10, 3, skin);
        img.FillEllipse(x, top + 12, 6, 7, Art(kYellow, 12));     // spark at the hand
    }
}

void DrawSlime(cIndexImage& img, int x, int y, int nSquash)
{
    // Squashing takes 3 dots off the height and adds 2 to the width. The top is counted back from
    // y + 31, so the slime stays on the ground, and the eyes and highlight sink with it because
    // they use h too.
    const int h = 18 - 3 * nSquash;
    img.FillEllipse(x + 4 - nSquash, y + 31 - h, 24 + 2 * nSquash, h, Art(kGreen, 8));
    img.FillEllipse(x + 8, y + 33 - h, 8, 4, Art(kGreen, 13));
    img.FillRect(x + 9, y + 36 - h, 3, 4, kBlack);
    img.FillRect(x + 15, y + 36 - h, 3, 4, kBlack);
}

void DrawBird(cIndexImage& img, int x, int y, int nWing)
{
    img.FillEllipse(x + 7, y + 11, 20, 12, Art(kPurple, 8));       // body
    img.FillEllipse(x + 3, y + 9, 10, 9, Art(kPurple, 10));        // head
    img.FillRect(x + 6, y + 12, 2, 2, kBlack);
    img.FillRect(x, y + 13, 4, 2, Art(kYellow, 9));                 // beak
    // Frames 0 to 3 put the wing up, level, down and level again, so the four loop smoothly.
    const int wy = nWing == 0 ? 3 : nWing == 1 ? 9 : nWing == 2 ? 17 : 9;
    img.FillEllipse(x + 14, y + wy, 10, 8, Art(kPurple, 5));       // wing
    img.FillRect(x + 26, y + 15, 5, 3, Art(kPurple, 6));           // tail
}

void DrawVillager(cIndexImage& img, int x, int y, int nBlink)
{
    img.FillEllipse(x + 9, y + 1, 14, 7, Art(kOlive, 6));          // hat
    img.FillEllipse(x + 9, y + 5, 13, 10, Art(kSkin, 10));
    // The blink is the same eye one dot high instead of two.
    img.FillRect(x + 12, y + 9, 2, nBlink ? 1 : 2, kBlack);
    img.FillRect(x + 8, y + 15, 16, 14, Art(kTeal, 8));            // robe
    img.FillRect(x + 8, y + 15, 16, 2, Art(kTeal, 11));
    img.FillRect(x + 10, y + 29, 5, 2, Art(kBrown, 3));
    img.FillRect(x + 18, y + 29, 5, 2, Art(kBrown, 3));
}

cIndexImage CharacterSheet()
{
    cIndexImage img(640, 480);
    // Each figure has one row of 32-dot cells, chosen by its art constant, and its poses run along
    // the columns. The column constants must stay in step with whatever reads the sheet.
    const int hy = 32 * art::kCharaHero;
    DrawHero(img, 0, hy, 0, 0, 0, false);
    DrawHero(img, 32, hy, 0, 0, 1, false);
    // Spread, standing, passing, standing. The odd frames also raise the body by a dot and bring
    // the arm forward, which gives the walk its bob.
    const int kWalkLegs[4] = {1, 0, 2, 0};
    for (int i = 0; i < 4; ++i)
        DrawHero(img, 32 * (art::kHeroWalk + i), hy, kWalkLegs[i], i % 2, i % 2, false);
    DrawHero(img, 32 * art::kHeroJump, hy, 1, 1, 2, false);
    DrawHero(img, 32 * (art::kHeroJump + 1), hy, 2, 0, 0, false);
    DrawHero(img, 32 * art::kHeroAttack, hy, 0, 1, 0, false);
    DrawHero(img, 32 * (art::kHeroAttack + 1), hy, 0, 2, 0, false);
    DrawHero(img, 32 * art::kHeroHurt, hy, 2, 1, 0, true);
    // Slime frames alternate between two shapes, so frames 2 and 3 repeat 0 and 1.
    for (int i = 0; i < 4; ++i)
        DrawSlime(img, 32 * i, 32 * art::kCharaSlime, i % 2);
    for (int i = 0; i < 4; ++i)
        DrawBird(img, 32 * i, 32 * art::kCharaBird, i);
    DrawVillager(img, 0, 32 * art::kCharaVillager, 0);
    DrawVillager(img, 32, 32 * art::kCharaVillager, 1);
    return img;
}

// A copy of the first sheet with its art rows moved by nRows rows: sheets 2 to 8 show the same
// figures in other colours.
cIndexImage RecolouredSheet(const cIndexImage& base, int nRows)
{
    cIndexImage img = base;
    std::uint8_t table[256];
    // Starts as the identity, so the key colour, black, white and greys survive the remapping.
    for (int n = 0; n < 256; ++n)
        table[n] = static_cast<std::uint8_t>(n);
    // Moving by whole rows of 16 keeps the shade and changes only the hue. With nRows 1, entry
    // 200, olive shade 8, wraps to 16 + (184 + 16) % 192 = 24, brown shade 8.
    for (int n = 16; n < 208; ++n)
        table[n] = static_cast<std::uint8_t>(16 + (n - 16 + 16 * nRows) % 192);
    img.Remap(table);
    return img;
}

// ---- items, shots, effects ---------------------------------------------------------------------

void DrawItem(cIndexImage& img, int x, int y, int nItem, int nFrame, int nScale)
{
    // nScale 2: a 32 x 32 cell, 1: a 16 x 16 cell; drawn at half size into the 16 grid.
    auto rect = [&](int rx, int ry, int w, int h, std::uint8_t c) {
        // At scale 1 a side of one dot would halve to zero, so each side is kept at one dot or
        // more; the single rows of the heart and the flag need this.
        img.FillRect(x + rx * nScale / 2, y + ry * nScale / 2, std::max(1, w * nScale / 2),
                     std::max(1, h * nScale / 2), c);
    };
    auto ellipse = [&](int rx, int ry, int w, int h, std::uint8_t c) {
        img.FillEllipse(x + rx * nScale / 2, y + ry * nScale / 2, w * nScale / 2, h * nScale / 2, c);
    };
    switch (nItem) {
    case art::kItemCoin: {
        // Frame 1 narrows the coin from 22 to 12 dots about the same centre, 16, so it seems to
        // turn in place.
        const int w = nFrame ? 12 : 22;
        ellipse(16 - w / 2, 5, w, 22, Art(kYellow, 7));
        ellipse(18 - w / 2, 7, w - 4, 18, Art(kYellow, 11));
        rect(15, 10, 2, 12, Art(kYellow, 6));
        break;
    }
    case art::kItemHeart:
        ellipse(5, 7, 12, 12, Art(kRed, 9));
        ellipse(15, 7, 12, 12, Art(kRed, 9));
        for (int i = 0; i < 12; ++i)
            rect(6 + i, 14 + i, 20 - 2 * i, 1, Art(kRed, 9));
        ellipse(8, 9, 4, 4, Art(kRed, 13));
        break;
    case art::kItemGoal:
        rect(8, 2, 3, 29, Art(kStone, 10));
        ellipse(6, 0, 7, 6, Art(kYellow, 11));
        // Still, the flag tapers from 16 dots to 7; in the other frame from 14 to 10, so it
        // appears to wave. The upper five rows are one shade lighter.
        for (int i = 0; i < 10; ++i)
            rect(11, 4 + i, 16 - (nFrame ? i / 2 : i) - (nFrame ? 2 : 0), 1, Art(kRed, 8 + (i < 5)));
        break;
    default:
        break;
    }
}

cIndexImage ShotSheet()
{
    cIndexImage img(128, 480);
    // Two frames per shot, side by side in 16-dot cells: the hero's shot shrinks, while the
    // enemy's body shifts by a dot around a fixed centre.
    for (int f = 0; f < 2; ++f) {
        const int x = 16 * f;
        img.FillEllipse(x + 2, 16 * art::kShotHero + 4, 12 - 2 * f, 8, Art(kYellow, 10));
        img.FillEllipse(x + 4, 16 * art::kShotHero + 6, 6 - f, 4, kWhite);
        img.FillEllipse(x + 4 + f, 16 * art::kShotEnemy + 4 + f, 8, 8, Art(kPurple, 9));
        img.FillRect(x + 7, 16 * art::kShotEnemy + 7, 2, 2, Art(kPink, 13));
    }
    return img;
}

cIndexImage SparkSheet()
{
    cIndexImage img(128, 32);
    for (int f = 0; f < 4; ++f) {
        // The spark grows with reach 4, 7, 10 and 13 as its shade falls from 14 to 8. At 13 it
        // still fits within the 16 dots on either side of the centre.
        const int cx = 32 * f + 16, r = 4 + 3 * f;
        const std::uint8_t c = Art(kYellow, static_cast<int>(14 - 2 * f));
        img.Line(cx - r, 16, cx + r, 16, c);
        img.Line(cx, 16 - r, cx, 16 + r, c);
        // The diagonals use two thirds of the reach, because a diagonal step is longer than a
        // straight one and the rays would look uneven.
        img.Line(cx - r * 2 / 3, 16 - r * 2 / 3, cx + r * 2 / 3, 16 + r * 2 / 3, c);
        img.Line(cx - r * 2 / 3, 16 + r * 2 / 3, cx + r * 2 / 3, 16 - r * 2 / 3, c);
        if (f < 2)
            img.FillEllipse(cx - 3, 13, 6, 6, kWhite);
    }
    return img;
}

// ---- screens --------------------------------------------------------------------------------

std::vector<std::uint8_t> Ramp(Row row, int nFrom, int nTo)
{
    std::vector<std::uint8_t> v;
    // Both ends are included and the shades may run either way: 14 to 7 gives eight entries from
    // light to dark. Equal ends give a single entry.
    for (int s = nFrom; nFrom <= nTo ? s <= nTo : s >= nTo; s += nFrom <= nTo ? 1 : -1)
        v.push_back(Art(row, s));
    return v;
}

cIndexImage Landscape(Row sky, int nSkyFrom, int nSkyTo, Row hills, int nHillShade)
{
    cIndexImage img(640, 480);
    // Painted from back to front: sky, clouds, far hills, near hills. The near hills are two
    // shades darker, so nHillShade must be at least 2 to stay in its own row.
    img.VerticalRamp(0, 0, 640, 480, Ramp(sky, nSkyFrom, nSkyTo));
    for (int i = 0; i < 4; ++i) {
        const int cx = 40 + 170 * i, cy = 60 + (i % 2) * 40;
        img.FillEllipse(cx, cy, 90, 26, Art(kStone, 14));
        img.FillEllipse(cx + 20, cy - 12, 50, 28, Art(kStone, 15));
    }
    // The hills start left of the picture and end below and right of it, which hides the ends of
    // the ellipses. This leans on the image class to cut off what lies outside.
    for (int i = 0; i < 5; ++i)
        img.FillEllipse(-80 + 170 * i, 300 + (i % 2) * 30, 300, 260, Art(hills, nHillShade));
    for (int i = 0; i < 6; ++i)
        img.FillEllipse(-40 + 130 * i, 360 + (i % 3) * 12, 200, 200, Art(hills, nHillShade - 2));
    return img;
}

cIndexImage TitleScreen()
{
    cIndexImage img = Landscape(kSky, 14, 7, kGreen, 8);
    const std::string title = "KESTREL QUEST";
    const int w = cIndexImage::TextWidth(title, 6);
    // The shadow goes first, 4 dots right and down, so the letters cover it. Subtracting half the
    // text width from 320 centres the line.
    img.Text(320 - w / 2 + 4, 124, title, 6, kFontShadow);
    img.Text(320 - w / 2, 120, title, 6, Art(kYellow, 11));
    const std::string sub = "A SAMPLE GAME";
    img.Text(320 - cIndexImage::TextWidth(sub, 3) / 2, 190, sub, 3, kWhite);
    DrawHero(img, 300, 400, 1, 1, 0, false);
    return img;
}

cIndexImage NewTitleScreen()
{
    // The same scene as the sample title, but with the picture's own path where the game's name
    // would stand.
    cIndexImage img = Landscape(kSky, 14, 7, kGreen, 8);
    const std::string name = "BMP\\TITLE.BMP";
    img.Text(320 - cIndexImage::TextWidth(name, 3) / 2, 190, name, 3, kWhite);
    DrawHero(img, 300, 400, 1, 1, 0, false);
    return img;
}

cIndexImage LoadingScreen()
{
    cIndexImage img(640, 480, kBlack);
    const std::string text = "NOW LOADING";
    // Set from the right: the text ends 20 dots before the edge whatever its width.
    img.Text(620 - cIndexImage::TextWidth(text, 3), 440, text, 3, kWhite);
    return img;
}

cIndexImage WindowBack()
{
    cIndexImage img(640, 480);
    img.VerticalRamp(0, 0, 640, 480, Ramp(kBlue, 5, 2));
    // A darker line on every fourth row gives the ramp a striped look.
    for (int y = 0; y < 480; y += 4)
        img.FillRect(0, y, 640, 1, Art(kBlue, 1));
    return img;
}

cIndexImage StatusBar()
{
    cIndexImage img(640, 20);
    // The ramp stops at 19 of the 20 rows to leave the last for the light edge.
    img.VerticalRamp(0, 0, 640, 19, Ramp(kBlue, 4, 1));
    img.FillRect(0, 19, 640, 1, Art(kBlue, 9));
    return img;
}

void DrawDigits(cIndexImage& img, int y, std::uint8_t colour, std::uint8_t shade)
{
    // Ten cells of 32 dots fill the sheet's width of 320. The shadow is drawn first, 2 dots away,
    // and the text needs a string even for one character.
    for (int d = 0; d < 10; ++d) {
        const std::string s(1, static_cast<char>('0' + d));
        img.Text(32 * d + 3 + 2, y + 3 + 2, s, 4, shade);
        img.Text(32 * d + 3, y + 3, s, 4, colour);
    }
}

cIndexImage WordSheet()
{
    cIndexImage img(320, 192);
    const struct
    {
        int x, y, w;
        const char* lpText;
        std::uint8_t colour;
    } words[] = {
        {0, 0, 128, "STAGE", Art(kYellow, 11)}, {160, 0, 80, "READY", Art(kTeal, 12)},
        {0, 32, 128, "REPLAY", Art(kPink, 11)}, {0, 64, 128, "CLEAR!", Art(kYellow, 12)},
        {0, 96, 144, "GAME OVER", Art(kRed, 10)},
    };
    for (const auto& word : words) {
        // Takes the largest scale from 4 down at which the word fits its field; scale 1 is
        // accepted even if it does not.
        int nScale = 4;
        while (nScale > 1 && cIndexImage::TextWidth(word.lpText, nScale) > word.w)
            --nScale;
        // Centres the word in its field, both ways. The letters are taken as 7 dots high per scale
        // step: at scale 4 that is 28 of 32, leaving 2 above.
        const int x = word.x + (word.w - cIndexImage::TextWidth(word.lpText, nScale)) / 2;
        const int y = word.y + (32 - 7 * nScale) / 2;
        img.Text(x + 2, y + 2, word.lpText, nScale, kFontShadow);
        img.Text(x, y, word.lpText, nScale, word.colour);
    }
    DrawDigits(img, 128, Art(kYellow, 12), kFontShadow);
    DrawDigits(img, 160, kWhite, kFontShadow);
    return img;
}

cIndexImage AccessorySheet()
{
    cIndexImage img(128, 224);
    // Cursors: a 32 x 32 hand-less arrow and a 16 x 16 one.
    for (int i = 0; i < 12; ++i)
        img.FillRect(6, 4 + i, 2 + 2 * i, 1, Art(kYellow, 11)), img.FillRect(6, 27 - i, 2 + 2 * i, 1, Art(kYellow, 11));
    // Two mirrored halves, one from the top and one from the bottom, meet at the widest rows and
    // form a triangle pointing right. The larger cursor above is built in the same way.
    for (int i = 0; i < 6; ++i)
        img.FillRect(67, 2 + i, 1 + 2 * i, 1, Art(kYellow, 11)), img.FillRect(67, 13 - i, 1 + 2 * i, 1, Art(kYellow, 11));
    // The chosen-row mark (16 x 16) and the cleared sign (32 x 32) of the menus and the lists.
    // The cleared sign is a tick on a green disc.
    img.FillEllipse(82, 2, 12, 12, Art(kRed, 10));
    img.FillEllipse(97, 1, 30, 30, Art(kGreen, 8));
    // Four copies of the tick, each a dot lower, make a thick stroke out of thin lines.
    for (int t = 0; t < 4; ++t) {
        img.Line(103, 15 + t, 109, 21 + t, kWhite);
        img.Line(109, 21 + t, 121, 7 + t, kWhite);
    }
    // The world map's walker, two steps per facing: down (0, 64), up (64, 64), left (64, 96),
    // right (0, 96). Head, body and legs; the eyes show the facing, the legs the step.
    const int kWalker[4][3] = {{0, 64, 0}, {64, 64, 1}, {64, 96, 2}, {0, 96, 3}};
    for (const auto& w : kWalker)
        for (int step = 0; step < 2; ++step) {
            const int x = w[0] + 32 * step;
            const int y = w[1];
            img.FillRect(x + 10, y + 16, 12, 10, Art(kBlue, 10));
            // In step 0 the legs stand at x + 11 and x + 17; in step 1 they change sides to x + 16
            // and x + 12 and nearly touch.
            img.FillRect(x + 11 + 5 * step, y + 26, 4, 5, Art(kBrown, 5));
            img.FillRect(x + 17 - 5 * step, y + 26, 4, 5, Art(kBrown, 5));
            img.FillEllipse(x + 8, y + 2, 16, 15, Art(kYellow, 12));
            if (w[2] == 1)
                continue; // seen from behind
            // Both eyes move together toward the side faced, and sit in the middle when the walker
            // looks down.
            const int nEyeX = w[2] == 2 ? x + 9 : w[2] == 3 ? x + 17 : x + 12;
            img.FillRect(nEyeX, y + 8, 2, 3, Art(kBrown, 2));
            img.FillRect(nEyeX + 5, y + 8, 2, 3, Art(kBrown, 2));
        }
    // Status symbols: world score, score, HP, SP.
    img.FillRect(2, 34, 12, 12, Art(kGreen, 9));
    img.Text(5, 36, "W", 1, kWhite);
    img.FillEllipse(18, 34, 12, 12, Art(kYellow, 10));
    // Scale 1 shrinks the item's heart into a 16-dot cell, so the HP symbol matches the heart to
    // be collected.
    DrawItem(img, 32, 32, art::kItemHeart, 0, 1);
    img.FillEllipse(50, 34, 12, 12, Art(kBlue, 10));
    img.FillEllipse(53, 37, 6, 6, Art(kBlue, 14));
    // Icons.
    img.FillEllipse(2, 50, 12, 12, Art(kPink, 10));
    img.FillRect(19, 51, 10, 10, Art(kTeal, 11));
    // Status gauges: back, fill, warning fill; HP left, SP right.
    for (int k = 0; k < 2; ++k) {
        // Both gauges have the same layout, 64 dots apart; only the fill and the bar differ in
        // colour, while the warning and loss colours are shared.
        const int x = 64 * k;
        img.FillRect(x, 128, 50, 16, Art(kStone, 3));
        img.FrameRect(x, 128, 50, 16, Art(kStone, 12));
        img.VerticalRamp(x, 144, 50, 16, Ramp(k ? kBlue : kGreen, 12, 7));
        img.VerticalRamp(x, 160, 50, 16, Ramp(kRed, 12, 7));
        // Character gauges: back, bar, warning bar, loss, gain (2 rows each).
        img.FillRect(x, 208, 50, 2, Art(kStone, 3));
        img.FillRect(x, 210, 50, 2, k ? Art(kBlue, 11) : Art(kGreen, 11));
        img.FillRect(x, 212, 50, 2, Art(kRed, 10));
        img.FillRect(x, 214, 50, 2, Art(kYellow, 11));
        img.FillRect(x, 216, 50, 2, kWhite);
    }
    return img;
}

// The title menu as pictures, for a project that switches its text menu off: row n (32 dots) is
// title command n, the same order as the System data's title menu.
cIndexImage GameModeSheet()
{
    const char* const kCommands[] = {"NEW GAME", "CONTINUE", "CHALLENGE", "FREE PLAY", "REPLAY", "OPTION", "EXIT"};
    // The height follows the list, so a new command makes the sheet 32 dots taller; with seven it
    // is 224.
    cIndexImage img(224, 32 * static_cast<int>(std::size(kCommands)));
    for (int i = 0; i < static_cast<int>(std::size(kCommands)); ++i) {
        img.Text(2 + 2, 32 * i + 6 + 2, kCommands[i], 3, kFontShadow);
        img.Text(2, 32 * i + 6, kCommands[i], 3, kWhite);
    }
    return img;
}

cIndexImage SymbolSheet()
{
    cIndexImage img(416, 16);
    for (int i = 0; i < 26; ++i) {
        const int x = 16 * i;
        // The colour rows repeat after twelve letters, so A, M and Y are all brown.
        const Row row = static_cast<Row>(1 + i % kRowCount);
        img.FillEllipse(x + 1, 1, 14, 14, Art(row, 8));
        img.Text(x + 5, 4, std::string(1, static_cast<char>('A' + i)), 1, kWhite);
    }
    return img;
}

cIndexImage DebugFont()
{
    cIndexImage img(128, 160);
    // The printable characters without the space, in 8 x 16 cells. Row 0 holds codes 0x20 to 0x2F,
    // hence the 2 taken off: 'A', 0x41, lands in column 1, row 2.
    for (int c = 0x21; c < 0x7F; ++c)
        img.Text(8 * (c % 16) + 1, 16 * (c / 16 - 2) + 4, std::string(1, static_cast<char>(c)), 1, kWhite);
    return img;
}

cIndexImage WorldChips()
{
    cIndexImage img(160, 64);
    // 0 grass, 1 road, 2 water, 3 tree, 4 mountain, 5 sand, 6 bridge.
    img.FillRect(0, 0, 32, 32, Art(kGreen, 9));
    img.FillRect(32, 0, 32, 32, Art(kGreen, 9));
    img.FillRect(32, 10, 32, 12, Art(kYellow, 13));
    img.FillRect(64, 0, 32, 32, Art(kSky, 7));
    img.Line(68, 10, 76, 8, Art(kSky, 12));
    img.Line(80, 22, 88, 20, Art(kSky, 12));
    img.FillRect(96, 0, 32, 32, Art(kGreen, 9));
    img.FillEllipse(102, 2, 20, 20, Art(kGreen, 5));
    img.FillRect(110, 20, 4, 10, Art(kBrown, 4));
    img.FillRect(128, 0, 32, 32, Art(kGreen, 9));
    // Fourteen bands, each two rows high, widen by two dots at a time from 1 to 27 around column
    // 144, the middle of the chip.
    for (int i = 0; i < 14; ++i)
        img.FillRect(144 - i, 4 + 2 * i, 2 * i + 1, 2, Art(kBrown, 7));
    img.FillRect(0, 32, 32, 32, Art(kYellow, 14));
    img.FillRect(32, 32, 32, 32, Art(kSky, 7));
    // Placed 10 rows below the chip's top, the block covers rows 42 to 53 and leaves water above
    // and below.
    DrawBlock(img, 32, 42, art::kBlockBridge);
    return img;
}

cIndexImage WorldEvents()
{
    // Graphic g in row g: column 0 the world still to be cleared, column 1 the world cleared (its
    // flag turned white with a green tick).
    constexpr int kGraphics = 5;
    cIndexImage img(64, 32 * kGraphics);
    const Row kFlags[4] = {kRed, kBlue, kYellow, kPurple};
    // The int doubles as the column number and the cleared flag.
    for (int bCleared = 0; bCleared < 2; ++bCleared) {
        const int x = 32 * bCleared;
        for (int g = 0; g < 4; ++g) {
            const int y = 32 * g;
            img.FillRect(x + 8, y + 4, 3, 26, Art(kStone, 10));
            img.FillRect(x + 11, y + 4, 14, 10, bCleared ? kWhite : Art(kFlags[g], 9));
            img.FillEllipse(x + 4, y + 26, 14, 6, Art(kStone, 5));
            if (bCleared) {
                // The tick has to follow the flag's cloth, which would otherwise paint over it.
                img.Line(x + 13, y + 9, x + 16, y + 12, Art(kGreen, 6));
                img.Line(x + 16, y + 12, x + 22, y + 5, Art(kGreen, 6));
            }
        }
        // 4: a castle, its gate open once cleared.
        const int y = 32 * 4;
        img.FillRect(x + 4, y + 10, 24, 20, Art(kStone, 9));
        // Three battlements of 6 dots with gaps of 3 span 24 dots, exactly the width of the wall
        // below.
        for (int k = 0; k < 3; ++k)
            img.FillRect(x + 4 + 9 * k, y + 6, 6, 4, Art(kStone, 9));
        img.FillRect(x + 13, y + 20, 6, 10, bCleared ? Art(kYellow, 12) : kBlack);
    }
    return img;
}

cIndexImage PalettePicture()
{
    cIndexImage img(16, 24);
    // Entry n goes to column n % 16, eight rows down plus n / 16, so each palette row is one
    // picture row; the first eight rows are left alone.
    for (int n = 0; n < 256; ++n)
        img.Set(n % 16, 8 + n / 16, static_cast<std::uint8_t>(n));
    return img;
}

// Toolbar strips of the editor: nImages images of 16 x 15.
cIndexImage ToolbarStrip(const std::vector<std::function<void(cIndexImage&, int)>>& images)
{
    cIndexImage img(16 * static_cast<int>(images.size()), 15, Art(kStone, 12));
    // Each function gets the left edge of its 16-dot image. Its place in the list is its image
    // number, so reordering a list changes which button shows which picture.
    for (std::size_t i = 0; i < images.size(); ++i)
        images[i](img, 16 * static_cast<int>(i));
    return img;
}

std::vector<std::pair<std::string, cIndexImage>> ToolbarStrips()
{
    auto letter = [](const char* lpText, std::uint8_t colour) {
        // The inner function keeps the pointer, not a copy of the text, so the text must outlive
        // it; the string literals passed below do.
        return [lpText, colour](cIndexImage& img, int x) { img.Text(x + 5, 4, lpText, 1, colour); };
    };
    auto block = [](cIndexImage& img, int x) { img.FillRect(x + 2, 2, 12, 11, Art(kBrown, 7)), img.FillRect(x + 2, 2, 12, 3, Art(kGreen, 9)); };
    auto chara = [](cIndexImage& img, int x) { img.FillEllipse(x + 4, 1, 8, 7, Art(kSkin, 10)), img.FillRect(x + 4, 8, 8, 6, Art(kBlue, 8)); };
    auto item = [](cIndexImage& img, int x) { img.FillEllipse(x + 3, 2, 10, 11, Art(kYellow, 9)); };
    auto play = [](cIndexImage& img, int x) {
        for (int i = 0; i < 6; ++i)
            img.FillRect(x + 4, 2 + i, 1 + 2 * i, 1, Art(kGreen, 7)), img.FillRect(x + 4, 12 - i, 1 + 2 * i, 1, Art(kGreen, 7));
    };
    // Holds its own copy of play and adds a bar to the left of the triangle.
    auto playAll = [play](cIndexImage& img, int x) { play(img, x), img.FillRect(x + 1, 2, 2, 11, Art(kGreen, 4)); };
    auto pen = [](cIndexImage& img, int x) { img.Line(x + 3, 12, x + 12, 3, kBlack), img.FillRect(x + 2, 12, 2, 2, kBlack); };
    auto line = [](cIndexImage& img, int x) { img.Line(x + 2, 12, x + 13, 2, Art(kBlue, 6)); };
    auto rect = [](cIndexImage& img, int x) { img.FrameRect(x + 2, 3, 12, 9, Art(kBlue, 6)); };
    auto fill = [](cIndexImage& img, int x) { img.FillRect(x + 2, 3, 12, 9, Art(kBlue, 6)); };
    auto chip = [](cIndexImage& img, int x) { img.FillRect(x + 2, 2, 12, 11, Art(kGreen, 9)), img.FillEllipse(x + 5, 4, 6, 6, Art(kGreen, 5)); };
    auto flag = [](cIndexImage& img, int x) { img.FillRect(x + 4, 2, 2, 12, kBlack), img.FillRect(x + 6, 2, 7, 5, Art(kRed, 9)); };
    std::vector<std::pair<std::string, cIndexImage>> strips;
    strips.emplace_back("e_bmp\\ToolBar_Palette.bmp", ToolbarStrip({block, chara, item}));
    strips.emplace_back("e_bmp\\ToolBar_TestPlay.bmp", ToolbarStrip({play, playAll}));
    strips.emplace_back("e_bmp\\ToolBar_Pen.bmp", ToolbarStrip({pen, line, rect, fill, letter("P", Art(kRed, 7))}));
    strips.emplace_back("e_bmp\\ToolBar_PltEdit.bmp", ToolbarStrip({letter("E", Art(kBlue, 6)), letter("M", Art(kBlue, 6))}));
    strips.emplace_back("e_bmp\\ToolBar_WorldPalette.bmp", ToolbarStrip({chip, flag}));
    return strips;
}

} // namespace

bool WriteSamplePictures(const std::string& root)
{
    const SamplePalette palette = BuildSamplePalette();
    std::vector<std::pair<std::string, cIndexImage>> pictures;

    cIndexImage blocks(64, 480);
    // Fifteen rows of 32 dots fill the height of 480, and after that the numbering goes on in the
    // next column: block 15 would be at the top of column 1.
    for (int b = art::kBlockGround; b <= art::kBlockBridge; ++b)
        DrawBlock(blocks, 32 * (b / 15), 32 * (b % 15), b);
    cIndexImage marks(64, 480);
    for (int m = 1; m <= 3; ++m)
        DrawMark(marks, 32 * (m / 15), 32 * (m % 15), m);
    cIndexImage items(128, 480);
    cIndexImage minis(64, 240);
    for (int a = art::kItemCoin; a <= art::kItemGoal; ++a)
        for (int f = 0; f < 2; ++f) {
            // The two frames stand side by side, so one column of items is 64 dots wide here and
            // 32 in the mini sheet, where everything is halved.
            DrawItem(items, 64 * (a / 15) + 32 * f, 32 * (a % 15), a, f, 2);
            DrawItem(minis, 32 * (a / 15) + 16 * f, 16 * (a % 15), a, f, 1);
        }
    // Kept in a variable because it is saved as sheet 1 and is also the base for recolouring the
    // other seven.
    const cIndexImage characters = CharacterSheet();

    pictures.emplace_back("bmp\\plt\\Palette.bmp", PalettePicture());
    pictures.emplace_back("bmp\\plt\\Palette2.bmp", PalettePicture());
    pictures.emplace_back("bmp\\Debug.bmp", DebugFont());
    pictures.emplace_back("bmp\\Block.bmp", blocks);
    pictures.emplace_back("bmp\\Character1.bmp", characters);
    // Sheet k is moved by k - 1 rows, so sheet 2 differs by one row and sheet 8 by seven; none
    // repeats sheet 1, as twelve rows would be needed for that.
    for (int k = 2; k <= 8; ++k)
        pictures.emplace_back("bmp\\Character" + std::to_string(k) + ".bmp", RecolouredSheet(characters, k - 1));
    pictures.emplace_back("bmp\\Shot.bmp", ShotSheet());
    pictures.emplace_back("bmp\\Item.bmp", items);
    pictures.emplace_back("bmp\\Item_Mini.bmp", minis);
    pictures.emplace_back("bmp\\Mark.bmp", marks);
    pictures.emplace_back("bmp\\Loading.bmp", LoadingScreen());
    pictures.emplace_back("bmp\\Window.bmp", WindowBack());
    pictures.emplace_back("bmp\\StatusWindow.bmp", StatusBar());
    pictures.emplace_back("bmp\\Title.bmp", TitleScreen());
    pictures.emplace_back("bmp\\GameMode.bmp", GameModeSheet());
    pictures.emplace_back(kSampleWorldBack, Landscape(kSky, 12, 6, kTeal, 8));
    pictures.emplace_back("bmp\\Accessory.bmp", AccessorySheet());
    pictures.emplace_back("bmp\\Symbol.bmp", SymbolSheet());
    pictures.emplace_back("bmp\\Word.bmp", WordSheet());
    pictures.emplace_back("bmp\\WorldMapChip.bmp", WorldChips());
    pictures.emplace_back("bmp\\WorldEvent.bmp", WorldEvents());
    pictures.emplace_back(kSampleBackMeadow, Landscape(kSky, 13, 8, kGreen, 9));
    pictures.emplace_back(kSampleBackDusk, Landscape(kPurple, 4, 10, kOlive, 5));
    pictures.emplace_back(kSampleEffectSpark, SparkSheet());
    for (auto& strip : ToolbarStrips())
        pictures.push_back(std::move(strip));

    // Ends at the first picture that fails to save. Those already written remain, and no blend
    // table is made.
    for (const auto& picture : pictures)
        if (!picture.second.SaveBmp(root + picture.first, palette.data()))
            return false;

    // One buffer serves all the schemes, since BuildBlendTable fills every entry each time.
    std::vector<std::uint8_t> table(65536);
    for (int n = 0; n < kSchemeCount; ++n) {
        BuildBlendTable(SchemePalette(palette, n), table.data());
        char szName[32];
        // Two digits give hbt00.dat to hbt23.dat, so the file number is the scheme number. The
        // path takes 17 characters, well within the buffer.
        std::snprintf(szName, sizeof(szName), "bmp\\hbt\\hbt%02d.dat", n);
        // The string is built from the whole range, so zero bytes in the table are kept and the
        // size stays 65536.
        if (!WriteBytesToFile(root + szName, std::string(table.begin(), table.end())))
            return false;
    }
    return true;
}

bool WriteNewTitlePicture(const std::string& root)
{
    // Saves to the same path as the title picture of WriteSamplePictures, so whichever runs last
    // decides what is there. The temporary palette lives until the whole call has finished, which
    // keeps the pointer from data() valid.
    return NewTitleScreen().SaveBmp(root + "bmp\\Title.bmp", BuildSamplePalette().data());
}
