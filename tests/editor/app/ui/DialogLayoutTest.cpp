// Every dialog and property-sheet page of both programs, created from the built programs' own
// resources with their own fonts: no two visible controls overlap (a group box may hold controls,
// an up-down control may touch its buddy), every text of a static, a button, a group box's caption
// and a check box or radio button after its mark fits where the system draws it, measured with
// the widest of the faces the two programs' dialogs name, and every control lies inside its dialog.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/BuildTree.h"
#include "tests/support/DialogLayout.h"

namespace {

INT_PTR CALLBACK LayoutCheckDlgProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

BOOL CALLBACK CollectDialogId(HMODULE, LPCSTR, LPSTR lpName, LONG_PTR lParam)
{
    if (IS_INTRESOURCE(lpName))
        reinterpret_cast<std::vector<WORD>*>(lParam)->push_back(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(lpName)));
    return TRUE;
}

// Creates every dialog of the program file, hidden, and hands each to the visitor with its name;
// what cannot be read or created goes to *lpFindings. The number of dialogs made goes to *lpMade.
void ForEachDialog(const std::string& program, const std::function<void(HWND, const std::string&)>& visit,
                   std::vector<std::string>* lpFindings, int* lpMade)
{
    HMODULE hModule = LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!hModule) {
        lpFindings->push_back("cannot read " + program);
        return;
    }
    std::vector<WORD> ids;
    EnumResourceNamesA(hModule, reinterpret_cast<LPCSTR>(RT_DIALOG), &CollectDialogId, reinterpret_cast<LONG_PTR>(&ids));
    // Pages are child dialogs: they are made inside a plain hidden window, as a sheet holds them.
    HWND hHost = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    for (WORD id : ids) {
        HRSRC hRes = FindResourceA(hModule, MAKEINTRESOURCEA(id), reinterpret_cast<LPCSTR>(RT_DIALOG));
        HGLOBAL hData = hRes ? LoadResource(hModule, hRes) : nullptr;
        const void* lpData = hData ? LockResource(hData) : nullptr;
        const DWORD nSize = hRes ? SizeofResource(hModule, hRes) : 0;
        std::ostringstream name;
        name << program.substr(program.rfind('\\') + 1) << " dialog " << id;
        if (!lpData || nSize < sizeof(DLGTEMPLATE)) {
            lpFindings->push_back(name.str() + ": unreadable template");
            continue;
        }
        std::vector<unsigned char> copy(static_cast<const unsigned char*>(lpData),
                                        static_cast<const unsigned char*>(lpData) + nSize);
        DWORD style;
        std::memcpy(&style, copy.data(), sizeof(style));
        style &= ~static_cast<DWORD>(WS_VISIBLE);
        std::memcpy(copy.data(), &style, sizeof(style));
        HWND hDlg = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), reinterpret_cast<LPCDLGTEMPLATEA>(copy.data()),
                                               (style & WS_CHILD) ? hHost : nullptr, &LayoutCheckDlgProc, 0);
        if (!hDlg) {
            lpFindings->push_back(name.str() + ": not created");
            continue;
        }
        ++*lpMade;
        visit(hDlg, name.str());
        DestroyWindow(hDlg);
    }
    DestroyWindow(hHost);
    FreeLibrary(hModule);
}

// The face of a dialog's own font, as its template names it.
std::string DialogFace(HWND hDlg)
{
    LOGFONTA lf = {};
    HFONT hFont = reinterpret_cast<HFONT>(SendMessageA(hDlg, WM_GETFONT, 0, 0));
    return hFont && GetObjectA(hFont, sizeof lf, &lf) ? std::string(lf.lfFaceName) : std::string();
}

} // namespace

TEST(DialogLayout, EveryDialogOfBothProgramsReadsUncovered)
{
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    const char* const programs[] = {"editor\\program\\Kestrel.exe", "game\\program\\Kestrel_Game.exe"};
    // The faces the dialogs of both programs name: a text is measured with the widest of them.
    std::set<std::string> faceSet;
    std::vector<std::string> findings;
    for (const char* lpProgram : programs) {
        int n = 0;
        ForEachDialog(
            BuildFolder(lpProgram),
            [&faceSet](HWND hDlg, const std::string&) {
                const std::string face = DialogFace(hDlg);
                if (!face.empty())
                    faceSet.insert(face);
            },
            &findings, &n);
    }
    EXPECT_FALSE(faceSet.empty());
    const std::vector<std::string> faces(faceSet.begin(), faceSet.end());
    int nChecked = 0;
    for (const char* lpProgram : programs) {
        int n = 0;
        ForEachDialog(
            BuildFolder(lpProgram),
            [&findings, &faces](HWND hDlg, const std::string& name) {
                for (const std::string& f : LayoutFindings(hDlg, &faces))
                    findings.push_back(name + ": " + f);
            },
            &findings, &n);
        EXPECT_GT(n, 0) << lpProgram;
        nChecked += n;
    }
    std::string all;
    for (const std::string& f : findings)
        all += f + "\n";
    EXPECT_TRUE(findings.empty()) << findings.size() << " findings over " << nChecked << " dialogs:\n" << all;
    std::printf("%d dialogs and pages checked with %d faces\n", nChecked, static_cast<int>(faces.size()));
}
