// The built game program as the editor starts it: the test-play notifications, its report log,
// the refusals of its start-up, the second start. Each test runs the real program on a copy of the
// sample project and answers its boxes from here.
#include <windows.h>

#include <dlgs.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/Bitmap.h"
#include "common/FileDialog.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameProgram.h"
#include "game/app/StartupRules.h"
#include "game/app/WindowPlacement.h"
#include "game/objects/MessageObj.h"
#include "game/scenes/OptionData.h"
#include "game/scenes/StageStart.h"
#include "game/scenes/StorySave.h"
#include "project/Globals.h"
#include "project/SystemData.h"
#include "project/WorldEvent.h"
#include "project/WorldMap.h"
#include "resources/GameResource.h"
#include "tests/game/program/GameProcess.h"
#include "tests/support/FileBytes.h"
#include "tests/support/FileDialogInput.h"
#include "tests/support/PasteText.h"
#include "tests/support/ProcessWindows.h"
#include "tests/support/VirtualDesktop.h"
#include "tests/support/WaitScale.h"

namespace {

const DWORD kStartMs = 60000;

// The game's window once it shows, brought to the front (the game plays its frames only while it
// is active) until it takes keys; nullptr when it does not show within the start's time.
HWND ShownInFront(cGameProcess& game)
{
    HWND hGame = nullptr;
    if (!game.PumpUntil([&] { return (hGame = game.GameWindow()) != nullptr && IsWindowVisible(hGame); }, kStartMs))
        return nullptr;
    BringInFront(game, hGame, kStartMs, true);
    return hGame;
}
const DWORD kExitMs = 30000;

// Stage 1 of the sample project, as the editor passes it, and a damaged copy made by the tests.
const char kStage1[] = "data\\stgk\\Grass-1.stgk_890";
const char kDamagedStage[] = "data\\stgk\\Broken.stgk_890";
// The caption of the title's "リプレイ" file dialog.
const char kReplayLoadDialog[] = "リプレイファイルの読み込み";

// A story save of the first slot as another game of the sample wrote it (a player's backup).
std::string AnotherSlotSave()
{
    cStorySave saved;
    saved.Reset(0);
    saved.m_nStartLives = saved.m_nLives = 3;
    GetLocalTime(&saved.m_stSaved);
    return SaveRecordToBytes(saved);
}

// What a game that did not end after its close had done: whether its window was still there (the
// close not handled) or gone (the close handled, the end not reached), and its report's last lines.
std::string AfterClose(HWND hGame, const std::string& projectPath)
{
    std::string seen = IsWindow(hGame) ? "the window still there" : "the window gone";
    const std::vector<std::string> lines = ReadFileLines(projectPath + "Report_Game.txt");
    seen += "; the report's last lines:";
    for (std::size_t i = lines.size() > 5 ? lines.size() - 5 : 0; i < lines.size(); ++i)
        seen += " [" + lines[i] + "]";
    return seen;
}

// What the title's wait last saw of the window's client area: its size, the pixel it compares and
// the file the capture was kept in.
std::string TitleCheckSeen(const std::vector<unsigned>& shot, int w, int h, const std::vector<unsigned>& title)
{
    const std::size_t nAt = 60 * 640 + 100;
    const bool bFull = w == 640 && h == 480 && shot.size() > nAt && title.size() > nAt;
    return "the last capture: " + std::to_string(w) + " x " + std::to_string(h) + ", at (100, 60) " +
           (bFull ? std::to_string(shot[nAt]) + " where the title has " + std::to_string(title[nAt]) : "nothing") +
           ", kept in " + SaveCapture(shot, w, h, "title_wait");
}

std::string Codes(const std::vector<CopyDataRecord>& v)
{
    std::string s;
    for (const CopyDataRecord& r : v)
        s += "(" + std::to_string(r.nCode) + "," + std::to_string(r.nBytes) + "," + std::to_string(r.nValue) + ")";
    return s;
}

// An 8-bit bitmap file as 0x00RRGGBB pixels, row by row from the top; empty when it is not one.
std::vector<unsigned> ReadBmp8(const std::string& path, int* lpWidth, int* lpHeight)
{
    const std::string bytes = ReadFileBytes(path);
    *lpWidth = *lpHeight = 0;
    if (bytes.size() < 54 + 1024)
        return {};
    auto u32 = [&](size_t n) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[n])) |
               static_cast<unsigned>(static_cast<unsigned char>(bytes[n + 1])) << 8 |
               static_cast<unsigned>(static_cast<unsigned char>(bytes[n + 2])) << 16 |
               static_cast<unsigned>(static_cast<unsigned char>(bytes[n + 3])) << 24;
    };
    const unsigned nOffset = u32(10), nHeader = u32(14);
    const int w = static_cast<int>(u32(18)), hRaw = static_cast<int>(u32(22));
    const int h = hRaw < 0 ? -hRaw : hRaw;
    const size_t nStride = (static_cast<size_t>(w) + 3) & ~size_t(3);
    if ((u32(28) & 0xFFFF) != 8 || bytes.size() < nOffset + nStride * h)
        return {};
    std::vector<unsigned> pixels(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const size_t nRow = nOffset + nStride * static_cast<size_t>(hRaw < 0 ? y : h - 1 - y);
        for (int x = 0; x < w; ++x) {
            const size_t nEntry = 14 + nHeader + 4 * static_cast<unsigned char>(bytes[nRow + x]);
            pixels[static_cast<size_t>(y) * w + x] = u32(nEntry) & 0xFFFFFF;
        }
    }
    *lpWidth = w;
    *lpHeight = h;
    return pixels;
}

// The number of distinct colours of a capture.
int ColourCount(const std::vector<unsigned>& pixels)
{
    std::vector<unsigned> sorted = pixels;
    std::sort(sorted.begin(), sorted.end());
    return static_cast<int>(std::unique(sorted.begin(), sorted.end()) - sorted.begin());
}

// The opaque pixels (colour and place) of one 32 x 32 cell of the sample's hero, facing either way.
struct HeroCell
{
    std::vector<unsigned> colours;
    std::vector<int> offsets; // y * 32 + x
};

// Every cell of the hero's row (row 1 of bmp\Character1.bmp) that has opaque pixels, plain and
// mirrored across the cell.
std::vector<HeroCell> HeroCells(const std::string& project)
{
    std::vector<HeroCell> cells;
    BmpPixels sheet;
    if (ReadBmpPixels((project + "bmp\\Character1.bmp").c_str(), &sheet) != 1 || sheet.nBits != 8)
        return cells;
    for (int x0 = 0; x0 + 32 <= sheet.nWidth; x0 += 32) {
        for (bool bMirror : {false, true}) {
            HeroCell cell;
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 32; ++x) {
                    const int nIndex = sheet.Bits[static_cast<size_t>(32 + y) * sheet.nPitch + x0 + (bMirror ? 31 - x : x)];
                    if (nIndex == 0)
                        continue;
                    const RGBQUAD& q = sheet.Table[nIndex];
                    cell.colours.push_back((static_cast<unsigned>(q.rgbRed) << 16) | (q.rgbGreen << 8) | q.rgbBlue);
                    cell.offsets.push_back(y * 32 + x);
                }
            }
            if (!cell.colours.empty())
                cells.push_back(cell);
        }
    }
    return cells;
}

// The left edge of the first place of the capture (top row first) that shows a whole hero cell,
// or -1.
int FindHeroX(const std::vector<unsigned>& pixels, int w, int h, const std::vector<HeroCell>& cells)
{
    for (int y = 0; y + 32 <= h; ++y) {
        for (int x = 0; x + 32 <= w; ++x) {
            for (const HeroCell& cell : cells) {
                std::size_t i = 0;
                while (i < cell.offsets.size() &&
                       pixels[static_cast<size_t>(y + cell.offsets[i] / 32) * w + x + cell.offsets[i] % 32] ==
                           cell.colours[i])
                    ++i;
                if (i == cell.offsets.size())
                    return x;
            }
        }
    }
    return -1;
}

// Palette entry n of the sample as 0x00RRGGBB: 241 is the colour of the game's texts, 240 that of
// the frames of its windows.
unsigned PaletteColour(const std::string& project, int n)
{
    BmpPixels palette;
    if (ReadBmpPixels((project + "bmp\\plt\\Palette.bmp").c_str(), &palette) != 1)
        return 0xFFFFFFFFu;
    const RGBQUAD& q = palette.Table[n];
    return (static_cast<unsigned>(q.rgbRed) << 16) | (q.rgbGreen << 8) | q.rgbBlue;
}

// The opaque pixels of one 32 x 32 cell of an 8-bit picture of the project, at (sx, sy).
HeroCell SheetCell(const std::string& path, int sx, int sy, int nSize = 32)
{
    HeroCell cell;
    BmpPixels sheet;
    if (ReadBmpPixels(path.c_str(), &sheet) != 1 || sheet.nBits != 8 || sx + nSize > sheet.nWidth ||
        sy + nSize > sheet.nHeight)
        return cell;
    for (int y = 0; y < nSize; ++y)
        for (int x = 0; x < nSize; ++x) {
            const int nIndex = sheet.Bits[static_cast<size_t>(sy + y) * sheet.nPitch + sx + x];
            if (nIndex == 0)
                continue;
            const RGBQUAD& q = sheet.Table[nIndex];
            cell.colours.push_back((static_cast<unsigned>(q.rgbRed) << 16) | (q.rgbGreen << 8) | q.rgbBlue);
            cell.offsets.push_back(y * 32 + x);
        }
    return cell;
}

// Whether the capture shows every opaque pixel of the cell with its top-left at (x, y).
// Whether the cell is shown with its top-left on row y, somewhere from x0 to x1.
bool CellShownOnRow(const std::vector<unsigned>& pixels, int w, int h, int x0, int x1, int y, const HeroCell& cell);

bool CellShown(const std::vector<unsigned>& pixels, int w, int h, int x, int y, const HeroCell& cell)
{
    if (cell.offsets.empty() || w < x + 32 || h < y + 32)
        return false;
    for (std::size_t i = 0; i < cell.offsets.size(); ++i)
        if (pixels[static_cast<size_t>(y + cell.offsets[i] / 32) * w + x + cell.offsets[i] % 32] != cell.colours[i])
            return false;
    return true;
}

bool CellShownOnRow(const std::vector<unsigned>& pixels, int w, int h, int x0, int x1, int y, const HeroCell& cell)
{
    for (int x = x0; x <= x1; ++x)
        if (CellShown(pixels, w, h, x, y, cell))
            return true;
    return false;
}

// The row of the title menu's cursor (menu window at (192, 240), 32-pixel rows, seven rows in the
// sample project), -1 where it does not show.
int TitleCursorRow(const std::vector<unsigned>& pixels, int w, int h, const HeroCell& cursor)
{
    for (int nRow = 0; nRow < 7; ++nRow)
        if (CellShown(pixels, w, h, 192, 240 + 32 * nRow, cursor))
            return nRow;
    return -1;
}

// What the game showed so far, for the failure messages.
std::string BoxesSeen(const cGameProcess& game)
{
    std::string text;
    for (const BoxRecord& box : game.Boxes())
        text += " [" + box.caption + "|" + box.text + "|" + std::to_string(box.nAnswer) + "]";
    return "; boxes:" + text;
}

// What the walks through the real game share: its window, the last capture of the window's client
// area and the project's title picture to compare captures with.
class cGameScreen
{
public:
    cGameScreen(cGameProcess& game, const std::string& project) : m_Game(game)
    {
        m_Title = ReadBmp8(project + "bmp\\Title.bmp", &m_nTitleW, &m_nTitleH);
    }
    // A new capture of the client area; false unless it is 640 x 480.
    bool Capture()
    {
        m_Shot = CaptureClient(m_hGame, &m_nW, &m_nH);
        return m_nW == 640 && m_nH == 480;
    }
    // In a new capture: the title's picture (a pixel of its lettering).
    bool TitlePicture() { return Capture() && m_Shot[60 * 640 + 100] == m_Title[60 * 640 + 100]; }
    HWND Window() const { return m_hGame; }
    const std::vector<unsigned>& Shot() const { return m_Shot; }
    std::string Seen() const { return BoxesSeen(m_Game); }

protected:
    cGameProcess& m_Game;
    std::vector<unsigned> m_Title;
    int m_nTitleW = 0;
    int m_nTitleH = 0;
    HWND m_hGame = nullptr;
    std::vector<unsigned> m_Shot;
    int m_nW = 0;
    int m_nH = 0;
};

// The sample's story walked by keys, as a player walks it, in a game started by the test, what the
// window shows read back from captures of its client area: the title, "はじめから" in the first slot,
// the world map (the walker at (288, 224)), the first world two cells to its right with its entry
// question, and its stage walked to the goal. Each key is held or tapped until what it does shows,
// so that slow frames on a busy machine cannot miss a press. A step that does not show fails the
// test.
class cStoryWalk : public cGameScreen
{
public:
    cStoryWalk(cGameProcess& game, const std::string& project) : cGameScreen(game, project)
    {
        const std::string accessory = project + "bmp\\Accessory.bmp";
        m_Hero = HeroCells(project);
        // Facing down, up, left and right, each in its two steps.
        for (POINT at : {POINT{0, 64}, POINT{64, 64}, POINT{64, 96}, POINT{0, 96}})
            for (int nStep = 0; nStep < 2; ++nStep)
                m_Walker.push_back(SheetCell(accessory, at.x + 32 * nStep, at.y));
        m_Arrow = SheetCell(accessory, 64, 0, 16);
        m_World = SheetCell(project + "bmp\\WorldEvent.bmp", 0, 0);
        m_Cleared = SheetCell(project + "bmp\\WorldEvent.bmp", 32, 0);
    }

    // The window shown and in front, and the title once the start is over.
    void ToTitle()
    {
        ASSERT_FALSE(m_Hero.empty());
        for (const HeroCell& walker : m_Walker)
            ASSERT_FALSE(walker.offsets.empty());
        ASSERT_FALSE(m_Arrow.offsets.empty());
        ASSERT_FALSE(m_World.offsets.empty());
        ASSERT_FALSE(m_Cleared.offsets.empty());
        ASSERT_EQ(m_nTitleW, 640);
        ASSERT_TRUE(m_Game.PumpUntil(
            [&] { return (m_hGame = m_Game.GameWindow()) != nullptr && IsWindowVisible(m_hGame); }, kStartMs));
        ASSERT_TRUE(BringInFront(m_Game, m_hGame, kStartMs, true));
        // The title ends the start (see the damaged-file walk).
        ASSERT_TRUE(m_Game.PumpUntilSinceStart([&] { return Capture() && TitleShown(); }, kStartMs))
            << m_Game.StartLog() << TitleCheckSeen(m_Shot, m_nW, m_nH, m_Title);
        m_Game.Pump(1000);
    }
    // "はじめから" opens the slot list over the title; its first slot leads to the map.
    void NewStoryToMap()
    {
        ASSERT_TRUE(Capture());
        const std::vector<unsigned> titleMenu = m_Shot;
        ASSERT_TRUE(HoldKeyUntil(m_Game, 'Z', [&] { return Capture() && m_Shot != titleMenu; }, 10000))
            << "the slot list";
        m_Game.Pump(300);
        ASSERT_TRUE(TapKeyUntil(m_Game, 'Z', [&] { return OnMap(); }, 30000))
            << "the world map; title shown " << TitleShown() << ", boxes " << m_Game.Boxes().size();
    }
    // The map menu's save list opened and closed from the map, as a player looks at it: X (the
    // menu, its cursor on "セーブ" at (264, 192)), Z (the list, its cursor on the story's first slot
    // at (152, 160)), X (the menu again), X (the map again).
    void VisitSaveList()
    {
        const auto arrowAt = [&](int x, int y) { return Capture() && CellShown(m_Shot, m_nW, m_nH, x, y, m_Arrow); };
        ASSERT_TRUE(TapKeyUntil(m_Game, 'X', [&] { return !OnMap(); }, 10000)) << "the map left";
        ASSERT_TRUE(m_Game.PumpUntil([&] { return arrowAt(264, 192); }, 30000)) << "the map menu";
        ASSERT_TRUE(TapKeyUntil(m_Game, 'Z', [&] { return arrowAt(152, 160); }, 10000)) << "its save list";
        ASSERT_TRUE(TapKeyUntil(m_Game, 'X', [&] { return arrowAt(264, 192); }, 10000)) << "the menu again";
        ASSERT_TRUE(TapKeyUntil(m_Game, 'X', [&] { return !arrowAt(264, 192); }, 10000)) << "the menu left";
        ASSERT_TRUE(m_Game.PumpUntil([&] { return OnMap(); }, 30000)) << "the map again";
    }
    // Two steps right end on the first world, which asks at once with the cursor on
    // "やっぱりやめる"; "ステージに挑む", the row above, enters its stage.
    void EnterFirstWorld()
    {
        const auto cursorOn = [&](int nRow) { return Capture() && QuestionCursorOn(nRow); };
        ASSERT_TRUE(HoldKeyUntil(m_Game, VK_RIGHT, [&] { return cursorOn(1); }, kStartMs)) << "the entry question";
        // Up to the first row, and resting there: a held Up repeats, and a release between two slow
        // frames carried the cursor on to "やっぱりやめる", which every Z then answered.
        const auto questionCursor = [&] { return cursorOn(0) ? 0 : cursorOn(1) ? 1 : -1; };
        ASSERT_TRUE(MoveCursorTo(m_Game, questionCursor, 0, 10000));
        // Z tapped, not held: a press the question missed is made again (in the stage, a tap is a jump).
        m_Game.Pump(300);
        ASSERT_TRUE(TapKeyUntil(m_Game, 'Z', [&] { return Capture() && FindHeroX(m_Shot, m_nW, m_nH, m_Hero) >= 0; },
                                30000))
            << "the first stage; the question still shown " << cursorOn(0);
    }
    // Right held walks to the goal; the clear's result waits for a decision and then leads on, until
    // arrived() holds on a capture. Z (the decision on the result) is tapped only once the hero is
    // not shown or stands still near the goal, where the view no longer follows him: a jump on the
    // way could carry him over the goal's flag to the stage's end, or up to the slime and the bird,
    // depending on how the taps fall between the frames of a busy machine. A crowded machine gives
    // the game few frames a second, so the walk is not timed: it goes on while the screen keeps
    // changing and ends when nothing changed for a minute (scaled), or after a bound no walk nears.
    // False when it ended so, with what was seen at the end in *lpSeen.
    bool WalkStageToItsEnd(const std::function<bool()>& arrived, std::string* lpSeen)
    {
        // The view follows the hero at the middle of the screen until its right edge reaches the
        // stage's; the goal is at column 36 of 40, x 512 on the screen.
        constexpr int kNearGoalX = 400;
        const DWORD nStallMs = ScaledWait(60000);
        DWORD nLastChange = GetTickCount();
        DWORD nLastLook = nLastChange;
        std::vector<unsigned> lastLook;
        bool bStalled = false;
        DWORD nLastZ = GetTickCount();
        bool bZDown = false;
        int nLastHeroX = -1;
        bool bHeroStill = false;
        const auto tapZ = [&](bool bDown) {
            INPUT z{};
            z.type = INPUT_KEYBOARD;
            z.ki.wVk = 'Z';
            z.ki.dwFlags = bDown ? 0 : KEYEVENTF_KEYUP;
            SendInput(1, &z, sizeof(z));
            bZDown = bDown;
            nLastZ = GetTickCount();
        };
        const bool bArrived = HoldKeyUntil(m_Game, VK_RIGHT,
                                           [&] {
                                               if (!Capture())
                                                   return false;
                                               if (arrived())
                                                   return true;
                                               const DWORD nNow = GetTickCount();
                                               const DWORD nSince = nNow - nLastZ;
                                               // Z decides on the clear's result, never on the
                                               // map, where it opens a world's question.
                                               if (bZDown ? nSince > 200 : nSince > 1500) {
                                                   if (bZDown || ((bHeroStill || FindHeroX(m_Shot, m_nW, m_nH, m_Hero) < 0) &&
                                                                  !WalkerShown()))
                                                       tapZ(!bZDown);
                                               }
                                               if (nNow - nLastLook >= 500) {
                                                   nLastLook = nNow;
                                                   const int x = FindHeroX(m_Shot, m_nW, m_nH, m_Hero);
                                                   bHeroStill = x >= kNearGoalX && x == nLastHeroX;
                                                   nLastHeroX = x;
                                                   if (m_Shot != lastLook) {
                                                       lastLook = m_Shot;
                                                       nLastChange = nNow;
                                                   }
                                               }
                                               bStalled = nNow - nLastChange > nStallMs;
                                               return bStalled;
                                           },
                                           240000) &&
                              !bStalled;
        if (bZDown)
            tapZ(false);
        if (!bArrived)
            *lpSeen = std::string("the screen ") + (bStalled ? "stood still" : "still changed") +
                      " at the end, the hero at x " + std::to_string(FindHeroX(m_Shot, m_nW, m_nH, m_Hero)) +
                      ", the walker shown " + std::to_string(OnMap()) + ", the title shown " +
                      std::to_string(TitleShown()) + ", the last frame in " +
                      SaveCapture(m_Shot, m_nW, m_nH, "story-walk-last");
        return bArrived;
    }

    // In the last capture: the title picture (its rows 60 and 120, above the menu and the slot
    // lists, where its lettering lies: the sky alone can match a stage's); the world event picture
    // (0 the world, 1 cleared) with its top-left at (x, 224), on the walker's row.
    bool TitleShown() const
    {
        if (m_Shot.size() != m_Title.size())
            return false;
        for (int y : {60, 120})
            for (int x = 0; x < 640; x += 8)
                if (m_Shot[static_cast<size_t>(y) * 640 + x] != m_Title[static_cast<size_t>(y) * 640 + x])
                    return false;
        return true;
    }
    bool WorldShownAt(int x, bool bCleared) const
    {
        return CellShown(m_Shot, m_nW, m_nH, x, 224, bCleared ? m_Cleared : m_World);
    }
    bool ClearedOnWalkerRow() const { return CellShownOnRow(m_Shot, m_nW, m_nH, 0, 608, 224, m_Cleared); }
    // In the last capture: the cursor of a world's entry question on the row (0 "ステージに挑む", 1
    // "やっぱりやめる").
    bool QuestionCursorOn(int nRow) const
    {
        return CellShownOnRow(m_Shot, m_nW, m_nH, 160, 320, 260 + 16 * nRow, m_Arrow);
    }
    // In a new capture: the walker at (288, 224), facing any way.
    bool OnMap() { return Capture() && WalkerShown(); }
    // In the last capture: the walker at (288, 224), facing any way.
    bool WalkerShown() const
    {
        return std::any_of(m_Walker.begin(), m_Walker.end(), [&](const HeroCell& walker) {
            return CellShown(m_Shot, m_nW, m_nH, 288, 224, walker);
        });
    }

private:
    std::vector<HeroCell> m_Hero;
    std::vector<HeroCell> m_Walker;
    HeroCell m_Arrow;
    HeroCell m_World;
    HeroCell m_Cleared;
};

// From the title, the options and their sound volume (the third row) chosen and raised with Up: the
// value shown changed, still being chosen, or kept with Z (bKept).
void RaiseTheVolumeOnTheOptions(cGameProcess& game, cStoryWalk& walk, const std::string& project, bool bKept)
{
    const std::string accessory = project + "bmp\\Accessory.bmp";
    const HeroCell bigCursor = SheetCell(accessory, 0, 0);
    const HeroCell arrow = SheetCell(accessory, 64, 0, 16);
    const HeroCell editing = SheetCell(accessory, 80, 0, 16);
    ASSERT_FALSE(editing.offsets.empty());
    const auto seen = [&] { return BoxesSeen(game); };
    const std::vector<unsigned>& shot = walk.Shot();
    const auto titleCursor = [&] {
        return walk.Capture() && walk.TitleShown() ? TitleCursorRow(shot, 640, 480, bigCursor) : -1;
    };
    // The option list: rows of 16 dots from y 96, the cursor at x 48; a value being chosen shows the
    // other cursor there and the arrow at x 192.
    const auto optionRow = [&] {
        for (int nRow = 0; nRow < 6 && (nRow > 0 || walk.Capture()); ++nRow)
            if (CellShown(shot, 640, 480, 48, 96 + 16 * nRow, arrow))
                return nRow;
        return -1;
    };
    const auto choosing = [&] {
        return walk.Capture() && CellShown(shot, 640, 480, 48, 128, editing) && CellShown(shot, 640, 480, 192, 128, arrow);
    };
    ASSERT_TRUE(MoveCursorTo(game, titleCursor, 5, 30000)) << seen();
    ASSERT_TRUE(HoldKeyUntil(game, 'Z', [&] { return optionRow() == 0; }, 30000)) << "the options" << seen();
    ASSERT_TRUE(MoveCursorTo(game, optionRow, 2, 10000)) << seen();
    ASSERT_TRUE(TapKeyUntil(game, 'Z', choosing, 10000)) << "the volume being chosen" << seen();
    // The value's place (x 208 on the row) before and after Up.
    const auto valueShown = [&] {
        std::vector<unsigned> value;
        for (int y = 128; y < 144; ++y)
            value.insert(value.end(), shot.begin() + y * 640 + 208, shot.begin() + y * 640 + 240);
        return value;
    };
    const std::vector<unsigned> before = valueShown();
    ASSERT_TRUE(TapKeyUntil(game, VK_UP, [&] { return choosing() && valueShown() != before; }, 10000))
        << "the volume raised" << seen();
    if (bKept) {
        ASSERT_TRUE(TapKeyUntil(game, 'Z', [&] { return optionRow() == 2; }, 10000)) << "kept" << seen();
    }
}

// The project's Option.dat holds a sound volume other than the default one.
void ExpectTheVolumeKept(const std::string& project)
{
    cOptionData options;
    ASSERT_EQ(options.LoadFromPath((project + "user_data\\Option.dat").c_str()), 1) << "the options were not written";
    EXPECT_NE(options.m_nSeVolume, cOptionData().m_nSeVolume);
}

} // namespace

TEST(GameProcess, AStartWithoutAPlayableStageOpensOnTheTitleWithItsMenuWindow)
{
    struct Case
    {
        const char* lpLabel;
        std::string argument;
        std::string reportLine; // "" : no such line
        std::vector<ExpectedBox> boxes;
    };
    const Case cases[] = {
        {"whole game", "", "", {}},
        // The stage to start is not there: told, and the title opens.
        {"an argument naming no file", "data\\stgk\\None.stgk_890",
         "「data\\stgk\\None.stgk_890」の読み込みに失敗しました！",
         {{"エラー", "「data\\stgk\\None.stgk_890」の読み込みに失敗しました！\nファイルが見つかりません。", IDOK}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpLabel);
        cGameProject project;
        ASSERT_TRUE(project.Ready());
        ASSERT_TRUE(project.WriteSystemIni({"Direct3D=1", "WindowMode=1"}));
        int nTitleW = 0, nTitleH = 0;
        const std::vector<unsigned> title = ReadBmp8(project.Path() + "bmp\\Title.bmp", &nTitleW, &nTitleH);
        ASSERT_EQ(nTitleW, 640);
        ASSERT_EQ(nTitleH, 480);
        cEditorStandIn editor;
        ASSERT_NE(editor.Hwnd(), nullptr);

        cGameProcess game(project.Path(), SW_SHOW, c.argument);
        ASSERT_TRUE(game.Started()) << "CreateProcess error " << game.StartError();
        for (const ExpectedBox& box : c.boxes)
            game.Expect(box);
        ASSERT_TRUE(game.PumpUntil([&] { return !editor.Received().empty(); }, kStartMs));
        const CopyDataRecord first = editor.Received().front();
        EXPECT_EQ(first.nCode, 1u);
        EXPECT_EQ(first.nBytes, 4u);
        EXPECT_EQ(first.nValue, 1);
        EXPECT_NE(first.wParam, 0u);

        // The title picture, once faded in; the menu window over it from (192, 240).
        HWND hGame = nullptr;
        ASSERT_TRUE(game.PumpUntil([&] { return (hGame = game.GameWindow()) != nullptr && IsWindowVisible(hGame); },
                                   kStartMs));
        EXPECT_EQ(reinterpret_cast<HWND>(first.wParam), hGame);
        int w = 0, h = 0;
        std::vector<unsigned> shot;
        auto at = [](const std::vector<unsigned>& v, int x, int y) { return v[static_cast<size_t>(y) * 640 + x]; };
        const bool bShown = game.PumpUntil(
            [&] {
                shot = CaptureClient(hGame, &w, &h);
                return w == 640 && h == 480 && at(shot, 100, 60) == at(title, 100, 60) &&
                       at(shot, 600, 450) == at(title, 600, 450);
            },
            30000);
        ASSERT_TRUE(bShown);
        // The window's frame lies just outside it, the title picture beyond.
        for (POINT frame : {POINT{191, 260}, POINT{200, 239}})
            EXPECT_NE(at(shot, frame.x, frame.y), at(title, frame.x, frame.y)) << frame.x << "," << frame.y;
        for (POINT outside : {POINT{184, 260}, POINT{200, 232}, POINT{150, 300}})
            EXPECT_EQ(at(shot, outside.x, outside.y), at(title, outside.x, outside.y)) << outside.x << "," << outside.y;
        int nChanged = 0;
        for (int y = 241; y < 260; ++y)
            for (int x = 193; x < 220; ++x)
                nChanged += at(shot, x, y) != at(title, x, y);
        EXPECT_GT(nChanged, 27 * 19 / 2) << "the menu window starts at (192, 240)";
        EXPECT_TRUE(game.Unexpected().empty()) << game.Unexpected().front().text;
        EXPECT_EQ(game.Boxes().size(), c.boxes.size());

        // The title closes without the quit question.
        PostMessageA(hGame, WM_CLOSE, 0, 0);
        EXPECT_EQ(game.WaitExit(kStartMs), 0);
        EXPECT_EQ(game.Boxes().size(), c.boxes.size());
        EXPECT_EQ(Codes(editor.Received()), "(1,4,1)(0,4,1)");

        const std::vector<std::string> lines = ReadFileLines(project.Path() + "Report_Game.txt");
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], "App : ver 890");
        const bool bHasLine = std::find(lines.begin(), lines.end(), c.reportLine) != lines.end();
        EXPECT_EQ(bHasLine, !c.reportLine.empty());
    }
}

// The whole game as a player meets it: the title's "はじめから" (a free slot first), the world map,
// "ステージに挑む" on the first world, its stage walked to the goal, and the map again with that
// world drawn cleared (the map read back on DirectDraw 7 as well). Meanwhile another save is copied
// over the story's slot (a player restoring a backup) and the map menu's save list is opened and
// closed over it: the autosave as the map is reached again keeps that save beside the slot first
// and says so in one box.
TEST(GameProcess, AStoryGoesFromTheTitleOverTheMapIntoTheFirstWorldAndBack)
{
    for (const char* lpDisplay : {"Direct3D=0", "Direct3D=1"}) {
        SCOPED_TRACE(lpDisplay);
        cGameProject project;
        ASSERT_TRUE(project.Ready());
        ASSERT_TRUE(project.WriteSystemIni({lpDisplay, "WindowMode=1"}));

        cEditorStandIn editor;
        cGameProcess game(project.Path(), SW_SHOW, "");
        ASSERT_TRUE(game.Started()) << "CreateProcess error " << game.StartError();
        cStoryWalk walk(game, project.Path());
        ASSERT_NO_FATAL_FAILURE(walk.ToTitle());
        ASSERT_NO_FATAL_FAILURE(walk.NewStoryToMap());
        EXPECT_TRUE(walk.WorldShownAt(352, false));
        const HWND hGame = walk.Window();

        // DirectDraw 7 draws the map the same way; the story goes on on Direct3D 9 alone.
        if (std::string(lpDisplay) != "Direct3D=1") {
            EXPECT_TRUE(game.Unexpected().empty()) << game.Unexpected().front().text;
            PostMessageA(hGame, WM_CLOSE, 0, 0);
            EXPECT_EQ(game.WaitExit(kExitMs), 0);
            continue;
        }

        const std::string slotFile = project.Path() + "user_data\\story\\Story01.dat";
        const std::string backup = AnotherSlotSave();
        ASSERT_TRUE(WriteFileBytes(slotFile, backup));
        ASSERT_NO_FATAL_FAILURE(walk.VisitSaveList());
        const std::string appeared = "user_data\\story\\Story01.dat はゲームが見たときにはなかったファイルでした。";
        game.Expect({"ファイルの保管", appeared + "\n上書きする前に ", IDOK});

        ASSERT_NO_FATAL_FAILURE(walk.EnterFirstWorld());
        // The clear leads back to the map, where the first world is drawn cleared on the walker's row.
        // The box of the kept save holds the game as the map opens; the walker, which may then stand
        // on the world and hide it, steps on with Right pressed anew. A Z of the walk that came on
        // the map's first frames, before a capture showed the walker, asked whether to enter the
        // world, which may be played again: X, held until the question has gone, declines it.
        std::string seen;
        EXPECT_TRUE(walk.WalkStageToItsEnd(
            [&] { return walk.ClearedOnWalkerRow() || (!game.Boxes().empty() && walk.OnMap()); }, &seen))
            << "back on the map; " << seen;
        const auto question = [&] { return walk.QuestionCursorOn(0) || walk.QuestionCursorOn(1); };
        EXPECT_TRUE(HoldKeyUntil(game, VK_RIGHT,
                                 [&] {
                                     if (!walk.Capture())
                                         return false;
                                     if (question())
                                         HoldKeyUntil(game, 'X', [&] { return walk.Capture() && !question(); }, 10000);
                                     return walk.ClearedOnWalkerRow();
                                 },
                                 30000))
            << "the first world cleared; the question shown " << question() << "; the last frame in "
            << SaveCapture(walk.Shot(), 640, 480, "map-after-clear-last");
        EXPECT_TRUE(game.Unexpected().empty()) << game.Unexpected().front().text;
        WIN32_FIND_DATAA found;
        HANDLE hFind = FindFirstFileA((project.Path() + "user_data\\story\\Story01.kept-*.dat").c_str(), &found);
        ASSERT_NE(hFind, INVALID_HANDLE_VALUE) << "the copied save kept";
        const std::string kept = std::string("user_data\\story\\") + found.cFileName;
        EXPECT_FALSE(FindNextFileA(hFind, &found)) << "one kept file";
        FindClose(hFind);
        EXPECT_EQ(ReadFileBytes(project.Path() + kept), backup);
        ASSERT_EQ(game.Boxes().size(), 1u);
        EXPECT_EQ(game.Boxes().front().text, appeared + "\n上書きする前に " + kept + " として残しました。");
        EXPECT_NE(ReadFileBytes(slotFile), backup) << "the story saved in its slot";

        PostMessageA(hGame, WM_CLOSE, 0, 0);
        EXPECT_EQ(game.WaitExit(kExitMs), 0);
    }
}

// A start-up that stops shows its box and ends with code 1, so that a script can tell a folder the
// game cannot use; one the player declined (いいえ to making data\) ends with 0.
TEST(GameProcess, RefusedStartUpsShowTheirBoxAndEndWithOneUnlessThePlayerDeclined)
{
    struct Case
    {
        const char* lpLabel;
        std::vector<std::string> ini;
        bool bRemoveData;
        std::string argument;
        std::vector<ExpectedBox> boxes;
        bool bDataFile = false; // a file named "data" stands where the folder would be made
        int nCode = 1;
        // A folder named Report_Game.txt stands where the report log would be made: the game ends
        // before its window, and its box begins with the project folder's path.
        bool bLogFolder = false;
    };
    const Case cases[] = {
        {"16-bit window on a 32-bit desktop",
         {"Direct3D=1", "WindowMode=1", "Bpp=16"},
         false,
         "",
         {{"エラー", kBadWindowModeText, IDOK}}},
        {"no data folder, creation refused",
         {"Direct3D=1", "WindowMode=1"},
         true,
         "",
         {{"デフォルトデータ作成の確認", "データが存在しません！デフォルトデータを作成しますか？\n", IDNO},
          {"エラー", "「data」フォルダの作成に失敗…", IDOK}},
         false,
         0},
        // The one box that names what is in the way, and no second one after it.
        {"a file named data",
         {"Direct3D=1", "WindowMode=1"},
         true,
         "",
         {{"エラー", "「data」という名前のファイルがあるため、「data」フォルダを作成できません！", IDOK}},
         true},
        {"stage file without its end mark",
         {"Direct3D=1", "WindowMode=1"},
         false,
         kDamagedStage,
         {{"エラー", "ステージファイル data\\stgk\\Broken.stgk_890 が破損しています！", IDOK}}},
        {"the report log cannot be made",
         {"Direct3D=1", "WindowMode=1"},
         false,
         "",
         {{"エラー", "Report_Game.txt を作成できません！\nフォルダに書き込めるか確かめて下さい。", IDOK}},
         false,
         1,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpLabel);
        cGameProject project;
        ASSERT_TRUE(project.Ready());
        ASSERT_TRUE(project.WriteSystemIni(c.ini));
        // A stage file cut by one byte: its last four bytes are no end mark.
        const std::string stage = ReadFileBytes(project.Path() + kStage1);
        ASSERT_FALSE(stage.empty());
        ASSERT_TRUE(WriteFileBytes(project.Path() + kDamagedStage, stage.substr(0, stage.size() - 1)));
        if (c.bRemoveData)
            RemoveTree(project.Path() + "data");
        if (c.bDataFile) {
            ASSERT_TRUE(WriteFileBytes(project.Path() + "data", "mine"));
        }
        if (c.bLogFolder) {
            ASSERT_TRUE(CreateDirectoryA((project.Path() + "Report_Game.txt").c_str(), nullptr));
        }
        cEditorStandIn editor;
        cGameProcess game(project.Path(), SW_SHOW, c.argument);
        ASSERT_TRUE(game.Started()) << "CreateProcess error " << game.StartError();
        for (ExpectedBox box : c.boxes) {
            if (c.bLogFolder)
                box.textStart = project.Path() + box.textStart;
            game.Expect(box);
        }
        EXPECT_EQ(game.WaitExit(kStartMs), c.nCode);
        EXPECT_EQ(game.Boxes().size(), c.boxes.size());
        EXPECT_TRUE(game.Unexpected().empty()) << game.Unexpected().front().text;
        // A failed start-up that had told the editor of its start ends with value 0, never with 1.
        EXPECT_EQ(Codes(editor.Received()), c.bLogFolder ? "" : "(1,4,1)(0,4,0)");
    }
}

// "二重起動" answered はい asks the running game to end as its own quit does: it asks no quit question,
// declines a box of its own that is open (here its quit question), and keeps what it keeps at its
// end, its window place and the options its screen shows, also for a start in another project
// folder. A running game that does not take the request within a short time (its window thread
// stopped by the test) is ended by force all the same, keeping nothing. Each row's new start is the
// running game of the next row; the last one ends with the close box.
TEST(GameProcess, SecondStartEndsTheRunningGameOnYes)
{
    cGameProject first;
    cGameProject other;
    ASSERT_TRUE(first.Ready() && other.Ready());
    for (const cGameProject* lpProject : {&first, &other})
        ASSERT_TRUE(lpProject->WriteSystemIni({"Direct3D=1", "WindowMode=1"}));
    const auto windowPlace = [](const cGameProject& project) {
        cWindowPlacement place;
        const std::string file = project.Path() + "user_data\\Window.dat";
        return place.LoadFromPath(file.c_str()) == 1 ? POINT{place.m_nX, place.m_nY} : POINT{-1, -1};
    };
    // A game's window moved aside, as its player would move it.
    const auto moveTo = [](HWND hGame, int x, int y) {
        SetWindowPos(hGame, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        RECT rc{};
        return GetWindowRect(hGame, &rc) && rc.left == x && rc.top == y;
    };
    // A new start beside the running game: its question answered はい, the running game then ended.
    const auto startBeside = [](cGameProcess& running, cGameProcess& next, bool bFrontChecks) {
        ASSERT_TRUE(next.Started());
        next.Expect({kRestartCaption, "既に起動しています。", 0});
        ASSERT_TRUE(next.PumpUntil([&] { return !next.Boxes().empty(); }, kStartMs));
        const HWND hQuestion = next.Boxes().front().hBox;
        if (bFrontChecks) {
            // The question comes to the front, and stays above the running game's window when that
            // window comes forward after it (two games started at once: the first shows its window
            // late). (SetWindowPos on another thread's window returns once that thread has moved it.)
            const HWND hRunning = running.GameWindow();
            EXPECT_EQ(GetForegroundWindow(), hQuestion);
            SetForegroundWindow(hRunning);
            SetWindowPos(hRunning, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            HWND hAbove = GetTopWindow(nullptr);
            while (hAbove && hAbove != hQuestion && hAbove != hRunning)
                hAbove = GetWindow(hAbove, GW_HWNDNEXT);
            EXPECT_EQ(hAbove, hQuestion) << "the question fell behind the running game's window";
        }
        PostMessageA(hQuestion, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), 0);
        EXPECT_EQ(running.WaitExit(kExitMs), 0) << BoxesSeen(running);
        EXPECT_TRUE(running.Unexpected().empty()) << BoxesSeen(running);
    };

    // The first game on its options, the volume being chosen, its window moved, its quit question
    // open.
    cGameProcess a(first.Path(), SW_SHOWNORMAL, "");
    ASSERT_TRUE(a.Started());
    cStoryWalk walkA(a, first.Path());
    ASSERT_NO_FATAL_FAILURE(walkA.ToTitle());
    ASSERT_NO_FATAL_FAILURE(RaiseTheVolumeOnTheOptions(a, walkA, first.Path(), false));
    ASSERT_TRUE(moveTo(walkA.Window(), 20, 10));
    a.Expect({"終了確認", "終了しますか？", 0});
    PostMessageA(walkA.Window(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(a.PumpUntil([&] { return !a.Boxes().empty(); }, 10000)) << "the quit question";

    SCOPED_TRACE("a second start in the same folder");
    cGameProcess b(first.Path(), SW_SHOWNORMAL, "");
    ASSERT_NO_FATAL_FAILURE(startBeside(a, b, true));
    ExpectTheVolumeKept(first.Path());
    POINT place = windowPlace(first);
    EXPECT_TRUE(place.x == 20 && place.y == 10) << "the window place written: " << place.x << ", " << place.y;

    SCOPED_TRACE("a second start in another folder");
    const HWND hB = ShownInFront(b);
    ASSERT_NE(hB, nullptr);
    ASSERT_TRUE(moveTo(hB, 50, 30));
    cGameProcess c(other.Path(), SW_SHOWNORMAL, "");
    ASSERT_NO_FATAL_FAILURE(startBeside(b, c, false));
    place = windowPlace(first);
    EXPECT_TRUE(place.x == 50 && place.y == 30) << "the window place written: " << place.x << ", " << place.y;

    SCOPED_TRACE("a running game that does not take the request");
    const HWND hC = ShownInFront(c);
    ASSERT_NE(hC, nullptr);
    ASSERT_TRUE(moveTo(hC, 70, 40));
    HANDLE hWindowThread = OpenThread(THREAD_SUSPEND_RESUME, FALSE, GetWindowThreadProcessId(hC, nullptr));
    ASSERT_NE(hWindowThread, nullptr);
    SuspendThread(hWindowThread);
    cGameProcess d(other.Path(), SW_SHOWNORMAL, "");
    ASSERT_NO_FATAL_FAILURE(startBeside(c, d, false));
    CloseHandle(hWindowThread);
    place = windowPlace(other);
    EXPECT_EQ(place.x, -1) << "ended by force, it wrote nothing";
    const HWND hD = ShownInFront(d);
    ASSERT_NE(hD, nullptr);
    PostMessageA(hD, WM_CLOSE, 0, 0);
    EXPECT_EQ(d.WaitExit(kExitMs), 0) << AfterClose(hD, other.Path());
    EXPECT_EQ(d.Boxes().size(), 1u);
    EXPECT_TRUE(d.Unexpected().empty()) << BoxesSeen(d);
}

TEST(GameProcess, SecondStartDoesNotEndAProgramWithoutTheGameMark)
{
    cGameProject project;
    ASSERT_TRUE(project.Ready());
    // This test program holds the game's mutex and a window of the game's class, but carries no
    // string 1 "GAME".
    HANDLE hMutex = CreateMutexA(nullptr, FALSE, kGameMutexName);
    ASSERT_NE(hMutex, nullptr);
    WNDCLASSA wc{};
    wc.lpfnWndProc = &DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kGameClassName;
    ASSERT_TRUE(RegisterClassA(&wc));
    HWND hImpostor = CreateWindowExA(0, kGameClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance,
                                     nullptr);
    ASSERT_NE(hImpostor, nullptr);

    cGameProcess game(project.Path(), SW_SHOWNORMAL, "");
    ASSERT_TRUE(game.Started()) << "CreateProcess error " << game.StartError();
    game.Expect({kRestartCaption, "既に起動しています。", IDYES});
    game.Expect({kRestartCaption, kRestartFailedText, IDOK});
    // A start that could not end the running program failed.
    EXPECT_EQ(game.WaitExit(kStartMs), 1);
    EXPECT_EQ(game.Boxes().size(), 2u);
    EXPECT_TRUE(game.Unexpected().empty()) << game.Unexpected().front().text;
    EXPECT_TRUE(IsWindow(hImpostor));

    DestroyWindow(hImpostor);
    UnregisterClassA(kGameClassName, wc.hInstance);
    CloseHandle(hMutex);
}

// A window place stored by an earlier run holds only where the window's caption bar lies whole on a
// monitor's work area as the monitors are now. A place on a monitor since unplugged opens the window
// centred, where the title shows and Escape reaches it; a resizable window that would reach past the
// work area's bottom is moved up into it; a place inside is kept. A damaged file (cut short, or
// holding what the game never writes) is refused and the window opens where a first start opens
// it; the report log says why, and as the game ends the damaged file is kept beside the new one,
// told in the report log alone.
TEST(GameProcess, AStoredWindowPlaceHoldsOnlyWhereAMonitorShowsIt)
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoA(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor));
    const RECT work = monitor.rcWork;
    enum class Opens
    {
        Kept,
        MovedUp,
        Centred,
    };
    struct Case
    {
        const char* lpLabel;
        const char* lpWindowMode;
        POINT pt; // the place stored; for MovedUp, y counts up from the work area's bottom
        SIZE client; // the client size stored
        Opens opens;
        int32_t bMaximised = 0;
        size_t nCut = 0;              // the file cut to so many bytes
        const char* lpRefused = nullptr; // why the file is refused
    };
    const Case cases[] = {
        {"far away, as an unplugged monitor leaves it", "WindowMode=1", {5000, 5000}, {640, 480}, Opens::Centred},
        {"inside", "WindowMode=1", {10, 20}, {640, 480}, Opens::Kept},
        {"a resizable window past the bottom edge", "WindowMode=2", {30, 100}, {800, 600}, Opens::MovedUp},
        {"cut to 10 bytes", "WindowMode=1", {10, 20}, {640, 480}, Opens::Centred, 0, 10,
         "途中で切れているか、読めない値があります"},
        {"a maximised flag of 2", "WindowMode=2", {10, 20}, {640, 480}, Opens::Centred, 2, 0,
         "ゲームが書かない値 m_bMaximised = 2"},
        {"a width below 0", "WindowMode=1", {10, 20}, {-5, 480}, Opens::Centred, 0, 0, "ゲームが書かない値 m_nWidth = -5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpLabel);
        cGameProject project;
        ASSERT_TRUE(project.Ready());
        ASSERT_TRUE(project.WriteSystemIni({"Direct3D=1", c.lpWindowMode}));
        const POINT stored = {c.pt.x, c.opens == Opens::MovedUp ? work.bottom - c.pt.y : c.pt.y};
        CreateDirectoryA((project.Path() + "user_data").c_str(), nullptr);
        std::string bytes = cFileBytes::File(890)
                                .U32(5)
                                .I32(stored.x)
                                .I32(stored.y)
                                .I32(c.client.cx)
                                .I32(c.client.cy)
                                .I32(c.bMaximised)
                                .U32(0)
                                .Str();
        if (c.nCut)
            bytes.resize(c.nCut);
        const std::string windowFile = project.Path() + "user_data\\Window.dat";
        ASSERT_TRUE(WriteFileBytes(windowFile, bytes));
        const SIZE client = c.lpRefused ? SIZE{640, 480} : c.client;

        cGameProcess game(project.Path(), SW_SHOWNORMAL, "");
        ASSERT_TRUE(game.Started()) << "CreateProcess error " << game.StartError();
        HWND hGame = nullptr;
        ASSERT_TRUE(game.PumpUntil([&] { return (hGame = game.GameWindow()) != nullptr && IsWindowVisible(hGame); },
                                   kStartMs));
        RECT rc;
        RECT rcClient;
        ASSERT_TRUE(GetWindowRect(hGame, &rc));
        ASSERT_TRUE(GetClientRect(hGame, &rcClient));
        EXPECT_TRUE(rc.left >= work.left && rc.top >= work.top && rc.right <= work.right && rc.bottom <= work.bottom)
            << "window at [" << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom << "]";
        EXPECT_EQ(rcClient.right, client.cx);
        EXPECT_EQ(rcClient.bottom, client.cy);
        EXPECT_FALSE(IsZoomed(hGame));
        const int w = rc.right - rc.left;
        const int h = rc.bottom - rc.top;
        switch (c.opens) {
        case Opens::Kept:
            EXPECT_EQ(rc.left, stored.x);
            EXPECT_EQ(rc.top, stored.y);
            break;
        case Opens::MovedUp:
            EXPECT_EQ(rc.left, stored.x);
            EXPECT_EQ(rc.bottom, work.bottom);
            break;
        case Opens::Centred: {
            EXPECT_EQ(rc.left, work.left + (work.right - work.left - w) / 2);
            EXPECT_EQ(rc.top, work.top + (work.bottom - work.top - h) / 2);
            // The title shows in it once the game is in front: it draws only while it is active, and
            // on a loaded machine the start may not have made it so.
            EXPECT_TRUE(BringInFront(game, hGame, kStartMs));
            int nTitleW = 0, nTitleH = 0;
            const std::vector<unsigned> title = ReadBmp8(project.Path() + "bmp\\Title.bmp", &nTitleW, &nTitleH);
            ASSERT_EQ(nTitleW, 640);
            auto at = [](const std::vector<unsigned>& v, int x, int y) { return v[static_cast<size_t>(y) * 640 + x]; };
            std::vector<unsigned> shot;
            int sw = 0, sh = 0;
            EXPECT_TRUE(game.PumpUntil(
                [&] {
                    shot = CaptureClient(hGame, &sw, &sh);
                    return sw == 640 && sh == 480 && at(shot, 100, 60) == at(title, 100, 60) &&
                           at(shot, 600, 450) == at(title, 600, 450);
                },
                30000))
                << "the title; the window in front " << (GetForegroundWindow() == hGame) << ", the last capture in "
                << SaveCapture(shot, sw, sh, "stored-place-title");
            break;
        }
        }
        // Escape reaches the window: the title closes without a question.
        EXPECT_TRUE(TapKeyUntil(game, VK_ESCAPE, [&] { return !game.Running(); }, kExitMs))
            << AfterClose(hGame, project.Path());
        EXPECT_EQ(game.WaitExit(kExitMs), 0);
        EXPECT_TRUE(game.Boxes().empty()) << game.Boxes().front().text;
        WIN32_FIND_DATAA found;
        HANDLE hFind = FindFirstFileA((project.Path() + "user_data\\Window.damaged-*.dat").c_str(), &found);
        const std::string kept = hFind != INVALID_HANDLE_VALUE ? std::string("user_data\\") + found.cFileName : "";
        if (hFind != INVALID_HANDLE_VALUE)
            FindClose(hFind);
        if (!c.lpRefused) {
            EXPECT_EQ(kept, "") << "nothing kept";
            continue;
        }
        const std::string log = ReadFileBytes(project.Path() + "Report_Game.txt");
        EXPECT_NE(log.find(std::string("user_data\\Window.dat は使えません（") + c.lpRefused + "）"), std::string::npos) << log;
        EXPECT_NE(kept, "") << "the damaged file kept";
        EXPECT_EQ(ReadFileBytes(project.Path() + kept), bytes);
        EXPECT_NE(log.find(std::string("user_data\\Window.dat は使えないファイルでした（") + c.lpRefused +
                           "）。上書きする前に " + kept + " として残しました。"),
                  std::string::npos)
            << log;
        cWindowPlacement written;
        EXPECT_EQ(written.LoadFromPath(windowFile.c_str()), 1) << "the place written as the game ended";
    }
}

// A damaged window place that the game cannot replace (marked read-only): the first run keeps it
// beside itself as it ends and says so in its report log; the next run, which refuses the same
// bytes again, keeps no second copy and says nothing of one, only that the place was not saved.
TEST(GameProcess, ADamagedWindowPlaceThatCannotBeReplacedIsKeptOnceAcrossRuns)
{
    cGameProject project;
    ASSERT_TRUE(project.Ready());
    ASSERT_TRUE(project.WriteSystemIni({"Direct3D=1", "WindowMode=1"}));
    CreateDirectoryA((project.Path() + "user_data").c_str(), nullptr);
    const std::string windowFile = project.Path() + "user_data\\Window.dat";
    const std::string damaged = cFileBytes::File(890).U32(5).I32(10).Str();
    ASSERT_TRUE(WriteFileBytes(windowFile, damaged));
    ASSERT_TRUE(SetFileAttributesA(windowFile.c_str(), FILE_ATTRIBUTE_READONLY));
    const auto keptFiles = [&] {
        std::vector<std::string> kept;
        WIN32_FIND_DATAA found;
        HANDLE hFind = FindFirstFileA((project.Path() + "user_data\\Window.damaged-*.dat").c_str(), &found);
        if (hFind == INVALID_HANDLE_VALUE)
            return kept;
        do
            kept.push_back(project.Path() + "user_data\\" + found.cFileName);
        while (FindNextFileA(hFind, &found));
        FindClose(hFind);
        return kept;
    };
    const auto logLines = [&](const char* lpText) {
        size_t n = 0;
        const std::string log = ReadFileBytes(project.Path() + "Report_Game.txt");
        for (size_t at = log.find(lpText); at != std::string::npos; at = log.find(lpText, at + 1))
            ++n;
        return n;
    };
    for (int nRun = 0; nRun < 2; ++nRun) {
        SCOPED_TRACE(nRun);
        cGameProcess game(project.Path(), SW_SHOWNORMAL, "");
        ASSERT_TRUE(game.Started()) << "CreateProcess error " << game.StartError();
        HWND hGame = nullptr;
        ASSERT_TRUE(game.PumpUntil([&] { return (hGame = game.GameWindow()) != nullptr && IsWindowVisible(hGame); },
                                   kStartMs));
        EXPECT_TRUE(TapKeyUntil(game, VK_ESCAPE, [&] { return !game.Running(); }, kExitMs))
            << AfterClose(hGame, project.Path());
        EXPECT_EQ(game.WaitExit(kExitMs), 0);
        EXPECT_TRUE(game.Boxes().empty());
        EXPECT_EQ(logLines("上書きする前に"), nRun == 0 ? 1u : 0u);
        EXPECT_EQ(logLines("user_data\\Window.dat の保存に失敗しました！"), 1u);
    }
    const std::vector<std::string> kept = keptFiles();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadFileBytes(kept[0]), damaged);
    EXPECT_EQ(ReadFileBytes(windowFile), damaged);
    SetFileAttributesA(windowFile.c_str(), FILE_ATTRIBUTE_NORMAL);
    for (const std::string& file : kept)
        SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(GameProcess, TestPlayOfStage1ShowsTheStageWalksRightAndRunsUntilEscapeOnBothDrawingPaths)
{
    for (int nDirect3D : {1, 0}) {
        SCOPED_TRACE(nDirect3D ? "Direct3D" : "DirectDraw");
        cGameProject project;
        ASSERT_TRUE(project.Ready());
        const std::vector<HeroCell> hero = HeroCells(project.Path());
        ASSERT_FALSE(hero.empty());
        ASSERT_TRUE(project.WriteSystemIni({"Direct3D=" + std::to_string(nDirect3D), "WindowMode=1"}));
        cEditorStandIn editor;
        cGameProcess game(project.Path(), SW_SHOW, kStage1);
        ASSERT_TRUE(game.Started()) << "CreateProcess error " << game.StartError();
        ASSERT_TRUE(game.PumpUntil([&] { return !editor.Received().empty(); }, kStartMs));
        EXPECT_EQ(Codes(editor.Received()), "(1,4,1)");

        HWND hGame = nullptr;
        ASSERT_TRUE(game.PumpUntil([&] { return (hGame = game.GameWindow()) != nullptr && IsWindowVisible(hGame); },
                                   kStartMs));
        ASSERT_TRUE(BringInFront(game, hGame, kStartMs, true));
        // The stage shows once its start display is over: more than the clear colour and the texts.
        // On a crowded machine the software renderer behind Wine's Direct3D can take a minute to
        // show the stage: the waits end as soon as it shows, and a failure keeps its last capture.
        int w = 0, h = 0;
        int nColours = 0;
        std::vector<unsigned> shot;
        game.PumpUntil(
            [&] {
                shot = CaptureClient(hGame, &w, &h);
                nColours = ColourCount(shot);
                return nColours > 16;
            },
            kStartMs);
        EXPECT_EQ(w, 640);
        EXPECT_EQ(h, 480);
        EXPECT_GT(nColours, 16) << "the last capture in " << SaveCapture(shot, w, h, "test-play-colours");
        EXPECT_TRUE(game.Running());

        // The hero stands near the left of the screen; Right held walks it towards the middle, where
        // the view would start to follow. The hero's cell shows as drawn only when its transparent
        // colour is keyed out.
        int x0 = -1;
        game.PumpUntil([&] { return (x0 = FindHeroX(shot = CaptureClient(hGame, &w, &h), w, h, hero)) >= 0; },
                       kStartMs);
        ASSERT_GE(x0, 0) << "no hero in the capture; the last capture in "
                         << SaveCapture(shot, w, h, "test-play-hero");
        EXPECT_LT(x0, 160);
        // The hero shows already during the start display, which takes no keys: Right stays held
        // until the hero has moved or the time has passed.
        INPUT right{};
        right.type = INPUT_KEYBOARD;
        right.ki.wVk = VK_RIGHT;
        SendInput(1, &right, sizeof(right));
        int x1 = -1;
        game.PumpUntil([&] { return (x1 = FindHeroX(CaptureClient(hGame, &w, &h), w, h, hero)) > x0; }, kStartMs);
        right.ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(1, &right, sizeof(right));
        EXPECT_GT(x1, x0) << "Right held moves the hero right";
        // On DirectDraw the direct start's caption at y 456 shows in the text colour, palette entry
        // 241: the palette is loaded on that path too. (Wine's Direct3D font blends its edges and
        // need not hit the colour exactly.)
        if (!nDirect3D) {
            const std::vector<unsigned> frame = CaptureClient(hGame, &w, &h);
            ASSERT_EQ(frame.size(), 640u * 480u);
            const auto caption = frame.begin() + 456 * 640;
            EXPECT_NE(std::find(caption, caption + 16 * 640, PaletteColour(project.Path(), 241)), caption + 16 * 640)
                << "no text in the text colour";
        }

        // Escape goes to the window with the keyboard focus: the game window again, once its thread
        // has taken the activation.
        ASSERT_TRUE(BringInFront(game, hGame, 5000));
        HoldKey(game, VK_ESCAPE, 100);
        EXPECT_EQ(game.WaitExit(kExitMs), 0);
        EXPECT_EQ(Codes(editor.Received()), "(1,4,1)(0,4,1)");
        EXPECT_TRUE(game.Unexpected().empty()) << game.Unexpected().front().text;
    }
}

// Full screen needs the 640 x 480 modes that plain Xvfb lacks: the GameFullScreen suite runs inside
// a Wine virtual desktop, the editor stand-in and the game with it.
TEST(GameProcess, FullScreenRunsInsideAWineVirtualDesktop)
{
    RunInVirtualDesktop("GameFullScreen.*");
}

namespace {
// The size of the display's current mode.
SIZE DisplaySize()
{
    DEVMODEA mode{};
    mode.dmSize = sizeof(mode);
    if (!EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode))
        return SIZE{0, 0};
    return SIZE{static_cast<LONG>(mode.dmPelsWidth), static_cast<LONG>(mode.dmPelsHeight)};
}
} // namespace

// "WindowMode" 0: the game takes the display at 640 x 480 (on Direct3D, and on DirectDraw at 32 and
// 8 bits), shows the stage with the hero, and on Escape ends with 0 and gives the desktop its mode
// back.
TEST(GameFullScreen, TestPlayOfStage1OnEveryDrawingPath)
{
    if (!InVirtualDesktop())
        GTEST_SKIP() << "runs inside the virtual desktop only";
    const SIZE desktop = DisplaySize();
    ASSERT_EQ(desktop.cx, 1024);
    const std::vector<std::vector<std::string>> settings = {
        {"Direct3D=1", "WindowMode=0"}, {"Direct3D=0", "WindowMode=0", "Bpp=32"}, {"Direct3D=0", "WindowMode=0", "Bpp=8"}};
    for (const std::vector<std::string>& ini : settings) {
        SCOPED_TRACE(ini[0] + " " + ini.back());
        cGameProject project;
        ASSERT_TRUE(project.Ready());
        const std::vector<HeroCell> hero = HeroCells(project.Path());
        ASSERT_TRUE(project.WriteSystemIni(ini));
        cEditorStandIn editor;
        cGameProcess game(project.Path(), SW_SHOW, kStage1);
        ASSERT_TRUE(game.Started()) << "CreateProcess error " << game.StartError();
        ASSERT_TRUE(game.PumpUntil([&] { return !editor.Received().empty(); }, kStartMs));
        EXPECT_EQ(Codes(editor.Received()), "(1,4,1)");
        HWND hGame = nullptr;
        ASSERT_TRUE(game.PumpUntil([&] { return (hGame = game.GameWindow()) != nullptr && IsWindowVisible(hGame); },
                                   kStartMs));
        EXPECT_TRUE(game.PumpUntil([] { return DisplaySize().cx == 640 && DisplaySize().cy == 480; }, 10000))
            << DisplaySize().cx << " x " << DisplaySize().cy;
        ASSERT_TRUE(BringInFront(game, hGame, kStartMs, true));

        int w = 0, h = 0;
        int x0 = -1;
        std::vector<unsigned> shot;
        game.PumpUntil([&] { return (x0 = FindHeroX(shot = CaptureClient(hGame, &w, &h), w, h, hero)) >= 0; },
                       kStartMs);
        EXPECT_EQ(w, 640);
        EXPECT_EQ(h, 480);
        ASSERT_GE(x0, 0) << "no hero in the capture; the last capture in "
                         << SaveCapture(shot, w, h, "full-screen-hero");
        HoldKey(game, VK_ESCAPE, 100);
        EXPECT_EQ(game.WaitExit(kExitMs), 0);
        EXPECT_EQ(Codes(editor.Received()), "(1,4,1)(0,4,1)");
        EXPECT_TRUE(game.Unexpected().empty()) << game.Unexpected().front().text;
        EXPECT_TRUE(game.PumpUntil([&] { return DisplaySize().cx == desktop.cx && DisplaySize().cy == desktop.cy; },
                                   10000))
            << DisplaySize().cx << " x " << DisplaySize().cy;
    }
}

namespace {

// A visible dialog (class "#32770") of the process: captioned so, or, with no caption given, holding
// a child of the id.
HWND FindProcessDialog(DWORD nPid, const char* lpCaption, int nChildId)
{
    struct Search
    {
        DWORD pid;
        const char* caption;
        int child;
        HWND found;
    } search{nPid, lpCaption, nChildId, nullptr};
    EnumWindows(
        [](HWND h, LPARAM lp) -> BOOL {
            Search* s = reinterpret_cast<Search*>(lp);
            DWORD pid = 0;
            GetWindowThreadProcessId(h, &pid);
            char cls[64] = "", text[256] = "";
            GetClassNameA(h, cls, sizeof cls);
            if (pid != s->pid || lstrcmpA(cls, "#32770") != 0 || !IsWindowVisible(h))
                return TRUE;
            GetWindowTextA(h, text, sizeof text);
            if (s->caption ? lstrcmpA(text, s->caption) == 0 : GetDlgItem(h, s->child) != nullptr) {
                s->found = h;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Answers the game's file dialog of the caption as a person would: the path typed into its name box
// (none: the name it proposes is kept) and its OK button pressed, again each second while the dialog
// stays (a name typed while the dialog still sets itself up can be overwritten). True once the dialog
// has gone.
bool AnswerFileDialog(cGameProcess& game, const char* lpCaption, const std::string& path)
{
    HWND hDlg = nullptr;
    if (!game.PumpUntil([&] { return (hDlg = FindProcessDialog(game.Id(), lpCaption, 0)) != nullptr; }, 30000))
        return false;
    // The name is set and OK pressed once, then the dialog is given time to close. Setting the name
    // again while the dialog is still working on an OK (it browses into the file's folder and may
    // take sent messages meanwhile) would put the whole path back behind that folder: a name with
    // ':' in it, which the dialog refuses with a box of its own.
    // The dialog shows before the view of its folder is made; on a crowded machine a name given
    // before that was refused as one with ':' in it, as if taken behind a folder. The view's list is
    // waited for first (a dialog without one is answered after the wait all the same).
    game.PumpUntil(
        [&] {
            HWND hView = FindWindowExA(hDlg, nullptr, "SHELLDLL_DefView", nullptr);
            return !IsWindow(hDlg) || (hView && FindWindowExA(hView, nullptr, "SysListView32", nullptr));
        },
        10000);
    // The dialog is in the record of the game's boxes before it is answered (a dialog answered
    // between two looks of the record was missing from it on a crowded machine).
    game.PumpUntil(
        [&] {
            const std::vector<BoxRecord>& boxes = game.Boxes();
            return !IsWindow(hDlg) ||
                   std::any_of(boxes.begin(), boxes.end(), [&](const BoxRecord& box) { return box.hBox == hDlg; });
        },
        10000);
    for (int nTry = 0; nTry < 3; ++nTry) {
        if (!game.PumpUntil([&] { return !IsWindow(hDlg) || IsWindowEnabled(hDlg); }, 10000))
            return false;
        if (!IsWindow(hDlg))
            return true;
        HWND hName = GetDlgItem(hDlg, cmb13);
        if (!hName)
            hName = GetDlgItem(hDlg, edt1);
        if (hName && !path.empty()) {
            SendMessageA(hName, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
            char szName[MAX_PATH] = "";
            SendMessageA(hName, WM_GETTEXT, MAX_PATH, reinterpret_cast<LPARAM>(szName));
            if (path != szName)
                continue;
        }
        PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, IDOK)));
        if (game.PumpUntil([&] { return !IsWindow(hDlg); }, 10000))
            return true;
    }
    return !IsWindow(hDlg);
}

// Whether the cell is shown with its top-left anywhere in the rectangle (x0..x1, y0..y1).
bool CellShownIn(const std::vector<unsigned>& pixels, int w, int h, int x0, int x1, int y0, int y1,
                 const HeroCell& cell)
{
    for (int y = y0; y <= y1; ++y)
        if (CellShownOnRow(pixels, w, h, x0, x1, y, cell))
            return true;
    return false;
}

// A game started on a copy of the sample as a player starts it, in front, and walked to its title
// menu; what its window shows is read back from captures of its client area.
class cTitleStart : public cGameScreen
{
public:
    cTitleStart(cGameProcess& game, const std::string& project) : cGameScreen(game, project)
    {
        m_BigCursor = SheetCell(project + "bmp\\Accessory.bmp", 0, 0);
    }
    // Until the window shows the title's picture and a moment more for its menu; a failure fails the
    // test.
    void Start()
    {
        ASSERT_EQ(m_nTitleW, 640);
        ASSERT_TRUE(m_Game.Started()) << "CreateProcess error " << m_Game.StartError();
        m_hGame = ShownInFront(m_Game);
        ASSERT_NE(m_hGame, nullptr);
        ASSERT_TRUE(m_Game.PumpUntilSinceStart([&] { return TitlePicture(); }, kStartMs))
            << "the title" << Seen() << m_Game.StartLog();
        m_Game.Pump(1000);
    }
    // The title menu's cursor on the row.
    void ToRow(int nRow)
    {
        const auto row = [&] { return TitlePicture() ? TitleCursorRow(m_Shot, m_nW, m_nH, m_BigCursor) : -1; };
        ASSERT_TRUE(MoveCursorTo(m_Game, row, nRow, 30000)) << row() << Seen();
    }
    // "チャレンジ", the title's third row: the list with its cursor on the first stage.
    void ToChallengeList()
    {
        ASSERT_NO_FATAL_FAILURE(ToRow(2));
        const auto inList = [&] {
            return Capture() && m_Shot[60 * 640 + 100] != m_Title[60 * 640 + 100] &&
                   CellShownIn(m_Shot, m_nW, m_nH, 0, 600, 0, 440, m_BigCursor);
        };
        ASSERT_TRUE(HoldKeyUntil(m_Game, 'Z', inList, 30000)) << "the challenge list" << Seen();
        m_Game.Pump(300);
    }

private:
    HeroCell m_BigCursor;
};

} // namespace

// The whole game walked from its title on the sample in one run, by keys alone, with the game's own
// dialogs answered as a person would and the screens read back: "フリー" plays the stage file chosen
// in the file dialog, whose stage menu (Space) opens and closes, F1 saves the attempt as a replay
// through the save dialog, and the menu's "しゅうりょう" leads back to the title; "リプレイ" plays that
// file; "オプション" shows the options, whose name row asks the ranking name; "つづきから" shows the
// save slots; "チャレンジ" the stage select; "はじめから" the slots, then the world map, whose menu
// leads back to the title; "しゅうりょう" ends the game with 0. No message box is shown on the way, and
// the report log holds no error. The sample is walked as it ships (its System.ini and its System
// data, where Space opens the stage menu).
TEST(GameProcess, TheTitleWalkReachesEveryCommandsSceneAndTheScreensBehindThem)
{
    cGameProject project;
    ASSERT_TRUE(project.Ready());
    const std::vector<HeroCell> hero = HeroCells(project.Path());
    const std::string accessory = project.Path() + "bmp\\Accessory.bmp";
    const HeroCell bigCursor = SheetCell(accessory, 0, 0);
    const HeroCell arrow = SheetCell(accessory, 64, 0, 16);
    ASSERT_FALSE(hero.empty());
    ASSERT_FALSE(bigCursor.offsets.empty());
    ASSERT_FALSE(arrow.offsets.empty());
    int nTitleW = 0, nTitleH = 0;
    const std::vector<unsigned> title = ReadBmp8(project.Path() + "bmp\\Title.bmp", &nTitleW, &nTitleH);
    ASSERT_EQ(nTitleW, 640);
    const std::string stagePath = project.Path() + kStage1;
    const char kStageDialog[] = "ステージファイルの読み込み";
    const char kReplaySaveDialog[] = "リプレイファイルの保存";

    cEditorStandIn editor;
    cGameProcess game(project.Path(), SW_SHOW, "");
    ASSERT_TRUE(game.Started()) << "CreateProcess error " << game.StartError();
    HWND hGame = nullptr;
    ASSERT_TRUE(
        game.PumpUntil([&] { return (hGame = game.GameWindow()) != nullptr && IsWindowVisible(hGame); }, kStartMs));
    const auto focusGame = [&] { return BringInFront(game, hGame, 5000); };
    ASSERT_TRUE(BringInFront(game, hGame, kStartMs, true));

    int w = 0, h = 0;
    std::vector<unsigned> shot;
    const auto capture = [&] {
        shot = CaptureClient(hGame, &w, &h);
        return w == 640 && h == 480;
    };
    const auto titlePicture = [&] {
        return shot[60 * 640 + 100] == title[60 * 640 + 100] && shot[450 * 640 + 600] == title[450 * 640 + 600];
    };
    // The row of the title menu's cursor in the last capture, -1 while the title menu does not show.
    const auto shownTitleRow = [&] { return titlePicture() ? TitleCursorRow(shot, w, h, bigCursor) : -1; };
    const auto onTitleRow = [&](int nRow) { return shownTitleRow() == nRow; };
    // The same in a new capture.
    const auto titleCursor = [&] { return capture() ? shownTitleRow() : -1; };
    const auto titleRow = [&](int nRow) { return titleCursor() == nRow; };
    // The small menu cursor with its top-left somewhere on the rows y0..y1.
    const auto arrowIn = [&](int y0, int y1) { return capture() && CellShownIn(shot, w, h, 0, 600, y0, y1, arrow); };
    const auto heroShown = [&] { return capture() && FindHeroX(shot, w, h, hero) >= 0; };
    const auto dialogShown = [&](const char* lpCaption) {
        return FindProcessDialog(game.Id(), lpCaption, 0) != nullptr;
    };
    // Taps the key until done() holds, and still holds a moment later: a key released late, between
    // two slow frames, can move a cursor one row further.
    const auto moveUntil = [&](WORD wKey, const std::function<bool()>& done, DWORD nMs) {
        const DWORD nStart = GetTickCount();
        while (GetTickCount() - nStart < nMs) {
            if (!done() && !TapKeyUntil(game, wKey, done, nMs))
                return false;
            game.Pump(200);
            if (done())
                return true;
        }
        return false;
    };
    // Moves the title cursor to the row and holds Z until the title menu has gone from two frames in a
    // row (one capture may catch a frame half drawn), or the dialog of the caption shows (the game
    // waits for it with the title still on the screen).
    const auto choose = [&](int nRow, int nFrom, const char* lpDialog) {
        if (nRow != nFrom && !MoveCursorTo(game, titleCursor, nRow, kStartMs))
            return false;
        int nGone = 0;
        return HoldKeyUntil(game, 'Z',
                            [&] {
                                nGone = capture() && !onTitleRow(nRow) ? nGone + 1 : 0;
                                return (lpDialog && dialogShown(lpDialog)) || nGone >= 2;
                            },
                            10000);
    };
    // The stage menu (rows from y 272), opened by Space with its cursor on "つづける".
    const auto stageMenu = [&] { return arrowIn(272, 272 + 16 * 3); };
    const auto openStageMenu = [&] { return TapKeyUntil(game, VK_SPACE, stageMenu, 30000); };
    // Its first row, "しゅうりょう", leads to the title with the cursor on the row chosen last.
    const auto backToTitle = [&](int nRow) {
        return openStageMenu() && moveUntil(VK_UP, [&] { return arrowIn(272, 272); }, 10000) &&
               HoldKeyUntil(game, 'Z', [&] { return !stageMenu(); }, 10000) &&
               game.PumpUntil([&] { return titleRow(nRow); }, 30000);
    };

    const auto seen = [&] { return BoxesSeen(game); };
    ASSERT_TRUE(game.PumpUntil([&] { return titleRow(0); }, 30000)) << "the title menu" << seen();

    // "フリー": the stage file chosen in the dialog is played.
    game.Expect({kStageDialog, "", 0});
    ASSERT_TRUE(choose(3, 0, kStageDialog)) << seen();
    ASSERT_TRUE(AnswerFileDialog(game, kStageDialog, stagePath)) << "the stage file dialog" << seen();
    ASSERT_TRUE(focusGame()) << seen();
    ASSERT_TRUE(game.PumpUntil(heroShown, 30000)) << "the free play of stage 1" << seen();
    // The pause: Space opens the stage menu on "つづける", which Z closes.
    ASSERT_TRUE(openStageMenu()) << "the stage menu" << seen();
    ASSERT_TRUE(HoldKeyUntil(game, 'Z', [&] { return !stageMenu() && FindHeroX(shot, w, h, hero) >= 0; }, 10000))
        << "the stage again" << seen();
    // F1 saves the attempt through the save dialog, under the name it proposes: the world's name
    // ("Grass" of Grass-1) and the time, in user_data\rplk\.
    game.Expect({kReplaySaveDialog, "", 0});
    ASSERT_TRUE(TapKeyUntil(game, VK_F1, [&] { return dialogShown(kReplaySaveDialog); }, kStartMs)) << seen();
    ASSERT_TRUE(AnswerFileDialog(game, kReplaySaveDialog, "")) << "the replay save dialog" << seen();
    std::string replayPath;
    ASSERT_TRUE(game.PumpUntil(
        [&] {
            WIN32_FIND_DATAA found{};
            HANDLE hFind = FindFirstFileA((project.Path() + "user_data\\rplk\\*.rplk_890").c_str(), &found);
            if (hFind == INVALID_HANDLE_VALUE)
                return false;
            FindClose(hFind);
            replayPath = project.Path() + "user_data\\rplk\\" + found.cFileName;
            return true;
        },
        5000))
        << "no replay saved" << seen();
    EXPECT_EQ(replayPath.find(project.Path() + "user_data\\rplk\\Grass__"), 0u) << replayPath;
    ASSERT_TRUE(focusGame()) << seen();
    ASSERT_TRUE(backToTitle(3)) << "the title from the stage menu" << seen();

    // "リプレイ": the saved file plays the stage again.
    game.Expect({kReplayLoadDialog, "", 0});
    ASSERT_TRUE(choose(4, 3, kReplayLoadDialog)) << seen();
    ASSERT_TRUE(AnswerFileDialog(game, kReplayLoadDialog, replayPath)) << "the replay load dialog" << seen();
    ASSERT_TRUE(focusGame()) << seen();
    ASSERT_TRUE(game.PumpUntil(heroShown, 30000)) << "the replay" << seen();
    ASSERT_TRUE(backToTitle(4)) << "the title from the replay" << seen();

    // "オプション": the option list (cursor at x 48 from y 96); its fifth row asks the ranking name,
    // which user_data\Option.dat keeps once the scene is left. The name is pasted with control
    // characters, which the field drops, so that the next start reads the options back.
    ASSERT_TRUE(choose(5, 4, nullptr)) << seen();
    ASSERT_TRUE(game.PumpUntil([&] { return capture() && CellShown(shot, w, h, 48, 96, arrow); }, 30000))
        << "the options" << seen();
    ASSERT_TRUE(
        moveUntil(VK_DOWN, [&] { return capture() && CellShown(shot, w, h, 48, 96 + 16 * 4, arrow); }, 10000))
        << seen();
    game.Expect({"", "登録名", 0});
    HWND hName = nullptr;
    ASSERT_TRUE(HoldKeyUntil(
        game, 'Z', [&] { return (hName = FindProcessDialog(game.Id(), nullptr, IDC_NAME_EDIT)) != nullptr; }, 10000))
        << "the name entry" << seen();
    // Ctrl+V reaches the field once the box is the foreground window and its thread has put the
    // focus in the field: the box is found as soon as it is made, some time before on a busy machine.
    const auto fieldTakesKeys = [&] {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        return GetForegroundWindow() == hName &&
               GetGUIThreadInfo(GetWindowThreadProcessId(hName, nullptr), &info) &&
               info.hwndFocus == GetDlgItem(hName, IDC_NAME_EDIT);
    };
    ASSERT_TRUE(game.PumpUntil(fieldTakesKeys, 10000)) << "the name field in front" << seen();
    PasteText(hName, "k\te\x01s");
    char shown[16] = "";
    ASSERT_TRUE(game.PumpUntil(
        [&] {
            GetDlgItemTextA(hName, IDC_NAME_EDIT, shown, sizeof(shown));
            return std::string(shown) == "kes";
        },
        10000))
        << "the field shows \"" << shown << "\"" << seen();
    PostMessageA(hName, WM_COMMAND, MAKEWPARAM(IDC_NAME_OK, BN_CLICKED), 0);
    ASSERT_TRUE(game.PumpUntil([&] { return !IsWindow(hName); }, 10000)) << seen();
    ASSERT_TRUE(focusGame()) << seen();
    ASSERT_TRUE(TapKeyUntil(game, 'X', [&] { return titleRow(5); }, 30000)) << "the title from the options" << seen();
    EXPECT_NE(ReadFileBytes(project.Path() + "user_data\\Option.dat").find(std::string("kes", 4)), std::string::npos);

    // "つづきから": the slot list over the title picture (rows from y 160); X goes back.
    ASSERT_TRUE(choose(1, 5, nullptr)) << seen();
    ASSERT_TRUE(game.PumpUntil([&] { return arrowIn(160, 160) && titlePicture(); }, 10000)) << "the slots" << seen();
    ASSERT_TRUE(TapKeyUntil(game, 'X', [&] { return titleRow(1); }, 10000)) << seen();

    // "チャレンジ": the stage select with its cursor, away from the title; X goes back.
    ASSERT_TRUE(choose(2, 1, nullptr)) << seen();
    ASSERT_TRUE(game.PumpUntil(
        [&] { return capture() && !titlePicture() && CellShownIn(shot, w, h, 0, 600, 0, 440, bigCursor); }, 30000))
        << "the stage select" << seen();
    ASSERT_TRUE(TapKeyUntil(game, 'X', [&] { return titleRow(2); }, 30000)) << seen();

    // "はじめから": the slot list, whose first (free) slot leads to the world map with the walker at
    // (288, 224); X there opens the map menu (rows from (264, 192)), whose "タイトルへ" (row 1) asks
    // with the cursor on "やっぱりやめる" (rows from y 224, further left); the row above leads to
    // the title.
    const HeroCell walker[2] = {SheetCell(accessory, 0, 64), SheetCell(accessory, 32, 64)};
    ASSERT_TRUE(choose(0, 2, nullptr)) << seen();
    ASSERT_TRUE(game.PumpUntil([&] { return arrowIn(160, 160) && titlePicture(); }, 10000)) << "new slots" << seen();
    const auto onMap = [&] {
        return CellShown(shot, w, h, 288, 224, walker[0]) || CellShown(shot, w, h, 288, 224, walker[1]);
    };
    ASSERT_TRUE(TapKeyUntil(game, 'Z', [&] { return capture() && onMap(); }, 30000)) << "the world map" << seen();
    const auto mapMenuRow = [&](int nRow) { return capture() && CellShown(shot, w, h, 264, 192 + 16 * nRow, arrow); };
    // X is tapped only until the map starts to go: a second press would close the menu again.
    ASSERT_TRUE(TapKeyUntil(game, 'X', [&] { return capture() && !onMap(); }, 10000)) << seen();
    ASSERT_TRUE(game.PumpUntil([&] { return mapMenuRow(0); }, 30000)) << "the map menu" << seen();
    ASSERT_TRUE(moveUntil(VK_UP, [&] { return mapMenuRow(1); }, 10000)) << seen();
    const auto confirmRow = [&](int nRow) {
        return capture() && CellShownOnRow(shot, w, h, 0, 260, 224 + 16 * nRow, arrow);
    };
    ASSERT_TRUE(HoldKeyUntil(game, 'Z', [&] { return confirmRow(1); }, 10000)) << "the title question" << seen();
    ASSERT_TRUE(moveUntil(VK_UP, [&] { return confirmRow(0); }, 10000)) << seen();
    ASSERT_TRUE(HoldKeyUntil(game, 'Z', [&] { return !confirmRow(0); }, 10000)) << seen();
    ASSERT_TRUE(game.PumpUntil([&] { return titleRow(0); }, 30000)) << "the title from the map" << seen();

    // "しゅうりょう" ends the game (Z is tapped until the window has gone: a press lost between two
    // slow frames chooses the same row again).
    ASSERT_TRUE(MoveCursorTo(game, titleCursor, 6, kStartMs)) << seen();
    ASSERT_TRUE(TapKeyUntil(game, 'Z', [&] { return !IsWindow(hGame); }, 30000)) << seen();
    EXPECT_EQ(game.WaitExit(kExitMs), 0);
    EXPECT_TRUE(game.Unexpected().empty()) << game.Unexpected().front().text;
    EXPECT_EQ(Codes(editor.Received()), "(1,4,1)(0,4,1)");
    // The report log tells the system and the display, and no failure.
    const std::vector<std::string> lines = ReadFileLines(project.Path() + "Report_Game.txt");
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines)
        for (const char* lpMark : {"Err", "失敗", "破損", "ません", "でない", "壊れ", "大きすぎ", "不足", "!="})
            EXPECT_EQ(line.find(lpMark), std::string::npos) << line;
}

// A story that ends at a world's clear (the map event's "ゲームクリア" "タイトルへ戻る", which the
// sample gives its last world; here the first world, whose stage a walk can clear, is given it)
// saves itself before the title, as it does on reaching the map: "つづきから" then shows the world
// cleared (a step left of it, which the walker stands on), and the slot holds its clear and result.
TEST(GameProcess, AStoryFinishedAtAWorldsClearIsContinuedFromThatClear)
{
    cGameProject project;
    ASSERT_TRUE(project.Ready());
    ASSERT_TRUE(project.WriteSystemIni({"Direct3D=1", "WindowMode=1"}));
    const std::string mapFile = project.Path() + "data\\WorldMap.dat";
    {
        cWorldMap map;
        ASSERT_EQ(map.LoadFromPath(mapFile.c_str()), 1);
        int nPages = 0;
        for (cWorldEvent& event : map.m_vEvents)
            for (cWorldEventPage& page : event.m_vPages)
                if (page.m_nWorldNo == 1) {
                    page.m_nGameClear = kGameClearToTitle;
                    ++nPages;
                }
        ASSERT_EQ(nPages, 1);
        ASSERT_EQ(map.SaveToPath(mapFile.c_str()), 1);
    }

    cGameProcess game(project.Path(), SW_SHOWNORMAL, "");
    ASSERT_TRUE(game.Started()) << "CreateProcess error " << game.StartError();
    const auto seen = [&] { return BoxesSeen(game); };
    cStoryWalk walk(game, project.Path());
    ASSERT_NO_FATAL_FAILURE(walk.ToTitle());
    ASSERT_NO_FATAL_FAILURE(walk.NewStoryToMap());
    ASSERT_NO_FATAL_FAILURE(walk.EnterFirstWorld());
    std::string walked;
    ASSERT_TRUE(walk.WalkStageToItsEnd([&] { return walk.TitleShown(); }, &walked)) << "the title; " << walked;
    const std::string slotFile = project.Path() + "user_data\\story\\Story01.dat";
    ASSERT_NE(ReadFileBytes(slotFile), "") << "nothing saved" << seen();

    // "つづきから", the title menu's second row: the slot list, whose first slot leads to the map.
    const HeroCell bigCursor = SheetCell(project.Path() + "bmp\\Accessory.bmp", 0, 0);
    const auto titleCursor = [&] {
        return walk.Capture() && walk.TitleShown() ? TitleCursorRow(walk.Shot(), 640, 480, bigCursor) : -1;
    };
    // A tap of the walk that fell on the title's first frames opened "はじめから"'s slot list: X
    // goes back to the menu.
    ASSERT_TRUE(game.PumpUntil([&] { return titleCursor() >= 0; }, 5000) ||
                TapKeyUntil(game, 'X', [&] { return titleCursor() >= 0; }, 10000))
        << "the title menu" << seen();
    ASSERT_TRUE(MoveCursorTo(game, titleCursor, 1, 30000)) << titleCursor() << seen();
    ASSERT_TRUE(HoldKeyUntil(game, 'Z', [&] { return titleCursor() < 0; }, 10000)) << "the slot list" << seen();
    game.Pump(300);
    // Z on the slot is tapped only until the title starts to go, and the map is then waited for:
    // the walker stands on the world, which may be played again, and a press that came once the map
    // walks (before a capture of a slow machine showed it) asked whether to enter it, a question
    // that Left does not leave.
    ASSERT_TRUE(TapKeyUntil(game, 'Z', [&] { return walk.Capture() && !walk.TitleShown(); }, 30000))
        << "the slot's story" << seen();
    ASSERT_TRUE(game.PumpUntil([&] { return walk.OnMap(); }, 30000)) << "the world map" << seen();
    // Left from the world: the world drawn cleared on the walker's row (a held key may carry the
    // walker more than one cell on a slow machine).
    ASSERT_TRUE(HoldKeyUntil(game, VK_LEFT, [&] { return walk.OnMap() && walk.ClearedOnWalkerRow(); }, 30000))
        << "the first world cleared" << seen() << "; the last frame in "
        << SaveCapture(walk.Shot(), 640, 480, "continued-map-last");

    game.Expect({"終了確認", "終了しますか？", IDYES});
    PostMessageA(walk.Window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(game.WaitExit(kExitMs), 0) << seen();
    EXPECT_TRUE(game.Unexpected().empty()) << seen();
    cStorySave saved;
    ASSERT_EQ(saved.LoadFromPath(slotFile.c_str()), 1);
    EXPECT_EQ(saved.m_vWorldClear.At(1), 1);
    EXPECT_EQ(saved.m_vResults.Size(), 1) << "the world's result";
}

// The options as the game ends on their screen: the sound volume (the third row) raised with Up and
// either kept with Z and the game ended with Escape, or still being chosen when the game is ended
// with the close box or by the end of the Windows session; "終了しますか？" answered "はい". Option.dat
// holds the volume the screen showed (it was written only when the options were left for the title),
// and Window.dat the window's place.
TEST(GameProcess, TheOptionsShownWhenTheGameEndsAreKept)
{
    enum class End
    {
        Escape,
        CloseBox,
        // The end of the Windows session: its question is the quit question, and the game ends
        // before it answers WM_ENDSESSION (the system then ends the process).
        Session,
    };
    struct Case
    {
        const char* lpLabel;
        bool bKept;
        End end;
    };
    const Case cases[] = {{"kept, then Escape", true, End::Escape},
                          {"still being chosen, then the close box", false, End::CloseBox},
                          {"still being chosen, then the session's end", false, End::Session}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpLabel);
        cGameProject project;
        ASSERT_TRUE(project.Ready());
        ASSERT_TRUE(project.WriteSystemIni({"Direct3D=1", "WindowMode=1"}));

        cGameProcess game(project.Path(), SW_SHOWNORMAL, "");
        ASSERT_TRUE(game.Started()) << "CreateProcess error " << game.StartError();
        const auto seen = [&] { return BoxesSeen(game); };
        cStoryWalk walk(game, project.Path());
        ASSERT_NO_FATAL_FAILURE(walk.ToTitle());
        ASSERT_NO_FATAL_FAILURE(RaiseTheVolumeOnTheOptions(game, walk, project.Path(), c.bKept));

        RECT rcPlace{};
        ASSERT_TRUE(GetWindowRect(walk.Window(), &rcPlace));
        // A first start writes no window place: the end writes it.
        ASSERT_FALSE(FileExists(project.Path() + "user_data\\Window.dat"));
        game.Expect({"終了確認", "終了しますか？", IDYES});
        if (c.end == End::Escape) {
            ASSERT_TRUE(TapKeyUntil(game, VK_ESCAPE, [&] { return !game.Boxes().empty(); }, 10000)) << seen();
        } else if (c.end == End::CloseBox) {
            PostMessageA(walk.Window(), WM_CLOSE, 0, 0);
        } else {
            bool bAnswered = false;
            EXPECT_TRUE(EndSessionOf(game.Id(), [&] { game.Pump(50); }, 30000, &bAnswered)) << seen();
            EXPECT_TRUE(bAnswered) << seen();
        }
        EXPECT_EQ(game.WaitExit(kExitMs), 0) << seen();
        EXPECT_EQ(game.Boxes().size(), 1u) << seen();
        ExpectTheVolumeKept(project.Path());
        cWindowPlacement place;
        ASSERT_EQ(place.LoadFromPath((project.Path() + "user_data\\Window.dat").c_str()), 1) << "the window place";
        EXPECT_EQ(place.m_nX, rcPlace.left);
        EXPECT_EQ(place.m_nY, rcPlace.top);
    }
}

// The game's rule for a file it cannot use during play, walked through the real program on damaged
// copies of the sample: each failure shows its boxes, answered here by their texts, and the game then
// either goes on where the player was (a key still changes the screen, and the close asks as usual)
// or ends within 10 s of the last answer (with 1 where its start-up stopped, else 0). One failure is one box, with what is wrong: a box
// the table does not name fails the row.
TEST(GameDamage, EachDamagedFileIsToldAndTheGameGoesOnOrEnds)
{
    // Where the player goes: the title alone, the title's "リプレイ" with the file of the row chosen in
    // its dialog, the title's "チャレンジ" with its first stage chosen, the title's "フリー" with the
    // file of the row chosen in its dialog, onto the first world's flag on the map (the entry loads
    // the stage, then asks), or into the first stage from that question (until its hero shows, when
    // no box is expected).
    enum class Route { Title, Replay, Challenge, Free, MapFlag, Stage1 };
    struct Case
    {
        const char* lpLabel;
        const char* lpFile; // relative to the project
        std::string bytes;  // the file's new contents; "-" removes it, "" cuts it to 300 bytes
        Route route;
        std::vector<ExpectedBox> boxes;
        bool bGoesOn;
        std::vector<std::string> ini = {"Direct3D=1", "WindowMode=1"};
    };
    const std::string junk("\x72\x03\x00\x00\x09", 5);
    // A ranking file of data version 890 whose set claims 0xFFFFFFFF rankings.
    const std::string rankings("\x7a\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xff\xff\xff\xff", 16);
    // The launcher is captioned with the game's title; a replay file cut right after its stage holds
    // the bytes of the stage file.
    std::string launcherCaption;
    std::string stageOnly;
    std::string flaggedSave;
    // Stage 1 of the sample without its hero.
    std::string stageWithoutPlayer;
    {
        cGameProject sample;
        cStage stage;
        ASSERT_EQ(stage.LoadFromPath((sample.Path() + kStage1).c_str()), 1);
        int x = 0, y = 0;
        ASSERT_TRUE(stage.FindPlayer(x, y));
        stage.m_vCharaGrid.At(stage.CellIndex(x, y)) = cEdChara();
        const std::string path = sample.Path() + "data\\stgk\\Nobody.stgk_890";
        ASSERT_EQ(stage.SaveToPath(path.c_str()), 1);
        stageWithoutPlayer = ReadFileBytes(path);
        ASSERT_FALSE(stageWithoutPlayer.empty());
    }
    {
        cGameProject sample;
        cSystemData sys;
        ASSERT_TRUE(sys.LoadFromPath((sample.Path() + "data\\System.dat").c_str()));
        launcherCaption = sys.m_strTitle;
        stageOnly = ReadFileBytes(sample.Path() + kStage1);
        ASSERT_FALSE(stageOnly.empty());
        // A story save as a new game of the sample writes it, with its first flag (the stock's, at
        // offset 8) set to 2, which no game writes.
        const cSystemData savedSystem = g_SystemData;
        const cWorldMap savedMap = g_WorldMap;
        const cStorySave savedStory = g_StorySave;
        g_SystemData = sys;
        ASSERT_TRUE(g_WorldMap.LoadFromPath((sample.Path() + "data\\WorldMap.dat").c_str()));
        StartNewStory();
        GetLocalTime(&g_StorySave.m_stSaved);
        const std::string savePath = sample.Path() + "Story.dat";
        EXPECT_TRUE(g_StorySave.SaveToPath(savePath.c_str()));
        flaggedSave = ReadFileBytes(savePath);
        g_SystemData = savedSystem;
        g_WorldMap = savedMap;
        g_StorySave = savedStory;
        ASSERT_GT(flaggedSave.size(), 20u);
        flaggedSave[8] = 2;
    }
    // A picture whose header claims 60000 x 60000 pixels.
    std::string hugePicture;
    {
        cGameProject sample;
        hugePicture = ReadFileBytes(sample.Path() + "bmp\\back\\Meadow.bmp");
        ASSERT_GE(hugePicture.size(), 26u);
        for (size_t nOffset : {18, 22})
            for (int i = 0; i < 4; ++i)
                hugePicture[nOffset + i] = static_cast<char>((60000u >> (8 * i)) & 0xFF);
    }
    const char kStageLoadDialog[] = "ステージファイルの読み込み";
    const char kDamagedText[] = "\nファイルが壊れています（途中で切れているか、読めない値があります）。";
    const Case cases[] = {
        // A stage that cannot be loaded, on each way into it: one box, with what is wrong.
        {"a cut stage file entered from the map", kStage1, "", Route::MapFlag,
         {{"エラー", "ステージファイル data\\stgk\\Grass-1.stgk_890 が破損しています！", IDOK}}, true},
        {"a cut challenge stage chosen in the list", "data\\stgk\\01-1.stgk_890", "", Route::Challenge,
         {{"エラー", "ステージファイル data\\stgk\\01-1.stgk_890 が破損しています！", IDOK}}, true},
        // A file chosen in the game's dialog: told, and the player is back on the title.
        {"a cut stage file chosen for free play", kStage1, "", Route::Free,
         {{kStageLoadDialog, "", 0}, {"エラー", "ステージファイル data\\stgk\\Grass-1.stgk_890 が破損しています！", IDOK}},
         true},
        {"a stage without its hero chosen for free play", kStage1, stageWithoutPlayer, Route::Free,
         {{kStageLoadDialog, "", 0}, {"エラー", "主人公が配置されていないのでプレイできません！", IDOK}},
         true},
        {"a damaged database table at the start", "data\\database\\Anime.dat", junk, Route::Title,
         {{"エラー", std::string("data\\database\\Anime.dat の読み込みに失敗しました！") + kDamagedText, IDOK}},
         false},
        // A background picture that is there but cannot be read is told; the stage plays on.
        {"a stage background claiming 60000 x 60000", "bmp\\back\\Meadow.bmp", hugePicture, Route::Stage1,
         {{"エラー", std::string("bmp\\back\\Meadow.bmp の読み込みに失敗！") + kDamagedText, IDOK}}, true},
        // A stage to start that is not there is told; the title opens.
        {"System.ini's FreeStage naming no file", "data\\stgk\\Grass-1.stgk_890", "keep", Route::Title,
         {{"エラー", "「data\\stgk\\None.stgk」の読み込みに失敗しました！\nファイルが見つかりません。", IDOK}},
         true,
         {"Direct3D=1", "WindowMode=1", "FreeStage=data\\stgk\\None.stgk"}},
        {"a missing character picture", "bmp\\Character1.bmp", "-", Route::Stage1,
         {{"エラー", "bmp\\Character1.bmp の読み込みに失敗！\nファイルが見つかりません。", IDOK}}, false},
        {"a missing sound", "wave\\Jump.wav", "-", Route::Title, {}, true},
        // Its defaults mean the launcher and full screen, which plain Xvfb cannot give: a window.
        {"a missing System.ini", "System.ini", "-", Route::Title,
         {{"エラー", "System.ini の読み込みに失敗しました", IDOK},
          {launcherCaption, "詳細な設定", IDC_LAUNCH_START},
          {"エラー", "フルスクリーン表示に切り替えられませんでした", IDOK}},
         true},
        {"damaged options", "user_data\\Option.dat", junk, Route::Title, {}, true},
        {"damaged key configuration", "user_data\\KeyConfig.dat", junk, Route::Title, {}, true},
        {"damaged window placement", "user_data\\Window.dat", junk, Route::Title, {}, true},
        {"a damaged story save", "user_data\\story\\Story01.dat", junk, Route::MapFlag, {}, true},
        // An empty slot too: the new game takes it.
        {"a story save holding a flag of 2", "user_data\\story\\Story01.dat", flaggedSave, Route::MapFlag, {},
         true},
        {"damaged challenge records", "user_data\\challenge\\Challenge.dat", junk, Route::Title, {}, true},
        {"a ranking count beyond the file", "user_data\\story\\Grass.rkg", rankings, Route::MapFlag, {}, true},
        {"a replay cut after its stage", "user_data\\rplk\\Cut.rplk_890", stageOnly, Route::Replay,
         {{kReplayLoadDialog, "", 0}, {"エラー", "リプレイファイル ", IDOK}},
         true},
        // The launcher asks again, as on a first start.
        // Its start button keeps the damaged file before writing the choice.
        {"a damaged launcher choice", "user_data\\Boot.dat", junk, Route::Title,
         {{launcherCaption, "詳細な設定", IDC_LAUNCH_START},
          {"ファイルの保管", "user_data\\Boot.dat は使えないファイルでした（途中で切れているか、読めない値があります）。\n上書きする前に "
                   "user_data\\Boot.damaged-",
           IDOK}},
         true,
         {"Direct3D=2", "WindowMode=1"}},
        // Music that cannot be played is left out, as a missing sound is.
        {"a cut stage song", "bgm\\Stage.ogg", "", Route::Stage1, {}, true},
        {"a missing title song", "bgm\\Title.ogg", "-", Route::Title, {}, true},
        {"a missing common palette", "data\\CommonPalette.cpltk", "-", Route::Title,
         {{"エラー", "data\\CommonPalette.cpltk の読み込みに失敗しました！\nファイルが見つかりません。", IDOK}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpLabel);
        cGameProject project;
        ASSERT_TRUE(project.Ready());
        ASSERT_TRUE(project.WriteSystemIni(c.ini));
        const std::string file = project.Path() + c.lpFile;
        if (c.bytes == "keep") {
        } else if (c.bytes == "-") {
            ASSERT_TRUE(DeleteFileA(file.c_str()));
        } else if (c.bytes.empty()) {
            ASSERT_TRUE(WriteFileBytes(file, ReadFileBytes(file).substr(0, 300)));
        } else {
            for (const char* lpFolder : {"user_data", "user_data\\story", "user_data\\challenge", "user_data\\rplk"})
                CreateDirectoryA((project.Path() + lpFolder).c_str(), nullptr);
            ASSERT_TRUE(WriteFileBytes(file, c.bytes));
        }
        const std::string accessory = project.Path() + "bmp\\Accessory.bmp";
        const HeroCell walker[2] = {SheetCell(accessory, 0, 64), SheetCell(accessory, 32, 64)};
        const HeroCell arrow = SheetCell(accessory, 64, 0, 16);
        const HeroCell bigCursor = SheetCell(accessory, 0, 0);
        const std::vector<HeroCell> hero = HeroCells(project.Path());
        int nTitleW = 0, nTitleH = 0;
        const std::vector<unsigned> title = ReadBmp8(project.Path() + "bmp\\Title.bmp", &nTitleW, &nTitleH);
        ASSERT_EQ(nTitleW, 640);

        cGameProcess game(project.Path(), SW_SHOWNORMAL, "");
        ASSERT_TRUE(game.Started()) << "CreateProcess error " << game.StartError();
        for (const ExpectedBox& box : c.boxes)
            game.Expect(box);
        const auto seen = [&] { return BoxesSeen(game); };
        const auto answered = [&] { return game.Boxes().size() >= c.boxes.size(); };
        HWND hGame = nullptr;
        int w = 0, h = 0;
        std::vector<unsigned> shot;
        const auto capture = [&] {
            shot = CaptureClient(hGame, &w, &h);
            return w == 640 && h == 480;
        };
        const auto onMap = [&] {
            return capture() && (CellShown(shot, w, h, 288, 224, walker[0]) || CellShown(shot, w, h, 288, 224, walker[1]));
        };
        const auto cursorOn = [&](int nRow) {
            return capture() && CellShownOnRow(shot, w, h, 160, 320, 260 + 16 * nRow, arrow);
        };
        // A start-up that cannot go on ends after its boxes, whether its window showed or not.
        const bool bViaMap = c.route == Route::MapFlag || c.route == Route::Stage1;
        if (c.route != Route::Title || c.bGoesOn) {
            hGame = ShownInFront(game);
            ASSERT_NE(hGame, nullptr) << seen();
            // The title ends the start, which goes on after the window shows (pictures, fonts, sounds,
            // the title's first frames with Direct3D's shaders made on the processor): 10 s on a busy
            // 8-core machine, over 30 s on two busy cores. It is waited for within the start's time.
            ASSERT_TRUE(game.PumpUntilSinceStart(
                [&] { return capture() && shot[60 * 640 + 100] == title[60 * 640 + 100]; }, kStartMs))
                << "the title" << seen() << game.StartLog() << TitleCheckSeen(shot, w, h, title);
            game.Pump(1000);
        }
        const auto titleCursor = [&] { return capture() ? TitleCursorRow(shot, w, h, bigCursor) : -1; };
        if (c.route == Route::Replay || c.route == Route::Free) {
            // Down to "リプレイ" (the title menu's fifth row) or "フリー" (the fourth), then Z until
            // its dialog shows.
            const char* lpDialog = c.route == Route::Replay ? kReplayLoadDialog : kStageLoadDialog;
            ASSERT_TRUE(MoveCursorTo(game, titleCursor, c.route == Route::Replay ? 4 : 3, 30000))
                << titleCursor() << seen();
            ASSERT_TRUE(HoldKeyUntil(
                game, 'Z', [&] { return FindProcessDialog(game.Id(), lpDialog, 0) != nullptr; }, 30000))
                << "the cursor on row " << titleCursor() << seen();
            ASSERT_TRUE(AnswerFileDialog(game, lpDialog, file)) << seen();
        }
        if (c.route == Route::Challenge) {
            // "チャレンジ", the third row: the list with its cursor on the first stage, which Z chooses.
            ASSERT_TRUE(MoveCursorTo(game, titleCursor, 2, 30000)) << titleCursor() << seen();
            const auto inList = [&] {
                return capture() && shot[60 * 640 + 100] != title[60 * 640 + 100] &&
                       CellShownIn(shot, w, h, 0, 600, 0, 440, bigCursor);
            };
            ASSERT_TRUE(HoldKeyUntil(game, 'Z', inList, 30000)) << "the challenge list" << seen();
            game.Pump(300);
            ASSERT_TRUE(TapKeyUntil(game, 'Z', answered, 30000)) << "the stage's box" << seen();
        }
        if (bViaMap) {
            ASSERT_TRUE(capture());
            const std::vector<unsigned> titleMenu = shot;
            ASSERT_TRUE(HoldKeyUntil(game, 'Z', [&] { return capture() && shot != titleMenu; }, 10000)) << seen();
            game.Pump(300);
            ASSERT_TRUE(TapKeyUntil(game, 'Z', onMap, 30000)) << "the world map" << seen();
            // Right walks onto the flag: the entry question, or the boxes of a stage that cannot load.
            ASSERT_TRUE(HoldKeyUntil(game, VK_RIGHT, [&] { return (!c.boxes.empty() && answered()) || cursorOn(1); },
                                     kStartMs))
                << "the flag" << seen();
        }
        if (c.route == Route::Stage1) {
            // Up to the first row, and resting there: a slow frame could carry the cursor past it
            // onto "やっぱりやめる", which every Z then answers.
            const auto questionCursor = [&] { return cursorOn(0) ? 0 : cursorOn(1) ? 1 : -1; };
            ASSERT_TRUE(MoveCursorTo(game, questionCursor, 0, 10000)) << seen();
            const auto heroShown = [&] { return capture() && FindHeroX(shot, w, h, hero) >= 0; };
            if (c.boxes.empty())
                ASSERT_TRUE(TapKeyUntil(game, 'Z', heroShown, 30000)) << "the stage" << seen();
            else
                ASSERT_TRUE(TapKeyUntil(game, 'Z', answered, 30000)) << "the stage's boxes" << seen();
        }
        ASSERT_TRUE(game.PumpUntil(answered, 30000)) << seen();
        if (c.bGoesOn) {
            // The game still plays: a key changes the screen, and the close asks whether to quit where
            // the game asks it (not on the title).
            game.Pump(500);
            ASSERT_TRUE(capture()) << seen();
            const std::vector<unsigned> before = shot;
            // Down moves the title's cursor; on the map X opens the map menu; in the stage Right walks;
            // in the challenge list X goes back to the title.
            const WORD wKey = bViaMap ? (c.route == Route::Stage1 ? VK_RIGHT : 'X')
                                      : (c.route == Route::Challenge ? 'X' : VK_DOWN);
            EXPECT_TRUE(HoldKeyUntil(game, wKey, [&] { return capture() && shot != before; }, 10000))
                << "a key changes the screen" << seen();
            // The close is given on the title itself, where the game asks nothing.
            if (c.route == Route::Challenge) {
                EXPECT_TRUE(game.PumpUntil(
                    [&] {
                        return capture() && shot[60 * 640 + 100] == title[60 * 640 + 100] &&
                               TitleCursorRow(shot, w, h, bigCursor) >= 0;
                    },
                    30000))
                    << "the title" << seen();
            }
            if (bViaMap)
                game.Expect({"終了確認", "終了しますか？", IDYES});
            PostMessageA(hGame, WM_CLOSE, 0, 0);
        }
        // A start-up that stops on the file ends with code 1; a game that ran ends with 0.
        const long nCode = !c.bGoesOn && c.route == Route::Title ? 1 : 0;
        EXPECT_EQ(game.WaitExit(10000), nCode) << seen();
        EXPECT_TRUE(game.Unexpected().empty()) << seen();
        // The replay's one box (it names the file by the path the dialog gave) says what is wrong.
        if (c.route == Route::Replay) {
            const std::string reason = kDamagedText + 1;
            const std::string text = game.Boxes().empty() ? std::string() : game.Boxes().back().text;
            EXPECT_TRUE(text.size() >= reason.size() &&
                        text.compare(text.size() - reason.size(), reason.size(), reason) == 0)
                << seen();
        }
    }
}

// A game on a copy of the sample walked as a player walks it to the map menu's slot list: from the
// title "はじめから" (its slot list with the cursor on the first slot, at (160, 160)), its first slot,
// the world map, X (the menu on "セーブ", rows from (264, 192)), Z (the slot list with its cursor
// on the first slot, at (152, 160)). What the window shows is read back from captures of its client
// area.
class cSaveListWalk : public cGameScreen
{
public:
    cSaveListWalk(cGameProcess& game, const std::string& project) : cGameScreen(game, project)
    {
        const std::string accessory = project + "bmp\\Accessory.bmp";
        m_Walker[0] = SheetCell(accessory, 0, 64);
        m_Walker[1] = SheetCell(accessory, 32, 64);
        m_Arrow = SheetCell(accessory, 64, 0, 16);
    }
    // The walk from the start of the game to はじめから's slot list; a step that does not show fails
    // the test.
    void ToNewGameSlots()
    {
        ASSERT_FALSE(m_Arrow.offsets.empty());
        ASSERT_EQ(m_nTitleW, 640);
        m_hGame = ShownInFront(m_Game);
        ASSERT_NE(m_hGame, nullptr);
        ASSERT_TRUE(m_Game.PumpUntilSinceStart([&] { return TitlePicture(); }, kStartMs))
            << "the title" << Seen() << m_Game.StartLog();
        m_Game.Pump(1000);
        ASSERT_TRUE(Capture());
        const std::vector<unsigned> titleMenu = m_Shot;
        ASSERT_TRUE(HoldKeyUntil(m_Game, 'Z', [&] { return Capture() && m_Shot != titleMenu; }, 10000)) << Seen();
        ASSERT_TRUE(m_Game.PumpUntil([&] { return NewGameSlotAt(0); }, 30000)) << "the slot list" << Seen();
    }
    // Whether はじめから's slot list shows with its cursor on the row.
    bool NewGameSlotAt(int nRow) { return Capture() && CellShown(m_Shot, m_nW, m_nH, 160, 160 + 16 * nRow, m_Arrow); }
    // The pixels of a row of はじめから's slot list where a used slot shows its save time.
    std::vector<unsigned> SlotTimeShown(int nRow)
    {
        std::vector<unsigned> row;
        if (!Capture())
            return row;
        for (int y = 160 + 16 * nRow; y < 175 + 16 * nRow; ++y)
            row.insert(row.end(), m_Shot.begin() + y * 640 + 224, m_Shot.begin() + y * 640 + 400);
        return row;
    }
    // Z on the slot list: a new story on the world map.
    void NewStory() { ASSERT_TRUE(TapKeyUntil(m_Game, 'Z', [&] { return OnMap(); }, 30000)) << "the world map" << Seen(); }
    // The walk from the start of the game to the map menu's slot list.
    void ToSlotList()
    {
        ASSERT_NO_FATAL_FAILURE(ToNewGameSlots());
        ASSERT_NO_FATAL_FAILURE(NewStory());
        ASSERT_TRUE(TapKeyUntil(m_Game, 'X', [&] { return !OnMap(); }, 10000)) << Seen();
        ASSERT_TRUE(m_Game.PumpUntil([&] { return MenuOnSave(); }, 30000)) << "the map menu" << Seen();
        ASSERT_TRUE(TapKeyUntil(m_Game, 'Z', [&] { return SlotList(); }, 10000)) << "the slot list" << Seen();
    }
    // Z on the slot asks, on the second row of the question at y 400; its first row saves. Returns
    // once the question has closed and the slot list shows again.
    void SaveInFirstSlot()
    {
        const auto row = [&] { return QuestionRow(); };
        ASSERT_TRUE(TapKeyUntil(m_Game, 'Z', [&] { return row() >= 0; }, 10000)) << "the question" << Seen();
        ASSERT_TRUE(MoveCursorTo(m_Game, row, 0, 10000)) << Seen();
        ASSERT_TRUE(TapKeyUntil(m_Game, 'Z', [&] { return row() != 0; }, 30000)) << "the save" << Seen();
        // A tap that came after the save, on a slow frame, asks again on "やっぱりやめる", which Z
        // answers without saving.
        if (row() > 0) {
            ASSERT_TRUE(TapKeyUntil(m_Game, 'Z', [&] { return row() < 0; }, 30000)) << Seen();
        }
        ASSERT_TRUE(m_Game.PumpUntil([&] { return SlotList() && row() < 0; }, 30000)) << "the slot list" << Seen();
    }
    // X from the slot list back to the menu, then the close, answered with "はい".
    void Quit()
    {
        ASSERT_TRUE(TapKeyUntil(m_Game, 'X', [&] { return MenuOnSave(); }, 10000)) << "the menu again" << Seen();
        m_Game.Expect({"終了確認", "終了しますか？", IDYES});
        PostMessageA(m_hGame, WM_CLOSE, 0, 0);
        EXPECT_EQ(m_Game.WaitExit(kExitMs), 0) << Seen();
        EXPECT_TRUE(m_Game.Unexpected().empty()) << Seen();
    }

private:
    bool OnMap()
    {
        return Capture() && (CellShown(m_Shot, m_nW, m_nH, 288, 224, m_Walker[0]) ||
                             CellShown(m_Shot, m_nW, m_nH, 288, 224, m_Walker[1]));
    }
    bool MenuOnSave() { return Capture() && CellShown(m_Shot, m_nW, m_nH, 264, 192, m_Arrow); }
    bool SlotList() { return Capture() && CellShown(m_Shot, m_nW, m_nH, 152, 160, m_Arrow); }
    // The question's row under the cursor, -1 while no question shows.
    int QuestionRow()
    {
        if (!Capture())
            return -1;
        for (int nRow = 0; nRow < 2; ++nRow)
            if (CellShownOnRow(m_Shot, m_nW, m_nH, 0, 600, 400 + 16 * nRow, m_Arrow))
                return nRow;
        return -1;
    }

    HeroCell m_Walker[2];
    HeroCell m_Arrow;
};

// A user_data that cannot be written (a file in its place): the map menu's "セーブ" on the first slot
// shows the one box that names the slot's file, and the game goes on in the slot list, from which
// X leads back to the menu.
TEST(GameDamage, ASaveThatCannotBeWrittenIsToldAndTheGameGoesOn)
{
    cGameProject project;
    ASSERT_TRUE(project.Ready());
    ASSERT_TRUE(project.WriteSystemIni({"Direct3D=1", "WindowMode=1"}));
    ASSERT_TRUE(WriteFileBytes(project.Path() + "user_data", "not a folder"));

    cGameProcess game(project.Path(), SW_SHOWNORMAL, "");
    ASSERT_TRUE(game.Started()) << "CreateProcess error " << game.StartError();
    cSaveListWalk walk(game, project.Path());
    ASSERT_NO_FATAL_FAILURE(walk.ToSlotList());
    game.Expect({"エラー", "user_data\\story\\Story01.dat の保存に失敗しました！", IDOK});
    // The game goes on: the slot list again, and X leads back to the menu.
    ASSERT_NO_FATAL_FAILURE(walk.SaveInFirstSlot());
    EXPECT_EQ(game.Boxes().size(), 1u) << walk.Seen();
    ASSERT_NO_FATAL_FAILURE(walk.Quit());
}

// The sample in a window of Direct3D, with the folders of the story slots made.
bool WindowWithStoryFolder(const cGameProject& project)
{
    if (!project.WriteSystemIni({"Direct3D=1", "WindowMode=1"}))
        return false;
    for (const char* lpFolder : {"user_data", "user_data\\story"})
        CreateDirectoryA((project.Path() + lpFolder).c_str(), nullptr);
    return true;
}

// A user_data\\story removed while the game runs (the slot list read from it): the map menu's
// "セーブ" on the first slot makes it again, as the start-up does, and saves there without a box.
TEST(GameDamage, ASaveFolderRemovedDuringTheRunIsMadeAgainAtTheSave)
{
    cGameProject project;
    ASSERT_TRUE(project.Ready());
    ASSERT_TRUE(project.WriteSystemIni({"Direct3D=1", "WindowMode=1"}));

    cGameProcess game(project.Path(), SW_SHOWNORMAL, "");
    ASSERT_TRUE(game.Started()) << "CreateProcess error " << game.StartError();
    cSaveListWalk walk(game, project.Path());
    ASSERT_NO_FATAL_FAILURE(walk.ToSlotList());
    ASSERT_TRUE(RemoveDirectoryA((project.Path() + "user_data\\story").c_str()));
    ASSERT_NO_FATAL_FAILURE(walk.SaveInFirstSlot());
    ASSERT_NO_FATAL_FAILURE(walk.Quit());
    EXPECT_EQ(game.Boxes().size(), 1u) << "the quit question alone" << walk.Seen();
    cStorySave written;
    EXPECT_EQ(written.LoadFromPath((project.Path() + "user_data\\story\\Story01.dat").c_str()), 1);
}

// A save copied into the first slot while はじめから's list shows it empty (a player restoring a
// backup): Z on it is Z on a used slot, the list then shows its save time, and the new story takes
// the second slot; the copied save stays as it was.
TEST(GameDamage, ASlotFilledWhileTheListShowsItEmptyIsAUsedSlot)
{
    cGameProject project;
    ASSERT_TRUE(project.Ready());
    ASSERT_TRUE(WindowWithStoryFolder(project));
    const std::string slotFile = project.Path() + "user_data\\story\\Story01.dat";
    const std::string backup = AnotherSlotSave();
    ASSERT_FALSE(backup.empty());

    cGameProcess game(project.Path(), SW_SHOWNORMAL, "");
    ASSERT_TRUE(game.Started()) << "CreateProcess error " << game.StartError();
    cSaveListWalk walk(game, project.Path());
    ASSERT_NO_FATAL_FAILURE(walk.ToNewGameSlots());
    const std::vector<unsigned> empty = walk.SlotTimeShown(0);
    ASSERT_FALSE(empty.empty());
    ASSERT_TRUE(WriteFileBytes(slotFile, backup));
    ASSERT_TRUE(TapKeyUntil(
        game, 'Z',
        [&] {
            const std::vector<unsigned> row = walk.SlotTimeShown(0);
            return !row.empty() && row != empty && walk.NewGameSlotAt(0);
        },
        30000))
        << "the first slot shown used" << walk.Seen();
    ASSERT_TRUE(TapKeyUntil(game, VK_DOWN, [&] { return walk.NewGameSlotAt(1); }, 10000)) << walk.Seen();
    ASSERT_NO_FATAL_FAILURE(walk.NewStory());
    EXPECT_EQ(ReadFileBytes(slotFile), backup);
    game.Expect({"終了確認", "終了しますか？", IDYES});
    PostMessageA(walk.Window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(game.WaitExit(kExitMs), 0) << walk.Seen();
    EXPECT_EQ(game.Boxes().size(), 1u) << "the quit question alone" << walk.Seen();
    EXPECT_EQ(ReadFileBytes(slotFile), backup);
}

// A slot file the game refuses (lives below 0) is an empty slot: "はじめから" takes it, and the map
// menu's "セーブ" into it first keeps the damaged file beside it, told in one box that names the
// file, why it was refused and the kept file; the story is saved there. A second save keeps and
// tells nothing more. The report log says the same.
TEST(GameDamage, ARefusedSlotIsKeptBeforeTheGameFirstSavesIntoIt)
{
    cGameProject project;
    ASSERT_TRUE(project.Ready());
    ASSERT_TRUE(WindowWithStoryFolder(project));
    const std::string slotFile = project.Path() + "user_data\\story\\Story01.dat";
    {
        const cStorySave saved = g_StorySave;
        g_StorySave.Reset(0);
        g_StorySave.m_nLives = -1;
        GetLocalTime(&g_StorySave.m_stSaved);
        ASSERT_TRUE(g_StorySave.SaveToPath(slotFile.c_str()));
        g_StorySave = saved;
    }
    const std::string damaged = ReadFileBytes(slotFile);

    cGameProcess game(project.Path(), SW_SHOWNORMAL, "");
    ASSERT_TRUE(game.Started()) << "CreateProcess error " << game.StartError();
    cSaveListWalk walk(game, project.Path());
    ASSERT_NO_FATAL_FAILURE(walk.ToSlotList());
    const std::string why = "user_data\\story\\Story01.dat は使えないファイルでした（ゲームが書かない値 m_nLives = -1）。";
    game.Expect({"ファイルの保管", why + "\n上書きする前に ", IDOK});
    ASSERT_NO_FATAL_FAILURE(walk.SaveInFirstSlot());
    ASSERT_EQ(game.Boxes().size(), 1u) << walk.Seen();
    ASSERT_NO_FATAL_FAILURE(walk.SaveInFirstSlot());
    ASSERT_NO_FATAL_FAILURE(walk.Quit());
    EXPECT_EQ(game.Boxes().size(), 2u) << "one box of the kept file and the quit question" << walk.Seen();

    // The damaged bytes beside the slot, named in the box and the report log; the slot holds the
    // new story, which the game takes.
    WIN32_FIND_DATAA found;
    HANDLE hFind = FindFirstFileA((project.Path() + "user_data\\story\\Story01.damaged-*.dat").c_str(), &found);
    ASSERT_NE(hFind, INVALID_HANDLE_VALUE);
    const std::string kept = std::string("user_data\\story\\") + found.cFileName;
    EXPECT_FALSE(FindNextFileA(hFind, &found)) << "one kept file";
    FindClose(hFind);
    EXPECT_EQ(ReadFileBytes(project.Path() + kept), damaged);
    EXPECT_EQ(game.Boxes().front().text, why + "\n上書きする前に " + kept + " として残しました。");
    const std::string log = ReadFileBytes(project.Path() + "Report_Game.txt");
    EXPECT_NE(log.find(why + "上書きする前に " + kept + " として残しました。"), std::string::npos) << log;
    cStorySave written;
    EXPECT_EQ(written.LoadFromPath(slotFile.c_str()), 1);
    EXPECT_GE(written.m_nLives, 0);
}

// A story the game saved in its first slot, and then the maker took the music it played out of the
// database: the slot is still used, "つづきから" continues it on the map, where the walk goes on to
// the first world's question, and the report log names the music brought in.
TEST(GameDamage, AStorySavedBeforeItsMusicLeftTheDatabaseIsContinued)
{
    cGameProject project;
    ASSERT_TRUE(project.Ready());
    ASSERT_TRUE(project.WriteSystemIni({"Direct3D=1", "WindowMode=1"}));
    const std::string bgmTable = project.Path() + "data\\database\\Bgm.dat";
    int nRemoved = 0;
    {
        // A new game of the sample saved as the game saves it, playing the database's last music.
        const cSystemData savedSystem = g_SystemData;
        const cWorldMap savedMap = g_WorldMap;
        const cStorySave savedStory = g_StorySave;
        const cDatabase savedDatabase = g_Database;
        ASSERT_TRUE(g_SystemData.LoadFromPath((project.Path() + "data\\System.dat").c_str()));
        ASSERT_TRUE(g_WorldMap.LoadFromPath((project.Path() + "data\\WorldMap.dat").c_str()));
        ASSERT_TRUE(cDatabase::LoadTable(g_Database.m_Bgms, bgmTable.c_str()));
        ASSERT_GE(g_Database.m_Bgms.Size(), 2);
        nRemoved = g_Database.m_Bgms.Size() - 1;
        StartNewStory();
        g_StorySave.m_nBgm = nRemoved;
        g_StorySave.m_nSlot = 0;
        g_StorySave.m_bAutoSave = 1;
        GetLocalTime(&g_StorySave.m_stSaved);
        for (const char* lpFolder : {"user_data", "user_data\\story"})
            CreateDirectoryA((project.Path() + lpFolder).c_str(), nullptr);
        EXPECT_TRUE(g_StorySave.SaveToPath((project.Path() + "user_data\\story\\Story01.dat").c_str()));
        // The maker removes that entry.
        g_Database.m_Bgms.pop_back();
        EXPECT_TRUE(cDatabase::SaveTable(g_Database.m_Bgms, bgmTable.c_str()));
        g_SystemData = savedSystem;
        g_WorldMap = savedMap;
        g_StorySave = savedStory;
        g_Database = savedDatabase;
    }
    const std::string accessory = project.Path() + "bmp\\Accessory.bmp";
    const HeroCell walker[2] = {SheetCell(accessory, 0, 64), SheetCell(accessory, 32, 64)};
    const HeroCell arrow = SheetCell(accessory, 64, 0, 16);

    cGameProcess game(project.Path(), SW_SHOWNORMAL, "");
    cTitleStart start(game, project.Path());
    ASSERT_NO_FATAL_FAILURE(start.Start());
    const auto seen = [&] { return start.Seen(); };
    const HWND hGame = start.Window();
    const std::vector<unsigned>& shot = start.Shot();
    const int w = 640, h = 480;
    const auto capture = [&] { return start.Capture(); };

    // "つづきから", the title menu's second row: the slot list, whose first slot (used) leads to the map.
    ASSERT_NO_FATAL_FAILURE(start.ToRow(1));
    const auto slotList = [&] { return start.TitlePicture() && CellShownIn(shot, w, h, 0, 600, 160, 160, arrow); };
    ASSERT_TRUE(HoldKeyUntil(game, 'Z', slotList, 10000)) << "the slot list" << seen();
    game.Pump(300);
    const auto onMap = [&] {
        return capture() && (CellShown(shot, w, h, 288, 224, walker[0]) || CellShown(shot, w, h, 288, 224, walker[1]));
    };
    ASSERT_TRUE(TapKeyUntil(game, 'Z', onMap, 30000)) << "the world map" << seen();
    // The walk goes on: right onto the first world, which asks with the cursor on its second row.
    const auto question = [&] { return capture() && CellShownOnRow(shot, w, h, 160, 320, 276, arrow); };
    ASSERT_TRUE(HoldKeyUntil(game, VK_RIGHT, question, kStartMs)) << "the entry question" << seen();
    game.Expect({"終了確認", "終了しますか？", IDYES});
    PostMessageA(hGame, WM_CLOSE, 0, 0);
    EXPECT_EQ(game.WaitExit(kExitMs), 0) << seen();
    EXPECT_TRUE(game.Unexpected().empty()) << seen();
    const std::string line = "user_data\\story\\Story01.dat の値をいまのプロジェクトに合わせました: m_nBgm " +
                             std::to_string(nRemoved) + " → 0";
    EXPECT_NE(ReadFileBytes(project.Path() + "Report_Game.txt").find(line), std::string::npos)
        << ReadFileBytes(project.Path() + "Report_Game.txt");
}

// The quit question over the sample's messages and over the screens that stop a stage on threads of
// their own, in the challenge's first stage of the sample: the villager's greeting, shown above it
// while the play goes on once the walker touches it (asked by Escape); a message waiting for its
// key (C shows one at the top left with the pause) and the ranking screen after the stage's clear
// (registered with F3 under the options' fixed name). While the question is open nothing of the
// game moves: Right held meanwhile does not move the walker, Z does not end the message, nor V and
// Z the ranking screen, and the window shows the picture it showed. "いいえ" goes back to where the
// game was: the greeting still shown, the screens to go on with their key; "はい" ends the game with
// 0 at once. On each drawing path; on DirectDraw the game ends on a second message, on Direct3D on
// the ranking screen.
TEST(GameProcess, TheQuitQuestionHoldsAMessageAndTheRankingScreenUntilItIsAnswered)
{
    const char kChallenge1[] = "data\\stgk\\01-1.stgk_890";
    // A flow key condition's entry of button 3 (C), on the first frame of a press.
    constexpr int kKeyC = 13;
    constexpr int kRankByHandFixed = 1;
    for (int bD3D : {1, 0}) {
        SCOPED_TRACE(bD3D ? "Direct3D" : "DirectDraw");
        cGameProject project;
        ASSERT_TRUE(project.Ready());
        ASSERT_TRUE(project.WriteSystemIni({bD3D ? "Direct3D=1" : "Direct3D=0", "WindowMode=1", "ShowFps=1"}));
        {
            cStage stage;
            ASSERT_EQ(stage.LoadFromPath((project.Path() + kChallenge1).c_str()), 1);
            int x = 0, y = 0;
            ASSERT_TRUE(stage.FindPlayer(x, y));
            cEdFlow flow;
            flow.m_byTrigger = 0;
            cEdFlowKey key;
            key.m_bbKeys.At(kKeyC) = 1;
            key.m_sPressMin = 1;
            key.m_sPressMax = 1;
            flow.m_vKey.push_back(key);
            cEdCmd message;
            message.m_byKind = 19; // "メッセージ"
            message.m_vParams.assign(static_cast<size_t>(message.ParamCount()), 0);
            message.m_vParams.At(0) = cMessageObj::kPosScreen;
            message.m_vParams.At(1) = 1;
            message.m_vParams.At(2) = 1;
            message.m_vParams.At(6) = cMessageObj::kShowUntilKey;
            message.m_vParams.At(8) = 1;  // the pause
            message.m_vParams.At(14) = 1; // in a window
            message.m_strText = "ひと休み";
            flow.m_vCmd.push_back(message);
            stage.m_vCharaGrid.At(stage.CellIndex(x, y)).m_vFlow.push_back(flow);
            // Play at once, without the start display: DirectDraw under Wine's command thread can
            // fall to a frame a second on a crowded machine, where "READY" alone would last minutes.
            stage.m_bShowStageX = 0;
            stage.m_bShowReady = 0;
            ASSERT_EQ(stage.SaveToPath((project.Path() + kChallenge1).c_str()), 1);
            ASSERT_TRUE(CreateDirectoryA((project.Path() + "user_data").c_str(), nullptr));
            cOptionData options;
            options.m_nRankMode = kRankByHandFixed;
            ASSERT_TRUE(options.SaveToPath((project.Path() + "user_data\\Option.dat").c_str()));
        }
        const std::vector<HeroCell> hero = HeroCells(project.Path());
        const unsigned nFrame = PaletteColour(project.Path(), 240);
        cGameProcess game(project.Path(), SW_SHOWNORMAL, "");
        cTitleStart start(game, project.Path());
        ASSERT_NO_FATAL_FAILURE(start.Start());
        const std::vector<unsigned>& shot = start.Shot();
        // The top of the screen, above the question's place in the middle (and the frame counter at
        // the bottom): where the message shows, and the ranking table's title.
        const auto top = [&] {
            return start.Capture() ? std::vector<unsigned>(shot.begin(), shot.begin() + 640 * 120) : std::vector<unsigned>();
        };
        // The ranking table: the top line of its window's frame across row 64.
        const auto rankingShown = [&] {
            return start.Capture() && std::all_of(shot.begin() + 64 * 640 + 200, shot.begin() + 64 * 640 + 440,
                                            [&](unsigned p) { return p == nFrame; });
        };
        ASSERT_NO_FATAL_FAILURE(start.ToChallengeList());
        ASSERT_TRUE(TapKeyUntil(game, 'Z', [&] { return start.Capture() && FindHeroX(shot, 640, 480, hero) >= 0; }, 30000))
            << "the stage" << start.Seen();
        game.Pump(1000);

        // The question, asked by Escape or else by the close box, over what part() shows: while it is
        // open the keys held reach nothing and part() stays as shown (as it was before the question,
        // or, when no picture is given, as the question found it). bYes answers "はい": the game ends;
        // "いいえ" goes back, where back() holds.
        const auto askBy = [&](WORD wAsk, const std::function<std::vector<unsigned>()>& part,
                               std::vector<unsigned> shown, const std::vector<WORD>& keys, bool bYes,
                               const std::function<bool()>& back) {
            const std::size_t nBoxes = game.Boxes().size();
            game.Expect({"終了確認", "終了しますか？", bYes ? IDYES : 0});
            if (wAsk)
                HoldKey(game, wAsk, 100);
            else
                PostMessageA(start.Window(), WM_CLOSE, 0, 0);
            ASSERT_TRUE(game.PumpUntil([&] { return game.Boxes().size() > nBoxes; }, 10000)) << "the question" << start.Seen();
            if (bYes) {
                EXPECT_EQ(game.WaitExit(kExitMs), 0) << start.Seen();
                EXPECT_TRUE(game.Unexpected().empty()) << start.Seen();
                return;
            }
            const HWND hBox = game.Boxes().back().hBox;
            if (shown.empty()) {
                game.Pump(300);
                shown = part();
            }
            for (WORD wKey : keys)
                HoldKey(game, wKey, 700);
            game.Pump(300);
            EXPECT_TRUE(part() == shown) << "the screen moved under the question; kept in "
                                         << SaveCapture(shot, 640, 480, "under_the_question") << start.Seen();
            PostMessageA(hBox, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
            ASSERT_TRUE(game.PumpUntil([&] { return !IsWindow(hBox); }, 10000)) << start.Seen();
            game.Pump(500);
            EXPECT_TRUE(back()) << "the game did not go back to where it was; kept in "
                                << SaveCapture(shot, 640, 480, "after_no") << start.Seen();
        };
        // The close box over a screen that waits on its thread: after "いいえ" it still waits, the top
        // of the screen as it was.
        const auto askToQuit = [&](const std::vector<unsigned>& shown, const std::vector<WORD>& keys, bool bYes) {
            askBy(0, top, shown, keys, bYes, [&] { return top() == shown; });
        };

        // The top of the screen once it has stopped changing: a message window opens over several
        // frames, and on a crowded machine DirectDraw may draw one a second.
        const auto settledTop = [&] {
            std::vector<unsigned> last = top();
            DWORD nSince = GetTickCount();
            const DWORD nStart = GetTickCount();
            while (GetTickCount() - nSince < ScaledWait(1000) && GetTickCount() - nStart < ScaledWait(30000)) {
                game.Pump(100);
                std::vector<unsigned> now = top();
                if (now != last) {
                    last = std::move(now);
                    nSince = GetTickCount();
                }
            }
            return last;
        };

        // The villager's greeting, Right held until it shows: the top line of its window's frame, in
        // the rows above the villager (row 12 of the stage, at y 384 on its first screen). Escape asks
        // over it, with the walker and the villager below (rows 300 to 416).
        const auto greetingShown = [&] {
            if (!start.Capture())
                return false;
            for (int y = 300; y < 384; ++y) {
                int nRun = 0;
                for (int x = 0; x < 640 && nRun < 200; ++x)
                    nRun = shot[static_cast<size_t>(y) * 640 + x] == nFrame ? nRun + 1 : 0;
                if (nRun >= 200)
                    return true;
            }
            return false;
        };
        const auto aroundVillager = [&] {
            return start.Capture() ? std::vector<unsigned>(shot.begin() + 640 * 300, shot.begin() + 640 * 416)
                                   : std::vector<unsigned>();
        };
        ASSERT_FALSE(greetingShown()) << "a greeting before the touch; kept in "
                                      << SaveCapture(shot, 640, 480, "before_the_touch");
        ASSERT_TRUE(HoldKeyUntil(game, VK_RIGHT, greetingShown, 30000))
            << "the villager's greeting; kept in " << SaveCapture(shot, 640, 480, "greeting") << start.Seen();
        ASSERT_NO_FATAL_FAILURE(askBy(VK_ESCAPE, aroundVillager, {}, {VK_RIGHT}, false, greetingShown));

        // C: the message.
        const std::vector<unsigned> playing = top();
        ASSERT_TRUE(TapKeyUntil(game, 'C', [&] { return top() != playing; }, 10000)) << "the message" << start.Seen();
        const std::vector<unsigned> message = settledTop();
        ASSERT_NO_FATAL_FAILURE(askToQuit(message, {'Z'}, false));
        ASSERT_TRUE(TapKeyUntil(game, 'Z', [&] { return top() != message; }, 10000)) << "the message goes on" << start.Seen();
        if (!bD3D) {
            ASSERT_TRUE(TapKeyUntil(game, 'C', [&] { return top() == message; }, 10000)) << "the message again" << start.Seen();
            ASSERT_NO_FATAL_FAILURE(askToQuit(message, {}, true));
            continue;
        }

        // Right to the goal, then F3 on the clear: the ranking screen (F3 does not close it, as the Z
        // of an automatic registration would on a frame that came late).
        const DWORD nStart = GetTickCount();
        while (!rankingShown() && GetTickCount() - nStart < ScaledWait(60000)) {
            HoldKeyUntil(game, VK_RIGHT, rankingShown, 1500);
            HoldKeyUntil(game, VK_F3, rankingShown, 300);
        }
        ASSERT_TRUE(rankingShown()) << "the ranking screen; kept in " << SaveCapture(shot, 640, 480, "ranking")
                                    << start.Seen();
        const std::vector<unsigned> ranking = settledTop();
        ASSERT_NO_FATAL_FAILURE(askToQuit(ranking, {'V', 'Z'}, false));
        EXPECT_TRUE(rankingShown());
        ASSERT_TRUE(TapKeyUntil(game, 'V', [&] { return top() != ranking; }, 10000)) << "the next category" << start.Seen();
        EXPECT_TRUE(rankingShown());
        ASSERT_NO_FATAL_FAILURE(askToQuit(top(), {}, true));
    }
}

// No name typed into a file dialog of the game ends it. In each of its three file dialogs (the
// title's "リプレイ" and "フリー", F1's replay save in a stage) a name of 240 letters, whose path the
// system cannot take, is typed and refused at each Enter with a box that says why, and the dialog
// stays: "リプレイ" is then left by キャンセル for the title, "フリー" takes the stage file typed next
// in the same dialog, and the save is left by Esc (which cancels a file dialog in the game as it
// does everywhere) for the stage, which goes on.
TEST(GameProcess, ANameTheSystemCannotTakeIsRefusedInEachFileDialogAndTheGameGoesOn)
{
    cGameProject project;
    ASSERT_TRUE(project.Ready());
    const std::vector<HeroCell> hero = HeroCells(project.Path());
    ASSERT_FALSE(hero.empty());
    const char kStageDialog[] = "ステージファイルの読み込み";
    const char kReplaySaveDialog[] = "リプレイファイルの保存";
    const char* const lpTooLong = FileNameRefusalText(FileNameRefusal::TooLong);
    cGameProcess game(project.Path(), SW_SHOWNORMAL, "");
    cTitleStart start(game, project.Path());
    ASSERT_NO_FATAL_FAILURE(start.Start());
    const auto seen = [&] { return start.Seen(); };

    // The dialog of the caption once it has listed its folder; the long name typed and Enter pressed
    // twice, each refused by a box (answered OK) after which the dialog takes input again.
    HWND hDlg = nullptr, hName = nullptr;
    const auto refuseTwice = [&](const char* lpCaption, const std::function<bool()>& open) {
        game.Expect({lpCaption, "", 0});
        ASSERT_TRUE(open()) << lpCaption << seen();
        ASSERT_TRUE(game.PumpUntil([&] { return FileDialogListed(hDlg); }, 30000)) << lpCaption << seen();
        hName = FileDialogNameField(hDlg);
        ASSERT_NE(hName, nullptr);
        TypeIntoField(hName, std::string(240, 'a'));
        ASSERT_EQ(FieldText(hName), std::string(240, 'a'));
        for (int nEnter = 0; nEnter < 2; ++nEnter) {
            SCOPED_TRACE(nEnter);
            const std::size_t nBoxes = game.Boxes().size();
            game.Expect({lpCaption, lpTooLong, IDOK});
            PostKeyPress(hName, VK_RETURN);
            ASSERT_TRUE(game.PumpUntil([&] { return game.Boxes().size() > nBoxes && !IsWindow(game.Boxes().back().hBox); },
                                       30000))
                << "the refusal" << seen();
            EXPECT_EQ(game.Boxes().back().caption, lpCaption);
            ASSERT_TRUE(game.PumpUntil([&] { return IsWindowEnabled(hDlg) != FALSE; }, 10000)) << seen();
            EXPECT_TRUE(game.Running());
        }
    };
    const auto dialogOpened = [&](const char* lpCaption) {
        return (hDlg = FindProcessDialog(game.Id(), lpCaption, 0)) != nullptr;
    };

    // "リプレイ": キャンセル leaves for the title.
    ASSERT_NO_FATAL_FAILURE(start.ToRow(4));
    ASSERT_NO_FATAL_FAILURE(refuseTwice(kReplayLoadDialog, [&] {
        return HoldKeyUntil(game, 'Z', [&] { return dialogOpened(kReplayLoadDialog); }, 10000);
    }));
    ClickDialogButton(hDlg, IDCANCEL);
    ASSERT_TRUE(game.PumpUntil([&] { return !IsWindow(hDlg); }, 10000)) << seen();
    ASSERT_TRUE(BringInFront(game, start.Window(), 10000)) << seen();
    ASSERT_TRUE(game.PumpUntil([&] { return start.TitlePicture(); }, 10000)) << "the title" << seen();

    // "フリー": the stage file typed next is played.
    ASSERT_NO_FATAL_FAILURE(start.ToRow(3));
    ASSERT_NO_FATAL_FAILURE(refuseTwice(kStageDialog, [&] {
        return HoldKeyUntil(game, 'Z', [&] { return dialogOpened(kStageDialog); }, 10000);
    }));
    TypeIntoField(hName, project.Path() + kStage1);
    PostKeyPress(hName, VK_RETURN);
    ASSERT_TRUE(game.PumpUntil([&] { return !IsWindow(hDlg); }, 10000)) << seen();
    ASSERT_TRUE(BringInFront(game, start.Window(), 10000)) << seen();
    const auto heroShown = [&] { return start.Capture() && FindHeroX(start.Shot(), 640, 480, hero) >= 0; };
    ASSERT_TRUE(game.PumpUntil(heroShown, 30000)) << "the stage" << seen();

    // F1's replay save: Esc, typed with the dialog in front, cancels it.
    game.Pump(1000);
    ASSERT_NO_FATAL_FAILURE(refuseTwice(kReplaySaveDialog, [&] {
        return TapKeyUntil(game, VK_F1, [&] { return dialogOpened(kReplaySaveDialog); }, kStartMs);
    }));
    ASSERT_TRUE(game.PumpUntil(
        [&] {
            if (GetForegroundWindow() != hDlg)
                SetForegroundWindow(hDlg);
            return GetForegroundWindow() == hDlg;
        },
        10000))
        << seen();
    HoldKey(game, VK_ESCAPE, 100);
    ASSERT_TRUE(game.PumpUntil([&] { return !IsWindow(hDlg); }, 10000)) << "Esc in the save dialog" << seen();
    ASSERT_TRUE(BringInFront(game, start.Window(), 10000)) << seen();
    ASSERT_TRUE(game.PumpUntil(heroShown, 30000)) << "the stage again" << seen();

    game.Expect({"終了確認", "終了しますか？", IDYES});
    PostMessageA(start.Window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(game.WaitExit(kExitMs), 0) << seen();
    EXPECT_TRUE(game.Unexpected().empty()) << seen();
}

// A second start answered はい while a full-screen game shows its options, a value still being chosen:
// the running game takes the request to end as its quit does and keeps what its screen shows. (Its
// display driver answered the request itself for the moment the game left the screen, as the new
// start's question took the activation, and the new start ended the game at once by force.)
TEST(GameFullScreen, ASecondStartEndsAFullScreenGameAsItsQuitDoes)
{
    if (!InVirtualDesktop())
        GTEST_SKIP() << "runs inside the virtual desktop only";
    cGameProject project;
    ASSERT_TRUE(project.Ready());
    ASSERT_TRUE(project.WriteSystemIni({"Direct3D=1", "WindowMode=0"}));
    cGameProcess running(project.Path(), SW_SHOWNORMAL, "");
    ASSERT_TRUE(running.Started());
    cStoryWalk walk(running, project.Path());
    ASSERT_NO_FATAL_FAILURE(walk.ToTitle());
    ASSERT_NO_FATAL_FAILURE(RaiseTheVolumeOnTheOptions(running, walk, project.Path(), false));

    cGameProcess next(project.Path(), SW_SHOWNORMAL, "");
    ASSERT_TRUE(next.Started());
    next.Expect({kRestartCaption, "既に起動しています。", IDYES});
    EXPECT_EQ(running.WaitExit(kExitMs), 0) << BoxesSeen(running);
    EXPECT_TRUE(running.Unexpected().empty()) << BoxesSeen(running);
    ExpectTheVolumeKept(project.Path());
    HWND hNext = nullptr;
    ASSERT_TRUE(next.PumpUntil([&] { return (hNext = next.GameWindow()) != nullptr && IsWindowVisible(hNext); }, kStartMs));
    PostMessageA(hNext, WM_CLOSE, 0, 0);
    EXPECT_EQ(next.WaitExit(kExitMs), 0) << BoxesSeen(next);
}
