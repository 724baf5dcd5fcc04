#pragma once
// cDatabase: the project's database, ten tables each stored in its own file under data\database\.
// Other records refer to an entry by its 0-based position in its table. In the Anime, Bmp_CharaExc,
// Effect, CharaEffect, ScrEffect, Picture, Sound and Bgm tables entry 0 is reserved and stands for
// none; entry 0 of AnimeSet and SwordType is an ordinary entry.
#include <functional>
#include <string>
#include <vector>

#include "common/HeldFiles.h"
#include "common/SerialObj.h"
#include "common/Vector.h"
#include "project/DataPaths.h"
#include "project/DbAnime.h"
#include "project/DbCharaBmp.h"
#include "project/DbEffect.h"
#include "project/DbMedia.h"
#include "project/DbSwordType.h"

class cDatabase : public cSerialObj
{
public:
    // The editor's limit for sword types, applied to files written before it existed.
    static constexpr int kMaxSwordTypesBefore828 = 128;

    // The contents of a new database.
    cDatabase();

    // The container registers nothing and has no file of its own: it is read and written only
    // through the table operations below. The record operations stay reachable by their names.
    using cSerialObj::Load;
    using cSerialObj::Save;

    // Gives the tables the contents of a new database: one animation set, one sword type, and in
    // every other table the reserved entry 0 and one ordinary entry; the animations are named
    // "なし" and "アクションA".
    void SetDefaults();
    // Reads the ten tables in order. At the first table that cannot be read the failure is reported
    // (ReportLoadFailure with the table's path) and 0 returned: the tables read before keep what
    // they read, that table and the later ones their previous contents. 1 when all ten were read.
    int Load();
    // Writes the ten tables in order; a table that cannot be written does not stop the others.
    // With bOnlyChanged a table is written only with a change of the editor's own (SaveIfChanged:
    // against what the editor last read or wrote for a file it holds, else against the file read
    // as Load reads it), so an older file keeps its version. 1 when every table needed no write or
    // was written; otherwise 0, and the paths of the tables that were not written (failed, or kept
    // at the question about a file changed on disk) are appended to lpFailedPaths when given.
    int Save(std::vector<std::string>* lpFailedPaths = nullptr, int bOnlyChanged = 0);
    // Notes the ten table files as held by the editor with the tables' values now (NoteHeldRecord),
    // right after Load, each with the stamp stampBeforeRead gives for its path.
    void NoteFilesHeld(const std::function<FileStamp(const char* lpPath)>& stampBeforeRead);
    // Forces the effect type of entry 0 of the CharaEffect and ScrEffect tables to 0 (none).
    void FixEntryZero();

    // Instantiated for the ten record types of the tables.
    // Reads one table file into the table: u32 count N, then N records. A count of 0 leaves the
    // table as it is; a negative count, or one the file cannot hold, is damage. The N records are
    // read into new records, so members an older file lacks get their defaults, and replace the
    // whole table when all N loaded. 0, with the table untouched, when the file cannot be opened or
    // is damaged.
    template <class T>
    static int LoadTable(cVector<T>& table, const char* lpPath);
    // Writes one table file: u32 count and every record. 0 when the file cannot be written; the
    // previous file then stays as it was.
    template <class T>
    static int SaveTable(cVector<T>& table, const char* lpPath);

    cVector<cDbAnimeSet> m_AnimeSets;
    cVector<cDbAnime> m_Animes;
    cVector<cDbCharaBmp> m_CharaBmps;
    cVector<cDbSwordType> m_SwordTypes;
    cVector<cDbEffect> m_Effects;
    cVector<cDbCharaEffect> m_CharaEffects;
    cVector<cDbScrEffect> m_ScrEffects;
    cVector<cDbPicture> m_Pictures;
    cVector<cDbSound> m_Sounds;
    cVector<cDbBgm> m_Bgms;
    // The game's copies of the two effect tables, filled by its start-up after Load; the container
    // never loads, saves or resets them.
    cVector<cDbCharaEffect> m_CharaEffectsCopy;
    cVector<cDbScrEffect> m_ScrEffectsCopy;
};
