/*
 * Runs the presentation commands: effects, pictures, screen colour, background layers, sounds,
 * music, code and queued arrangements. Each handler reads its numbers from the command record,
 * acts on the running stage scene or on global tables, and returns 0. Pictures take the most care:
 * the scene's picture list, the surface list and the bitmap records run in parallel, so index i
 * names the same picture in all three, and adding, replacing or removing one has to keep them in
 * step. Effects and pictures can also freeze the game, in which case the handler returns after the
 * pause.
 */
#include "game/objects/PresentCommands.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "common/Log.h"
#include "common/MainWnd.h"
#include "common/MsgBox.h"
#include "game/app/GameGlobals.h"
#include "game/display/Display.h"
#include "game/display/DisplayContext.h"
#include "game/display/DisplayReport.h"
#include "game/display/Surface.h"
#include "game/objects/CharaObj.h"
#include "game/objects/CodeEval.h"
#include "game/objects/EffectInst.h"
#include "game/objects/FlowInst.h"
#include "game/objects/PictureInst.h"
#include "game/objects/PlayerChara.h"
#include "game/objects/StatusOps.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/StageScene.h"
#include "project/Cmd.h"
#include "project/Globals.h"

namespace
{
constexpr int kArrangeEntrySize = 5;
constexpr int kCompatPictureFollow = 32; // pictures centred on a character follow it, as in 8.17 to 8.32

// Reads past the end of a short record give 0, so handlers take absent parameters as 0 instead of
// checking the size. The index itself must not be negative.
int Param(const cEdCmd& cmd, int i)
{
    return i < cmd.m_vParams.Size() ? cmd.m_vParams.At(i) : 0;
}

// The top-left in stage dots of a w x h effect placed by position kind nKind; false for a kind
// outside the table.
bool EffectPlace(const cCharaObj& actor, const cEdCmd& cmd, int w, int h, double& x, double& y)
{
    // The scroll position is added for places given relative to the screen, because the result is
    // in stage dots. With the scroll at 1000 and an effect 64 wide, the screen centre gives x =
    // 1000 + 320 - 32 = 1288 before the offset.
    const cStageScene& scene = *g_pStageScene;
    const double sx = scene.m_axisX.m_dPos;
    const double sy = scene.m_axisY.m_dPos;
    const int ox = Param(cmd, 4);
    const int oy = Param(cmd, 5);
    const cCharaObj* lpCentred = nullptr;
    switch (Param(cmd, 1)) {
    case cPictureInst::kScreenCentre:
        x = sx + 320 - (w / 2) + ox;
        y = sy + 240 - (h / 2) + oy;
        return true;
    case cPictureInst::kCharaCentre:
        lpCentred = &actor;
        break;
    case cPictureInst::kPlayerCentre:
        lpCentred = ThePlayer();
        break;
    case cPictureInst::kScreenCoords:
        x = sx + Param(cmd, 2) * 32.0 + ox;
        y = sy + Param(cmd, 3) * 32.0 + oy;
        return true;
    case cPictureInst::kStageCoords:
        // Stage cells are counted from inside the margin, so the margin, also in cells, is added
        // before the conversion to dots. Cell 3 with a margin of 2 starts at dot 160, and the
        // scroll position plays no part.
        x = (static_cast<double>(Param(cmd, 2)) + scene.m_axisX.m_nMargin) * 32 + ox;
        y = (static_cast<double>(Param(cmd, 3)) + scene.m_axisY.m_nMargin) * 32 + oy;
        return true;
    default:
        return false;
    }
    // There may be no player to centre on; the caller then places no effect.
    if (!lpCentred)
        return false;
    x = lpCentred->ScreenCentreX() + sx - (w / 2) + ox;
    y = lpCentred->ScreenCentreY() + sy - (h / 2) + oy;
    return true;
}

// The memory of a picture's surface: DirectDraw keeps it in system memory unless it is drawn at
// its size (or stretched by the card) and a fifth of the video memory is free.
int PictureMemoryType(int nScale)
{
    if (g_D3DContext)
        return DDMEMORYTYPE_VIDEO;
    DWORD dwFree = 0;
    DWORD dwTotal = 0;
    GetVideoMemory(&dwFree, &dwTotal);
    // The product is taken in 64 bits because five times the free bytes can pass the 32-bit range.
    // The test on the total keeps the 0 and 0 set above from counting as room, since 0 >= 0 would
    // hold.
    const bool bRoom = static_cast<uint64_t>(dwFree) * 5 >= dwTotal && dwTotal > 0;
    return (nScale == 100 || g_SystemIni.m_nDDVideoStretch) && bRoom ? DDMEMORYTYPE_VIDEO : DDMEMORYTYPE_SYSTEM;
}

// Loads the file into the surface record (cleared first) and its description; false (the game
// is asked to close) when it cannot be loaded.
bool LoadPictureSurface(DDSURFACEDATA& sd, SystemBmpRecord& rec, const std::string& file, int nScale)
{
    ClearSurfaceRecord(&sd);
    rec = SystemBmpRecord();
    // The stored name is what PictureCommand later compares to decide whether a surface can be
    // kept, so it is written together with every load.
    std::snprintf(rec.szFile, sizeof(rec.szFile), "%s", file.c_str());
    rec.bColorKey = 1;
    rec.nDDMemoryType = PictureMemoryType(nScale);
    const int nResult =
        DDCreateSurfaceFromFile(&sd, file.c_str(), 1, g_Display.nBpp, rec.nDDMemoryType, 0, nullptr, 0, 0, 0, 0);
    if (nResult == SURFACE_OK)
        return true;
    // The failure is shown, logged and answered with a request to close. The list entries stay;
    // the caller removes them so that the three lists match again.
    ShowError("%s 読み込み失敗！", file.c_str());
    WriteErrorLogF("%s 読み込み失敗！", file.c_str());
    PostCloseMainWindow();
    return false;
}

// Removes the picture at index i with its surface (released) and description.
void ErasePictureAt(cStageScene& scene, int i)
{
    // The index must be valid in all lists, as nothing is checked here. Both iterators are taken
    // before anything is erased, and the surface goes out together with its bitmap record.
    auto itPicture = std::next(scene.m_lPictures.begin(), i);
    auto itSurface = std::next(g_PictureSurfaces.begin(), i);
    scene.m_lPictures.erase(itPicture);
    DDRemoveOffScreen(g_PictureSurfaces, g_PictureBmpRecords, &*itSurface);
}

// The index of the picture by identity, or -1 (its own end may have removed it).
int PictureIndex(const cStageScene& scene, const cPictureInst* lpPicture)
{
    int i = 0;
    for (const cPictureInst& p : scene.m_lPictures) {
        // Only addresses are compared, so a pointer to a picture that is already gone is never
        // read through.
        if (&p == lpPicture)
            return i;
        ++i;
    }
    return -1;
}

// Over kMaxPictures, drops the first picture in drawing order without an ID (else the first) other
// than the one just shown.
void BoundPictures(cStageScene& scene, const cPictureInst* lpShown)
{
    // This runs after every insertion, so dropping one picture is enough to return to the limit.
    if (scene.m_lPictures.size() <= cStageScene::kMaxPictures)
        return;
    int nDrop = -1;
    int i = 0;
    for (const cPictureInst& p : scene.m_lPictures) {
        // The first picture other than the new one is kept as a fallback, and the search goes on
        // until one without an ID replaces it. With A (ID), B (no ID), C (no ID), index 0 is noted
        // first, then B at index 1 is taken and the loop stops.
        if (&p != lpShown && (nDrop < 0 || !p.m_bIdSwitch)) {
            nDrop = i;
            if (!p.m_bIdSwitch)
                break;
        }
        ++i;
    }
    ErasePictureAt(scene, nDrop);
}
} // namespace

int EffectCommand(cCharaObj& actor, cEdCmd& cmd, int)
{
    cStageScene& scene = *g_pStageScene;
    if (scene.m_bExit)
        return 0;
    const int nEffect = Param(cmd, 0);
    if (nEffect == 0) {
        scene.m_EffectSpares.RetireAll(scene.m_lEffects);
        return 0;
    }
    // Outside the table the checked access reports it and entry 0 stands in.
    const cDbEffect& effect = g_Database.m_Effects.At(nEffect);
    // The size is scaled before placing, because centring needs the drawn width and height.
    const int nScale = Param(cmd, 6);
    const int w = PercentOf(effect.m_nWidth, nScale);
    const int h = PercentOf(effect.m_nHeight, nScale);
    double x = 0;
    double y = 0;
    if (!EffectPlace(actor, cmd, w, h, x, y))
        return 0;
    const int bPause = Param(cmd, 7) != 0 ? 1 : 0;
    // The effect joins the list before any pause starts, so the frozen stage already has it to
    // play.
    scene.m_EffectSpares.Append(scene.m_lEffects).SetUpAt(nEffect, x, y, w, h, bPause);
    if (!bPause)
        return 0;
    // Frame times are tenths of a second, 6 game frames each: three effect frames of time 2 give
    // 36. The sum is kept in 64 bits and capped, so a long effect cannot wrap to a negative pause.
    int64_t nFrames = 0;
    for (const cDbEffectFrame& frame : effect.m_Frames)
        nFrames += static_cast<int64_t>(frame.m_nTime) * 6;
    scene.RunPause(cStageScene::kPauseEffect, 0, static_cast<int>(std::min<int64_t>(nFrames, INT32_MAX)), 0, true);
    return 0;
}

int CharaEffectCommand(cCharaObj& actor, cEdCmd& cmd, int)
{
    actor.m_Effect.Start(Param(cmd, 0), Param(cmd, 1), Param(cmd, 2));
    return 0;
}

int ScreenEffectCommand(cCharaObj&, cEdCmd& cmd, int)
{
    g_pStageScene->StartScreenEffect(Param(cmd, 0), Param(cmd, 1), Param(cmd, 2));
    return 0;
}

int PictureCommand(cCharaObj& actor, cEdCmd& cmd, int)
{
    cStageScene& scene = *g_pStageScene;
    if (scene.m_bExit)
        return 0;
    const int nPicture = Param(cmd, 0);
    const int bIdSwitch = Param(cmd, 12) != 0 ? 1 : 0;
    const int nId = Param(cmd, 13);
    // Picture 0 without the ID switch clears everything. The surfaces are released while their
    // records still exist; clearing the list first would lose them.
    if (nPicture == 0 && !bIdSwitch) {
        DDReleaseSurfaceArray(g_PictureSurfaces);
        g_PictureSurfaces.clear();
        g_PictureBmpRecords.clear();
        scene.m_lPictures.clear();
        return 0;
    }
    if (nPicture < 0 || nPicture >= g_Database.m_Pictures.Size())
        return 0;
    const std::string file = nPicture > 0 ? g_Database.m_Pictures.At(nPicture).m_Path : std::string();
    // An entry that names no file is no picture: nothing to show, and no failed load.
    if (nPicture > 0 && file.empty())
        return 0;
    const int nScale = Param(cmd, 7);

    // The slot of a picture of the same ID: its place in the drawing order and its surface.
    int nSlot = -1;
    // Finds the first picture shown with this ID. Picture 0 returns in both cases below, found or
    // not, so past this block nPicture is at least 1 and file is not empty.
    if (bIdSwitch) {
        int i = 0;
        for (const cPictureInst& p : scene.m_lPictures) {
            if (p.m_bIdSwitch && p.m_nId == nId) {
                nSlot = i;
                break;
            }
            ++i;
        }
        if (nSlot < 0 && nPicture == 0)
            return 0;
        if (nSlot >= 0 && nPicture == 0) {
            ErasePictureAt(scene, nSlot);
            return 0;
        }
    }

    DDSURFACEDATA* lpSurface = nullptr;
    // The old picture leaves its list but its surface and record stay at index nSlot, so the lists
    // differ by one until the insertion further down. The failure path removes the other two
    // entries to level them.
    if (nSlot >= 0) {
        scene.m_lPictures.erase(std::next(scene.m_lPictures.begin(), nSlot));
        auto itSurface = std::next(g_PictureSurfaces.begin(), nSlot);
        auto itRecord = std::next(g_PictureBmpRecords.begin(), nSlot);
        lpSurface = &*itSurface;
        // A surface kept for the same file also keeps the memory type chosen when it was loaded,
        // even if the new scale differs. For another file the old surface is released first, since
        // loading clears its record.
        if (std::strcmp(itRecord->szFile, file.c_str()) != 0) {
            DDReleaseSurface(lpSurface);
            if (!LoadPictureSurface(*itSurface, *itRecord, file, nScale)) {
                g_PictureSurfaces.erase(itSurface);
                g_PictureBmpRecords.erase(itRecord);
                return 0;
            }
        }
    } else {
        // The entries are added before loading because the load fills them in place; a failed load
        // takes both off again.
        g_PictureSurfaces.push_back(DDSURFACEDATA());
        g_PictureBmpRecords.push_back(SystemBmpRecord());
        if (!LoadPictureSurface(g_PictureSurfaces.back(), g_PictureBmpRecords.back(), file, nScale)) {
            g_PictureSurfaces.pop_back();
            g_PictureBmpRecords.pop_back();
            return 0;
        }
        lpSurface = &g_PictureSurfaces.back();
    }

    const int nPosKind = Param(cmd, 1);
    const int nDispKind = Param(cmd, 8);
    // Parameter 14 forces a single frame. Otherwise parameter 9 is in tenths of a second, so 20
    // becomes 120 frames, multiplied in 64 bits and capped.
    const int nFrames = Param(cmd, 14) ? 1 : static_cast<int>(std::min<int64_t>(Param(cmd, 9) * int64_t{6}, INT32_MAX));
    const int bPause = Param(cmd, 10) != 0 ? 1 : 0;
    const cCharaObj* lpAttached = nPosKind == cPictureInst::kCharaCentre ? &actor
                                  : nPosKind == cPictureInst::kPlayerCentre ? ThePlayer()
                                                                            : nullptr;
    cPictureInst picture(nPicture, nPosKind, Param(cmd, 2), Param(cmd, 3), Param(cmd, 4), Param(cmd, 5),
                         lpSurface->nWidth, lpSurface->nHeight, Param(cmd, 11), Param(cmd, 6), nScale, nDispKind,
                         nFrames, bPause, lpAttached ? lpAttached->m_nNo : 0, bIdSwitch, nId);
    if (lpAttached) {
        picture.m_dLastCX = lpAttached->m_dX + (lpAttached->m_nW >> 1);
        picture.m_dLastCY = lpAttached->m_dY + (lpAttached->m_nH >> 1);
        // Without the compatibility switch the place is worked out once, here, from the
        // character's centre. A character at x 100 and 32 wide has its centre at 116; a picture 64
        // wide with offset 5 gets 116 - 32 + 5 = 89.
        if (!g_SystemData.Compat(kCompatPictureFollow)) {
            picture.m_nCellX = TruncToInt(picture.m_dLastCX - (picture.m_nW >> 1)) + picture.m_nOffX;
            picture.m_nCellY = TruncToInt(picture.m_dLastCY - (picture.m_nH >> 1)) + picture.m_nOffY;
        }
    }
    const cPictureInst* lpShown = nullptr;
    // A replacement goes back to its old index and a new picture to the end, which matches where
    // its surface and record already are.
    if (nSlot >= 0)
        lpShown = &*scene.m_lPictures.insert(std::next(scene.m_lPictures.begin(), nSlot), picture);
    else
        lpShown = &*scene.m_lPictures.insert(scene.m_lPictures.end(), picture);
    BoundPictures(scene, lpShown);

    if (!bPause)
        return 0;
    // The request is set before the thread starts: either a key ends the pause or the frame count
    // does.
    switch (nDispKind) {
    case cPictureInst::kUntilKey:
        scene.SetPauseRequest(cStageScene::kPausePicture, 1, 0, 0);
        break;
    case cPictureInst::kTimed:
        scene.SetPauseRequest(cStageScene::kPausePicture, 0, nFrames, 0);
        break;
    default:
        break;
    }
    scene.RunBlockingThread(thPause, &PauseThreadProc, true);
    // The frozen stage's redraw may have ended the picture already.
    const int i = PictureIndex(scene, lpShown);
    // A pausing picture lasts no longer than its pause. Its index is looked up again because the
    // list may have changed while the stage was frozen.
    if (i >= 0)
        ErasePictureAt(scene, i);
    return 0;
}

int ScreenColorCommand(cCharaObj&, cEdCmd& cmd, int)
{
    g_pStageScene->m_scrColor.Set(cmd);
    return 0;
}

int BackgroundCommand(cCharaObj&, cEdCmd& cmd, int)
{
    cVector<cStageBackLayer>& layers = g_Stage.m_vBackLayer;
    const int n = Param(cmd, 0);
    if (n < 1 || n > layers.Size())
        return 0;
    // The flag changed here is the one in the loaded stage data, so there is no separate run-time
    // state. The toggle turns any non-zero flag into 0.
    int32_t& shown = layers.At(n - 1).m_bShowAtStart;
    switch (Param(cmd, 1)) {
    case 0: shown = 1; break;
    case 1: shown = 0; break;
    case 2: shown = shown ? 0 : 1; break;
    default: break;
    }
    return 0;
}

int SoundCommand(cCharaObj& actor, cEdCmd& cmd, int)
{
    if (cmd.m_bSoundOnScreenOnly && !actor.m_bOnScreen)
        return 0;
    const int n = Param(cmd, 0);
    // The range test comes before the narrowing cast; without it 65537 would wrap round and play
    // sound 1.
    if (n > 0 && n <= INT16_MAX)
        PlaySoundEffect(static_cast<int16_t>(n));
    return 0;
}

int BgmCommand(cCharaObj&, cEdCmd& cmd, int)
{
    g_pStageScene->RequestBgmCommand(Param(cmd, 0), Param(cmd, 1));
    return 0;
}

int CodeCommand(cCharaObj& actor, cEdCmd& cmd, int)
{
    ExecuteCode(cmd.m_strText, actor);
    return 0;
}

int ArrangeCommand(cCharaObj&, cEdCmd& cmd, int)
{
    // An entry is five values; a damaged record with fewer queues nothing.
    if (cmd.m_vParams.Size() < kArrangeEntrySize)
        return 0;
    // An item command writes to the first player's queue and returns even when there is no player,
    // so it never falls through to the running flow.
    if (cmd.m_bySet != 0) {
        if (cPlayerChara* lpPlayer = g_Players.empty() ? nullptr : g_Players.At(0).get())
            lpPlayer->m_lPendingArranges.push_back(cmd.m_vParams);
        return 0;
    }
    if (cFlowInst* lpFlow = g_pStageScene->m_lpCurFlow)
        lpFlow->m_lArranges.push_back(cmd.m_vParams);
    return 0;
}
