#include "project/VarName.h"

#include "common/DataFile.h"
#include "project/LoadFailure.h"

cVarName::cVarName()
{
    Clear();
}

cVarName::cVarName(const std::string& name)
{
    Clear();
    m_Name = name;
}

void cVarName::RegisterMembers(std::uint32_t)
{
    ClearRegistrations();
    Add(m_Name);
}

int LoadGValInfo(cVector<cVarName>& names, const char* lpPath, bool* lpCut)
{
    cDataFile* lpFile = OpenDataFileRead(lpPath);
    if (!lpFile)
        return 0;
    cVector<cVarName> loaded;
    std::int32_t nCount = 0;
    if (lpFile->ReadI32(nCount)) {
        // The list grows only by names actually read, so a damaged count allocates nothing extra.
        for (std::int32_t i = 0; i < nCount; ++i) {
            cVarName name;
            if (!name.Load(*lpFile))
                break;
            loaded.push_back(name);
        }
    }
    CloseDataFile(lpFile);
    if (lpCut)
        *lpCut = loaded.Size() < nCount;
    FitGValInfo(loaded);
    names.swap(loaded);
    return 1;
}

int SaveGValInfo(cVector<cVarName>& names, const char* lpPath)
{
    if (IsFileKept(lpPath))
        return 0;
    cDataFile* lpFile = OpenDataFileWrite(lpPath);
    if (!lpFile)
        return 0;
    if (!SaveRecordVector(*lpFile, names))
        lpFile->Fail();
    return CloseDataFile(lpFile);
}

void FitGValInfo(cVector<cVarName>& names)
{
    names.resize(kGValCount);
}
