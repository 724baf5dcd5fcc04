#pragma once
// The scene manager runs one frame of the game per call of the game thread: pacing, lost-surface
// recovery, input, the scene due and presentation. It owns at most one object per scene type and
// keeps only the scene of the current type. Beside it: the sound and music requests that the game
// and pause threads send to the window thread, the 8-bit colour schemes and the invincibility
// colours.
#include <cstdint>

#include <windows.h>

#include "common/Vector.h"
#include "game/display/SurfaceData.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/PadState.h"

// Requests to the game window (g_hMainWnd), sent with SendMessage so that the caller waits until
// the window thread has started the sound or music.
// wParam: sound slot: 0..16 the system sounds, 16 + n database sound n.
constexpr UINT WM_GAME_SOUND = WM_USER + 5;
// wParam: scene music code: 0 title, 1 story, 2 challenge, 3 options; 4 a database music entry
// given in lParam.
constexpr UINT WM_GAME_BGM = WM_USER + 6;
// Direct3D device recovery after a lost device in a window.
constexpr UINT WM_GAME_RESETDEVICE = WM_USER + 100;

// Scene types; stored in the manager and in the scenes' transitions.
enum SceneType : int
{
    kSceneTitle = 0,
    kSceneWorldMap = 1,
    kSceneMapMenu = 2,
    kSceneStageSelect = 3,
    kSceneStage = 4,
    kSceneOption = 5,
    kSceneTypeCount = 6,
};

// The marks of a frame for a program that times or reads frames (the benchmark, the tests):
// kFrameBegins once the frame's pacing is over (cSceneManager::WaitFrame), kFrameDrawn once its
// picture, frame counter included, is complete on the back buffer and before it is presented
// (cSceneManager::EndFrame), kFrameShown once it has been presented (cSceneManager::Present). All
// come on the thread that draws: the game thread, or a pause or ranking thread while it runs.
enum FrameMark : int
{
    kFrameBegins,
    kFrameDrawn,
    kFrameShown,
};
typedef void (*FrameMarkHook)(FrameMark nMark);
// Installs the hook (null: none, the default) and returns the previous one.
FrameMarkHook SetFrameMarkHook(FrameMarkHook hook);

// Makes a new scene object of one type (owned by the caller); each scene registers its own. The
// factory of kSceneStage makes a cStageScene.
typedef cGameScene* (*SceneFactory)();
// Registers the factory of a type 0..5 and returns the previous one (null: the type has no scene).
SceneFactory RegisterSceneFactory(int nType, SceneFactory factory);

class cSceneManager
{
public:
    // Frames of the processing-time ring of the frame-rate overlay.
    static constexpr int kFpsRing = 16;

    cSceneManager() = default;
    cSceneManager(const cSceneManager&) = delete;
    cSceneManager& operator=(const cSceneManager&) = delete;
    ~cSceneManager() { DestroyAll(); }

    // One game frame. False only when lost DirectDraw surfaces cannot be restored; the game
    // thread then closes the game window.
    bool Frame();
    // Keeps only the scene of the type, creating it when it does not exist (a running scene of
    // that type carries on). A type outside 0..5 keeps no scene. A type without a registered
    // scene (a program that registers fewer than the game's six) writes the error log once,
    // closes the game window and keeps no scene.
    void SwitchScene(int nType);
    // Destroys every scene object.
    void DestroyAll();
    // DirectDraw pacing: sleeps in 1 ms steps until the next frame at m_nFrameRate is due. Then
    // the frame begins (kFrameBegins).
    void WaitFrame();
    // The start of every frame the game shows, on the game thread and on a pause or ranking
    // thread alike: WaitFrame, then the frame's processing time is counted from here.
    void BeginFrame();
    // The end of every such frame: the frame counter over the picture (with ShowFps; its frames
    // a second and the processing time since BeginFrame go into it), kFrameDrawn, then Present.
    // Every screen thus shows the counter, the pause and ranking threads' ones too.
    void EndFrame(bool bWaitShown = false);
    // Shows the back buffer (then kFrameShown); with bWaitShown, once the device has shown it.
    void Present(bool bWaitShown = false);
    // DirectDraw: restores lost surfaces; false when they cannot be restored.
    bool RestoreLostSurfaces();
    // The frame's recovery step: RestoreLostSurfaces while DirectDraw runs; true otherwise.
    bool RecoverSurfaces();
    static bool RestoreSurface(DDSURFACEDATA& sd);
    // Player 0's input for this frame: the configured or the fixed input (retry 60 frames).
    void PollInput(cVector<cPadState>& pads);
    // Scene music: sends WM_GAME_BGM with the code unless the same looping music already plays.
    void RequestBgm(int nBgm, int bLoop, int nCode);

    // The scene of a type; null when absent or outside 0..5.
    cGameScene* Scene(int nType) const;
    // The frame-rate text "FPS%2d(%2d)" (frames in the last second, average processing time) on the
    // back buffer: ShowFps 2 in Font10 at (549, 469), any other non-zero value boxed in Font16 at
    // (495, 463), each moved left by a longer text so that it ends at the same place on the screen;
    // nothing with ShowFps 0 or no display.
    void DrawFrameRate(int nFps) const;
    // The last average processing time of the frame-rate overlay, in ms.
    int FpsAverage() const { return m_nFpsAverage; }

    int32_t m_nCurScene = 0;
    int32_t m_nNextScene = 0;
    int32_t m_nPrevScene = 0;
    // 0 new game, 1 continue, 2 challenge, 3 free play, 4 replay, 5 options, 6 quit.
    int32_t m_nTitleCmd = 0;
    // 0 story, 1 challenge, 2 free play, 3 replay (also the ranking folder).
    int32_t m_nPlayMode = 0;
    int32_t m_nSelectCursor = 0;
    int32_t m_nSelectTop = 0;
    int32_t m_bRanking = 0;
    // Frames per second aimed at; a stage sets its own (30..120).
    int32_t m_nFrameRate = 60;
    // Set during a frame that did a set-up's work (a scene's set-up, a stage loaded for play): that
    // frame is shown before the next begins (Present's bWaitShown).
    bool m_bShowBeforeNext = false;
    int32_t m_nFadeSpeed = 10;
    int32_t m_nLastBgm = 0;
    int32_t m_bLastBgmLoop = 0;
    // DirectDraw full screen: copy the back buffer instead of flipping (start-up sets it when
    // v-sync is off or the refresh rate is below the frame rate).
    int32_t m_bNoFlip = 0;

private:
    // The present of Present: DDFlip on Direct3D, the DirectDraw flip or copy.
    void PresentBackBuffer();

    cGameScene* m_lpScenes[kSceneTypeCount] = {};
    // The type whose missing scene was reported last (-1 none), so the report comes once.
    int32_t m_nMissingReported = -1;
    int32_t m_nFpsRing[kFpsRing] = {};
    int32_t m_nFpsIndex = 0;
    int32_t m_nFpsAverage = 0;
};

extern cSceneManager g_SceneManager;

// Plays system sound slot n (0..16) on the window thread, without waiting for it from another
// thread; the window procedure's answer on the window's own thread, else whether it was asked.
LRESULT PlaySystemSound(int nSlot);
// Plays database sound n (1-based); 0 and negative numbers play nothing.
void PlaySoundEffect(int16_t nSound);
// Applies colour scheme n (0..23) of the options to the 8-bit palette. True without effect unless
// DirectDraw runs at 8 bits; false for a scheme outside 0..23 or when a file cannot be read.
bool LoadHbtPalette(int nScheme);
// The palette rows of colour scheme n on a master palette: schemes 1..11 move the twelve art rows
// (entries 16..207) n rows toward the start, so row 1 shows master row 1 + n; schemes 12..23 make
// every art row a copy of master row n - 11; scheme 0 and any other value change nothing.
void ApplyColourScheme(PALETTEENTRY* lpPalette, int nScheme);
// Reads the blend table of colour scheme n (bmp\hbt\hbtNN.dat, n as two digits) into
// g_BlendTable; a failure shows the file's name in an error box and gives false.
bool LoadSchemeBlendTable(int nScheme);
// One step of the invincibility colours (once per frame by every scene's drawing).
void AnimateInvincibleColors();
// Draws the loading picture (system picture "Loading") over the whole back buffer with its
// transparent colour and presents at once; nothing while no display runs or the picture was not
// made.
void DrawLoadingPicture();

// The invincibility colours, slots 1..9 (slot 0 unused): ARGB colour and Direct3D colour
// operation (7 add, 10 subtract).
struct InvincibleColor
{
    uint32_t dwColor;
    uint32_t dwOp;
};
extern InvincibleColor kInvincibleColors[10];
// The Direct3D step of the colours with the given channel step (the system's effect speed).
void StepInvincibleColors(int nStep);
// Back to the start: channels 0, going up, slot 9 red.
void ResetInvincibleColors();
