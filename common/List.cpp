/*
 * Formats the index, size and element size of a bad list access into one bounded line for
 * ReportFault.
 */
#include "common/List.h"

#include "common/MainWnd.h"
#include "common/StrUtil.h"

void ReportListFault(int nIndex, std::size_t nSize, std::size_t nElemSize)
{
    char text[kLineBufferSize];
    FormatBounded(text, sizeof(text), "err L[%d] ( %d , %d )", nIndex, static_cast<int>(nSize),
                  static_cast<int>(nElemSize));
    ReportFault(text);
}
