#pragma once
// The file list of the bitmap conversion tool: a record list (list 1328) over path texts, one line
// per path, no numbering, at most kBmpFileListMax paths, single selection. The list works on the
// dialog's vector directly.
#include <string>
#include <vector>

#include "common/StrUtil.h"
#include "editor/controls/CtrlList.h"

// One listed path; a blank record is the empty text.
class cBmpPath : public cString
{
public:
    using cString::cString;
    cBmpPath() = default;
    void SetDefaults() { clear(); }
};

// The most paths the list holds (the list's maximum).
constexpr int kBmpFileListMax = 1000;

// Appends each path in order unless the list holds kBmpFileListMax paths or, with bUnique, the
// path is listed already (an exact, case-sensitive comparison). The number appended.
int AppendBmpPaths(cVector<cBmpPath>& files, const std::vector<std::string>& paths, int bUnique);

class cBmpFileList : public cCtrlList<cBmpPath>
{
public:
    // Fills the binding: the list control nId over the vector.
    void BindFiles(WORD nId, cVector<cBmpPath>* lpFiles);

    // Appends the path unless the list is full or, with bUnique, it is listed already (an exact,
    // case-sensitive comparison); then the selection is read and the list refilled and refreshed.
    // 1 when the path was added.
    int AddFile(const std::string& path, int bUnique);
    // The same for each path in order; the number added.
    int AddFiles(const std::vector<std::string>& paths, int bUnique);
    // Empties the list, then the same refresh. Always 1.
    int Clear() override;

private:
    void AfterChange();
};
