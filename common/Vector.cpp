/*
 * Formats the fault texts of the checked vector in a stack buffer and passes them to ReportFault.
 */
#include "common/Vector.h"

#include "common/MainWnd.h"
#include "common/StrUtil.h"

void ReportVectorFault(int nIndex, std::size_t nSize, std::size_t nElemSize)
{
    char text[kLineBufferSize];
    // The sizes are cast to int to match %d: index 7 in 3 elements of 4 bytes reads "err V[7] ( 3
    // , 4 )".
    FormatBounded(text, sizeof(text), "err V[%d] ( %d , %d )", nIndex, static_cast<int>(nSize),
                  static_cast<int>(nElemSize));
    ReportFault(text);
}

void ReportEmptyVectorFault(int nIndex, std::size_t nElemSize)
{
    char text[kLineBufferSize];
    FormatBounded(text, sizeof(text), "err V[%d] ( %d , %d )\ninvalid vector<T> subscript", nIndex, 0,
                  static_cast<int>(nElemSize));
    ReportFault(text);
}
