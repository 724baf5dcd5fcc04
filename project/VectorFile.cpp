#include "project/VectorFile.h"

int ReadFlagVector(std::vector<uint8_t>& vFlags, cDataFile& file)
{
    uint32_t nCount = 0;
    if (!file.ReadCount(nCount, 1))
        return 0;
    std::vector<uint8_t> vRead(nCount);
    if (nCount != 0 && !file.Read(vRead.data(), nCount))
        return 0;
    vFlags.swap(vRead);
    return 1;
}

int WriteFlagVector(const std::vector<uint8_t>& vFlags, cDataFile& file)
{
    return file.WriteU32(static_cast<uint32_t>(vFlags.size())) &&
           (vFlags.empty() || file.Write(vFlags.data(), vFlags.size()));
}

int ReadIntVector(std::vector<int32_t>& vValues, cDataFile& file)
{
    uint32_t nCount = 0;
    if (!file.ReadCount(nCount, 4))
        return 0;
    std::vector<int32_t> vRead(nCount);
    for (int32_t& nValue : vRead) {
        if (!file.ReadI32(nValue))
            return 0;
    }
    vValues.swap(vRead);
    return 1;
}

int WriteIntVector(const std::vector<int32_t>& vValues, cDataFile& file)
{
    if (!file.WriteU32(static_cast<uint32_t>(vValues.size())))
        return 0;
    for (int32_t nValue : vValues) {
        if (!file.WriteI32(nValue))
            return 0;
    }
    return 1;
}

int ReadStringVector(std::vector<std::string>& vTexts, cDataFile& file)
{
    uint32_t nCount = 0;
    if (!file.ReadCount(nCount, 4))
        return 0;
    std::vector<std::string> vRead(nCount);
    for (std::string& text : vRead) {
        if (!file.ReadString(text, /*bZeroIsEmpty=*/true))
            return 0;
    }
    vTexts.swap(vRead);
    return 1;
}

int WriteStringVector(const std::vector<std::string>& vTexts, cDataFile& file)
{
    if (!file.WriteU32(static_cast<uint32_t>(vTexts.size())))
        return 0;
    for (const std::string& text : vTexts) {
        if (!file.WriteString(text))
            return 0;
    }
    return 1;
}
