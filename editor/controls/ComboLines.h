#pragma once
// Numbered combo lines made from a table of named entries: the palette lists and the variable name
// lists. Entry 0 is never listed, so a combo filled with these lines takes the offset 1 for entry
// numbers.
#include <windows.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/Vector.h"
#include "common/controls/CtrlRegistry.h"
#include "editor/controls/CtrlCombo.h"

// The line of entry nNumber: the number zero-padded to three digits, a space and the name.
std::string ComboLine(int nNumber, const std::string& name);
// The line of a database entry: the number zero-padded to at least nDigits digits, a blank and
// the name.
std::string DbItemLine(int nNumber, int nDigits, const std::string& name);

template <class E, class = void>
struct HasNameMember : std::false_type
{
};
template <class E>
struct HasNameMember<E, std::void_t<decltype(std::declval<const E&>().m_Name)>> : std::true_type
{
};

// The name of an entry: the string itself, its m_Name (variable names, database entries) or its
// m_strName (block, character and item records).
template <class E>
const std::string& ComboEntryName(const E& entry)
{
    if constexpr (std::is_convertible_v<const E&, const std::string&>)
        return entry;
    else if constexpr (HasNameMember<E>::value)
        return entry.m_Name;
    else
        return entry.m_strName;
}

// Lines for the entries 1 to size - 1 of the table, in order; none for a table of 0 or 1 entries.
template <class Table>
void FillComboFromTable(std::vector<std::string>& lines, const Table& table)
{
    int count = static_cast<int>(table.size());
    lines.clear();
    if (count <= 1)
        return;
    lines.reserve(static_cast<std::size_t>(count - 1));
    for (int i = 1; i < count; ++i)
        lines.push_back(ComboLine(i, ComboEntryName(table[static_cast<std::size_t>(i)])));
}

class cVarName;
// The lines of the variables 1 to size - 1 of a variable name list (g_GValInfo, a stage's
// m_vVarName), in order: the variable's number and its name (VariableName). Position p of a combo
// filled with them is variable p + 1.
void VarNameLines(std::vector<std::string>& lines, const cVector<cVarName>& names);

// The item texts of a combo over a database table (entry 0 always exists): entries nFirst to
// size - 1 in order; entry nFirst reads lpFirst when one is given, every other entry i its number
// (nNumberOffset + i, zero-padded to at least nDigits digits), a blank and its name. Position p of
// the combo then means entry nFirst + p. No texts when nFirst is beyond the table.
template <class Table>
void BuildDbItemNames(std::vector<std::string>& texts, const Table& table, const char* lpFirst, int nFirst,
                      int nDigits, int nNumberOffset)
{
    const int count = static_cast<int>(table.size());
    texts.clear();
    if (nFirst < 0 || nFirst >= count)
        return;
    texts.reserve(static_cast<std::size_t>(count - nFirst));
    for (int i = nFirst; i < count; ++i) {
        if (i == nFirst && lpFirst)
            texts.push_back(lpFirst);
        else
            texts.push_back(DbItemLine(nNumberOffset + i, nDigits, ComboEntryName(table[static_cast<std::size_t>(i)])));
    }
}

// Fills the combo with the id from the table's numbered lines, which go into lines (the combo keeps
// a pointer to them, so they outlive it). A missing id is reported as every lookup by id reports
// it, and then nothing is filled.
template <class T, class Table>
void SetCtrlTextById(cCtrlVector<cCtrlCombo<T>>& combos, WORD nId, std::vector<std::string>& lines, const Table& table)
{
    cCtrlCombo<T>* combo = FindCtrlById(combos, nId);
    if (!combo)
        return;
    FillComboFromTable(lines, table);
    combo->FillFromVector(&lines);
}

class cDbAnimeSet;
class cDbBgm;
class cDbCharaEffect;
class cDbEffect;
class cDbPicture;
class cDbScrEffect;
class cDbSound;
class cDbSwordType;
// BuildDbItemNames over one database table each, with the caller's first text, first index, digits
// and number offset (for example the sound combos of the command dialogs: "なし", 0, 2, 0; the
// sword type combo numbers entry 0 as 01: none, 0, 2, 1).
void FillSoundCombo(std::vector<std::string>& texts, const cVector<cDbSound>& table, const char* lpFirst, int nFirst,
                    int nDigits, int nNumberOffset);
void FillEffectCombo(std::vector<std::string>& texts, const cVector<cDbEffect>& table, const char* lpFirst, int nFirst,
                     int nDigits, int nNumberOffset);
void FillSwordTypeCombo(std::vector<std::string>& texts, const cVector<cDbSwordType>& table, const char* lpFirst,
                        int nFirst, int nDigits, int nNumberOffset);
void FillAnimeSetCombo(std::vector<std::string>& texts, const cVector<cDbAnimeSet>& table, const char* lpFirst,
                       int nFirst, int nDigits, int nNumberOffset);
void FillCharaEffectCombo(std::vector<std::string>& texts, const cVector<cDbCharaEffect>& table, const char* lpFirst,
                          int nFirst, int nDigits, int nNumberOffset);
void FillScrEffectCombo(std::vector<std::string>& texts, const cVector<cDbScrEffect>& table, const char* lpFirst,
                        int nFirst, int nDigits, int nNumberOffset);
void FillPictureCombo(std::vector<std::string>& texts, const cVector<cDbPicture>& table, const char* lpFirst,
                      int nFirst, int nDigits, int nNumberOffset);
// The stage settings and System settings pages: "なし", 0, 3, 0.
void FillBgmCombo(std::vector<std::string>& texts, const cVector<cDbBgm>& table, const char* lpFirst, int nFirst,
                  int nDigits, int nNumberOffset);
