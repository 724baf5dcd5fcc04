#include "common/SerialObj.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/Log.h"
#include "common/MainWnd.h"
#include "common/StrUtil.h"

namespace {

std::uint64_t EntryBytes(const SerialPlainEntry& e)
{
    return static_cast<std::uint64_t>(e.nWidth) * static_cast<std::uint64_t>(e.nCount);
}

bool SameShape(const SerialPlainEntry& a, const SerialPlainEntry& b)
{
    return a.nWidth == b.nWidth && a.nCount == b.nCount;
}

template <class T>
T LoadAt(const void* lpBase, std::size_t nIndex)
{
    T value;
    std::memcpy(&value, static_cast<const char*>(lpBase) + nIndex * sizeof(T), sizeof(T));
    return value;
}

bool ElementsEqual(const SerialPlainEntry& a, const SerialPlainEntry& b)
{
    for (std::int32_t i = 0; i < a.nCount; ++i) {
        std::size_t k = static_cast<std::size_t>(i);
        switch (a.nWidth) {
        case 1:
            if (LoadAt<std::int8_t>(a.lpData, k) != LoadAt<std::int8_t>(b.lpData, k))
                return false;
            break;
        case 2:
            if (LoadAt<std::int16_t>(a.lpData, k) != LoadAt<std::int16_t>(b.lpData, k))
                return false;
            break;
        case 4:
            if (LoadAt<std::int32_t>(a.lpData, k) != LoadAt<std::int32_t>(b.lpData, k))
                return false;
            break;
        default: {
            double x = LoadAt<double>(a.lpData, k);
            double y = LoadAt<double>(b.lpData, k);
            if (!(x == y || std::isnan(x) || std::isnan(y)))
                return false;
            break;
        }
        }
    }
    return true;
}

} // namespace

cSerialObj::cSerialObj() = default;

cSerialObj::cSerialObj(const cSerialObj&) : m_bNeedsRegistration(true)
{
}

cSerialObj& cSerialObj::operator=(const cSerialObj& src)
{
    if (this != &src)
        Assign(src);
    return *this;
}

cSerialObj::~cSerialObj() = default;

void cSerialObj::VersionHook(std::uint32_t)
{
}

void cSerialObj::RegisterMembers(std::uint32_t)
{
}

void cSerialObj::ClearRegistrations()
{
    m_vPlain.clear();
    m_vStr.clear();
    m_bNeedsRegistration = false;
}

void cSerialObj::AddByte(void* lpData, std::int32_t nCount)
{
    AddMember({this, lpData, nCount, 1});
}

void cSerialObj::AddShort(void* lpData, std::int32_t nCount)
{
    AddMember({this, lpData, nCount, 2});
}

void cSerialObj::AddInt(void* lpData, std::int32_t nCount)
{
    AddMember({this, lpData, nCount, 4});
}

void cSerialObj::AddDouble(double* lpData, std::int32_t nCount)
{
    AddMember({this, lpData, nCount, 8});
}

void cSerialObj::AddMember(const SerialPlainEntry& entry)
{
    bool widthOk = entry.nWidth == 1 || entry.nWidth == 2 || entry.nWidth == 4 || entry.nWidth == 8;
    if (!entry.lpData || entry.nCount < 0 || !widthOk) {
        char text[kLineBufferSize];
        FormatBounded(text, sizeof(text), "err S[%d] ( %d , %d )", static_cast<int>(m_vPlain.size()),
                      static_cast<int>(entry.nCount), static_cast<int>(entry.nWidth));
        ReportFault(text);
        return;
    }
    SerialPlainEntry e = entry;
    e.lpOwner = this;
    m_vPlain.push_back(e);
}

void cSerialObj::AddString(std::string* lpStr)
{
    if (!lpStr) {
        ReportFault("err S[str] ( null )");
        return;
    }
    m_vStr.push_back({this, lpStr});
}

void cSerialObj::EnsureRegistered() const
{
    if (m_bNeedsRegistration) {
        // Registration changes only the lists, never a member value.
        const_cast<cSerialObj*>(this)->RegisterMembers(g_DataVersion);
    }
}

int cSerialObj::ReadRegistered(cDataFile& file)
{
    std::uint32_t plainCount;
    if (!file.ReadU32(plainCount))
        return 0;
    if (plainCount > m_vPlain.size()) {
        WriteErrorLogF("record: %u plain members stored, %u known for version %u", plainCount,
                       static_cast<unsigned>(m_vPlain.size()), g_FileDataVersion);
        file.Fail();
        return 0;
    }
    std::uint64_t total = 0;
    for (std::uint32_t i = 0; i < plainCount; ++i)
        total += EntryBytes(m_vPlain[i]);
    if (total > file.Remaining()) {
        file.Fail();
        return 0;
    }
    std::vector<unsigned char> plain(static_cast<std::size_t>(total));
    if (!file.Read(plain.data(), plain.size()))
        return 0;

    std::uint32_t strCount;
    if (!file.ReadU32(strCount))
        return 0;
    if (strCount > m_vStr.size()) {
        WriteErrorLogF("record: %u strings stored, %u known for version %u", strCount,
                       static_cast<unsigned>(m_vStr.size()), g_FileDataVersion);
        file.Fail();
        return 0;
    }
    std::vector<std::string> texts(strCount);
    for (std::string& text : texts) {
        if (!file.ReadString(text))
            return 0;
    }

    // Everything was read: now the members take their values.
    std::size_t offset = 0;
    for (std::uint32_t i = 0; i < plainCount; ++i) {
        std::size_t n = static_cast<std::size_t>(EntryBytes(m_vPlain[i]));
        if (n)
            std::memcpy(m_vPlain[i].lpData, plain.data() + offset, n);
        offset += n;
    }
    for (std::uint32_t i = 0; i < strCount; ++i)
        m_vStr[i].lpStr->swap(texts[i]);
    return 1;
}

int cSerialObj::Load(cDataFile& file)
{
    RegisterMembers(g_FileDataVersion);
    int ok = file.IsReading() ? ReadRegistered(file) : 0;
    if (!ok)
        file.Fail();
    if (ok && g_StripCR)
        StripCR();
    if (g_FileDataVersion != g_DataVersion)
        RegisterMembers(g_DataVersion);
    return ok;
}

int cSerialObj::Save(cDataFile& file)
{
    RegisterMembers(g_DataVersion);
    if (!file.WriteU32(static_cast<std::uint32_t>(m_vPlain.size())))
        return 0;
    for (const SerialPlainEntry& e : m_vPlain) {
        if (!file.Write(e.lpData, static_cast<std::size_t>(EntryBytes(e))))
            return 0;
    }
    if (!file.WriteU32(static_cast<std::uint32_t>(m_vStr.size())))
        return 0;
    for (const SerialStrEntry& e : m_vStr) {
        e.lpStr->resize(StoredTextLength(*e.lpStr));
        if (!file.WriteString(*e.lpStr))
            return 0;
    }
    return 1;
}

void cSerialObj::Clear()
{
    RegisterMembers(g_DataVersion);
    for (const SerialPlainEntry& e : m_vPlain)
        std::memset(e.lpData, 0, static_cast<std::size_t>(EntryBytes(e)));
    for (const SerialStrEntry& e : m_vStr)
        e.lpStr->clear();
}

void cSerialObj::CopyFrom(const cSerialObj& src)
{
    RegisterMembers(g_DataVersion);
    if (&src == this)
        return;
    // Registration changes only the lists, never a member value.
    const_cast<cSerialObj&>(src).RegisterMembers(g_DataVersion);
    std::size_t plain = std::min(m_vPlain.size(), src.m_vPlain.size());
    for (std::size_t i = 0; i < plain; ++i) {
        if (SameShape(m_vPlain[i], src.m_vPlain[i]))
            std::memmove(m_vPlain[i].lpData, src.m_vPlain[i].lpData, static_cast<std::size_t>(EntryBytes(m_vPlain[i])));
    }
    std::size_t strs = std::min(m_vStr.size(), src.m_vStr.size());
    for (std::size_t i = 0; i < strs; ++i)
        *m_vStr[i].lpStr = *src.m_vStr[i].lpStr;
}

int cSerialObj::IsEqual(const cSerialObj& other) const
{
    EnsureRegistered();
    other.EnsureRegistered();
    const_cast<cSerialObj*>(this)->VersionHook(g_DataVersion);
    const_cast<cSerialObj&>(other).VersionHook(g_DataVersion);
    if (m_vPlain.size() != other.m_vPlain.size() || m_vStr.size() != other.m_vStr.size())
        return 0;
    for (std::size_t i = 0; i < m_vPlain.size(); ++i) {
        if (!SameShape(m_vPlain[i], other.m_vPlain[i]) || !ElementsEqual(m_vPlain[i], other.m_vPlain[i]))
            return 0;
    }
    for (std::size_t i = 0; i < m_vStr.size(); ++i) {
        if (lstrcmpA(m_vStr[i].lpStr->c_str(), other.m_vStr[i].lpStr->c_str()) != 0)
            return 0;
    }
    return 1;
}

void cSerialObj::Assign(const cSerialObj& src)
{
    RegisterMembers(g_DataVersion);
    const_cast<cSerialObj&>(src).VersionHook(g_DataVersion);
    m_bNeedsRegistration = true;
}

const std::vector<SerialPlainEntry>& cSerialObj::PlainEntries() const
{
    EnsureRegistered();
    return m_vPlain;
}

const std::vector<SerialStrEntry>& cSerialObj::StrEntries() const
{
    EnsureRegistered();
    return m_vStr;
}

void cSerialObj::StripCR()
{
    EnsureRegistered();
    for (const SerialStrEntry& e : m_vStr) {
        std::string& s = *e.lpStr;
        s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
    }
}

int cSerialObj::LoadFromPath(const char* lpPath)
{
    cDataFile* file = OpenDataFileRead(lpPath);
    if (!file)
        return 0;
    int ok = Load(*file);
    CloseDataFile(file);
    return ok;
}

int cSerialObj::SaveToPath(const char* lpPath)
{
    cDataFile* file = OpenDataFileWrite(lpPath);
    if (!file)
        return 0;
    if (!Save(*file))
        file->Fail();
    return CloseDataFile(file);
}

int cSerialObj::LoadLatest(const char* lpPath, const char* lpExt)
{
    char found[MAX_PATH];
    if (!FindLatestNumbered(found, lpPath, lpExt))
        return 0;
    return LoadFromPath(found);
}
