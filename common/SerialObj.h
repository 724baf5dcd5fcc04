#pragma once
// cSerialObj: the base of every record stored in a data file.
//
// A record does not write its members one by one: it lists them, once per data version, in two
// registration lists, and the base class reads and writes the lists. Encoding of one record
// registered for data version v (v is the version in the file header, all integers little-endian):
//   u32 P                      number of plain entries
//   P x (width x count bytes)  each plain member's elements as they lie in memory, no padding
//   u32 S                      number of string entries
//   S x string                 u32 L = length + 1, then (when L is not 1) the text and its NUL;
//                              the empty text is the u32 1 alone
//   ...                        whatever the record's own Save override appends (vectors,
//                              sub-records), usually gated by a data-version threshold
// A vector of records is a u32 count N and N record encodings. Nested records carry no header: the
// whole file is read with the version at its offset 0 (g_FileDataVersion).
//
// Writing a record class:
//   class cFoo : public cSerialObj
//   {
//   public:
//       cFoo() { SetDefaults(); }
//       void SetDefaults() { Clear(); m_nSpeed = 3; }      // Clear registers and zeroes
//       void RegisterMembers(std::uint32_t v) override
//       {
//           ClearRegistrations();                          // always first
//           Add(m_nSpeed);                                 // i32: width 4, count 1
//           Add(m_abyFlags);                               // u8[8]: width 1, count 8
//           if (v >= 56)
//               Add(m_dGravity);                           // double, stored from version 56 on
//           if (v < 300)
//               AddString(&g_ObsoleteStr);                 // a text dropped at version 300
//           Add(m_sName);                                  // a string member
//       }
//       int Load(cDataFile& file) override
//       {
//           if (!cSerialObj::Load(file))                   // base part first
//               return 0;
//           if (g_FileDataVersion >= 120 && !LoadRecordVector(file, m_vItems))
//               return 0;
//           if (g_FileDataVersion < 56)                    // conversions, one per threshold
//               m_dGravity = 0.4;
//           return 1;
//       }
//       int Save(cDataFile& file) override
//       {
//           return cSerialObj::Save(file) && SaveRecordVector(file, m_vItems);
//       }
//       ...
//   };
// Registration order is file order. Members added in a later version are registered only from their
// threshold on; members the current version dropped are still registered for older versions,
// against scratch storage (g_ObsoleteStr, or scratch variables of the record's own file).
// Entries point only at members of the record itself; a record keeps no pointer into another one.
//
// Copying: the copy constructor and operator= of a record copy member values only; the base part
// never copies pointers of another record's lists. A copy registers its own members before it is
// next used. Derived classes can keep the compiler's copy constructor and assignment.
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "common/DataFile.h"

class cSerialObj;

// One plain member: count consecutive elements of width bytes (1, 2, 4 or 8; width 8 is a double).
struct SerialPlainEntry
{
    cSerialObj* lpOwner;
    void* lpData;
    std::int32_t nCount;
    std::int8_t nWidth;
};

// One string member.
struct SerialStrEntry
{
    cSerialObj* lpOwner;
    std::string* lpStr;
};

class cSerialObj
{
public:
    cSerialObj();
    // The copy registers nothing of the source: its lists are rebuilt for its own members.
    cSerialObj(const cSerialObj& src);
    // The base part of every record assignment: Assign (member values are the derived class's).
    cSerialObj& operator=(const cSerialObj& src);
    virtual ~cSerialObj();

    // An empty hook; called on both records by IsEqual and on the source of Assign.
    virtual void VersionHook(std::uint32_t nVersion);
    // Rebuilds the two registration lists for a data version; overrides start with
    // ClearRegistrations. The base registers nothing.
    virtual void RegisterMembers(std::uint32_t nVersion);
    // Reads the record from a file opened with OpenDataFileRead: registers for g_FileDataVersion,
    // reads the plain part and the strings, strips carriage returns from every registered string
    // when g_StripCR is set, and
    // re-registers for g_DataVersion. The registered part is taken all or nothing: on damage (a
    // count above the registered list, a bad text length, the end of the file inside the record)
    // no member is changed and 0 is returned; the file is then marked failed. Members that an older
    // file does not hold keep their values. 1 on success.
    virtual int Load(cDataFile& file);
    // Writes the record for g_DataVersion. Each string member is first cut to its stored form
    // (StoredTextLength) and assigned back. 1, or 0 when a write failed.
    virtual int Save(cDataFile& file);

    // Registers with g_DataVersion and sets every plain member to zero bytes and every string
    // member to "". SetDefaults operations start with it.
    void Clear();
    // Registers both records with g_DataVersion and copies every member value from a record of the
    // same class, entry by entry (entries whose width or count differ are skipped).
    void CopyFrom(const cSerialObj& src);
    // 1 when every registered member equals the other record's: plain elements compared by width
    // (1, 2, 4 as integers, 8 as doubles: 0.0 equals -0.0 and a NaN on either side counts as equal),
    // strings with lstrcmpA. 0 at the first difference or when the lists differ in shape.
    int IsEqual(const cSerialObj& other) const;
    // The base part of an assignment: registers this record with g_DataVersion and calls the
    // source's VersionHook. The derived assignment then copies its member values; the lists are
    // rebuilt once more before their next use, so a registration that depends on those values
    // follows them.
    void Assign(const cSerialObj& src);
    // Removes every carriage return (byte 13) from every registered string.
    void StripCR();

    // OpenDataFileRead, Load, CloseDataFile. 1, or 0 when the file is missing, refused for its
    // version (g_TooNewFlag tells) or damaged.
    int LoadFromPath(const char* lpPath);
    // OpenDataFileWrite, Save, CloseDataFile. 1, or 0 when the file cannot be created or a write
    // fails; the previous file then stays as it was.
    int SaveToPath(const char* lpPath);
    // FindLatestNumbered (path, extension), then LoadFromPath of the file found. 1, or 0 when no
    // numbered file exists or it cannot be loaded.
    int LoadLatest(const char* lpPath, const char* lpExt);

    // The registration lists (registered for g_DataVersion first when they are due).
    const std::vector<SerialPlainEntry>& PlainEntries() const;
    const std::vector<SerialStrEntry>& StrEntries() const;

protected:
    // Registration, called only from RegisterMembers overrides.
    void ClearRegistrations();
    void AddByte(void* lpData, std::int32_t nCount = 1);
    void AddShort(void* lpData, std::int32_t nCount = 1);
    void AddInt(void* lpData, std::int32_t nCount = 1);
    void AddDouble(double* lpData, std::int32_t nCount = 1);
    // Appends a ready entry. A null pointer, a negative count or a width other than 1, 2, 4, 8 is a
    // programming fault: reported (ReportFault) and not appended.
    void AddMember(const SerialPlainEntry& entry);
    void AddString(std::string* lpStr);

    // Typed registration: the width comes from the member's type. Integers of 1, 2 or 4 bytes,
    // enums of those sizes, bool, and double; arrays of them register as one entry with their
    // element count.
    template <class T, std::enable_if_t<std::is_arithmetic_v<T> || std::is_enum_v<T>, int> = 0>
    void Add(T& member)
    {
        static_assert(IsStorable<T>(), "a plain member is a 1, 2 or 4-byte integer or a double");
        AddMember({this, &member, 1, static_cast<std::int8_t>(sizeof(T))});
    }
    template <class T, std::size_t N, std::enable_if_t<std::is_arithmetic_v<T> || std::is_enum_v<T>, int> = 0>
    void Add(T (&member)[N])
    {
        static_assert(IsStorable<T>(), "a plain member is a 1, 2 or 4-byte integer or a double");
        static_assert(N <= 0x7FFFFFFF, "count of a plain member");
        AddMember({this, member, static_cast<std::int32_t>(N), static_cast<std::int8_t>(sizeof(T))});
    }
    void Add(std::string& member) { AddString(&member); }

private:
    template <class T>
    static constexpr bool IsStorable()
    {
        return sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || std::is_same_v<std::remove_cv_t<T>, double>;
    }

    // Registers for g_DataVersion when nothing was registered since construction.
    void EnsureRegistered() const;
    // Reads the registered part; members change only when all of it was read.
    int ReadRegistered(cDataFile& file);

    std::vector<SerialPlainEntry> m_vPlain;
    std::vector<SerialStrEntry> m_vStr;
    // Set by the constructors and Assign, cleared by ClearRegistrations.
    bool m_bNeedsRegistration = true;
};

// Loads a vector of records: u32 count N (bounded by the bytes left), then N records, each read by
// its Load into a fresh default-constructed record. The vector is replaced only when all N loaded; otherwise it
// keeps its contents and 0 is returned.
template <class T>
int LoadRecordVector(cDataFile& file, std::vector<T>& records)
{
    static_assert(std::is_base_of_v<cSerialObj, T>, "a vector of records");
    std::uint32_t count;
    if (!file.ReadCount(count, kMinRecordBytes))
        return 0;
    // Records are made one at a time as their bytes arrive, so a damaged count costs no more memory
    // than the records the file really holds.
    std::vector<T> loaded;
    loaded.reserve(count < 1024 ? count : 1024);
    for (std::uint32_t i = 0; i < count; ++i) {
        loaded.emplace_back();
        if (!loaded.back().Load(file))
            return 0;
    }
    records.swap(loaded);
    return 1;
}

// Saves a vector of records: u32 count, then each record's Save in order.
template <class T>
int SaveRecordVector(cDataFile& file, std::vector<T>& records)
{
    static_assert(std::is_base_of_v<cSerialObj, T>, "a vector of records");
    if (!file.WriteU32(static_cast<std::uint32_t>(records.size())))
        return 0;
    for (T& record : records) {
        if (!record.Save(file))
            return 0;
    }
    return 1;
}
