#include "project/Database.h"

#include <cstdint>
#include <type_traits>

#include "common/DataFile.h"
#include "project/LoadFailure.h"

// Table files data\database\*.dat (little-endian):
//   offset 0  u32  data version
//   offset 4  u32  N, the number of entries
//   offset 8  N record encodings, entry 0 first, each followed by its record's own additions
// Version rule: a SwordType file below 828 holds at most 128 sword types after the load; every
// other conversion belongs to the records.

cDatabase::cDatabase()
{
    SetDefaults();
}

void cDatabase::SetDefaults()
{
    Clear();
    m_AnimeSets.assign(1, cDbAnimeSet());
    m_Animes.assign(2, cDbAnime());
    m_CharaBmps.assign(2, cDbCharaBmp());
    m_SwordTypes.assign(1, cDbSwordType());
    m_Effects.assign(2, cDbEffect());
    m_CharaEffects.assign(2, cDbCharaEffect());
    m_ScrEffects.assign(2, cDbScrEffect());
    m_Pictures.assign(2, cDbPicture());
    m_Sounds.assign(2, cDbSound());
    m_Bgms.assign(2, cDbBgm());
    m_Animes[0].m_Name = "なし";
    m_Animes[1].m_Name = "アクションA";
}

template <class T>
int cDatabase::LoadTable(cVector<T>& table, const char* lpPath)
{
    cDataFile* lpFile = OpenDataFileRead(lpPath);
    if (!lpFile)
        return 0;
    // A negative count, or one the file cannot hold (every record takes at least its two counts),
    // is damage. The records are read into new ones, so a damaged file leaves the table as it was
    // and a member that an older file lacks gets its default, not the value of the entry it
    // replaces.
    std::uint32_t nCount = 0;
    int bOk = lpFile->ReadCount(nCount, kMinRecordBytes);
    if (bOk && nCount > 0)
        bOk = LoadCountedRecords(*lpFile, nCount, table);
    CloseDataFile(lpFile);
    return bOk;
}

template <class T>
int cDatabase::SaveTable(cVector<T>& table, const char* lpPath)
{
    cDataFile* lpFile = OpenDataFileWrite(lpPath);
    if (!lpFile)
        return 0;
    if (!SaveRecordVector(*lpFile, table))
        lpFile->Fail();
    return CloseDataFile(lpFile);
}

namespace {
// One table's load: the table's own read and the conversion the container adds to it.
struct LoadStep
{
    DbTableId id;
    int (*lpLoad)(cDatabase& db, const char* lpPath);
};
const LoadStep kLoadSteps[] = {
    {kDbAnimeSet, [](cDatabase& db, const char* p) { return cDatabase::LoadTable(db.m_AnimeSets, p); }},
    {kDbAnime, [](cDatabase& db, const char* p) { return cDatabase::LoadTable(db.m_Animes, p); }},
    {kDbCharaBmp, [](cDatabase& db, const char* p) { return cDatabase::LoadTable(db.m_CharaBmps, p); }},
    {kDbSwordType,
     [](cDatabase& db, const char* p) {
         if (!cDatabase::LoadTable(db.m_SwordTypes, p))
             return 0;
         if (g_FileDataVersion < 828 && db.m_SwordTypes.Size() > cDatabase::kMaxSwordTypesBefore828)
             db.m_SwordTypes.resize(cDatabase::kMaxSwordTypesBefore828);
         return 1;
     }},
    {kDbEffect, [](cDatabase& db, const char* p) { return cDatabase::LoadTable(db.m_Effects, p); }},
    {kDbCharaEffect, [](cDatabase& db, const char* p) { return cDatabase::LoadTable(db.m_CharaEffects, p); }},
    {kDbScrEffect, [](cDatabase& db, const char* p) { return cDatabase::LoadTable(db.m_ScrEffects, p); }},
    {kDbPicture, [](cDatabase& db, const char* p) { return cDatabase::LoadTable(db.m_Pictures, p); }},
    {kDbSound, [](cDatabase& db, const char* p) { return cDatabase::LoadTable(db.m_Sounds, p); }},
    {kDbBgm, [](cDatabase& db, const char* p) { return cDatabase::LoadTable(db.m_Bgms, p); }},
};
static_assert(sizeof(kLoadSteps) / sizeof(kLoadSteps[0]) == kDbTableCount, "one step per table");
} // namespace

int cDatabase::Load()
{
    for (const LoadStep& step : kLoadSteps) {
        const char* lpPath = DbDataPath(step.id);
        if (!step.lpLoad(*this, lpPath)) {
            ReportLoadFailure(lpPath);
            return 0;
        }
    }
    FixEntryZero();
    return 1;
}

namespace {
// Calls f(table, id) for the ten tables of the database in file order.
template <class F>
void ForEachTable(cDatabase& db, F&& f)
{
    f(db.m_AnimeSets, kDbAnimeSet);
    f(db.m_Animes, kDbAnime);
    f(db.m_CharaBmps, kDbCharaBmp);
    f(db.m_SwordTypes, kDbSwordType);
    f(db.m_Effects, kDbEffect);
    f(db.m_CharaEffects, kDbCharaEffect);
    f(db.m_ScrEffects, kDbScrEffect);
    f(db.m_Pictures, kDbPicture);
    f(db.m_Sounds, kDbSound);
    f(db.m_Bgms, kDbBgm);
}

// Reads the table file at lpPath as Load reads the table of that id (its own step and the
// container's fix of entry 0) into table; 1 when it was read.
template <class T>
int ReadTableAsLoaded(cVector<T>& table, DbTableId id, const char* lpPath)
{
    cDatabase files;
    int bRead = 0;
    for (const LoadStep& step : kLoadSteps) {
        if (step.id == id)
            bRead = step.lpLoad(files, lpPath);
    }
    if (!bRead)
        return 0;
    files.FixEntryZero();
    ForEachTable(files, [&](auto& loaded, DbTableId loadedId) {
        if constexpr (std::is_same_v<std::decay_t<decltype(loaded)>, cVector<T>>) {
            if (loadedId == id)
                table = loaded;
        }
    });
    return 1;
}
} // namespace

int cDatabase::Save(std::vector<std::string>* lpFailedPaths, int bOnlyChanged)
{
    FixEntryZero();
    int bAll = 1;
    ForEachTable(*this, [&](auto& table, DbTableId id) {
        const char* lpPath = DbDataPath(id);
        using Table = std::decay_t<decltype(table)>;
        // With bOnlyChanged a table without a change keeps its file (and its data version)
        // untouched.
        const int bSaved =
            bOnlyChanged
                ? SaveIfChanged(
                      table, lpPath, [id](Table& stored, const char* lpFile) { return ReadTableAsLoaded(stored, id, lpFile); },
                      [](Table& saved, const char* lpFile) { return SaveTable(saved, lpFile); })
                : SaveTable(table, lpPath);
        if (bSaved)
            return;
        bAll = 0;
        if (lpFailedPaths)
            lpFailedPaths->push_back(lpPath);
    });
    return bAll;
}

void cDatabase::NoteFilesHeld(const std::function<FileStamp(const char* lpPath)>& stampBeforeRead)
{
    ForEachTable(*this, [&](auto& table, DbTableId id) {
        NoteHeldRecord(table, DbDataPath(id), stampBeforeRead(DbDataPath(id)));
    });
}

void cDatabase::FixEntryZero()
{
    if (!m_CharaEffects.empty())
        m_CharaEffects[0].m_nType = 0;
    if (!m_ScrEffects.empty())
        m_ScrEffects[0].m_nType = 0;
}

// The tables of the database are the only users of the two table operations.
template int cDatabase::LoadTable(cVector<cDbAnimeSet>&, const char*);
template int cDatabase::LoadTable(cVector<cDbAnime>&, const char*);
template int cDatabase::LoadTable(cVector<cDbCharaBmp>&, const char*);
template int cDatabase::LoadTable(cVector<cDbSwordType>&, const char*);
template int cDatabase::LoadTable(cVector<cDbEffect>&, const char*);
template int cDatabase::LoadTable(cVector<cDbCharaEffect>&, const char*);
template int cDatabase::LoadTable(cVector<cDbScrEffect>&, const char*);
template int cDatabase::LoadTable(cVector<cDbPicture>&, const char*);
template int cDatabase::LoadTable(cVector<cDbSound>&, const char*);
template int cDatabase::LoadTable(cVector<cDbBgm>&, const char*);
template int cDatabase::SaveTable(cVector<cDbAnimeSet>&, const char*);
template int cDatabase::SaveTable(cVector<cDbAnime>&, const char*);
template int cDatabase::SaveTable(cVector<cDbCharaBmp>&, const char*);
template int cDatabase::SaveTable(cVector<cDbSwordType>&, const char*);
template int cDatabase::SaveTable(cVector<cDbEffect>&, const char*);
template int cDatabase::SaveTable(cVector<cDbCharaEffect>&, const char*);
template int cDatabase::SaveTable(cVector<cDbScrEffect>&, const char*);
template int cDatabase::SaveTable(cVector<cDbPicture>&, const char*);
template int cDatabase::SaveTable(cVector<cDbSound>&, const char*);
template int cDatabase::SaveTable(cVector<cDbBgm>&, const char*);
