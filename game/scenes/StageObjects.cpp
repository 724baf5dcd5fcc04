// The stage's objects: the placed characters and items made at set-up, the characters, items and
// blocks that summons make during play, the block tests of a new object and the appearance of the
// placed objects when play begins.
#include "game/scenes/StageScene.h"

#include <algorithm>

#include "common/MainWnd.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameProgram.h"
#include "game/objects/StepValues.h"
#include "game/scenes/BlockGrid.h"
#include "game/scenes/SceneManager.h"
#include "project/Globals.h"
#include "project/Shot.h"

namespace {

// Compatibility switches read here.
constexpr int kCompatBlockSummon = 5;        // "ブロック召喚を無効化" only with its conditions, as up to 6.16
constexpr int kCompatStraightPlacement = 18; // clone shifts not in the placement position, as up to 7.59
constexpr int kCompatSummonOccupant = 33;    // pass-through flyers also fail a summon, as up to 8.36

// A flyer that passes through blocks ("ON (ブロックをすり抜ける)").
bool PassesBlocks(const cGameObj& obj)
{
    return obj.m_bFlying && obj.m_cBlockMode == 0;
}

// Adds the clone shift of clone i to the box and, unless the old rule holds, to the placement
// position.
void ShiftClone(cNpcChara& chara, const cEdChara& rec, int i)
{
    // Both edges of each axis move by the same amount, so the box keeps its size. The offsets are
    // mirrored by the record's facing, so a summon must set the facing in the record before it
    // calls this.
    const double dx = rec.GetMirroredOffsetA(i, rec.m_bFaceRight);
    const double dy = rec.GetMirroredOffsetB(i, rec.m_bFaceRight);
    chara.m_dX += dx;
    chara.m_dRight += dx;
    chara.m_dY += dy;
    chara.m_dBottom += dy;
    if (!g_SystemData.Compat(kCompatStraightPlacement)) {
        chara.m_dPlaceX += dx;
        chara.m_dPlaceY += dy;
    }
}

// The box of a summoned object: its hit box placed in the 32 x 32 cell at (x, y).
void PlaceSummonedBox(cGameObj& obj, double x, double y)
{
    // The right and bottom edges are inclusive, hence the - 1: with x = 320, an offset of 4 and a
    // width of 24 the box runs from 324 to 347.
    obj.m_dX = x + obj.m_nImgOffX;
    obj.m_dY = y + obj.m_nImgOffY;
    obj.m_dRight = obj.m_dX + obj.m_nW - 1;
    obj.m_dBottom = obj.m_dY + obj.m_nH - 1;
}

// A summon's life time ("存在時間", tenths of a second) in sub-steps.
int LifeSteps(const cEdShot& params)
{
    // Tenths of a second times 6 gives frames at 60 per second: a lifetime of 15 is 90 frames,
    // then times the sub-steps per frame. The product is formed in 64 bits and limited to
    // 0..INT32_MAX before it is narrowed.
    const int64_t n = static_cast<int64_t>(params.m_sLifetime) * 6 * StepsPerFrame();
    return static_cast<int>(std::min<int64_t>(std::max<int64_t>(n, 0), INT32_MAX));
}

bool BoxesTouch(const cGameObj& a, const cGameObj& b)
{
    // Edges are inclusive: boxes that share just an edge coordinate touch.
    return a.m_dX <= b.m_dRight && a.m_dRight >= b.m_dX && a.m_dY <= b.m_dBottom && a.m_dBottom >= b.m_dY;
}

bool BoxTouchesCell(const cGameObj& obj, double l, double t, double r, double b)
{
    return obj.m_dX <= r && obj.m_dRight >= l && obj.m_dY <= b && obj.m_dBottom >= t;
}

} // namespace

// Clone 0 is the character itself, so a clone count of 0 still makes one. A clone shifted out of
// the area is skipped without ending the loop, and nId advances just for those kept, so the
// numbers handed out have no gaps.
void cStageScene::CreateCharas(NpcList& list, int nColumn, int nRow, int32_t& nId, const cEdChara& placed,
                               const cItemObj* lpItem)
{
    cEdChara rec = placed;
    for (int i = 0; i <= rec.m_byCloneCount; ++i) {
        auto lpChara = std::make_unique<cNpcChara>();
        // SetUp gets the centre of the cell in pixels, margin included: column 3 with a margin of
        // 2 gives (3 + 2) * 32 + 16 = 176.
        lpChara->SetUp(nId, rec, lpItem, (nColumn + m_axisX.m_nMargin) * 32 + 16, (nRow + m_axisY.m_nMargin) * 32 + 16,
                       i);
        lpChara->PlaceAtCell(nColumn, nRow);
        // The shift must follow PlaceAtCell and precede the area test, so that each clone is
        // judged where it will really stand.
        ShiftClone(*lpChara, rec, i);
        if (!lpChara->IsInsideArea(1))
            continue;
        lpChara->ClampX(2);
        lpChara->ClampY(2);
        lpChara->UpdateScreenRect();
        list.push_back(std::move(lpChara));
        ++g_nCharaListVersion;
        ++nId;
    }
}

// Places a single item by the same order as a character: cell, record offset, area test, clamp. An
// item outside the area is discarded and leaves nId unchanged for the next one.
void cStageScene::CreateItems(ItemList& list, int nColumn, int nRow, int32_t& nId, const cEdItem& placed)
{
    cEdItem rec = placed;
    auto lpItem = std::make_unique<cItemObj>();
    lpItem->SetUp(nId, rec, 0);
    lpItem->PlaceAtCell(nColumn, nRow, 1);
    lpItem->m_dX += rec.m_sOffsetX;
    lpItem->m_dRight += rec.m_sOffsetX;
    lpItem->m_dY += rec.m_sOffsetY;
    lpItem->m_dBottom += rec.m_sOffsetY;
    if (!lpItem->IsInsideArea(1))
        return;
    lpItem->ClampX(2);
    lpItem->ClampY(2);
    lpItem->UpdateScreenRect();
    list.push_back(std::move(lpItem));
    ++nId;
}

// Each clone is made, tested and kept or dropped on its own. The group, direction and score
// overrides go into a fresh copy of the definition, so the caller's stays as it was.
void cStageScene::SummonChara(NpcList& list, double x, double y, int nGroup, int nDir, const cEdShot& params,
                              const cEdChara& def, int32_t& nId, cCharaObj* lpSummoner)
{
    for (int i = 0; i <= def.m_byCloneCount; ++i) {
        cEdChara rec = def;
        rec.m_byFaction = static_cast<uint8_t>(nGroup);
        rec.m_bFaceRight = static_cast<uint8_t>(nDir);
        if (params.m_bZeroScore)
            rec.m_nScore = 0;
        auto lpNew = std::make_unique<cNpcChara>();
        lpNew->SetUp(nId, rec, nullptr, x + 16, y + 16, i);
        PlaceSummonedBox(*lpNew, x, y);
        ShiftClone(*lpNew, rec, i);
        if (!lpNew->IsInsideArea(1))
            continue;
        lpNew->ClampX(2);
        lpNew->ClampY(2);
        list.push_back(std::move(lpNew));
        ++g_nCharaListVersion;
        auto it = std::prev(list.end());
        cNpcChara& chara = **it;
        chara.UpdateScreenRect();

        // Out of blocks: up, left, then up and left.
        static const int kNudges[3][2] = {{0, -1}, {-1, 1}, {0, -1}};
        bool bBlocked = IsBlocked(chara) != 0;
        // The steps add up: from (100, 200) the box tries (100, 199), (99, 200) and (99, 199),
        // clamping aside. The loop stops at the first free place.
        for (int n = 0; bBlocked && n < 3; ++n) {
            chara.m_dY += kNudges[n][1];
            chara.m_dBottom += kNudges[n][1];
            if (kNudges[n][0]) {
                chara.m_dX += kNudges[n][0];
                chara.m_dRight += kNudges[n][0];
                chara.ClampX(2);
            }
            chara.ClampY(2);
            chara.UpdateScreenRect();
            bBlocked = IsBlocked(chara) != 0;
        }
        // A clone still blocked after the last step is destroyed, and its number goes to the next
        // one. This has to come before the group list below takes a raw pointer to the character.
        if (bBlocked) {
            list.erase(it);
            continue;
        }
        chara.InitTargets(lpSummoner);
        if (params.m_bUseLifetime)
            chara.m_nLifeSteps = LifeSteps(params);
        chara.m_bAttack = params.m_bAttack;
        chara.m_cAttackFlowId = params.m_byAttackFlowId;
        // The pointer stays valid while the list grows, because the list holds unique_ptrs and the
        // character itself does not move.
        m_vCharaGroups.At(chara.m_nGroup).push_back(&chara);
        ++nId;
    }
}

// Unlike a summoned character, an item gets no block test: it is kept wherever its shifted box
// passes the area test.
void cStageScene::SummonItem(ItemList& list, double x, double y, const cEdShot& params, const cEdItem& def,
                             int32_t& nId)
{
    cEdItem rec = def;
    auto lpItem = std::make_unique<cItemObj>();
    lpItem->SetUp(nId, rec, 0);
    PlaceSummonedBox(*lpItem, x, y);
    lpItem->m_dX += rec.m_sOffsetX;
    lpItem->m_dRight += rec.m_sOffsetX;
    lpItem->m_dY += rec.m_sOffsetY;
    lpItem->m_dBottom += rec.m_sOffsetY;
    if (!lpItem->IsInsideArea(1))
        return;
    lpItem->ClampX(2);
    lpItem->ClampY(2);
    if (params.m_bUseLifetime)
        lpItem->m_nLifeSteps = LifeSteps(params);
    list.push_back(std::move(lpItem));
    ++nId;
}

void cStageScene::SummonBlock(double x, double y, cCharaObj* /*lpSummoner*/, const cEdShot& params,
                              const cEdBlock& def)
{
    // The column and the row are tested apart: a column outside the grid would wrap into the row
    // before or after.
    const int nColumn = TruncToInt(x + 16.5) >> 5;
    // Adding half a cell picks the cell that the 32 x 32 square covers most: y = 40 gives row 1, y
    // = 50 gives row 2.
    const int nRow = TruncToInt(y + 16.5) >> 5;
    if (nColumn < 0 || nColumn >= (1 << m_axisX.m_nShift) || nRow < 0 || nRow >= m_axisY.m_nCells)
        return;
    // A grid row is a power of two wide, so the row is shifted in: with a shift of 5, row 2 and
    // column 3 give cell 67.
    const int nCell = (nRow << m_axisX.m_nShift) + nColumn;
    if (nCell >= g_BlockGrid.Size())
        return;
    cEdBlock& cell = g_BlockGrid[nCell];
    if (cell.m_bNoSummon) {
        if (g_SystemData.Compat(kCompatBlockSummon) || (cell.IsOccupied() && CheckBlockConds(cell)))
            return;
    }
    const bool bFailOption = params.m_bFailOnHero || params.m_bFailOnEnemy;
    // Puts the definition into the cell; false when a fail option put the old block back.
    auto place = [&]() {
        // Without a fail option nobody can stop the block, so the occupants are just flagged and
        // no copy of the old block is needed.
        if (!bFailOption) {
            cell = def;
            cell.m_bCondLatched = 0;
            FlagBlockOccupants(nCell, nColumn, nRow, params);
            return true;
        }
        // The new block has to be in the grid before the occupants are tested, because
        // FlagBlockOccupants reads it from there. The copy is what a failed summon puts back.
        const cEdBlock saved = cell;
        cell = def;
        cell.m_bCondLatched = 0;
        if (FlagBlockOccupants(nCell, nColumn, nRow, params) == 1) {
            g_BlockGrid[nCell] = saved;
            return false;
        }
        return true;
    };
    auto erase = [&]() {
        cell = g_CommonPalette.m_vBlock.At(0);
        cell.m_bCondLatched = 0;
    };
    switch (params.m_byBlockSummonMode) {
    case 1:
        erase();
        break;
    case 0:
        place();
        break;
    case 2:
        // A cell is toggled once while it is in this list; otherwise a second summon on the same
        // cell would undo the first.
        if (std::find(m_vToggledCells.begin(), m_vToggledCells.end(), nCell) != m_vToggledCells.end())
            break;
        // A block whose conditions do not hold counts as absent here, so it is replaced rather
        // than erased.
        if (cell.IsOccupied() && CheckBlockConds(cell)) {
            erase();
            m_vToggledCells.push_back(nCell);
        } else if (place()) {
            // A placement that was put back is not recorded, so a later summon may still try this
            // cell.
            m_vToggledCells.push_back(nCell);
        }
        break;
    default:
        break;
    }
    // IsBlocked reads g_BlockHits, not the grid, so without this it would go on testing the cell's
    // former block.
    g_BlockHits.RefreshCell(nCell);
}

// Returns 1 at the first occupant that a fail option names, players before the other characters,
// and leaves the rest unflagged; otherwise flags all it hits and returns 0.
int cStageScene::FlagBlockOccupants(int nCell, int nColumn, int nRow, const cEdShot& params)
{
    const cEdBlock& cell = g_BlockGrid.At(nCell);
    const double l = nColumn * 32.0;
    const double t = nRow * 32.0;
    // The touch test counts equal edges, so the cell ends 0.1 short: column 2 spans 64 to 95.9,
    // and a box starting at 96 is not under the block.
    const double r = (nColumn + 1) * 32.0 - 0.1;
    const double b = (nRow + 1) * 32.0 - 0.1;
    const bool bSkipPassers = !g_SystemData.Compat(kCompatSummonOccupant);
    auto hits = [&](cCharaObj& chara) {
        return !chara.m_bDying && BlockHitTest(cell, chara.m_nGroup) && !(bSkipPassers && PassesBlocks(chara)) &&
               BoxTouchesCell(chara, l, t, r, b);
    };
    // A character under the new block counts as squeezed: it gets the two sub-steps of grace of
    // a squeeze.
    for (std::unique_ptr<cPlayerChara>& lpPlayer : g_Players) {
        if (lpPlayer && hits(*lpPlayer)) {
            lpPlayer->m_nScaleTimer = 2;
            if (params.m_bFailOnHero)
                return 1;
        }
    }
    for (std::unique_ptr<cNpcChara>& lpChara : g_Charas) {
        if (lpChara->m_bAppeared && hits(*lpChara)) {
            lpChara->m_nScaleTimer = 2;
            if (params.m_bFailOnEnemy)
                return 1;
        }
    }
    return 0;
}

// Looks at the cells under the four corners and returns the one with the highest hit value. Ties
// go to the earlier corner: values 0, 2, 2, 0 give the top right. With no value above 0 the top
// left is returned, even if it lies outside the grid.
int cStageScene::HitCornerCell(int nLeft, int nTop, int nRight, int nBottom, int nGroup)
{
    const int nShift = m_axisX.m_nShift;
    const int cells[4] = {(nTop << nShift) + nLeft, (nTop << nShift) + nRight, (nBottom << nShift) + nLeft,
                          (nBottom << nShift) + nRight};
    int nBest = cells[0];
    int nBestValue = 0;
    for (int nCell : cells) {
        if (nCell < 0 || nCell >= g_BlockGrid.Size())
            continue;
        // Read as signed, a value with the top bit set is negative and never wins.
        const int nValue = static_cast<int8_t>(g_BlockHits.Test(nCell, nGroup));
        if (nValue > nBestValue) {
            nBestValue = nValue;
            nBest = nCell;
        }
    }
    return nBest;
}

int cStageScene::IsBlocked(const cCharaObj& obj)
{
    if (PassesBlocks(obj))
        return 0;
    // The cell rectangle of the hit box as it stands now.
    const int nCell = HitCornerCell(TruncToInt(obj.m_dX) >> 5, TruncToInt(obj.m_dY) >> 5,
                                    TruncToInt(obj.m_dRight) >> 5, TruncToInt(obj.m_dBottom) >> 5, obj.m_nGroup);
    // The range is tested again because HitCornerCell can hand back a top-left cell outside the
    // grid.
    if (nCell >= 0 && nCell < g_BlockGrid.Size() && g_BlockHits.Test(nCell, obj.m_nGroup))
        return 1;
    return TouchesBlockChara(obj, g_Charas);
}

int cStageScene::TouchesBlockChara(const cCharaObj& obj, NpcList& list)
{
    if (PassesBlocks(obj))
        return 0;
    for (std::unique_ptr<cNpcChara>& lpChara : list) {
        const cNpcChara& other = *lpChara;
        // The list may hold the tested character itself, as SummonChara adds it before testing;
        // comparing m_nNo keeps it from blocking itself.
        if (other.m_Def.m_bBlock && other.m_bAppeared && !other.m_bDying && other.m_nNo != obj.m_nNo &&
            BoxesTouch(other, obj))
            return 1;
    }
    return 0;
}

void cStageScene::ActivateCharas()
{
    if (cCharaObj* lpPlayer = ThePlayer()) {
        lpPlayer->m_bAppeared = 1;
        lpPlayer->m_bOnScreen = 1;
    }
    // Cleared first, then handed to CheckAppear for each character that appears, so nothing from
    // an earlier call remains.
    std::fill(m_vActGroups.begin(), m_vActGroups.end(), 0);
    for (std::unique_ptr<cNpcChara>& lpChara : g_Charas) {
        cNpcChara& chara = *lpChara;
        if (CheckCharaAppearConds(chara)) {
            chara.m_bAppeared = 1;
            chara.m_bOnScreen = chara.IsOnScreen() ? 1 : 0;
            chara.CheckAppear(m_vActGroups);
        } else {
            chara.m_bAppeared = 0;
            chara.m_bOnScreen = 0;
        }
    }
    // A second loop, because TryActivate takes the groups: in one loop, early characters would be
    // tried before later ones had been through CheckAppear.
    for (std::unique_ptr<cNpcChara>& lpChara : g_Charas) {
        cNpcChara& chara = *lpChara;
        chara.m_bActivated = chara.m_bAppeared ? chara.TryActivate(m_vActGroups) : 0;
        // The walk kind depends on m_bActivated, so it is set after it; a character that has not
        // appeared ends with kStepWalkNone.
        chara.m_cStepWalk = static_cast<uint8_t>(!chara.m_bActivated ? cGameObj::kStepWalkNone
                                                 : chara.m_Def.m_bBlock ? cGameObj::kStepWalkBlocks
                                                                        : cGameObj::kStepWalkCharas);
    }
    for (std::unique_ptr<cItemObj>& lpItem : g_Items) {
        cItemObj& item = *lpItem;
        if (CheckItemConds(item)) {
            item.m_bAppeared = 1;
            item.m_bOnScreen = item.IsOnScreen() ? 1 : 0;
        } else {
            item.m_bAppeared = 0;
            item.m_bOnScreen = 0;
        }
    }
    // Shots have no appearance conditions to pass; just their on-screen flag is worked out.
    for (cShotObj& shot : m_lShots) {
        shot.m_bAppeared = 1;
        shot.m_bOnScreen = shot.IsOnScreen() ? 1 : 0;
    }
}

void cStageScene::RequestBgmCommand(int nBgm, int bLoop)
{
    // The loop flag travels through g_StorySave, as the message carries just the command and the
    // number. It is stored before sending, and also when there is no window to send to.
    g_StorySave.m_bBgmLoop = bLoop ? 1 : 0;
    if (g_hMainWnd)
        SendToWindowThread(g_hMainWnd, WM_GAME_BGM, 4, nBgm);
}
