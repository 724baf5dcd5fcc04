/*
 * Builds the text lines of numbered combos, each a zero-padded number, a blank and a name. The
 * Fill functions all pass their arguments unchanged to the template BuildDbItemNames;
 * instantiating it here, where the database types are complete, lets callers do with the forward
 * declarations in the header. The texts go into the caller's vector, which has to outlive a combo
 * that is filled from it.
 */
#include "editor/controls/ComboLines.h"

#include "common/Vector.h"
#include "editor/controls/NumText.h"
#include "project/DbAnime.h"
#include "project/DbEffect.h"
#include "project/DbMedia.h"
#include "project/DbSwordType.h"
#include "project/VarName.h"

// Entry 7 named "Key" gives "007 Key".
std::string ComboLine(int nNumber, const std::string& name)
{
    std::string number;
    IntToText(number, nNumber, 3);
    return number + " " + name;
}

// Starts at 1, so a list of four variables gives three lines and position 0 stands for variable 1;
// a list of 0 or 1 entries gives none.
void VarNameLines(std::vector<std::string>& lines, const cVector<cVarName>& names)
{
    lines.clear();
    for (int n = 1; n < names.Size(); ++n)
        lines.push_back(ComboLine(n, VariableName(names, n)));
}

// nDigits is a minimum width: with 2, entry 5 starts with "05" and entry 120 with "120".
std::string DbItemLine(int nNumber, int nDigits, const std::string& name)
{
    std::string number;
    IntToText(number, nNumber, nDigits);
    return number + " " + name;
}

// With "なし", 0, 2, 0 the first line is "なし" without a number and entry 1 starts with "01".
void FillSoundCombo(std::vector<std::string>& texts, const cVector<cDbSound>& table, const char* lpFirst,
                    int nFirst, int nDigits, int nNumberOffset)
{
    BuildDbItemNames(texts, table, lpFirst, nFirst, nDigits, nNumberOffset);
}

void FillEffectCombo(std::vector<std::string>& texts, const cVector<cDbEffect>& table, const char* lpFirst,
                     int nFirst, int nDigits, int nNumberOffset)
{
    BuildDbItemNames(texts, table, lpFirst, nFirst, nDigits, nNumberOffset);
}

// With no first text and the offset 1, entry 0 is numbered "01" and entry 1 "02"; the offset
// changes the printed number only, so position 0 still means entry 0.
void FillSwordTypeCombo(std::vector<std::string>& texts, const cVector<cDbSwordType>& table, const char* lpFirst,
                        int nFirst, int nDigits, int nNumberOffset)
{
    BuildDbItemNames(texts, table, lpFirst, nFirst, nDigits, nNumberOffset);
}

void FillAnimeSetCombo(std::vector<std::string>& texts, const cVector<cDbAnimeSet>& table, const char* lpFirst,
                       int nFirst, int nDigits, int nNumberOffset)
{
    BuildDbItemNames(texts, table, lpFirst, nFirst, nDigits, nNumberOffset);
}

void FillCharaEffectCombo(std::vector<std::string>& texts, const cVector<cDbCharaEffect>& table, const char* lpFirst,
                          int nFirst, int nDigits, int nNumberOffset)
{
    BuildDbItemNames(texts, table, lpFirst, nFirst, nDigits, nNumberOffset);
}

void FillScrEffectCombo(std::vector<std::string>& texts, const cVector<cDbScrEffect>& table, const char* lpFirst,
                        int nFirst, int nDigits, int nNumberOffset)
{
    BuildDbItemNames(texts, table, lpFirst, nFirst, nDigits, nNumberOffset);
}

void FillPictureCombo(std::vector<std::string>& texts, const cVector<cDbPicture>& table, const char* lpFirst,
                      int nFirst, int nDigits, int nNumberOffset)
{
    BuildDbItemNames(texts, table, lpFirst, nFirst, nDigits, nNumberOffset);
}

void FillBgmCombo(std::vector<std::string>& texts, const cVector<cDbBgm>& table, const char* lpFirst,
                  int nFirst, int nDigits, int nNumberOffset)
{
    BuildDbItemNames(texts, table, lpFirst, nFirst, nDigits, nNumberOffset);
}
