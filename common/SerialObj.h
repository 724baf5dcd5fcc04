#pragma once
// cSerialObj: the base of every record stored in a data file.
//
// A record does not write its members one by one: it lists them, once per data version, as plain
// and string entries (RegisterMembers), and the base class reads and writes them. Encoding of one record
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
//       int Load(cDataFile& file) override               // all or nothing: on a copy
//       {
//           return LoadAllOrNothing(*this, file, &cFoo::LoadInPlace);
//       }
//       int LoadInPlace(cDataFile& file)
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
// Registration describes a layout, never a value: RegisterMembers lists the same members for the same
// version whatever the record holds. The layout of each record class and data version is built once,
// from the first record of the class that needs it, and shared by every record of the class: entries
// are kept as distances from the record, except those that point at shared scratch storage
// (g_ObsoleteStr), which stay absolute. Scratch storage for plain members is a member of the record.
// Records keep no lists of their own; Load, Save, Clear, CopyFrom, IsEqual and StripCR walk the
// shared layout.
//
// Copying: the copy constructor and operator= of a record copy member values only (the base part has
// no state). Derived classes can keep the compiler's copy constructor and assignment.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/DataFile.h"
#include "common/HeldFiles.h"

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

// The shared layout of one record class for one data version (built by cSerialObj, never by hand).
// A slot holds the distance of its member from the record, or an absolute address for shared
// scratch storage (lpAbsolute not null).
struct SerialPlainSlot
{
    std::ptrdiff_t nOffset;
    void* lpAbsolute;
    std::int32_t nCount;
    std::int8_t nWidth;
    std::size_t nBytes;
};
struct SerialStrSlot
{
    std::ptrdiff_t nOffset;
    std::string* lpAbsolute;
};
struct SerialLayout
{
    std::vector<SerialPlainSlot> vPlain;
    std::vector<SerialStrSlot> vStr;
    // vPlainBytesBefore[i]: bytes of the plain slots before slot i (size vPlain.size() + 1).
    std::vector<std::uint64_t> vPlainBytesBefore;
};

class cSerialObj
{
public:
    cSerialObj();
    cSerialObj(const cSerialObj& src);
    // The base part of every record assignment: Assign (member values are the derived class's).
    cSerialObj& operator=(const cSerialObj& src);
    virtual ~cSerialObj();

    // An empty hook; called on both records by IsEqual and on the source of Assign.
    virtual void VersionHook(std::uint32_t nVersion);
    // Lists the members of a file of the given data version, in file order (Add..., after
    // ClearRegistrations). Called by the base to build the shared layout of the class; a call
    // from elsewhere has no effect. The base registers nothing.
    virtual void RegisterMembers(std::uint32_t nVersion);
    // Reads the record from a file opened with OpenDataFileRead with the layout of
    // g_FileDataVersion: the plain part and the strings, then, when g_StripCR is set, removes
    // carriage returns from every string the layout holds. The registered part is taken all or
    // nothing: on damage (a count above the layout, a bad text length, the end of the file inside
    // the record) no member is changed and 0 is returned; the file is then marked failed. Members
    // that an older file does not hold keep their values. 1 on success.
    virtual int Load(cDataFile& file);
    // Writes the record with the layout of g_DataVersion. Each string member is first cut to its
    // stored form (StoredTextLength) and assigned back. 1, or 0 when a write failed.
    virtual int Save(cDataFile& file);

    // Sets every plain member of the g_DataVersion layout to zero bytes and every string member to
    // "". SetDefaults operations start with it.
    void Clear();
    // Copies every member value of the g_DataVersion layout from a record of the same class, entry
    // by entry (entries whose width or count differ are skipped).
    void CopyFrom(const cSerialObj& src);
    // 1 when every member of the g_DataVersion layout equals the other record's: plain elements
    // compared by width (1, 2, 4 as integers, 8 as doubles: 0.0 equals -0.0 and a NaN on either side
    // counts as equal), strings with lstrcmpA. 0 at the first difference or when the layouts
    // differ in shape.
    int IsEqual(const cSerialObj& other) const;
    // The base part of an assignment: calls the source's VersionHook. The derived assignment then
    // copies its member values.
    void Assign(const cSerialObj& src);
    // Removes every carriage return (byte 13) from every string of the g_DataVersion layout.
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

    // The entries of this record for g_DataVersion (the shared layout resolved against it).
    std::vector<SerialPlainEntry> PlainEntries() const;
    std::vector<SerialStrEntry> StrEntries() const;
    // The shared layout of this record's class for a data version, built on first use.
    const SerialLayout& Layout(std::uint32_t nVersion) const;
    // A layout built afresh from this record, not shared (tests compare it with Layout).
    SerialLayout BuildLayout(std::uint32_t nVersion) const;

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

    // Where a slot's member lies in this record.
    void* PlainAt(const SerialPlainSlot& slot) const
    {
        return slot.lpAbsolute ? slot.lpAbsolute : const_cast<char*>(reinterpret_cast<const char*>(this)) + slot.nOffset;
    }
    std::string* StrAt(const SerialStrSlot& slot) const
    {
        return slot.lpAbsolute ? slot.lpAbsolute
                               : reinterpret_cast<std::string*>(const_cast<char*>(reinterpret_cast<const char*>(this)) + slot.nOffset);
    }
    // Reads the registered part with a layout; members change only when all of it was read.
    int ReadRegistered(cDataFile& file, const SerialLayout& layout);
};

// Loads a record all or nothing: the class's in-place load runs on a copy of the record, which
// replaces the record only when the whole load succeeded. A refused load so leaves the record as it
// was, and members that an older file does not hold keep their values as with a load in place.
template <class T>
int LoadAllOrNothing(T& record, cDataFile& file, int (T::*lpLoadInPlace)(cDataFile&))
{
    T loaded(record);
    if (!(loaded.*lpLoadInPlace)(file))
        return 0;
    record = std::move(loaded);
    return 1;
}

template <class T, class = void>
struct HasLoadInPlace : std::false_type
{
};
template <class T>
struct HasLoadInPlace<T, std::void_t<decltype(std::declval<T&>().LoadInPlace(std::declval<cDataFile&>()))>>
    : std::true_type
{
};

// Loads a record that a failed load discards anyway (a fresh one, or one of a container that is put
// back as a whole): in place, without the copy of LoadAllOrNothing, when the class has LoadInPlace.
template <class T>
int LoadFreshRecord(T& record, cDataFile& file)
{
    if constexpr (HasLoadInPlace<T>::value)
        return record.LoadInPlace(file);
    else
        return record.Load(file);
}

// Loads count records (a count already read and bounded, ReadCount), each by its Load into a fresh
// default-constructed record. The vector is replaced only when all of them loaded; otherwise it
// keeps its contents and 0 is returned.
template <class T>
int LoadCountedRecords(cDataFile& file, std::uint32_t count, std::vector<T>& records)
{
    static_assert(std::is_base_of_v<cSerialObj, T>, "a vector of records");
    // Records are made one at a time as their bytes arrive, so a damaged count costs no more memory
    // than the records the file really holds.
    std::vector<T> loaded;
    loaded.reserve(count < 1024 ? count : 1024);
    for (std::uint32_t i = 0; i < count; ++i) {
        loaded.emplace_back();
        if (!LoadFreshRecord(loaded.back(), file))
            return 0;
    }
    records.swap(loaded);
    return 1;
}

// Loads a vector of records: u32 count N (a negative one, or one the bytes left cannot hold, is
// damage), then N records (LoadCountedRecords). 0, with the vector unchanged, on damage.
template <class T>
int LoadRecordVector(cDataFile& file, std::vector<T>& records)
{
    std::uint32_t count;
    if (!file.ReadCount(count, kMinRecordBytes))
        return 0;
    return LoadCountedRecords(file, count, records);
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

// The bytes Save writes for the record, as its file holds them after the header: two states of a
// record hold the same stored values exactly when these bytes are equal. Save first cuts each text
// to its stored form, as a save to a file does. Empty when a write failed.
std::string StoredBytes(cSerialObj& record);

// The same for a vector of records, as SaveRecordVector writes it.
template <class T>
std::string StoredBytes(std::vector<T>& records)
{
    std::unique_ptr<cDataFile> lpFile = cDataFile::OpenMemoryWrite();
    return SaveRecordVector(*lpFile, records) ? lpFile->TakeWritten() : std::string();
}

// The one rule for "changed": a project file is written, and a save question asked, only when a
// stored value differs. Every such decision goes through cStoredValues: the stored values of a
// record (or a vector of records) at one moment, or those its file holds, and whether a record's
// values differ from them. The values are the record's StoredBytes taken from a copy: Save
// validates, cuts texts to their stored form and applies inheritance, and a check never changes
// what it checks.

// StoredBytes of a copy of the record: the record itself is left as it is.
template <class T>
std::string StoredBytesOf(const T& record)
{
    T copy(record);
    return StoredBytes(copy);
}

class cStoredValues
{
public:
    // Nothing taken: every record differs.
    cStoredValues() = default;
    // The record's stored values now.
    template <class T>
    explicit cStoredValues(const T& record) : m_Bytes(StoredBytesOf(record))
    {
        m_bTaken = !m_Bytes.empty();
    }
    // The stored values of the file at lpPath, read by load (int load(T&, const char*), 1 when
    // read) into a fresh record as the project reads it: a file of an older data version is
    // converted as its load converts it. Nothing is taken when the file cannot be read (missing,
    // too new or damaged).
    template <class T, class Load>
    static cStoredValues OfFile(const char* lpPath, Load load)
    {
        T stored;
        return load(stored, lpPath) ? cStoredValues(stored) : cStoredValues();
    }
    // The same, read with the record's own LoadFromPath.
    template <class T>
    static cStoredValues OfFile(const char* lpPath)
    {
        return OfFile<T>(lpPath, [](T& record, const char* lpFile) { return record.LoadFromPath(lpFile); });
    }

    bool Taken() const { return m_bTaken; }
    // The values taken, as StoredBytes gives them (empty when none were).
    const std::string& Bytes() const { return m_Bytes; }
    // True when the record's stored values differ from those taken, and always when none were.
    template <class T>
    bool Differs(const T& record) const
    {
        return !m_bTaken || StoredBytesOf(record) != m_Bytes;
    }

private:
    std::string m_Bytes;
    bool m_bTaken = false;
};

// True when the two records hold the same stored values.
template <class T>
bool SameStoredValues(const T& a, const T& b)
{
    return !cStoredValues(a).Differs(b);
}

// True when the file at lpPath does not hold the record's stored values: it is missing, cannot be
// read, or holds others.
template <class T>
bool DiffersFromFile(const T& record, const char* lpPath)
{
    return cStoredValues::OfFile<T>(lpPath).Differs(record);
}

// A file the editor holds in memory (common/HeldFiles.h) is compared with what the editor last read
// or wrote there, never with what the file holds now: another program's change on disk is no change
// of the editor's own, and the editor writes a file only with a change of its own.

// Notes the file at lpPath as held with the record's stored values now: the record was just read
// from it, which had the stamp given (taken before the read) or, without one, has its stamp now.
template <class T>
void NoteHeldRecord(const T& record, const char* lpPath, const FileStamp& read)
{
    NoteHeldFile(lpPath, StoredBytesOf(record), read);
}
template <class T>
void NoteHeldRecord(const T& record, const char* lpPath)
{
    // The stamp first: a write of another program while the values are taken (a large stage takes
    // a second) is a change on disk, not the file the editor read.
    NoteHeldRecord(record, lpPath, FileStamp::Of(lpPath));
}

// True when the record holds a change of the editor's own for the file at lpPath: for a held file,
// its stored values differ from those noted there; for any other, from the file's (read by load as
// cStoredValues::OfFile reads it; a file that cannot be read differs).
template <class T, class Load>
bool ChangedFor(const T& record, const char* lpPath, Load load)
{
    if (IsHeldFile(lpPath))
        return HeldValuesDiffer(lpPath, StoredBytesOf(record));
    return cStoredValues::OfFile<T>(lpPath, load).Differs(record);
}
template <class T>
bool ChangedFor(const T& record, const char* lpPath)
{
    return ChangedFor(record, lpPath, [](T& stored, const char* lpFile) { return stored.LoadFromPath(lpFile); });
}

// Writes the record to lpPath through save (int save(T&, const char*), 1 when written) only when it
// holds a change of its own (ChangedFor): a save that changes nothing neither rewrites the file nor
// raises its version. A held file is noted with the values written. A held file that was changed on
// disk since is written over only after the question of the write path (HeldFileMayBeReplaced),
// unless it holds the very values the editor last read or wrote there (touched, or written back as
// it was): then nobody's change is lost. One that holds the record's values already (the same
// change made elsewhere) is not written. 1 when the file needs no write or was written; 0 when the
// write failed or the question kept the file on disk (HeldFileKept tells which).
template <class T, class Load, class Save>
int SaveIfChanged(T& record, const char* lpPath, Load load, Save save)
{
    if (!IsHeldFile(lpPath))
        return cStoredValues::OfFile<T>(lpPath, load).Differs(record) ? save(record, lpPath) : 1;
    const std::string values = StoredBytesOf(record);
    if (!HeldValuesDiffer(lpPath, values))
        return 1;
    if (HeldFileChangedOnDisk(lpPath)) {
        const std::string onDisk = cStoredValues::OfFile<T>(lpPath, load).Bytes();
        if (onDisk == values) {
            NoteHeldFile(lpPath, values);
            return 1;
        }
        if (!HeldValuesDiffer(lpPath, onDisk))
            AcceptHeldFileOnDisk(lpPath);
    }
    if (!save(record, lpPath))
        return 0;
    NoteHeldFile(lpPath, values);
    return 1;
}

// SaveIfChanged with the record's own LoadFromPath and SaveToPath.
template <class T>
int SaveToPathIfChanged(T& record, const char* lpPath)
{
    static_assert(std::is_base_of_v<cSerialObj, T>, "a record");
    return SaveIfChanged(
        record, lpPath, [](T& stored, const char* lpFile) { return stored.LoadFromPath(lpFile); },
        [](T& saved, const char* lpFile) { return saved.SaveToPath(lpFile); });
}
