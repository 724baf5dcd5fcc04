/*
 * Runs the dialog that collects bitmap files, by file dialog or by drop, and feeds them one at a
 * time to ConvertBmp. Option controls are bound straight to EditConfig, so a change is stored
 * there first and UpdateEnables and ConvertAll then read it back from there rather than from the
 * windows. The list control and ConvertAll share m_Files. Windows calls the dialog through a
 * static procedure that finds the object in s_lpLive, while drops on the list box arrive through a
 * subclass procedure that finds it in a window property. OnInitDialog has to attach the controls
 * and install that subclass before commands may store options.
 */
#include "editor/app/bitmap/BmpConvDlg.h"

#include <algorithm>
#include <new>

#include "common/Ctrl.h"
#include "common/DlgManager.h"
#include "common/FileDialog.h"
#include "common/MsgBox.h"
#include "common/Path.h"
#include "editor/app/bitmap/BmpConvert.h"
#include "editor/app/EditorGlobals.h"
#include "project/EditConfig.h"
#include "project/LoadFailure.h"
#include "resources/EditorResource.h"

// The dialog that DlgProc forwards to. A window procedure gets no object pointer, so one dialog at
// a time can be served.
cBmpConvDlg* cBmpConvDlg::s_lpLive = nullptr;

namespace {
// The full path of a path relative to the current folder (the path itself when it cannot be made).
std::string FullPathOf(const std::string& path)
{
    char full[MAX_PATH] = "";
    const DWORD n = GetFullPathNameA(path.c_str(), sizeof(full), full, nullptr);
    // A buffer that is too small makes GetFullPathNameA return the size it needs, so n at or above
    // the buffer size means the text is not usable, just as 0 does.
    return n > 0 && n < sizeof(full) ? std::string(full) : path;
}

// The window property that ties the list box to the dialog while the drop forwarder is installed.
const char kDropProp[] = "BMPCONV_DROP";
// The result buffer of the multi-select file dialog.
constexpr int kFileDialogBytes = 260000;
// The output path edit's limit (terminating NUL included).
constexpr int kOutputPathLimit = MAX_PATH;
} // namespace

BmpConvEnables BmpConvEnablesFor(int bTransparent, int bReplaceLine, int bSameAsInput)
{
    return {bTransparent != 0, bReplaceLine != 0, bSameAsInput == 0};
}

bool RelativeInCurrentFolder(std::string& path)
{
    // The work is done on a copy, so path is untouched whenever false is returned.
    // AddFromFileDialog relies on this to keep the absolute path.
    std::string relative = path;
    if (!MakeRelativePathInPlace(relative))
        return false;
    // PathRelativePathTo walks up with "..": such a path lies outside the current folder.
    if (relative.compare(0, 2, "..") == 0)
        return false;
    path = relative;
    return true;
}

std::vector<std::string> DroppedBmpPaths(const std::vector<std::string>& dropped)
{
    std::vector<std::string> out;
    // Taken by value because RelativeInCurrentFolder rewrites the string.
    for (std::string path : dropped) {
        if (!RelativeInCurrentFolder(path))
            continue;
        const DWORD attr = GetFileAttributesA(path.c_str());
        // The folder test comes before the extension test, so a folder named "x.bmp" is searched
        // and not listed as a picture. A path whose attributes cannot be read still falls through
        // to the extension test.
        if (attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY)) {
            std::vector<std::string> files;
            if (ListFiles(files, path.c_str(), "bmp"))
                out.insert(out.end(), files.begin(), files.end());
        } else if (HasExtension(path.c_str(), "bmp")) {
            out.push_back(path);
        }
    }
    return out;
}

cBmpConvDlg::cBmpConvDlg(cDlg* lpParent, cDlgManager* lpManager)
    : cDlg(IDD_BMP_CONVERT, lpParent, kWndPlain, lpManager)
{
    // Set before any window exists, so that the first messages of the dialog already reach this
    // object.
    s_lpLive = this;
    SetDlgProc(&cBmpConvDlg::DlgProc);
    SetLayout(0, 0, 100, 100, 640, 480, 0, 0, 0, 0, 0, 0);
    // The list works on m_Files itself. m_Files is declared ahead of m_List in the class and so
    // outlives it on destruction; keep that order.
    m_List.BindFiles(IDC_BMP_FILE_LIST, &m_Files);
    m_TransColor.Bind(IDC_BMP_TRANS_COLOR, &EditConfig.m_nConvTransColor, 0, 255, IDC_BMP_TRANS_SPIN, 1);
    m_LineIn.Bind(IDC_BMP_LINE_IN, &EditConfig.m_nConvLineColor, 0, 255, IDC_BMP_LINE_IN_SPIN, 1);
    m_LineOut.Bind(IDC_BMP_LINE_OUT, &EditConfig.m_nConvReplaceColor, 0, 255, IDC_BMP_LINE_OUT_SPIN, 1);
    m_OutputPath.Bind({IDC_BMP_OUTPUT_PATH, &EditConfig.m_strConvOutput, kOutputPathLimit, 0, 0, 0});
    m_UseTrans.Bind(IDC_BMP_USE_TRANS, &EditConfig.m_bConvTransparent);
    m_ReplaceLine.Bind(IDC_BMP_REPLACE_LINE, &EditConfig.m_bConvReplaceLine);
    m_SameAsInput.Bind(IDC_BMP_SAME_AS_INPUT, &EditConfig.m_bConvSameAsInput);
}

cBmpConvDlg::~cBmpConvDlg()
{
    // Cleared only by its owner: if a second dialog was constructed meanwhile, the pointer belongs
    // to that one and must stay.
    if (s_lpLive == this)
        s_lpLive = nullptr;
}

INT_PTR CALLBACK cBmpConvDlg::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpLive ? s_lpLive->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

LRESULT CALLBACK cBmpConvDlg::DropProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // The property is set in OnInitDialog and removed on WM_DESTROY. Without it, or without a
    // saved procedure, there is nothing to chain to and the message gets the default handling.
    cBmpConvDlg* self = static_cast<cBmpConvDlg*>(GetPropA(hWnd, kDropProp));
    if (!self || !self->m_lpListProc)
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    // Copied to a local because WM_DESTROY clears the member, yet the call at the end still needs
    // the list's procedure for that same message.
    WNDPROC next = self->m_lpListProc;
    switch (uMsg) {
    case WM_DROPFILES:
        self->OnDropFiles(reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_DESTROY:
        // The forwarder leaves first: the list's own procedure comes off after it.
        SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(next));
        RemovePropA(hWnd, kDropProp);
        self->m_lpListProc = nullptr;
        break;
    default:
        break;
    }
    return CallWindowProcA(next, hWnd, uMsg, wParam, lParam);
}

void cBmpConvDlg::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    AttachCtrl(m_List);
    AttachCtrl(m_TransColor);
    AttachCtrl(m_LineIn);
    AttachCtrl(m_LineOut);
    AttachCtrl(m_OutputPath);
    AttachCtrl(m_UseTrans);
    AttachCtrl(m_ReplaceLine);
    AttachCtrl(m_SameAsInput);
    if (HWND hList = GetDlgItem(m_hWnd, IDC_BMP_FILE_LIST)) {
        DragAcceptFiles(hList, TRUE);
        // The property goes in before the procedure is swapped, so the forwarder can find the
        // dialog as soon as it is called.
        SetPropA(hList, kDropProp, this);
        m_lpListProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(hList, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&cBmpConvDlg::DropProc)));
    }
    UpdateCtrls();
    UpdateEnables();
    // Set last: filling the edits above raises change notifications, and OnCommand must not store
    // those back as if the user had typed them.
    m_bInitDone = 1;
}

void cBmpConvDlg::UpdateEnables()
{
    if (!m_hWnd)
        return;
    // Reads the stored configuration, not the check boxes, so a changed box has to go through
    // StoreOption before this is called.
    const BmpConvEnables e = BmpConvEnablesFor(EditConfig.m_bConvTransparent, EditConfig.m_bConvReplaceLine,
                                               EditConfig.m_bConvSameAsInput);
    EnableDlgItem(m_hWnd, IDC_BMP_TRANS_COLOR, e.bTransColor);
    EnableDlgItem(m_hWnd, IDC_BMP_TRANS_SPIN, e.bTransColor);
    EnableDlgItem(m_hWnd, IDC_BMP_LINE_IN, e.bLineColors);
    EnableDlgItem(m_hWnd, IDC_BMP_LINE_IN_SPIN, e.bLineColors);
    EnableDlgItem(m_hWnd, IDC_BMP_LINE_OUT, e.bLineColors);
    EnableDlgItem(m_hWnd, IDC_BMP_LINE_OUT_SPIN, e.bLineColors);
    EnableDlgItem(m_hWnd, IDC_BMP_OUTPUT_PATH, e.bOutputPath);
}

bool cBmpConvDlg::StoreOption(WORD nId)
{
    // Only the controls that hold an option are here. The list, the buttons and the spin controls
    // are left out and give false.
    cCtrl* const options[] = {&m_TransColor, &m_LineIn,      &m_LineOut,    &m_OutputPath,
                              &m_UseTrans,   &m_ReplaceLine, &m_SameAsInput};
    for (cCtrl* c : options) {
        // A control without a window has nothing to read, so storing waits until OnInitDialog has
        // attached it.
        if (c->GetId() == nId && c->GetHwnd()) {
            c->StoreCtrl();
            return true;
        }
    }
    return false;
}

void cBmpConvDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnCommand(wParam, lParam);
    const WORD nId = LOWORD(wParam);
    const WORD nCode = HIWORD(wParam);
    switch (nId) {
    case IDC_BMP_ADD:
        if (nCode == BN_CLICKED)
            AddFromFileDialog();
        break;
    case IDC_BMP_CLEAR:
        if (nCode == BN_CLICKED)
            m_List.Clear();
        break;
    case IDC_BMP_BROWSE:
        if (nCode == BN_CLICKED)
            BrowseOutput();
        break;
    case IDC_BMP_CONVERT_RUN:
        if (nCode == BN_CLICKED)
            ConvertAll();
        break;
    case IDC_OK:
        // Returns at once so that RefreshLists is not run on a dialog that is ending. The options
        // need no saving here because each was stored when it changed.
        EndDlg(1);
        return;
    default:
        // The notification code is not examined: whatever an option control reports, its value is
        // stored and the enables follow. IsUpdating keeps out notifications raised while the
        // program itself fills the controls.
        if (m_bInitDone && !IsUpdating() && StoreOption(nId))
            UpdateEnables();
        break;
    }
    RefreshLists();
}

INT_PTR cBmpConvDlg::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    INT_PTR result = DefaultMessage(hWnd, uMsg, wParam, lParam);
    switch (uMsg) {
    // Serves drops that land on the dialog itself; those on the list box come through DropProc.
    // Both end in OnDropFiles.
    case WM_DROPFILES:
        OnDropFiles(reinterpret_cast<HDROP>(wParam));
        break;
    case WM_CLOSE:
        EndDlg(0);
        break;
    default:
        break;
    }
    return result;
}

void cBmpConvDlg::AddFromFileDialog()
{
    // On the heap because 260000 bytes would be a large share of a thread's usual 1 MB stack.
    std::vector<char> buffer(kFileDialogBytes);
    std::vector<std::string> chosen;
    if (!OpenFileDialog(m_hWnd, buffer.data(), kFileDialogBytes, "bmp\\", "bmpの選択",
                        FileDialogFilter("BitmapFile ( *.bmp )", "*.bmp").c_str(), "bmp", 1, &chosen))
        return;
    for (std::string& path : chosen)
        RelativeInCurrentFolder(path);
    m_List.AddFiles(chosen, 1);
}

void cBmpConvDlg::OnDropFiles(HDROP hDrop)
{
    if (!hDrop)
        return;
    std::vector<std::string> dropped;
    // The index 0xFFFFFFFF asks for the number of dropped items instead of a name.
    const UINT nCount = DragQueryFileA(hDrop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < nCount; ++i) {
        char path[MAX_PATH] = "";
        const UINT n = DragQueryFileA(hDrop, i, path, sizeof(path));
        if (n > 0 && n < sizeof(path))
            dropped.push_back(path);
    }
    // Frees the memory behind the handle, so it has to follow the last query. The names were
    // copied into dropped before this.
    DragFinish(hDrop);
    m_List.AddFiles(DroppedBmpPaths(dropped), 1);
}

void cBmpConvDlg::BrowseOutput()
{
    char folder[MAX_PATH] = "";
    if (!BrowseFolder(m_hWnd, folder, "bmp\\convert\\", "出力先のパス指定"))
        return;
    std::string path = folder;
    // A folder outside the current one is turned down without a message, and the output path stays
    // as it was.
    if (!RelativeInCurrentFolder(path))
        return;
    m_OutputPath.SetText(path);
    // SetText changes only the control; this puts the new path into EditConfig, where ConvertAll
    // looks for it.
    m_OutputPath.StoreCtrl();
}

void cBmpConvDlg::ConvertAll()
{
    // The boxes shown during a run process messages, so the command could arrive again halfway
    // through. The flag turns that second call away, and every return after it is set has to clear
    // it.
    if (m_bBusy)
        return;
    m_bBusy = 1;
    if (m_Files.empty()) {
        m_bBusy = 0;
        return;
    }
    // A missing output folder fails every file alike: told once, nothing converted.
    const std::string& folder = EditConfig.m_strConvOutput;
    // An empty folder is not checked, because BmpOutputPath then gives the bare file name, which
    // lies in the current folder.
    if (!EditConfig.m_bConvSameAsInput && !folder.empty()) {
        const DWORD attr = GetFileAttributesA(folder.c_str());
        if (attr == INVALID_FILE_ATTRIBUTES || !(attr & FILE_ATTRIBUTE_DIRECTORY)) {
            ShowErrorFor(m_hWnd, "出力先のフォルダ %s が見つかりません！", ShownPath(folder.c_str()).c_str());
            m_bBusy = 0;
            return;
        }
    }
    SetWaitCursor();
    int nConverted = 0;
    int nFailed = 0;
    // The outputs written in this run, as full paths: a second file with the same output would
    // replace the first one's result (two pictures of one name, or one picture listed twice).
    std::vector<std::string> written;
    for (const cBmpPath& input : m_Files) {
        const std::string output =
            EditConfig.m_bConvSameAsInput ? std::string(input) : BmpOutputPath(folder, input);
        // Full paths make a relative and an absolute spelling of one file compare equal.
        const std::string full = FullPathOf(output);
        // Case is ignored, as Windows file names do. With "a\x.bmp" and "b\X.bmp" listed and one
        // output folder, the second is reported as SameOutput and counted as failed.
        const bool bTaken = std::any_of(written.begin(), written.end(), [&](const std::string& w) {
            return CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, w.c_str(), -1, full.c_str(), -1) ==
                   CSTR_EQUAL;
        });
        if (bTaken) {
            ShowErrorText(BmpConvFailureText(BmpConvFailure::SameOutput, input, output).c_str());
            ++nFailed;
            continue;
        }
        // ConvertBmp shows its own error box, so the loop only counts. An output is remembered
        // only after a success, which leaves its name free for a later file when the first one
        // failed.
        if (ConvertBmp(output.c_str(), input.c_str())) {
            ++nConverted;
            written.push_back(full);
        } else {
            ++nFailed;
        }
    }
    SetArrowCursor();
    const BmpConvSummary summary = BmpConvSummaryFor(nConverted, nFailed);
    MsgBox(m_hWnd, summary.text.c_str(), summary.caption.c_str(), MB_OK | (summary.bWarning ? MB_ICONWARNING : 0));
    m_bBusy = 0;
}

void RunBmpConvTool(cDlg* lpParent)
{
    cBmpConvDlg* lpDlg = new (std::nothrow) cBmpConvDlg(lpParent, &g_DlgManager);
    if (!lpDlg) {
        ReportOutOfMemory();
        return;
    }
    // Returns once EndDlg has ended the dialog, so the delete after it is in order. The result is
    // not used, since OK and closing both leave the options already stored.
    lpDlg->DoModal(kDlgDisableOthers);
    delete lpDlg;
}
