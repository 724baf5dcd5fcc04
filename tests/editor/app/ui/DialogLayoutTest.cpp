// Every dialog and property-sheet page of both programs, created from the built programs' own
// resources with their own fonts: no two visible controls overlap (a group box may hold controls,
// an up-down control may touch its buddy), every text of a static or a button fits its control,
// and every control lies inside its dialog.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstring>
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

// Creates every dialog of the program file, hidden, and returns the findings of all of them; the
// number of dialogs checked goes to *lpChecked.
std::vector<std::string> CheckProgramDialogs(const std::string& program, int* lpChecked)
{
    std::vector<std::string> findings;
    HMODULE hModule = LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!hModule) {
        findings.push_back("cannot read " + program);
        return findings;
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
            findings.push_back(name.str() + ": unreadable template");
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
            findings.push_back(name.str() + ": not created");
            continue;
        }
        ++*lpChecked;
        for (const std::string& f : LayoutFindings(hDlg))
            findings.push_back(name.str() + ": " + f);
        DestroyWindow(hDlg);
    }
    DestroyWindow(hHost);
    FreeLibrary(hModule);
    return findings;
}

} // namespace

TEST(DialogLayout, EveryDialogOfBothProgramsReadsUncovered)
{
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    const char* const programs[] = {"editor\\program\\Kestrel.exe", "game\\program\\Kestrel_Game.exe"};
    int nChecked = 0;
    std::vector<std::string> findings;
    for (const char* lpProgram : programs) {
        int n = 0;
        for (const std::string& f : CheckProgramDialogs(BuildFolder(lpProgram), &n))
            findings.push_back(f);
        EXPECT_GT(n, 0) << lpProgram;
        nChecked += n;
    }
    std::string all;
    for (const std::string& f : findings)
        all += f + "\n";
    EXPECT_TRUE(findings.empty()) << findings.size() << " findings over " << nChecked << " dialogs:\n" << all;
    std::printf("%d dialogs and pages checked\n", nChecked);
}
