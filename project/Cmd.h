#pragma once
// cEdCmd: one command of a flow. Its kind belongs to the character command set (m_bySet 0,
// g_CmdNames) or to the item command set (any other m_bySet, g_ItemCmdNames); item kind k from 2
// to 24 is the same command as character kind k + 15. Besides the common fields it holds integer
// parameters whose count and meaning depend on the kind, up to three parameter records of its own
// (movement, shot, condition list: each present only for the kinds that use it) and, for the item
// command "フローの変更", the flows it gives to the character that takes the item.
#include <cstdint>
#include <string>

#include "common/CowVector.h"
#include "common/DataFile.h"
#include "common/OwnedPtr.h"
#include "common/PackedVector.h"
#include "common/SerialObj.h"
#include "common/Util.h"
#include "common/Vector.h"
#include "project/CondList.h"
#include "project/Move.h"
#include "project/Shot.h"

class cEdFlow;

class cEdCmd : public cSerialObj
{
public:
    cEdCmd();
    cEdCmd(const cEdCmd& src);
    // Deep copy: the copy gets parameter records of its own.
    cEdCmd& operator=(const cEdCmd& src);
    ~cEdCmd() override;

    void RegisterMembers(uint32_t nVersion) override;
    // Reads the command, converts the parameters of an older version and validates. 0 when the
    // file is damaged (a count it cannot hold, a record cut short, a kind that no table of the
    // file's version names); the file is then marked failed.
    int Load(cDataFile& file) override;
    // Load reads all or nothing (LoadAllOrNothing); this is the load in place that it runs on a
    // copy, for a fresh record that a failure discards anyway (LoadFreshRecord).
    int LoadInPlace(cDataFile& file);
    int Save(cDataFile& file) override;

    // Clear, release the three parameter records, then the off-screen sound switch on.
    void SetDefaults();

    // Corrects database references and the parameter count of the kind; validates the nested
    // flows. Called by Load, Save and the validations of flows and items.
    void Validate();
    // True when Validate would change something (the command, its parameter records or its
    // nested flows); changes nothing. Shared vectors are made a record's own only then.
    bool NeedsValidate() const;
    // Corrects palette references (item obtained, summoned entry, "アイテムの取得"), then every
    // command of the nested flows. A palette whose size is not known is left alone.
    void ValidateParams();
    // True when ValidateParams would change something; changes nothing.
    bool NeedsParamCheck() const;

    // Makes a new default record of that type the command's own, releasing the previous one.
    cEdMove* NewMove();
    cEdShot* NewShot();
    cCondList* NewCondList();
    // The held record, or null when the command holds none.
    cEdMove* GetMove() const { return ListIterNode(m_spMove); }
    cEdShot* GetShot() const { return ListIterNode(m_spShot); }
    cCondList* GetCondList() const { return ListIterNode(m_spCondList); }

    // The character command kind this command denotes: the kind itself for the character set,
    // item kind + 15 for item kinds 2 to 24; -1 for item kinds without a character counterpart.
    int CharaKind() const;
    // The parameter count of the kind from the name table of its set; -1 for a kind outside it.
    int ParamCount() const;

    bool operator==(const cEdCmd& other) const;
    bool operator!=(const cEdCmd& other) const { return !(*this == other); }

    // Members lie widest first, so that the record has no padding (a stage holds hundreds of
    // thousands of commands); RegisterMembers gives the file order.
    // The code of "コードの実行", the stage path of "ステージクリア" and the text of
    // "メッセージ"; empty for the other kinds.
    std::string m_strText;
    cOwnedPtr<cEdMove> m_spMove;
    cOwnedPtr<cEdShot> m_spShot;
    cOwnedPtr<cCondList> m_spCondList;
    cCowVector<cEdFlow> m_vFlow;  // nested flows of "フローの変更"; shared with copies until changed
    cPackedVector<int32_t> m_vParams;
    int16_t m_sTime;              // 1/10 s; recomputed for "ソード"
    int16_t m_sTimePerClone;      // added time per clone value
    int16_t m_sSound;             // index into the Sound table, 0 none
    int16_t m_sAnime;             // index into the Anime table, 0 none
    int8_t m_bySet;               // 0 character command set, other values the item command set
    int8_t m_byKind;              // kind within its set
    uint8_t m_bParallel;
    uint8_t m_bSoundOnScreenOnly;

private:
    // The conversions of parameters written by a data version below the current one. Returns
    // false when the stored kind lies outside the tables of that version (a damaged file).
    bool ConvertParams(uint32_t nVersion);
    // Validate (bFix) or NeedsValidate (not bFix: writes nothing, true at the first member that
    // Validate would change); the same for ValidateParams and NeedsParamCheck.
    bool CheckFields(bool bFix);
    bool CheckParams(bool bFix);
};

// Reads a u32 count, then that many commands. The vector is replaced only when all of them
// loaded; 0 when the file is damaged (it is then marked failed).
int LoadCmdVector(cCowVector<cEdCmd>& vCmd, cDataFile& file);
int SaveCmdVector(cCowVector<cEdCmd>& vCmd, cDataFile& file);

// cEdCmd::ValidateParams on every command of the flow.
void ValidateFlowCmds(cEdFlow& flow);
// Validate / ValidateParams of every command of a vector; the vector is made its own (copied from
// the buffer it shares) only when a command needs a change.
bool CmdsNeedValidate(const cCowVector<cEdCmd>& vCmd);
void ValidateCmds(cCowVector<cEdCmd>& vCmd);
bool CmdsNeedParamCheck(const cCowVector<cEdCmd>& vCmd);
void ValidateCmdsParams(cCowVector<cEdCmd>& vCmd);
