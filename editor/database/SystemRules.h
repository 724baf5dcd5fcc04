#pragma once
// The window-free part of the System settings sheet: what each of its nine pages binds to the
// System record (control id, member, range, text limit) and the rules that enable its controls.
// The pages build their control wrappers from these tables; tests read them against a record.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "common/CtrlEditStr.h"
#include "editor/controls/BindRows.h"

class cSystemData;

// The pages in tab order; their tab captions are "1" to "9".
enum SysPage : int
{
    kSysPageGeneral = 0, // dialog 248
    kSysPageStory,       // 277
    kSysPageStock,       // 249
    kSysPageStatus,      // 250
    kSysPageTerms,       // 251
    kSysPageIni,         // 272
    kSysPageCompat1,     // 278
    kSysPageCompat2,     // 282
    kSysPageCompat3,     // 284
    kSysPageCount
};

// The dialog template of each page.
int SysPageDialog(int nPage);
// The pages that answer the sheet's apply and end the sheet when their window goes: "1", "2",
// "7", "8" and "9".
bool SysPageEndsSheet(int nPage);

// One string edit: the bound text, its limit and whether the limit counts characters (a
// double-byte character once) rather than bytes. A character limit is the number of characters
// kept; a byte limit counts the terminating NUL, as a path buffer does.
struct SysTextRow
{
    WORD nId;
    std::string* lpText;
    int nLimit;
    int bDbcs;
};

// The binding record a string edit is attached with.
EditStrBind SysTextBind(const SysTextRow& row);

// One list of names: a name table ending with an empty name, or (null table) the music list the
// page fills from the database's music table ("なし" first). Position p is value p.
struct SysComboRow
{
    WORD nId;
    int* lpValue;
    const std::string* lpNames;
};

// Everything one page binds, each list in the order the page attaches it.
struct SysPageBinds
{
    std::vector<cSpinEditRow<int>> ints;
    std::vector<cSpinEditRow<unsigned char>> bytes;
    std::vector<cCheckRow<int>> checks;
    std::vector<cCheckRow<unsigned char>> byteChecks;
    std::vector<SysTextRow> texts;
    std::vector<SysComboRow> combos;
};

// The bindings of a page to the record (pointers into it: the record's vectors must keep their
// lengths while the page exists).
SysPageBinds SysPageBindsFor(int nPage, cSystemData& sys);

// The names of the status window's bar threshold units: a value ("  ") or a percentage ("％").
extern const std::string g_SysBarUnitNames[3];

// An enable rule: the target control is enabled only while nOn is non-zero (a ticked box, a list
// whose selection is not the first item) and nOff is zero; 0 stands for no condition. With bClear
// a check box that the rule disables is also cleared.
struct SysEnableRule
{
    WORD nTarget;
    WORD nOn;
    WORD nOff;
    int bClear;
};

std::vector<SysEnableRule> SysEnableRulesFor(int nPage);

// The state a rule reads of a control: 1 for a ticked box, the selection of a list.
using SysCtrlState = std::function<int(WORD nId)>;
bool SysRuleEnabled(const SysEnableRule& rule, const SysCtrlState& state);

// Rows 0 to 7, 9 and 10 of the System.ini keys hold numbers, row 8 (the stage played) a text:
// each row's kind follows its row, whatever a loaded file stored.
int SysIniRowKind(int nRow);
void FixSysIniKinds(cSystemData& sys);

// The 16-pixel font of the general page's preview: the face at index nFont of the font list
// (an index outside it gives the recommended face).
LOGFONTA SysPreviewFont(int nFont);
// The sample text the preview draws.
extern const char kSysPreviewText[];

// The system sound of a "参照" or "再生" button of the stock page, or -1; *lpPlay tells which.
int SysSoundOfButton(WORD nId, bool* lpPlay);
// The music piece (0 to 3) of a "再生" button of the stock page, or -1.
int SysMusicOfButton(WORD nId);
// The edit of a system sound and the list of a music piece.
WORD SysSoundEdit(int nSound);
WORD SysMusicCombo(int nMusic);
// The music entry a "再生" plays for a list value: 1 to nMusicCount - 1, otherwise 0 (nothing).
int SysMusicToPlay(int nValue, int nMusicCount);
