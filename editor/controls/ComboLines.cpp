#include "editor/controls/ComboLines.h"

#include "editor/controls/NumText.h"

std::string ComboLine(int nNumber, const std::string& name)
{
    std::string number;
    IntToText(number, nNumber, 3);
    return number + " " + name;
}
