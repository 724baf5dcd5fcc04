#include "editor/controls/ComboLines.h"

#include "common/Vector.h"
#include "editor/controls/NumText.h"
#include "project/DbMedia.h"

std::string ComboLine(int nNumber, const std::string& name)
{
    std::string number;
    IntToText(number, nNumber, 3);
    return number + " " + name;
}

std::string DbItemLine(int nNumber, int nDigits, const std::string& name)
{
    std::string number;
    IntToText(number, nNumber, nDigits);
    return number + " " + name;
}

void FillBgmCombo(std::vector<std::string>& texts, const cVector<cDbBgm>& table, const char* lpFirst, int nFirst,
                  int nDigits, int nNumberOffset)
{
    BuildDbItemNames(texts, table, lpFirst, nFirst, nDigits, nNumberOffset);
}
