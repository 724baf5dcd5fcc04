/*
 * Binds a dialog's vector of bitmap paths to a list control and edits that vector in place.
 * BindFiles comes first: until a vector is bound, adding and clearing change nothing. Both then
 * run AfterChange, which updates the control.
 */
#include "editor/app/bitmap/BmpFileList.h"

#include <algorithm>

namespace {
void PathLine(cString* lpLine, int /*nIndex*/, cBmpPath* lpPath)
{
    StrFormat(*lpLine, "%s", lpPath->c_str());
}
} // namespace

void cBmpFileList::BindFiles(WORD nId, cVector<cBmpPath>* lpFiles)
{
    GetBind().Fill(nId, nullptr, lpFiles, nullptr, 0, &PathLine, 0, 0, kBmpFileListMax, 0, 0, 1);
}

int AppendBmpPaths(cVector<cBmpPath>& files, const std::vector<std::string>& paths, int bUnique)
{
    int nAdded = 0;
    for (const std::string& path : paths) {
        // Tested before each append, so a vector of 998 paths takes two more from a longer batch
        // and ignores the rest.
        if (files.Size() >= kBmpFileListMax)
            break;
        // Paths appended earlier in the same call are compared too.
        if (bUnique && std::find(files.begin(), files.end(), path) != files.end())
            continue;
        files.push_back(cBmpPath(path));
        ++nAdded;
    }
    return nAdded;
}

void cBmpFileList::AfterChange()
{
    SyncFlags();
    ReadSelection();
    Refill();
    Refresh();
}

int cBmpFileList::AddFile(const std::string& path, int bUnique)
{
    return AddFiles({path}, bUnique);
}

int cBmpFileList::AddFiles(const std::vector<std::string>& paths, int bUnique)
{
    const int nAdded = GetWork() ? AppendBmpPaths(*GetWork(), paths, bUnique) : 0;
    AfterChange();
    return nAdded;
}

int cBmpFileList::Clear()
{
    if (GetWork())
        GetWork()->clear();
    AfterChange();
    return 1;
}
