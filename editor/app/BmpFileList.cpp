/*
 * Edits a bound list of bitmap paths: both add calls go through Append1, and adding or clearing
 * ends in AfterChange, which runs the sync, selection, refill and refresh steps in that fixed
 * order.
 */
#include "editor/app/BmpFileList.h"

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

int cBmpFileList::Append1(const std::string& path, int bUnique)
{
    // A missing list, a full one or, with bUnique set, a path already in it gives 0 and changes
    // nothing.
    cVector<cBmpPath>* lpFiles = GetWork();
    if (!lpFiles || lpFiles->Size() >= kBmpFileListMax)
        return 0;
    if (bUnique && std::find(lpFiles->begin(), lpFiles->end(), path) != lpFiles->end())
        return 0;
    lpFiles->push_back(cBmpPath(path));
    return 1;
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
    const int bAdded = Append1(path, bUnique);
    AfterChange();
    return bAdded;
}

int cBmpFileList::AddFiles(const std::vector<std::string>& paths, int bUnique)
{
    int nAdded = 0;
    // Refused paths add 0 to the count, and one AfterChange serves the whole batch.
    for (const std::string& path : paths)
        nAdded += Append1(path, bUnique);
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
