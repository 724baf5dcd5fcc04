/*
 * Runs the game's frame loop one frame at a time and owns the one scene that is current. Frame
 * waits for its turn, restores lost DirectDraw surfaces, polls input, makes the live scene match
 * m_nCurScene, runs it and presents the back buffer. Scenes come from factories registered by
 * type, so a type's factory has to be registered before that type becomes current. Music, sounds
 * and device recovery are handed to the window thread by message. The rest keeps shared colour
 * state: the 8-bit palette with its blend table, and the pulsing invincibility colours, which
 * advance one step per call.
 */
#include "game/scenes/SceneManager.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "common/FrameTimer.h"
#include "common/Log.h"
#include "common/MainWnd.h"
#include "common/MsgBox.h"
#include "common/StrUtil.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameProgram.h"
#include "game/app/SystemBmpTable.h"
#include "game/display/Blit.h"
#include "game/display/DialogMode.h"
#include "game/display/Display.h"
#include "game/display/Effects.h"
#include "game/display/Fade.h"
#include "game/display/Font.h"
#include "game/display/Palette.h"
#include "game/display/Present.h"
#include "game/display/Surface.h"
#include "game/scenes/PassTimes.h"
#include "game/scenes/StageScene.h"
#include "project/Globals.h"

cSceneManager g_SceneManager;

namespace {

SceneFactory s_Factories[kSceneTypeCount] = {};
FrameMarkHook s_FrameMarkHook = nullptr;

void MarkFrame(FrameMark nMark)
{
    // The hook is optional; with none set, the marks cost one test.
    if (s_FrameMarkHook)
        s_FrameMarkHook(nMark);
}

// Indexed by scene type, so the order has to follow the kScene constants. The names are used in
// the log line for a type without a factory.
const char* const kSceneNames[kSceneTypeCount] = {"タイトル",       "ワールドマップ", "マップメニュー",
                                                  "ステージセレクト", "ステージ",       "オプション"};

bool DirectDrawUp()
{
    // Callers lean on this test before they use the primary surface: RestoreLostSurfaces calls
    // IsLost on it without a null check of its own.
    return g_DisplayReady && !g_Display.bUseD3D && lpDD && g_PrimarySD.lpDDS && g_PrimarySD.lpDDS->lpSurface;
}

IDirectDrawSurface7* SurfaceOf(const DDSURFACEDATA& sd)
{
    return sd.lpDDS ? sd.lpDDS->lpSurface : nullptr;
}

template <class Collection>
bool RestoreAll(Collection& surfaces)
{
    // Stops at the first surface that fails; those after it are not tried in this call.
    for (DDSURFACEDATA& sd : surfaces)
        if (!cSceneManager::RestoreSurface(sd))
            return false;
    return true;
}

// The invincibility channels: brightness 0..255, direction (0 up, 1 down).
int s_nChannel[9];
int s_nChannelDir[9];
// Index 0 to 3 into the colour table of entry 9 in StepInvincibleColors.
int s_nSlot9Kind;
int s_nColorAnimeCount;

// One step of a channel between 0 and 255; true on a turn at the bottom.
bool PingPongStep(int& nValue, int& nDir, int nStep)
{
    // A turn uses up one call in which the value stands still. With step 60 from 0 the values run
    // 60, 120, 180, 240, 240 (turn), 180, 120, 60, 60 (turn), 120. So the value stays below 255,
    // and after the first rise it turns above 0.
    if (nDir == 0) {
        if (nValue + nStep >= 255)
            nDir = 1;
        else
            nValue += nStep;
        return false;
    }
    if (nValue - nStep <= 0) {
        nDir = 0;
        return true;
    }
    nValue -= nStep;
    return false;
}

uint32_t Argb(int r, int g, int b)
{
    // Each part is cut to its low byte so that it cannot spill into its neighbour; alpha is full.
    return 0xFF000000u | (static_cast<uint32_t>(r & 255) << 16) | (static_cast<uint32_t>(g & 255) << 8) |
           static_cast<uint32_t>(b & 255);
}

} // namespace

// StepInvincibleColors rewrites dwColor of entries 1 to 9. Entry 0 and the second member of each
// entry keep the values given here.
InvincibleColor kInvincibleColors[10] = {
    {0, 0}, {0xFF000000u, 7}, {0xFF000000u, 10}, {0xFF000000u, 7}, {0xFF000000u, 7},
    {0xFF000000u, 7}, {0xFF000000u, 7}, {0xFF000000u, 7}, {0xFF000000u, 7}, {0xFF000000u, 7}};

// Returns the hook it replaces, so a caller can put it back later; null switches the marks off.
FrameMarkHook SetFrameMarkHook(FrameMarkHook hook)
{
    FrameMarkHook previous = s_FrameMarkHook;
    s_FrameMarkHook = hook;
    return previous;
}

// Returns the factory it replaces. Null can mean either that the type had none or that nType is
// out of range, in which case nothing is stored.
SceneFactory RegisterSceneFactory(int nType, SceneFactory factory)
{
    if (nType < 0 || nType >= kSceneTypeCount)
        return nullptr;
    SceneFactory previous = s_Factories[nType];
    s_Factories[nType] = factory;
    return previous;
}

cGameScene* cSceneManager::Scene(int nType) const
{
    return nType >= 0 && nType < kSceneTypeCount ? m_lpScenes[nType] : nullptr;
}

bool cSceneManager::Frame()
{
    BeginFrame();
    // A failed restore gives up the frame before input, scene and presentation; the caller learns
    // of it by the false.
    if (!RecoverSurfaces())
        return false;
    PollInput(g_Pads);
    try {
        // The switch is made here, between frames. A scene that changes m_nCurScene inside its own
        // Frame therefore lives until that call has returned, and is deleted at the start of the
        // next frame.
        SwitchScene(m_nCurScene);
    } catch (const char* lpText) {
        WriteEcLogAndClose(g_hMainWnd, "%s", lpText ? lpText : "");
    }
    // Null when no scene could be made; the frame is still presented.
    if (cGameScene* lpScene = Scene(m_nCurScene))
        lpScene->Frame();
    EndFrame(m_bShowBeforeNext);
    // Cleared after use, so a request to wait for the picture holds for one frame.
    m_bShowBeforeNext = false;
    return true;
}

void cSceneManager::BeginFrame()
{
    WaitFrame();
    // Marked after the wait, so the time EndFrame measures is the frame's work without its idling.
    MarkStartTime();
}

void cSceneManager::EndFrame(bool bWaitShown)
{
    const int nFps = GetFps(1);
    // Taken before the rate is drawn and the picture presented, so neither counts. These
    // milliseconds, not a rate, are what the ring and m_nFpsAverage hold.
    const int nElapsed = static_cast<int>(NowMilliseconds() - GetStartTime());
    if (g_SystemIni.m_nShowFps != 0) {
        m_nFpsRing[m_nFpsIndex] = nElapsed;
        if (++m_nFpsIndex >= kFpsRing) {
            m_nFpsIndex = 0;
            int nSum = 0;
            for (int n : m_nFpsRing)
                nSum += n;
            // Renewed only when the ring has filled, so the number in brackets stays readable. The
            // shift divides by 16, which is the mean as long as kFpsRing is 16.
            m_nFpsAverage = nSum >> 4;
        }
        DrawFrameRate(nFps);
    }
    MarkFrame(kFrameDrawn);
    Present(bWaitShown);
}

void cSceneManager::DrawFrameRate(int nFps) const
{
    if (!g_DisplayReady || g_SystemIni.m_nShowFps == 0)
        return;
    // The text ends at the screen's right edge however many digits it has (a two-digit text
    // stands at (549, 469) or in a box at (495, 463)).
    constexpr int kRightEnd = 639;
    char szText[32];
    FormatBounded(szText, sizeof(szText), "FPS%2d(%2d)", nFps, m_nFpsAverage);
    Font& font = g_SystemIni.m_nShowFps == 2 ? Font10 : Font16;
    int nWidth = 0;
    int nHeight = 0;
    // Measured first because the text is placed by its right end: a width of 90 gives x = 639 - 90
    // = 549.
    font.Measure(szText, &nWidth, &nHeight);
    if (g_SystemIni.m_nShowFps == 2)
        font.DrawText(&g_BackBufferSD, kRightEnd - nWidth, 469, szText);
    else
        font.DrawTextBox(&g_BackBufferSD, kRightEnd - nWidth, 463, 0, 0, szText, 0);
}

void cSceneManager::SwitchScene(int nType)
{
    static const int kDestroyOrder[kSceneTypeCount] = {kSceneTitle,       kSceneMapMenu, kSceneWorldMap,
                                                        kSceneStageSelect, kSceneStage,   kSceneOption};
    // The old scenes go before the new one is made, so two scenes do not exist side by side. An
    // nType out of range deletes every scene and makes none.
    for (int nSlot : kDestroyOrder) {
        if (nSlot == nType || !m_lpScenes[nSlot])
            continue;
        // Cleared before the delete, so that g_pStageScene does not point at a scene being
        // destroyed.
        if (nSlot == kSceneStage && g_pStageScene == m_lpScenes[nSlot])
            g_pStageScene = nullptr;
        delete m_lpScenes[nSlot];
        m_lpScenes[nSlot] = nullptr;
    }
    if (nType < 0 || nType >= kSceneTypeCount || m_lpScenes[nType])
        return;
    if (!s_Factories[nType]) {
        // Every type has its scene in the game; only a program that registers none lands here.
        if (m_nMissingReported != nType) {
            m_nMissingReported = nType;
            WriteErrorLogF("no scene of type %d (%s)", nType, kSceneNames[nType]);
            PostCloseMainWindow();
        }
        return;
    }
    cGameScene* lpScene = nullptr;
    try {
        // A factory may also throw a text, which passes through to Frame. The slot is filled only
        // after the call succeeds, so after either failure it is still empty and the next frame
        // tries again.
        lpScene = s_Factories[nType]();
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        return;
    }
    m_lpScenes[nType] = lpScene;
    if (nType == kSceneStage)
        g_pStageScene = dynamic_cast<cStageScene*>(lpScene);
}

void cSceneManager::DestroyAll()
{
    // The order differs from SwitchScene's: here the stage goes last, after the option scene.
    static const int kFieldOrder[kSceneTypeCount] = {kSceneTitle,       kSceneWorldMap, kSceneMapMenu,
                                                      kSceneStageSelect, kSceneOption,   kSceneStage};
    for (int nSlot : kFieldOrder) {
        if (!m_lpScenes[nSlot])
            continue;
        if (nSlot == kSceneStage && g_pStageScene == m_lpScenes[nSlot])
            g_pStageScene = nullptr;
        delete m_lpScenes[nSlot];
        m_lpScenes[nSlot] = nullptr;
    }
}

void cSceneManager::WaitFrame()
{
    // The pacing for DirectDraw. With Direct3D the frame rate is passed to DDFlip instead. The ::
    // is needed because this method hides the timer's function of the same name.
    if (DirectDrawUp()) {
        while (!::WaitFrame(m_nFrameRate))
            Sleep(1);
    }
    MarkFrame(kFrameBegins);
}

void cSceneManager::Present(bool bWaitShown)
{
    {
        // The inner block ends the timer before WaitUntilShown, so that wait is not counted as
        // flip time.
        const cPassTimer timer(kPassFlip);
        PresentBackBuffer();
    }
    // A frame that did a set-up's work (pictures loaded, a scene's first picture drawn, a stage
    // loaded) is shown before the next begins: the device's share of that work stays in it.
    if (bWaitShown && g_DisplayReady)
        WaitUntilShown();
    MarkFrame(kFrameShown);
}

void cSceneManager::PresentBackBuffer()
{
    if (g_DisplayReady && g_D3DContext) {
        // A lost device in a window: the window thread recovers it while this thread waits.
        if (!DDFlip(m_nFrameRate, 0, 0) && g_Display.nWindowMode != 0)
            SendToWindowThread(g_Display.hWnd, WM_RESTORE_DEVICE, 0, 0);
        return;
    }
    if (!DirectDrawUp())
        return;
    // Depends on g_pStageScene being set only while a stage scene lives, which SwitchScene and
    // DestroyAll see to. A rate of exactly 60 still takes the ordinary way.
    const bool bFastStage = g_pStageScene && m_nFrameRate > 60;
    DDShowBackBuffer(!bFastStage, m_bNoFlip || bFastStage);
}

bool cSceneManager::RestoreSurface(DDSURFACEDATA& sd)
{
    IDirectDrawSurface7* lpSurface = SurfaceOf(sd);
    // A surface that does not exist counts as restored, so empty slots do not fail a whole
    // collection.
    if (!lpSurface || lpSurface->IsLost() != DDERR_SURFACELOST)
        return true;
    if (FAILED(lpSurface->Restore()))
        return false;
    // Restore gives back the memory but not the picture. A surface whose szFile is "E" is done at
    // this point; any other has its bitmap loaded again below.
    if (std::strcmp(sd.szFile, "E") == 0)
        return true;
    sd.bLost = 1;
    return DDReloadSurfaceBitmap(&sd, g_Display.nBpp);
}

bool cSceneManager::RestoreLostSurfaces()
{
    if (!DirectDrawUp())
        return true;
    // The primary surface is the trigger: while it is not lost, the collections are not looked at.
    if (SurfaceOf(g_PrimarySD)->IsLost() != DDERR_SURFACELOST)
        return true;
    DDRestore();
    if (!RestoreAll(g_FontSurfaces) || !RestoreAll(g_CharaBmpSurfaces) || !RestoreAll(g_EffectSurfaces) || !RestoreAll(g_SwordSurfaces) ||
        !RestoreAll(g_PictureSurfaces) || !RestoreAll(g_SceneSurfaces) || !RestoreAll(Off_Msg))
        return false;
    if (!Off_Msg.empty())
        WriteErrorLogF("if ( !RestoreSurface(Off_Msg) ) Off_Msg[0].bLost = %d", Off_Msg.front().bLost);
    return true;
}

bool cSceneManager::RecoverSurfaces()
{
    return !DirectDrawUp() || RestoreLostSurfaces();
}

void cSceneManager::PollInput(cVector<cPadState>& pads)
{
    if (pads.empty())
        return;
    // Only the first pad is polled here, by one of two methods according to the key configuration.
    if (g_KeyConfig.nMode != 0)
        pads.At(0).PollAllJoysticks(1, 60);
    else
        pads.At(0).PollJoystick(0, 3, 60);
}

void cSceneManager::RequestBgm(int nBgm, int bLoop, int nCode)
{
    // Keeps a looping song from starting over when a scene asks for it again. Song 0 and requests
    // without a loop are always sent, and a request without a loop also clears the flag, so the
    // next looped request for that song goes through.
    if (nBgm != 0 && bLoop && nBgm == m_nLastBgm && m_bLastBgmLoop)
        return;
    m_nLastBgm = nBgm;
    m_bLastBgmLoop = bLoop;
    // Only nCode travels with the message; nBgm and bLoop serve the comparison above.
    SendToWindowThread(g_hMainWnd, WM_GAME_BGM, static_cast<WPARAM>(nCode), 0);
}

namespace {

// Sounds are played by the window thread. The drawing threads do not wait for it: it can be busy
// for milliseconds (a song's buffers, a paint), which a frame cannot spare. On the window's own
// thread the sound is played at once.
LRESULT RequestSound(WPARAM wSlot)
{
    if (GetWindowThreadProcessId(g_hMainWnd, nullptr) == GetCurrentThreadId())
        return SendMessageA(g_hMainWnd, WM_GAME_SOUND, wSlot, 0);
    // The result here only says whether the message was queued; the direct call above returns the
    // window procedure's answer.
    return PostMessageA(g_hMainWnd, WM_GAME_SOUND, wSlot, 0);
}

} // namespace

LRESULT PlaySystemSound(int nSlot)
{
    return RequestSound(static_cast<WPARAM>(nSlot));
}

void PlaySoundEffect(int16_t nSound)
{
    // Effects lie 16 slots above the system sounds, so effect 1 plays slot 17. Zero and negative
    // numbers are silent.
    if (nSound > 0)
        RequestSound(static_cast<WPARAM>(nSound + 16));
}

bool LoadSchemeBlendTable(int nScheme)
{
    char szPath[MAX_PATH];
    std::snprintf(szPath, sizeof(szPath), "bmp\\hbt\\hbt%02d.dat", nScheme);
    if (LoadBlendTable(g_BlendTable, szPath))
        return true;
    ShowError("%s の読み込みに失敗！", szPath);
    return false;
}

void ApplyColourScheme(PALETTEENTRY* lpPalette, int nScheme)
{
    // Scheme 0 falls through both branches and leaves the palette as loaded. Scheme 3 passes an
    // offset of 48 entries, three rows of 16.
    if (nScheme > 0 && nScheme < 12) {
        ShiftPaletteRows(lpPalette, 16, 207, nScheme * 16, 1, lpPalette);
    } else if (nScheme >= 12 && nScheme <= 23) {
        // Rows 1..12 (entries 16..207) become copies of master row n - 11.
        PALETTEENTRY row[16];
        // Copied out first because the master row is itself among the rows overwritten: scheme 12
        // takes row 1 (entries 16 to 31), scheme 23 row 12 (192 to 207).
        std::memcpy(row, &lpPalette[(nScheme - 11) * 16], sizeof(row));
        for (int r = 1; r <= 12; ++r)
            std::memcpy(&lpPalette[r * 16], row, sizeof(row));
    }
}

bool LoadHbtPalette(int nScheme)
{
    if (nScheme < 0 || nScheme > 23)
        return false;
    // Outside 8-bit DirectDraw there is no palette to set, which counts as success; a scheme out
    // of range has already failed.
    if (!DirectDrawUp() || g_Display.nBpp != 8)
        return true;
    if (!LoadSchemeBlendTable(nScheme))
        return false;
    // Read from the file each time, so a scheme is applied to the original colours and not on top
    // of the scheme before it.
    if (!DDLoadPaletteFromFile(g_Palette, "bmp\\plt\\Palette.bmp", 0)) {
        WriteErrorLog("DDLoadPaletteFromFile失敗");
        return false;
    }
    ApplyColourScheme(g_Palette, nScheme);
    std::memcpy(g_BasePalette, g_Palette, sizeof(g_BasePalette));
    if (lpDDPalette)
        lpDDPalette->SetEntries(0, 0, 255, g_BasePalette);
    return true;
}

void ResetInvincibleColors()
{
    for (int c = 0; c < 9; ++c) {
        s_nChannel[c] = 0;
        s_nChannelDir[c] = 0;
    }
    s_nSlot9Kind = 0;
    s_nColorAnimeCount = 0;
}

void StepInvincibleColors(int nStep)
{
    for (int c = 0; c < 9; ++c) {
        // The colour is made from the brightness before the step, so the first call after a reset
        // gives black.
        const int v = s_nChannel[c];
        uint32_t dwColor = 0;
        switch (c + 1) {
        case 1:
        case 2: dwColor = Argb(v, v, v); break;
        case 3: dwColor = Argb(v, 0, 0); break;
        case 4: dwColor = Argb(0, v, 0); break;
        case 5: dwColor = Argb(0, 0, v); break;
        case 6: dwColor = Argb(v, v, 0); break;
        // The weaker part is a quarter of the stronger: v = 240 gives red 240, blue 60.
        case 7: dwColor = Argb(v, 0, v / 4); break;
        case 8: dwColor = Argb(v / 4, 0, v); break;
        default: {
            static const int kRgb[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};
            const int* k = kRgb[s_nSlot9Kind];
            dwColor = Argb(v * k[0], v * k[1], v * k[2]);
            break;
        }
        }
        kInvincibleColors[c + 1].dwColor = dwColor;
        // The step stands left of && so that all nine channels move. Only the ninth changes hue,
        // from red to green, blue, yellow and back to red, and does so at its darkest.
        if (PingPongStep(s_nChannel[c], s_nChannelDir[c], nStep) && c == 8)
            s_nSlot9Kind = (s_nSlot9Kind + 1) % 4;
    }
}

void AnimateInvincibleColors()
{
    if (g_DisplayReady && g_Display.bUseD3D) {
        StepInvincibleColors(g_SystemData.m_nInvincibleSpeed);
        return;
    }
    if (!g_SystemData.m_bInvincibleColorAnime || !DirectDrawUp() || g_Display.nBpp != 8)
        return;
    // Five calls pass and the sixth turns the colours.
    if (++s_nColorAnimeCount < 6)
        return;
    s_nColorAnimeCount = 0;
    // Eight groups of four entries, 208 to 239, each rotated by one: 208 takes the colour of 209,
    // and 211 the old one of 208. After four turns a group is back where it began.
    for (int g = 208; g < 240; g += 4) {
        const PALETTEENTRY first = g_BasePalette[g];
        for (int i = 0; i < 3; ++i)
            g_BasePalette[g + i] = g_BasePalette[g + i + 1];
        g_BasePalette[g + 3] = first;
    }
    if (lpDDPalette)
        lpDDPalette->SetEntries(0, 208, 32, &g_BasePalette[208]);
}

void DrawLoadingPicture()
{
    if (!g_DisplayReady)
        return;
    DDSURFACEDATA& picture = g_SystemSurfaces[kSystemBmpLoading];
    // The picture lives in a texture under Direct3D and in a surface under DirectDraw; when it was
    // not made, nothing is shown.
    const bool bMade = g_D3DContext ? picture.lpDT && picture.lpDT->lpTexture
                                    : picture.lpDDS && picture.lpDDS->lpSurface;
    if (!bMade)
        return;
    DDBlt(&g_BackBufferSD, 0, 0, 640, 480, &picture, 0, 0, DDBLTFAST_SRCCOLORKEY);
    // Presented at once, without going through EndFrame, so the picture is up before the caller
    // goes on.
    g_SceneManager.Present();
}
