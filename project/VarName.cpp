/*
 * Loads, saves and looks up the common variable names. A load fills a separate list and swaps it
 * in only once the read has succeeded, so a failure leaves the caller's names alone.
 */
#include "project/VarName.h"

#include <utility>

#include "common/DataFile.h"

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

int LoadGValInfo(cVector<cVarName>& names, const char* lpPath)
{
    cDataFile* lpFile = OpenDataFileRead(lpPath);
    if (!lpFile)
        return 0;
    cVector<cVarName> loaded;
    const int bOk = LoadRecordVector(*lpFile, loaded);
    // Closed before the result is checked, so a damaged file is not left open.
    CloseDataFile(lpFile);
    if (!bOk)
        return 0;
    FitGValInfo(loaded);
    names.swap(loaded);
    return 1;
}

int SaveGValInfo(cVector<cVarName>& names, const char* lpPath)
{
    cDataFile* lpFile = OpenDataFileWrite(lpPath);
    if (!lpFile)
        return 0;
    // The function returns what CloseDataFile gives, so a failed write is passed on through Fail.
    if (!SaveRecordVector(*lpFile, names))
        lpFile->Fail();
    return CloseDataFile(lpFile);
}

int SaveGValInfoIfChanged(cVector<cVarName>& names, const char* lpPath)
{
    return SaveIfChanged(names, lpPath, LoadGValInfo, SaveGValInfo);
}

void FitGValInfo(cVector<cVarName>& names)
{
    names.resize(kGValCount);
}

const cVarName* VarNameEntry(const cVector<cVarName>& names, int nVariable)
{
    return nVariable >= 1 && nVariable < names.Size() ? &names.At(nVariable) : nullptr;
}

cVarName* VarNameEntry(cVector<cVarName>& names, int nVariable)
{
    // std::as_const picks the const overload; without it this function would call itself
    // endlessly.
    return const_cast<cVarName*>(VarNameEntry(std::as_const(names), nVariable));
}

const std::string& VariableName(const cVector<cVarName>& names, int nVariable)
{
    // Static, because the returned reference must outlive the call.
    static const std::string kNone;
    const cVarName* lpEntry = VarNameEntry(names, nVariable);
    return lpEntry ? lpEntry->m_Name : kNone;
}
