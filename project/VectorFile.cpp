/*
 * Moves vectors of bytes, 32-bit integers and strings to and from a cDataFile. The two number
 * readers Peek at the whole block, copy it and only then Skip past it, while the string reader
 * fills a local vector and swaps it in at the end. The writers stop at the first failed write, so
 * the count may already be written when they return 0.
 */
#include "project/VectorFile.h"

int ReadFlagVector(std::vector<uint8_t>& vFlags, cDataFile& file)
{
    uint32_t nCount = 0;
    if (!file.ReadCount(nCount, 1))
        return 0;
    // Zero is settled before Peek, so a null pointer below can be treated as failure.
    if (nCount == 0) {
        vFlags.clear();
        return 1;
    }
    // Straight from the file's buffer into the vector (its storage is reused).
    const unsigned char* p = file.Peek(nCount);
    if (!p)
        return 0;
    vFlags.assign(p, p + nCount);
    file.Skip(nCount);
    return 1;
}

int WriteFlagVector(const std::vector<uint8_t>& vFlags, cDataFile& file)
{
    // An empty vector writes its count alone, as its data() may be null.
    return file.WriteU32(static_cast<uint32_t>(vFlags.size())) &&
           (vFlags.empty() || file.Write(vFlags.data(), vFlags.size()));
}

int ReadIntVector(std::vector<int32_t>& vValues, cDataFile& file)
{
    uint32_t nCount = 0;
    // 4 is the least a text takes up here: element 3, for example, lies in bytes 12 to 15 of the
    // block.
    if (!file.ReadCount(nCount, 4))
        return 0;
    if (nCount == 0) {
        vValues.clear();
        return 1;
    }
    const unsigned char* p = file.Peek(static_cast<std::size_t>(nCount) * 4);
    if (!p)
        return 0;
    vValues.resize(nCount);
    for (uint32_t i = 0; i < nCount; ++i)
        vValues[i] = static_cast<int32_t>(GetLE32(p + 4 * static_cast<std::size_t>(i)));
    file.Skip(static_cast<std::size_t>(nCount) * 4);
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
    // The texts are made as their bytes arrive: a damaged count costs no memory the file does not
    // hold.
    std::vector<std::string> vRead;
    // A count of 5000 reserves 1024 slots; the vector grows past that only as texts are really
    // read.
    vRead.reserve(nCount < 1024 ? nCount : 1024);
    for (uint32_t i = 0; i < nCount; ++i) {
        vRead.emplace_back();
        if (!file.ReadString(vRead.back(), /*bZeroIsEmpty=*/true))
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
