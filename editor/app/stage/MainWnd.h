#pragma once
// cMainWnd: the stage editor main window (dialog 104). It lives inside the frame window, shows the
// stage's three placement grids through a scrollable view of 32-pixel cells, carries the editor's
// menu (128), toolbar (124) and status bar, and owns the tool windows of stage editing (the common
// and stage palette of each layer and the character group info window) and the windows that its
// commands open. One instance at a time, reachable through g_MainWnd (null while none exists); after
// each stage switch the frame window has it start afresh (Renew), so everything that must survive a
// switch lives in the stage document, EditConfig or g_Stage.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "common/Dlg.h"
#include "common/Thread.h"
#include "editor/app/stage/MainWndRules.h"

class cDlgManager;
class cPaletteDlg;
class cPropSheet;

// What the stage editor reads of a key's state (Shift for all-layers editing): GetAsyncKeyState
// unless a test installs its own source. Returns the previous source (null while the system
// function is in use); null restores it.
typedef SHORT (*EditorKeyStateSource)(int nVirtKey);
EditorKeyStateSource SetEditorKeyStateSource(EditorKeyStateSource source);

class cMainWnd : public cDlg
{
public:
    // The window of dialog nResId with hParent as its owner, placed where EditConfig's main-window
    // placement says (x 50, y 50 and a 640 x 480 drawing area when none is stored). Registers the
    // instance as g_MainWnd.
    cMainWnd(int nResId, HWND hParent, int bModeless, cDlgManager* lpManager);
    // Deletes the windows it owns (see the slots below), stops its worker and destroys its window.
    ~cMainWnd() override;

    // Its work is the stage's and the common palette's, which the save questions cover.
    bool HoldsInput() const override { return false; }

    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    // The drawing operation of the window base: OnPaint.
    void Draw() override;

    // Creation after the base dialog initialisation: icon, title, status bar, menu, toolbar,
    // menu and button states, the drawing surface, the view centred on the player, accelerators.
    void OnCreate();
    // Draws the view into the surface and copies it to the screen (nothing before OnCreate ended).
    void OnPaint();
    // Hides the window and its tool windows and minimises the frame window.
    void Minimize();

    void UpdateTitle();
    void UpdateMenu();
    void UpdateToolbar();
    void UpdateLayerButtons();
    void UpdateLayerMenu();
    void UpdateViewMenu();
    void UpdateUndoButtons();
    void UpdateUndoMenu();
    // Every menu item's and toolbar button's state, as the stage and the edit state are now.
    void UpdateCommandStates();

    // The undo mask of a layer's grid (kUndoBlocks, kUndoCharas or kUndoItems; 0 for another
    // value), and the grids an edit of the tools covers: all three while Shift is held, else the
    // edited layer's. Every edit runs between BeginStageEdit with its mask and EndStageEdit.
    static int LayerMask(int nLayer);
    static int EditMask();
    // Empties the undo and redo history.
    void ResetUndo();
    // Ends a pen stroke in progress and its edit (BeginStageEdit at the press), at its release or
    // when the window starts afresh: one undo step when the stroke changed the stage. Nothing
    // without a stroke. The stroke paints only while its edit is open, so whatever ends the edit
    // first (an undo, a reset of the history, a save) ends the stroke too.
    void EndPenStroke();
    // Copies pen element nElem into grid cell nCell: of every layer whose pen is long enough while
    // Shift is held, else of the edited layer. Characters go through the stage's placement rules
    // (one player). A cell outside the grid changes nothing.
    void PlacePen(int nCell, int nElem);

    // Grid editing with the mouse. OnMouse takes the seven mouse messages of the window (positions
    // in client pixels): the cursor cell follows the mouse, the current tool gets the message unless
    // a right-button rectangle is being dragged, and the right button drags that rectangle (or, on a
    // double click, opens the cell's data); a left double click is a press for the tools. Nothing
    // without a stage.
    void OnMouse(UINT uMsg, WPARAM wParam, LPARAM lParam);
    // The idle step: while a drag is active and the mouse is outside the drawing area, the drag
    // follows the mouse (the buttons read asynchronously, since no message comes from outside) and
    // the view scrolls towards it.
    void Tick() override;
    // The cursor cell from a point relative to the drawing area (held within the stage when the
    // point lies outside the area).
    void UpdateCursorCell(int x, int y);
    // The tools, each given a mouse message and its key flags (MK_LBUTTON, MK_RBUTTON). The pen
    // places the pen at the press and on every cell of the straight run from the cell it last
    // placed to each move's cell while the button stays down.
    void ToolPen(UINT uMsg, WPARAM wParam);
    void ToolLine(UINT uMsg, WPARAM wParam);
    void ToolRect(UINT uMsg, WPARAM wParam);
    void ToolFill(UINT uMsg, WPARAM wParam);
    void ToolData(UINT uMsg, WPARAM wParam);
    // The fill of the region around cell (x, y) equal to that cell's record, the pen anchored with
    // its column p and row q at that cell; the visit table is prepared by ToolFill.
    void FloodFill(int x, int y, int p, int q);
    void FloodFillCharas(int x, int y, int p, int q);
    void FloodFillItems(int x, int y, int p, int q);
    // The right-button rectangle: press, move and release; picking it into the pen, clearing,
    // turning its characters and copying the cursor cell to the palette clipboard. The last four do
    // nothing unless the rectangle is being dragged.
    void OnSelectMouse(UINT uMsg, WPARAM wParam);
    void PickSelection();
    void ClearSelection();
    void FlipSelection();
    void CopyCellToClipboard(int x, int y);
    // The cursor and tool overlay over the drawn view, and one pen element at a view position.
    void DrawOverlay(cBitmap& bmp);
    void DrawPenCell(cBitmap& bmp, int x, int y, int nElem);
    // True from the press of a line, rectangle or right-button drag until it ends.
    bool IsDragging() const;

    // A stage switch (the frame window's rebuild) makes the window and its tool windows start
    // afresh where they stand, as new windows of their places and sizes would show the stage
    // document; none is destroyed, so input that arrives meanwhile (a click on the close box, a
    // key) stays theirs and is served afterwards. EndForRenew runs before the document starts
    // afresh: a pen stroke ends, the windows the commands opened go, as they would with the
    // window, and so do the palettes' data windows. Renew then starts the window's per-stage
    // state (PerStage) and its mouse as a new window starts them and shows the document: title,
    // menu, toolbar and status bar, the view from the top-left cell or centred on the player, the
    // undo states, and the tool windows of the edited layer, each showing its list from the top.
    void EndForRenew();
    void Renew();

    // Tool windows. Each slot may be empty; every operation accepts that.
    void CreatePaletteWnds();
    // Shows the window and the tool windows of the edited layer that their flags ask for (all
    // tool windows hidden without a stage).
    void ShowToolWnds();
    // Hides the window and every tool window.
    void HideToolWnds();
    // A window that works alone (the database, System, the project options, the world map) opens:
    // every shown window of the editor is hidden. It closes: the tool windows come back by their
    // flags (ShowToolWnds), and every other window it hid (the stage settings sheet, with what is
    // typed in it) as it was, so that no window that holds the maker's input stays out of sight.
    void HideForWindowAlone();
    void ShowAfterWindowAlone();
    void ShowBlockTools();
    void ShowCharaTools();
    void ShowItemTools();
    // The tool windows of one layer shown or hidden by their flags (with a stage open).
    void ShowLayerTools(int nLayer);
    void RepaintPalettes();

    // The record under the cursor cell, of the edited layer or else of the first other layer that
    // holds one (which becomes the edited layer, the document returning to the present one), made
    // the target of the data window of its kind. Nothing outside the stage or on an empty cell.
    void OpenCellData();
    void OnBlockDataClosed();
    void OnCharaDataClosed();
    void OnItemDataClosed();
    void OnDatabaseApplied();
    void OnSystemApplied();
    void OnPrjOptionApplied();
    // The stage settings closed; bApplied when OK or 適用 stored values (the undo history is then
    // built again for the stage's size and undo count), else the history stays as it was.
    void OnStageSettingsApplied(int bApplied);
    void OnWorldMapClosed();

    // Stage files. OpenStage: true when a stage was loaded (a file that does not load leaves the
    // open stage, its path, flags and undo history as they were; the stage switch that follows a
    // success sets the history up for the new stage). SaveStage (1 overwrite, 0 save as): true when
    // the stage counts as saved (an overwrite writes only a marked stage that differs from its
    // file); a failed write shows a box naming the file, keeps the modified flag and gives false.
    // A file that another program changed on disk since the editor read or wrote it is written over
    // only after the question of the write path; kept, the save gives false as a failed one does.
    // SaveWriteFailed: the last SaveStage gave false after such a box or that question (not for a
    // cancelled dialog).
    // The palette operations: true when a file was read or written.
    bool OpenStage();
    bool SaveStage(int bOverwrite);
    bool SaveWriteFailed() const { return m_bSaveWriteFailed; }
    void CheckStageFileExists();
    bool LoadStagePalette();
    bool SaveStagePalette();
    // The save questions before the editor ends (the world map window's while it is open, then
    // the stage's, then the common palette's), each asked only for a marked document that differs
    // from its file, then the saves answered Yes, then the writes of what else waits for the end
    // (WriteChangesBeforeEnd); false when the user cancels (nothing is saved or dropped), a save the
    // user asked for did not happen, or the user stays after a failed write. A No drops nothing: the
    // editor ends.
    bool ConfirmSave();
    // The stage question alone, before the open stage goes away: IDNO without changes or when
    // the user declines, IDYES after a save, IDCANCEL when cancelled or the save did not happen.
    int AskSaveStage();
    // Starts the game program on the current stage (0) or on the whole game (1).
    void TestPlay(int bWholeGame);

    // Ends the worker thread of the window, if one runs.
    void StopWorker();

    int IsCreated() const { return m_bCreated; }
    int IsMinimized() const { return m_PerStage.bMinimized; }
    void SetMinimized(int bMinimized) { m_PerStage.bMinimized = bMinimized; }
    int GetViewX() const { return m_nViewX; }
    int GetViewY() const { return m_nViewY; }
    HMENU GetMenuHandle() const { return m_hMenu; }
    cDlg* WorldMapWnd() const { return m_lpWorldMapWnd; }
    cDlg*& ToolWndSlot(int nSlot) { return m_apToolWnd[nSlot]; }
    cPropSheet*& SheetRateSlot() { return m_lpSheetRate; }
    cPropSheet* StageSettingsSlot() const { return m_lpStageSettings; }
    // The database window (null while none is open).
    cPropSheet*& DatabaseSlot() { return m_lpDatabaseWnd; }
    cPropSheet* SystemSheetSlot() const { return m_lpSystemSheet; }
    cPropSheet* PrjOptionSlot() const { return m_lpPrjOptionWnd; }
    cThread& Worker() { return m_Worker; }
    // The drawing surface (the back buffer of control 1006, kDrawMaxW x kDrawMaxH).
    cBitmap& Surface() { return m_Bmp.GetBitmap(); }

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    void CreateToolbar();
    // The surface control and both bars around the drawing area; the bars' ranges and pages follow
    // the stage size; the view origin is read back from the bars.
    void LayoutView();
    void ReadViewFromBars();
    void CentreOnPlayer();
    void OnWheel(WPARAM wParam);
    void OnKeyDown(WPARAM wParam);
    // 'D', 'Q' and 'R' while a right-button rectangle is dragged.
    void OnSelectionKey(WPARAM wParam);
    // Ends a drag; a right-button rectangle gives back the drawing state of the tool and, with
    // bRestorePen, the pen size from before it began.
    void EndDrag(bool bRestorePen);
    // The pen with its top-left at cell (x, y), held within the stage.
    void StampPen(int x, int y);
    // The rectangle between the anchor and the cursor cell: top-left corner and size.
    void SelectionRect(int& x, int& y, int& w, int& h) const;
    void DrawGrids(cBitmap& bmp);
    void DrawLines(cBitmap& bmp);
    void CopyToScreen(HDC hDC);
    // The clear commands: asks, then empties the grids of the mask.
    void ClearGrids(int nMask, const char* lpText);
    // Inverts a visibility flag of each layer (the common or the stage palettes) or the group
    // info flag, writes EditConfig and shows the edited layer's window by its flag.
    void TogglePalettes(int nFirstSlot, UINT nMenuId);
    void ToggleGroupInfo();
    void StageSwitch();
    // The windows the commands opened (world map, edit options, measuring sheet, stage settings,
    // stage options, database, System, project options) deleted, in that order.
    void DeleteCommandWnds();
    // The palette window in a tool-window slot; null for the group info slot or an empty one.
    cPaletteDlg* PaletteInSlot(int nSlot) const;
    void OnDataClosed(int nLayer);
    void ShowToolWnd(int nSlot, bool bShow);
    // True while Shift is held: the grid tools then work on all three layers.
    static bool AllLayersHeld();
    void ShowDriveBox();
    // The stage's save question alone, over the owner with the box flags added: IDYES or IDNO as
    // answered, IDNO without a question when nothing differs from the file, IDCANCEL. Nothing is
    // saved. SaveAskedStage then saves the stage over its file (the save dialog of a stage without
    // one): true when it counts as saved.
    int AskStageQuestion(HWND hOwner, UINT uBoxFlags);
    bool SaveAskedStage();
    // The commands that disable the other windows around a stage file or dialog step.
    void NewStageCommand();
    void OpenStageCommand();
    void SaveStageCommand(int bOverwrite);
    void LoadStagePaletteCommand();
    void SaveStagePaletteCommand();
    // Opens the stage settings sheet (an open one comes to the front).
    void StageSettingsCommand();
    void SystemCommand();
    void PrjOptionCommand();
    void StageOptionsCommand();
    void EditOptionsCommand();
    // Opens the world map window in place of the stage editor (a previous one is deleted).
    void WorldMapCommand();
    void EnableAll(int bEnable);

    // The window's state that a stage switch starts afresh, as a new window starts with it: Renew
    // assigns a fresh value, so that a member added here can never outlive a switch.
    struct PerStage
    {
        int bMinimized = 0;
        // A pen stroke: pressed in the view and not yet released, and the cell it placed last.
        int bPenStroke = 0;
        POINT ptPenLast = {0, 0};
        // The rectangle tool's size while dragged.
        int nRectW = 1;
        int nRectH = 1;
        // What a right-button rectangle replaced: the pen size (given back when the drag ends
        // without a pick).
        int nSavedPenW = 1;
        int nSavedPenH = 1;
        // The fill's visit table (one entry per grid cell, during a fill only).
        std::vector<std::uint8_t> vFillVisit;
    };

    int m_bCreated = 0;
    int m_nViewX = 0; // view origin: the cell shown at the top-left of the surface
    int m_nViewY = 0;
    HMENU m_hMenu = nullptr;

    // The tools by the document's tool number.
    typedef void (cMainWnd::*ToolHandler)(UINT, WPARAM);
    ToolHandler m_aTools[5] = {};
    PerStage m_PerStage;
    bool m_bSaveWriteFailed = false;
    HICON m_hIcon = nullptr;

    // Tool windows, by ToolWndSlot.
    cDlg* m_apToolWnd[kToolWndCount] = {};
    // The windows other than this one and its tool windows that HideForWindowAlone hid.
    std::vector<HWND> m_vHiddenForAlone;
    // Windows the commands open; opening one deletes the previous instance of its kind.
    cDlg* m_lpNewStageDlg = nullptr;
    cPropSheet* m_lpStageSettings = nullptr;
    cDlg* m_lpStageOptionDlg = nullptr;
    cDlg* m_lpEditOptionDlg = nullptr;
    cPropSheet* m_lpDatabaseWnd = nullptr;
    cPropSheet* m_lpSystemSheet = nullptr;
    cPropSheet* m_lpPrjOptionWnd = nullptr;
    cDlg* m_lpWorldMapWnd = nullptr;
    // The sheet that measures the dialog-unit scale at start-up.
    cPropSheet* m_lpSheetRate = nullptr;
    // The window's own worker thread.
    cThread m_Worker;

    static cMainWnd* s_lpLive;
};
