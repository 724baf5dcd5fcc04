#pragma once
// cWorldMapWnd: the world map window (dialog 152, menu 155, popup menu 163, toolbar 132). It edits
// g_WorldMap in place through a scrollable view of 32-pixel cells: chips painted with the left
// button and picked with the right, events placed, cut, copied, pasted and deleted through the
// popup menu, every change undoable (g_WorldMapEdit), and writes data\WorldMap.dat. The stage
// editor main window opens it with the other windows hidden and disabled and owns the object; one
// live instance at a time (Live()).
#include <windows.h>

#include "common/Dlg.h"
#include "editor/app/worldmap/WorldMapEdit.h"
#include "project/WorldMap.h"

class cMapChipPaletteDlg;
class cEventPaletteDlg;
class cWorldEventDlg;
class cWorldMapSettingDlg;

class cWorldMapWnd : public cDlg
{
public:
    // The window of dialog 152 owned by the main window, placed by placement 8 of EditConfig, or at
    // the main window's position with a 640 x 480 view. Clears g_WorldMapModified.
    cWorldMapWnd(cDlg* lpParent, cDlgManager* lpManager);
    ~cWorldMapWnd() override;

    // Its work is the world map, which its save question covers.
    bool HoldsInput() const override { return false; }

    // The live instance, or null.
    static cWorldMapWnd* Live() { return s_lpLive; }

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Every frame: the mouse sampled wherever it is; the event popup after a right click in event
    // mode; a pick dragged outside the view follows the mouse and scrolls the view.
    void Tick() override;
    // Draws the view (background, chips, events, grid, cursor frame) and copies it to the screen;
    // the status bar shows the cursor cell.
    void Draw() override;

    // The cursor record from a view point (pixels from the view's origin).
    void UpdateCursor(int x, int y);
    // The view's mouse messages (positions in client pixels); a double click counts as a press.
    void OnMouse(UINT uMsg, WPARAM wParam, LPARAM lParam);
    // Tool 0: the left press and the moves with the left button held paint the chip block or place
    // the pen event, at the press and on every cell of the straight run from the cell of the last
    // message to the move's cell. A world event dialog shown on the way ends the stroke. The
    // stroke is one edit (EditMap's rule), from the press until it ends; it paints only while its
    // edit is open, so whatever ends the edit first (an undo, a reset of the history, a save)
    // ends the stroke too.
    void PenTool(UINT uMsg, WPARAM wParam);
    // Ends a pen stroke in progress and its edit, at its release. Nothing without a stroke.
    void EndStroke();
    // The right-button pick of chip mode.
    void PickChips(UINT uMsg);

    // The window's own close: true when it may close: no stored value differs from the file
    // (nothing is asked), Yes with a save that succeeded, or No (DropChanges). This, AskSave and
    // SaveWorldMap first end an edit still open (a pen stroke held), so that its changes are
    // marked, and asked for or saved.
    bool ConfirmSave();
    // The save question alone, with the box flags added: IDYES or IDNO as answered, IDNO without a
    // question when no stored value differs from the file, IDCANCEL. Nothing is saved or dropped:
    // the caller does that once every question of its own has been answered.
    int AskSave(UINT uBoxFlags);
    // The changes are dropped: the map is read again from the file; when that fails, the copy of
    // the last save or the opening returns. Nothing when the map is not marked.
    void DropChanges();
    // Writes g_WorldMap to data\WorldMap.dat unless the file already holds its values and clears
    // the mark; a failure is shown naming the file and keeps the mark. True when the file holds the
    // map afterwards.
    bool SaveWorldMap();
    // One edit of the map (g_WorldMapEdit's BeginEdit and EndEdit around change()): one undo step,
    // the redo history emptied and the map marked changed, when it changed the chips or the placed
    // events; otherwise the history and the mark stay as they were. True when the map changed.
    template <class F>
    bool EditMap(F change)
    {
        g_WorldMapEdit.BeginEdit();
        change();
        return g_WorldMapEdit.EndEdit();
    }
    // The menu and toolbar checks of mode m and its palette (the mode switch of the edit state).
    void ShowPaletteMode(int nMode);
    void RefreshPalette();
    void OpenChipPalette();
    void OpenEventPalette();
    void UpdateMenuChecks();
    void UpdateToolbarChecks();
    void UpdateMenuUndo();
    void UpdateToolbarUndo();
    void ShowAll();
    void HideAll();
    void EnableAll(int bEnable);
    // The world event dialog run modally on an event (the other registered windows disabled
    // meanwhile); 1 when confirmed.
    int RunEventDialog(cWorldEvent* lpEvent, int bNew);
    // The world map settings dialog with this window and its palette hidden and disabled; on OK
    // the map is validated, the view laid out again and the history emptied.
    void RunSettings();

    // The palette open now (null for the other kind), and the slot of the world event dialog while
    // one is shown.
    cMapChipPaletteDlg* GetChipPalette() const { return m_lpChipPalette; }
    cEventPaletteDlg* GetEventPalette() const { return m_lpEventPalette; }
    cWorldEventDlg** EventDlgSlot() { return &m_lpEventDlg; }

    void DrawChips(cBitmap& bmp);
    void DrawEvents(cBitmap& bmp);
    void DrawCursorFrame(cBitmap& bmp);

    int IsReady() const { return m_bReady; }
    int GetPosH() const { return m_nPosH; }
    int GetPosV() const { return m_nPosV; }
    HMENU GetMenuHandle() const { return m_hMenu; }
    HMENU GetPopupMenu() const { return m_hPopupSub; }
    // The view's drawing surface.
    cBitmap& Surface() { return m_Bmp.GetBitmap(); }

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    void CreateToolbar();
    // The view control over the usable area; the bars' ranges and pages by the map and the view.
    void LayoutView();
    void ReadPosFromBars();
    void CopyToScreen(HDC hDC);
    // The popup of event mode after a right click over the active window.
    void CheckPopup();
    void ShowEventPopup();
    // The cell of the right click that opened the popup (the record below the cursor's top).
    void PopupCell(int& x, int& y) const;
    // The popup commands' end: the record pushed at the popup is dropped, its values kept below.
    void EndPopupCommand();
    void ClearAll(bool bChips);
    // Places a copy of the event at (x, y), numbered when the option asks for it.
    void PlaceNumbered(const cWorldEvent& event, int x, int y);
    // The pen with its top-left at cell (x, y): the chip block, or the pen event on each cell of
    // the selection. False when a world event dialog was shown (the stroke has ended).
    bool StampPen(int x, int y);
    // The pen of event mode on cell (x, y): the dialog on a placed event, the dialog before placing,
    // or the pen event placed at once, by the palette's options. True when a dialog was shown.
    bool PenEvent(int x, int y);
    void DeletePalettes();
    // A palette window shown without taking the activation from this window.
    static void ShowPalette(cDlg* lpPalette);

    typedef void (cWorldMapWnd::*ToolHandler)(UINT, WPARAM);
    ToolHandler m_aTools[1] = {};
    int m_bReady = 0;
    int m_nPosH = 0;
    int m_nPosV = 0;
    HMENU m_hMenu = nullptr;
    HMENU m_hPopup = nullptr;
    HMENU m_hPopupSub = nullptr;
    cWorldEvent m_EventBuffer;
    // The map as last saved or as found at opening: what a failed re-read after No returns to.
    cWorldMap m_Saved;
    // A pen stroke: pressed in the view and not yet released, and the cell of its last message.
    int m_bStroke = 0;
    POINT m_ptStroke = {0, 0};
    // The auto-scroll step counter of a pick dragged outside the view.
    int m_nScrollTick = 0;
    cMapChipPaletteDlg* m_lpChipPalette = nullptr;
    cEventPaletteDlg* m_lpEventPalette = nullptr;
    cWorldEventDlg* m_lpEventDlg = nullptr;
    cWorldMapSettingDlg* m_lpSettingDlg = nullptr;

    static cWorldMapWnd* s_lpLive;
};
