#include "tools/sample/SampleProject.h"

#include <windows.h>

#include <cstdio>
#include <functional>

#include "common/DataFile.h"
#include "common/Path.h"
#include "project/Cmd.h"
#include "project/CommonPalette.h"
#include "project/DataPaths.h"
#include "project/Database.h"
#include "project/EditConfig.h"
#include "project/Globals.h"
#include "project/Inherit.h"
#include "project/Move.h"
#include "project/PrjOption.h"
#include "project/ProjectData.h"
#include "project/Shot.h"
#include "project/Stage.h"
#include "project/SystemData.h"
#include "project/VarName.h"
#include "project/WorldMap.h"
#include "tools/sample/IndexImage.h"
#include "tools/sample/SampleMusic.h"
#include "tools/sample/SamplePictures.h"
#include "tools/sample/SampleSounds.h"

const char* const kSampleDefaultStage = "data\\stgk\\Default.stgk_890";
const char* const kNewFirstStage = "data\\stgk\\Stage-1.stgk_890";

namespace {

// ---- database ---------------------------------------------------------------------------------

// Animation table entries.
enum
{
    kAnimeAttack = 1,
    kAnimeJump = 2,
};
// Animation sets.
enum
{
    kSetHero = 0,
    kSetSlime,
    kSetBird,
    kSetVillager,
};
// Music entries: 1 to 5 the Ogg versions of the songs of SampleSongs(), in their order, which
// the System data and the stages use; 6 to 10 the same songs as MIDI, for machines with a MIDI
// device.
constexpr int kMusicTitle = 1;
constexpr int kMusicWorldMap = 2;
constexpr int kMusicChallenge = 3;
constexpr int kMusicOption = 4;
constexpr int kMusicStage = 5;
constexpr int kEffectSpark = 1;
constexpr int kCharaEffectBurst = 1;

// Entries of a flow key condition's key vector.
enum
{
    kKeyLeft = 1,
    kKeyRight = 2,
    kKeyZ = 11,
    kKeyX = 12,
};

// An animation of {cell, time in 1/10 s} frames. A command's animation plays the frames before the
// one marked "コマンドを実行する" ahead of its command, within the flow's earlier commands, and that
// frame on while the command runs: with no marked frame all of it comes before the command, and for
// the first command of a flow, which nothing comes before, none of it shows. nCommandFrame marks a
// frame (-1 none: the animations of an animation set, which no command starts).
cDbAnime Anime(const char* lpName, std::initializer_list<std::pair<int, int>> frames, int nCommandFrame = -1)
{
    cDbAnime anime;
    anime.m_Name = lpName;
    anime.m_Frames.clear();
    for (const auto& frame : frames) {
        cDbAnimeFrame f;
        f.m_nFrame = frame.first;
        f.m_nTime = frame.second;
        f.m_bCommand = anime.m_Frames.Size() == nCommandFrame ? 1 : 0;
        anime.m_Frames.push_back(f);
    }
    return anime;
}

cDbAnimeSet AnimeSet(const char* lpName, const cDbAnime& stand, const cDbAnime& walk, const cDbAnime& fly,
                     const cDbAnime& flyMove)
{
    cDbAnimeSet set;
    set.m_Name = lpName;
    set.m_Entries = {stand, walk, fly, flyMove};
    for (int i = 0; i < cDbAnimeSet::kEntryCount; ++i)
        set.m_Entries[i].m_Name = cDbAnimeSet().m_Entries[i].m_Name;
    return set;
}

template <class T>
T FileEntry(const char* lpName, const std::string& path)
{
    T entry;
    entry.m_Name = lpName;
    entry.m_Path = path;
    return entry;
}

void FillDatabase(cDatabase& db)
{
    db.SetDefaults();
    db.m_Animes.resize(1);
    // The hero's attack and jump are the first commands of their flows: each animation runs its
    // command from its first frame, so all of it shows from the key's press.
    db.m_Animes.push_back(Anime("攻撃", {{art::kHeroAttack, 1}, {art::kHeroAttack + 1, 2}}, 0));
    db.m_Animes.push_back(Anime("ジャンプ", {{art::kHeroJump, 3}, {art::kHeroJump + 1, 3}}, 0));

    const cDbAnime heroStand = Anime("", {{art::kHeroStand, 6}, {art::kHeroStand + 1, 6}});
    const cDbAnime heroWalk = Anime("", {{art::kHeroWalk, 1}, {art::kHeroWalk + 1, 1}, {art::kHeroWalk + 2, 1}, {art::kHeroWalk + 3, 1}});
    const cDbAnime heroAir = Anime("", {{art::kHeroJump + 1, 1}});
    const cDbAnime slime = Anime("", {{0, 3}, {1, 3}});
    const cDbAnime slimeWalk = Anime("", {{2, 2}, {3, 2}});
    const cDbAnime bird = Anime("", {{0, 1}, {1, 1}, {2, 1}, {3, 1}});
    const cDbAnime villager = Anime("", {{0, 20}, {1, 2}});
    db.m_AnimeSets.clear();
    db.m_AnimeSets.push_back(AnimeSet("主人公", heroStand, heroWalk, heroAir, heroAir));
    db.m_AnimeSets.push_back(AnimeSet("スライム", slime, slimeWalk, slime, slimeWalk));
    db.m_AnimeSets.push_back(AnimeSet("鳥", bird, bird, bird, bird));
    db.m_AnimeSets.push_back(AnimeSet("村人", villager, villager, villager, villager));
    for (cDbAnimeSet& set : db.m_AnimeSets) {
        set.m_nInvincibleOffset = 0; // the sheets hold no separate invincible or block frames
        set.m_nBlockOffset = 0;
    }

    db.m_CharaBmps.resize(1); // no special character bitmaps

    cDbEffect spark;
    spark.m_Name = "きらめき";
    spark.m_Path = kSampleEffectSpark;
    spark.m_nWidth = 32;
    spark.m_nHeight = 32;
    spark.m_Frames.clear();
    for (int f = 0; f < 4; ++f) {
        cDbEffectFrame frame;
        frame.m_nFrame = f;
        frame.m_nTime = 1;
        spark.m_Frames.push_back(frame);
    }
    db.m_Effects.resize(1);
    db.m_Effects.push_back(spark);

    cDbCharaEffect& burst = db.m_CharaEffects.At(kCharaEffectBurst);
    burst.m_Name = "破裂";
    burst.m_nType = 1;
    burst.m_anParams[0] = 5;
    burst.m_anParams[1] = 0;
    burst.m_anParams[2] = 40;

    db.m_ScrEffects.resize(1);
    db.m_Pictures.resize(1);

    db.m_Sounds.resize(1);
    for (const SampleSound& sound : DatabaseSounds())
        db.m_Sounds.push_back(FileEntry<cDbSound>(sound.lpName, sound.lpPath));

    db.m_Bgms.resize(1);
    for (const SampleSong& song : SampleSongs())
        db.m_Bgms.push_back(FileEntry<cDbBgm>(song.lpName, song.lpOggPath));
    for (const SampleSong& song : SampleSongs())
        db.m_Bgms.push_back(FileEntry<cDbBgm>((song.lpName + std::string(" (MIDI)")).c_str(), song.lpMidiPath));
}

void FillSystemData(cSystemData& sys)
{
    sys.SetDefaults();
    sys.m_strTitle = "チョウゲンボウの冒険";
    for (std::size_t i = 0; i < SystemSounds().size(); ++i)
        sys.m_vSounds.At(i) = SystemSounds()[i].lpPath;
    sys.m_vMusic = {kMusicTitle, kMusicWorldMap, kMusicChallenge, kMusicOption};
    // The title offers every command as text (the sample draws no GameMode picture): the story on
    // the world map, new or from a save slot; the challenge list of three stages, each cleared one
    // opening the next; free play of a stage file, replays, the options and the end. Attempts are
    // saved as replays with F1 and F2.
    sys.m_bGameModeBmp = 0;
    for (int i = 0; i < sys.m_vTitleMenu.Size(); ++i)
        sys.m_vTitleMenu.At(i).m_bShown = 1;
    // Space opens the stage menu (its "しゅうりょう" ends a test play, as the test play's caption
    // says) in every play mode.
    sys.m_bSpacePause = 1;
    // The options' first row, the colour scheme of the 8-bit display, has no text in a new project.
    sys.m_vOptionMenu.At(0).m_strText = "カラー";
    // The map menu: "セーブ" and "タイトルへ" (cancel goes back to the map; the story asks for its
    // save slot when it starts). Two rows end where the question "タイトルへ戻る" opens, so it
    // covers none of them.
    sys.m_vMapMenu.At(1).m_bShown = 0; // "オートセーブ"
    sys.m_vMapMenu.At(2).m_bShown = 0; // "もどる"
    sys.m_nChallengeWorlds = 3;
    sys.m_bChallengeAllWorlds = 0;
    sys.m_bReplaySave = 1;
    // The story is played with three lives, shared by the whole story: a miss asks "リトライ" or
    // "マップへ戻る" and costs one, and the miss with none left is game over. The challenge list and
    // free play keep infinite lives, to try a stage again and again.
    sys.m_vLives.At(kSampleStoryMode) = kSampleStoryLives;
    sys.m_vInfiniteLives.At(kSampleStoryMode) = 0;
}

// ---- palette entries --------------------------------------------------------------------------

cEdBlock Block(const char* lpName, int nGraphic)
{
    cEdBlock block;
    block.m_strName = lpName;
    block.m_sGraphicNo = static_cast<int16_t>(nGraphic);
    return block;
}

// A key condition on one key being pressed: for as long as it is held (bHold), else on the first
// frame of a press only.
cEdFlowKey Key(int nKey, bool bHold)
{
    cEdFlowKey key;
    key.m_bbKeys.At(nKey) = 1;
    key.m_sPressMin = 1;
    key.m_sPressMax = 1;
    key.m_bPressUnlimited = bHold ? 1 : 0;
    return key;
}

cEdFlow Flow(const char* lpMemo, int nTrigger)
{
    cEdFlow flow;
    flow.m_strMemo = lpMemo;
    flow.m_byTrigger = static_cast<int8_t>(nTrigger);
    return flow;
}

// A command of the character set (nSet 0) or of the item set (1); nTime in 1/10 s.
cEdCmd Command(int nSet, int nKind, int nTime)
{
    cEdCmd cmd;
    cmd.m_bySet = static_cast<int8_t>(nSet);
    cmd.m_byKind = static_cast<int8_t>(nKind);
    cmd.m_sTime = static_cast<int16_t>(nTime);
    return cmd;
}

// "直線移動" toward a direction of g_DirectionNames.
cEdCmd StraightMove(int nDirection, int nSpeed, int nTime)
{
    cEdCmd cmd = Command(0, 2, nTime);
    cEdMove* lpMove = cmd.NewMove();
    lpMove->m_byDirection = static_cast<uint8_t>(nDirection);
    lpMove->m_sSpeed = static_cast<int16_t>(nSpeed);
    return cmd;
}

constexpr int kDirFront = 0;
constexpr int kDirLeft = 2;
constexpr int kDirRight = 3;

// A walk while the key is held: a straight move of 0.1 s at 20 (2 dots a frame). The flow starts
// again while its key stays held ("押しっ放しによる連続実行を許可"; else each press walks one step).
cEdFlow Walk(const char* lpMemo, int nKey, int nDirection)
{
    cEdFlow walk = Flow(lpMemo, 0);
    walk.m_vKey.push_back(Key(nKey, true));
    walk.m_vCmd.push_back(StraightMove(nDirection, 20, 1));
    walk.m_bKeyHoldRepeat = 1;
    return walk;
}

// A jump on Z whose height the key's hold decides, with its sound and animation (0: none).
cEdFlow Jump(int nSound, int nAnime)
{
    cEdFlow jump = Flow("ジャンプ", 0);
    jump.m_vKey.push_back(Key(kKeyZ, false));
    cEdCmd jumpCmd = Command(0, 10, 1);
    jumpCmd.m_vParams = {1, 0, 8, 0, 3}; // height by key: at most 8 hbl (4 blocks), at least 3 hbl
    jumpCmd.m_sSound = static_cast<int16_t>(nSound);
    jumpCmd.m_sAnime = static_cast<int16_t>(nAnime);
    jump.m_vCmd.push_back(jumpCmd);
    return jump;
}

// The player's character without flows: the hero's picture, 3 HP.
cEdChara Player()
{
    cEdChara player;
    player.m_strName = "主人公";
    player.m_byOperation = cEdChara::kOperationPlayer;
    player.m_byFaction = 0;
    player.m_sGraphicNo = art::kCharaHero;
    player.m_bDirFixed = 0;
    player.m_nHp = 3;
    return player;
}

cEdChara Hero()
{
    cEdChara hero = Player();
    hero.m_sAnimeSet = kSetHero;
    hero.m_sDeathEffect = kCharaEffectBurst;
    cEdFlow right = Walk("右へ歩く", kKeyRight, kDirRight);
    cEdFlow left = Walk("左へ歩く", kKeyLeft, kDirLeft);
    cEdFlow jump = Jump(snd::kJump, kAnimeJump);

    cEdFlow attack = Flow("アタック", 0);
    attack.m_vKey.push_back(Key(kKeyX, false));
    cEdCmd shotCmd = Command(0, 11, 3);
    cEdShot* lpShot = shotCmd.NewShot();
    lpShot->m_byCount = 1;
    lpShot->m_byDirection = kDirFront;
    lpShot->m_sGraphic = art::kShotHero;
    lpShot->m_sSpeed = 60;
    lpShot->m_sRange = 16;
    lpShot->m_bUseRange = 1;
    lpShot->m_nPower = 1;
    lpShot->m_sEffect = kEffectSpark;
    shotCmd.m_sSound = snd::kShot;
    shotCmd.m_sAnime = kAnimeAttack;
    attack.m_vCmd.push_back(shotCmd);

    hero.m_vFlow = {right, left, jump, attack};
    return hero;
}

cEdChara Enemy(const char* lpName, int nGraphic, int nSet)
{
    cEdChara enemy;
    enemy.m_strName = lpName;
    enemy.m_sGraphicNo = static_cast<int16_t>(nGraphic);
    enemy.m_sAnimeSet = static_cast<int16_t>(nSet);
    enemy.m_bDirFixed = 0;
    enemy.m_nHp = 1;
    enemy.m_nBodyPower = 1;
    enemy.m_nScore = 100;
    enemy.m_sDeathEffect = kCharaEffectBurst;
    return enemy;
}

cEdChara Slime()
{
    cEdChara slime = Enemy("スライム", art::kCharaSlime, kSetSlime);
    cEdFlow walk = Flow("うろうろ", 0);
    cEdCmd move = Command(0, 3, 30); // "地上折り返し移動": turns at walls and edges
    cEdMove* lpMove = move.NewMove();
    lpMove->m_byDirection = kDirFront;
    lpMove->m_sSpeed = 5;
    walk.m_vCmd.push_back(move);
    slime.m_vFlow = {walk};
    return slime;
}

cEdChara Bird()
{
    cEdChara bird = Enemy("鳥", art::kCharaBird, kSetBird);
    bird.m_byFlight = 2; // flies, stopped by blocks
    bird.m_nScore = 200;
    cEdFlow patrol = Flow("往復", 0);
    patrol.m_vCmd.push_back(StraightMove(kDirLeft, 10, 20));
    patrol.m_vCmd.push_back(StraightMove(kDirRight, 10, 20));
    bird.m_vFlow = {patrol};
    return bird;
}

// "メッセージ" as the editor's message dialog stores one that does not stop the play: the text in
// a window above the character that runs it, kept inside the screen, for nTime 1/10 s; a message of
// the same ID still shown is replaced. It runs once, in parallel (the message keeps its own time).
cEdCmd Speech(const char* lpText, int nTime, int nId)
{
    cEdCmd cmd = Command(0, 19, 0);
    cmd.m_bParallel = 1;
    cmd.m_strText = lpText;
    cmd.m_vParams.assign(static_cast<std::size_t>(cmd.ParamCount()), 0);
    cmd.m_vParams.At(0) = 1;  // "自分の上に表示"
    cmd.m_vParams.At(5) = 1;  // "画面からはみ出ないように自動調整"
    cmd.m_vParams.At(6) = 2;  // "時間で指定"
    cmd.m_vParams.At(7) = nTime;
    cmd.m_vParams.At(12) = 1; // "メッセージID"
    cmd.m_vParams.At(13) = nId;
    cmd.m_vParams.At(14) = 1; // "ウインドウの表示"
    cmd.m_vParams.At(16) = 1; // "更新間隔（1/60s）" (no update)
    return cmd;
}

// The villager greets whoever touches it, and characters touch only characters of another "勢力":
// it stands with the enemies (1), apart from the player (0), so the walker is greeted. It harms
// nobody (no body attack) and shots pass through it. The greeting shows while the play goes on; the
// flow then waits as long as it shows, so a walker that stays is greeted again as it ends.
cEdChara Villager()
{
    cEdChara villager;
    villager.m_strName = "村人";
    villager.m_sGraphicNo = art::kCharaVillager;
    villager.m_sAnimeSet = kSetVillager;
    villager.m_byFaction = 1;
    villager.m_byInvincible = 2; // shots pass through
    cEdFlow greet = Flow("あいさつ", 4); // "キャラに当たった時"
    greet.m_vCmd.push_back(Speech(kSampleGreeting, kSampleGreetingTime, 1));
    greet.m_vCmd.push_back(Command(0, 1, kSampleGreetingTime)); // "ウエイト"
    villager.m_vFlow = {greet};
    return villager;
}

// Item command kind k of the item set: character kind k + 15.
cEdCmd StatusAdd(int nWhose, int nStatus, int nValue)
{
    cEdCmd cmd = Command(1, 7, 0); // "ステータスの操作"
    cmd.m_vParams.assign(20, 0);
    cmd.m_vParams.At(3) = nWhose;  // 0 the taker, 5 the system
    cmd.m_vParams.At(4) = nStatus;
    cmd.m_vParams.At(5) = 1;       // "＋"
    cmd.m_vParams.At(7) = nValue;  // constant operand
    return cmd;
}

cEdItem Item(const char* lpName, int nGraphic, int nSound)
{
    cEdItem item;
    item.m_strName = lpName;
    item.m_sGraphicNo = static_cast<int16_t>(nGraphic);
    item.m_sSound = static_cast<int16_t>(nSound);
    return item;
}

cEdItem Coin()
{
    cEdItem coin = Item("コイン", art::kItemCoin, snd::kCoin);
    coin.m_vCmd = {StatusAdd(5, 3, 100)}; // system value 3: score
    return coin;
}

cEdItem Heart()
{
    cEdItem heart = Item("ハート", art::kItemHeart, snd::kHeal);
    heart.m_vCmd = {StatusAdd(0, 1, 1)}; // status 1: HP
    return heart;
}

cEdItem Goal()
{
    cEdItem goal = Item("ゴール", art::kItemGoal, 0);
    cEdCmd clear = Command(1, 2, 0); // "ステージクリア"
    clear.m_vParams.assign(9, 0);
    clear.m_vParams.At(0) = 3; // "ワールドクリア": each world of the map is one stage
    goal.m_vCmd = {clear};
    return goal;
}

void FillPaletteLists(cBlockVector& blocks, cCharaVector& charas, cItemVector& items)
{
    ResetBlockList(blocks, 1);
    blocks.push_back(Block("草地", art::kBlockGround));
    blocks.push_back(Block("土", art::kBlockEarth));
    blocks.push_back(Block("レンガ", art::kBlockBrick));
    blocks.push_back(Block("石", art::kBlockStone));
    blocks.push_back(Block("橋", art::kBlockBridge));
    ResetCharaList(charas, 1);
    charas.push_back(Hero());
    charas.push_back(Slime());
    charas.push_back(Bird());
    charas.push_back(Villager());
    ResetItemList(items, 1);
    items.push_back(Coin());
    items.push_back(Heart());
    items.push_back(Goal());
}

// The palettes of a new project: the ground's two blocks and a player that walks with the arrows
// and jumps with Z (the database of a new project has no sound or animation for it). The item
// palette keeps what it holds.
void FillNewPaletteLists(cBlockVector& blocks, cCharaVector& charas)
{
    ResetBlockList(blocks, 1);
    blocks.push_back(Block("草地", art::kBlockGround));
    blocks.push_back(Block("土", art::kBlockEarth));
    cEdChara player = Player();
    player.m_vFlow = {Walk("右へ歩く", kKeyRight, kDirRight), Walk("左へ歩く", kKeyLeft, kDirLeft), Jump(0, 0)};
    ResetCharaList(charas, 1);
    charas.push_back(player);
}

// ---- stages -----------------------------------------------------------------------------------

struct StagePlan
{
    const char* lpPath;
    const char* lpName;
    int nWidth;
    int nMusic;
    const char* lpBack;
    int nSeed;
    // A first world: no gaps, steps or enemies on the ground, so walking right reaches the goal.
    bool bEasy;
    // The challenge stage with the same layout (stage n of the challenge list is data\stgk\NN-1).
    const char* lpChallengePath;
};

// The stage file names carry the data version of the records that write them.
static_assert(kDataVersion == 890, "rename the sample's stage files with the new data version");

const StagePlan kStages[] = {
    {"data\\stgk\\Grass-1.stgk_890", "はじまりの草原", 40, kMusicStage, kSampleBackMeadow, 0, true,
     "data\\stgk\\01-1.stgk_890"},
    {"data\\stgk\\Hill-1.stgk_890", "風の丘", 100, kMusicStage, kSampleBackMeadow, 1, false,
     "data\\stgk\\02-1.stgk_890"},
    {"data\\stgk\\Dusk-1.stgk_890", "夕暮れの道", 120, kMusicChallenge, kSampleBackDusk, 2, false,
     "data\\stgk\\03-1.stgk_890"},
};

constexpr int kStageHeight = 15;
constexpr int kGroundRow = 13;

void PutBlock(int x, int y, int nGraphic)
{
    g_Stage.m_vBlockGrid.At(g_Stage.CellIndex(x, y)) = g_Stage.m_vPalBlock.At(nGraphic);
}

void PutItem(int x, int y, int nEntry)
{
    g_Stage.m_vItemGrid.At(g_Stage.CellIndex(x, y)) = g_Stage.m_vPalItem.At(nEntry);
}

void PutChara(int x, int y, const cEdChara& chara)
{
    g_Stage.PlaceChara(g_Stage.CellIndex(x, y), chara);
}

// Builds a stage in g_Stage (placed records take their inheritance from g_Stage's palette).
// Ground with gaps, brick platforms with coins over each stretch, stone steps, both enemy kinds,
// a heart, and the goal near the right end. The player starts at the left.
void BuildStage(const StagePlan& plan, bool bVillager)
{
    g_Stage = cStage();
    g_Stage.m_strName = plan.lpName;
    g_Stage.SetSize(plan.nWidth, kStageHeight, 0, 0);
    g_Stage.m_nUndoCount = kSampleUndoSteps;
    // No time limit, so no remaining time to rank or to show in the result.
    g_Stage.m_vRankItem.At(1) = 0;
    g_Stage.m_nBgm = plan.nMusic;
    g_Stage.m_bBgmLoop = 1;
    cStageBackLayer& back = g_Stage.m_vBackLayer.At(0);
    back.m_bColorFill = 0;
    back.m_strPicture = plan.lpBack;
    back.m_dScrollX = 0.25;
    back.m_dScrollY = 0.0;
    FillPaletteLists(g_Stage.m_vPalBlock, g_Stage.m_vPalChara, g_Stage.m_vPalItem);

    const int w = plan.nWidth;
    // Gaps of 2 or 3 columns every 23 columns from column 24, none in the last 10.
    auto isGap = [&](int x) {
        if (plan.bEasy || x < 24 || x >= w - 10)
            return false;
        const int k = (x - 24) % 23;
        return k < 2 + ((x - 24) / 23 + plan.nSeed) % 2;
    };
    for (int x = 0; x < w; ++x) {
        if (isGap(x))
            continue;
        PutBlock(x, kGroundRow, 1);
        PutBlock(x, kGroundRow + 1, 2);
    }
    // A bridge over the first gap of the second stage.
    if (plan.nSeed == 1)
        for (int x = 24; x < 26; ++x)
            PutBlock(x, kGroundRow, 5);

    // Platforms with coins, one over each stretch of ground.
    for (int x0 = 12; x0 + 6 < w - 10; x0 += 23) {
        const int y = 10 - (x0 / 23 + plan.nSeed) % 2; // 3 or 4 blocks above the ground
        for (int i = 0; i < 4; ++i) {
            PutBlock(x0 + i, y, 3);
            PutItem(x0 + i, y - 1, 1);
        }
    }
    // Stone steps before the goal.
    const int sx = w - 16;
    for (int i = 0; i < 3 && !plan.bEasy; ++i)
        for (int j = 0; j <= i; ++j)
            PutBlock(sx + i, kGroundRow - 1 - j, 4);

    PutChara(2, kGroundRow - 1, g_Stage.m_vPalChara.At(1));
    if (bVillager) {
        cEdChara villager = g_Stage.m_vPalChara.At(kVillagerPaletteEntry);
        villager.m_vFlow.clear();
        villager.m_byInheritSrc = kInheritStage;
        villager.m_sInheritNo = kVillagerPaletteEntry;
        villager.m_bbInherit.at(kCharaGroupFlows) = 1;
        PutChara(kVillagerX, kVillagerY, villager);
    }
    if (plan.bEasy) {
        // Both enemy kinds out of the walker's way: a slime turning on a ledge high up, a bird
        // above it.
        for (int x = 22; x < 26; ++x)
            PutBlock(x, 6, 3);
        PutChara(23, 5, g_Stage.m_vPalChara.At(2));
        PutChara(30, 2, g_Stage.m_vPalChara.At(3));
        PutItem(20, kGroundRow - 3, 2);
    } else {
        for (int x = 19 + plan.nSeed; x < w - 12; x += 19)
            if (!isGap(x) && !isGap(x + 1))
                PutChara(x, kGroundRow - 1, g_Stage.m_vPalChara.At(2));
        for (int x = 30; x < w - 12; x += 25)
            PutChara(x, 6 + x % 3, g_Stage.m_vPalChara.At(3));
        PutItem(53, kGroundRow - 3, 2); // between the second gap and the third platform
    }
    PutItem(w - 4, kGroundRow - 1, 3);
}

bool SaveStage(const char* lpPath)
{
    return g_Stage.SaveToPath(lpPath) == 1;
}

// A stage of 40 x 15 in g_Stage, named lpName, with the palettes fill gives it: ground all along
// (block entries 1 and 2) and the player (character entry 1) at its left end.
void BuildGroundStage(const char* lpName, const std::function<void()>& fill)
{
    g_Stage = cStage();
    g_Stage.m_strName = lpName;
    g_Stage.m_nUndoCount = kSampleUndoSteps;
    g_Stage.SetSize(40, kStageHeight, 0, 0);
    fill();
    for (int x = 0; x < 40; ++x) {
        PutBlock(x, kGroundRow, 1);
        PutBlock(x, kGroundRow + 1, 2);
    }
    PutChara(2, kGroundRow - 1, g_Stage.m_vPalChara.At(1));
}

void BuildDefaultStage()
{
    BuildGroundStage("新しいステージ",
                     [] { FillPaletteLists(g_Stage.m_vPalBlock, g_Stage.m_vPalChara, g_Stage.m_vPalItem); });
}

// ---- world map --------------------------------------------------------------------------------

// The map's view is 20 x 15 cells with the walker on its cell (9, 7); the walker's land (a grass
// field with the road across it, fenced by trees) keeps the view inside the map wherever the
// walker stands, so the map always fills the screen.
constexpr int kMapWidth = 35;
constexpr int kMapHeight = 22;
constexpr int kLandLeft = 9;
constexpr int kLandRight = kMapWidth - 11;
constexpr int kLandTop = 7;
constexpr int kLandBottom = kMapHeight - 8;
constexpr int kRoadRow = 10;

void FillWorldMap(cWorldMap& map)
{
    map = cWorldMap();
    map.SetSize(kMapWidth, kMapHeight);
    map.m_vChipTypes.clear();
    enum
    {
        kGrass,
        kRoad,
        kWater,
        kTree,
        kMountain,
        kSand,
        kBridge,
    };
    const struct
    {
        const char* lpName;
        int bImpassable;
    } chips[] = {{"草原", 0}, {"道", 0}, {"水", 1}, {"木", 1}, {"山", 1}, {"砂", 0}, {"橋", 0}};
    for (int g = 0; g < static_cast<int>(std::size(chips)); ++g) {
        cDbWorldChip chip;
        chip.m_nIndex = g;
        chip.m_nGraphic = g;
        chip.m_strName = chips[g].lpName;
        chip.m_bImpassable = chips[g].bImpassable;
        map.m_vChipTypes.push_back(chip);
    }
    for (int y = 0; y < kMapHeight; ++y)
        for (int x = 0; x < kMapWidth; ++x) {
            const bool bLand = x >= kLandLeft && x <= kLandRight && y >= kLandTop && y <= kLandBottom;
            int g = kGrass;
            if (y < kLandTop - 2)
                g = kWater;
            else if (y < kLandTop - 1)
                g = kSand; // the shore, beyond the fence
            else if (y > kLandBottom + 2)
                g = kMountain;
            else if (!bLand)
                g = (x + y) % 3 == 0 || x == kLandLeft - 1 || x == kLandRight + 1 || y == kLandTop - 1 ||
                            y == kLandBottom + 1
                        ? kTree
                        : kGrass;
            else if (y != kRoadRow && (x * 7 + y * 3) % 11 == 0)
                g = kTree;
            map.ChipAt(x, y) = g;
        }
    for (int x = kLandLeft; x <= kLandRight; ++x)
        map.ChipAt(x, kRoadRow) = kRoad;
    map.m_nStartX = kLandLeft;
    map.m_nStartY = kRoadRow;
    map.m_nBgColor = 16;
    map.m_strBgImage = kSampleWorldBack;
    const char* const kWorldNames[] = {"草原", "丘", "夕暮れ"};
    for (int i = 0; i < 3; ++i) {
        cWorldEvent event;
        cWorldEventPage& page = event.m_vPages.At(0);
        page.m_nType = 0;
        page.m_nGraphic = i;
        page.m_nWorldNo = i + 1;
        page.m_nRequiredWorld = i;
        page.m_bReplayable = 1;
        page.m_nGameClear = i == 2 ? 2 : 0; // the last world leads back to the title
        page.m_strWorldName = kWorldNames[i];
        page.m_strStartStage = kStages[i].lpPath;
        map.PlaceEvent(event, kLandLeft + 2 + 5 * i, kRoadRow);
    }
}

// ---- files ------------------------------------------------------------------------------------

bool MakeFolder(const std::string& path)
{
    return CreateDirectoryA(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

std::string WriteAll()
{
    for (const char* lpFolder : {"data", "data\\database", "data\\stgk", "data\\stgk\\old_ver", "data\\work",
                                 "bmp", "bmp\\plt", "bmp\\hbt", "bmp\\back", "bmp\\effect", "e_bmp", "e_data", "wave", "bgm"})
        if (!MakeFolder(lpFolder))
            return std::string("cannot create the folder ") + lpFolder;

    FillDatabase(g_Database);
    FillSystemData(g_SystemData);
    g_CommonPalette = cCommonPalette();
    FillPaletteLists(g_CommonPalette.m_vBlock, g_CommonPalette.m_vChara, g_CommonPalette.m_vItem);
    FillWorldMap(g_WorldMap);
    g_PrjOption = cPrjOption();
    g_GValInfo.clear();
    FitGValInfo(g_GValInfo);
    VarNameEntry(g_GValInfo, kSampleCoinCountVariable)->m_Name = "コイン枚数";
    std::vector<std::string> failed;
    if (!SaveProjectData(&failed))
        return "cannot write " + (failed.empty() ? std::string("the project data") : failed.front());

    for (std::size_t i = 0; i < std::size(kStages); ++i) {
        BuildStage(kStages[i], i == 0);
        if (!SaveStage(kStages[i].lpPath))
            return std::string("cannot write ") + kStages[i].lpPath;
        if (!SaveStage(kStages[i].lpChallengePath))
            return std::string("cannot write ") + kStages[i].lpChallengePath;
    }
    BuildDefaultStage();
    if (!SaveStage(kSampleDefaultStage))
        return std::string("cannot write ") + kSampleDefaultStage;
    g_Stage = cStage();

    // The editor opens the first stage on its first start.
    EditConfig.SetDefaults();
    EditConfig.m_strLastStage = kStages[0].lpPath;
    const bool bEditConfig = EditConfig.SaveToPath(g_PathTable[kPathEditConfig]) == 1;
    EditConfig.SetDefaults();
    if (!bEditConfig)
        return std::string("cannot write ") + g_PathTable[kPathEditConfig];

    if (!CopyTree("data", "default"))
        return "cannot copy data to default";
    if (!WriteSamplePictures(""))
        return "cannot write the pictures";
    if (!WriteSampleSounds(""))
        return "cannot write the sounds";
    if (!WriteSampleMusic(""))
        return "cannot write the music";
    if (!WriteBytesToFile("System.ini", SampleSystemIni()))
        return "cannot write System.ini";
    return std::string();
}

// The project a user starts from: the pictures and sounds, System.ini, and in default\ the project
// files of a new project (every database table holding its entry 0 alone), with the ground and a
// player in the palettes, the template stage and a first stage of ground with the player on it,
// which the editor opens on its first start.
std::string WriteEmpty()
{
    for (const char* lpFolder : {"data", "data\\database", "data\\stgk", "data\\stgk\\old_ver", "data\\work",
                                 "bmp", "bmp\\plt", "bmp\\hbt", "bmp\\back", "bmp\\effect", "e_bmp", "e_data", "wave",
                                 "bgm"})
        if (!MakeFolder(lpFolder))
            return std::string("cannot create the folder ") + lpFolder;

    g_Database = cDatabase();
    cDatabase& db = g_Database;
    db.m_AnimeSets.resize(1);
    db.m_Animes.resize(1);
    db.m_CharaBmps.resize(1);
    db.m_SwordTypes.resize(1);
    db.m_Effects.resize(1);
    db.m_CharaEffects.resize(1);
    db.m_ScrEffects.resize(1);
    db.m_Pictures.resize(1);
    db.m_Sounds.resize(1);
    db.m_Bgms.resize(1);
    g_SystemData = cSystemData();
    g_CommonPalette = cCommonPalette();
    FillNewPaletteLists(g_CommonPalette.m_vBlock, g_CommonPalette.m_vChara);
    g_WorldMap = cWorldMap();
    g_PrjOption = cPrjOption();
    g_GValInfo.clear();
    FitGValInfo(g_GValInfo);
    std::vector<std::string> failed;
    if (!SaveProjectData(&failed))
        return "cannot write " + (failed.empty() ? std::string("the project data") : failed.front());
    const auto fill = [] { FillNewPaletteLists(g_Stage.m_vPalBlock, g_Stage.m_vPalChara); };
    BuildGroundStage("新しいステージ", fill);
    if (!SaveStage(kSampleDefaultStage))
        return std::string("cannot write ") + kSampleDefaultStage;
    BuildGroundStage("ステージ1", fill);
    if (!SaveStage(kNewFirstStage))
        return std::string("cannot write ") + kNewFirstStage;
    g_Stage = cStage();

    // The editor opens the first stage on its first start, and a new stage (Ctrl+N) takes the
    // template's ground, player and palettes.
    EditConfig.SetDefaults();
    EditConfig.m_strLastStage = kNewFirstStage;
    EditConfig.m_nNewPaletteChoice = 0; // "上記ステージのパレットをそのまま使用"
    const bool bEditConfig = EditConfig.SaveToPath(g_PathTable[kPathEditConfig]) == 1;
    EditConfig.SetDefaults();
    if (!bEditConfig)
        return std::string("cannot write ") + g_PathTable[kPathEditConfig];

    // The programs make data\ from default\ on their first start.
    if (!MoveFileA("data", "default"))
        return "cannot move data to default";
    if (!WriteSamplePictures("") || !WriteNewTitlePicture(""))
        return "cannot write the pictures";
    if (!WriteSampleSounds(""))
        return "cannot write the sounds";
    if (!WriteBytesToFile("System.ini", SampleSystemIni()))
        return "cannot write System.ini";
    return std::string();
}

} // namespace

const std::vector<std::string>& SampleStagePaths()
{
    static const std::vector<std::string> paths = [] {
        std::vector<std::string> v;
        for (const StagePlan& plan : kStages)
            v.push_back(plan.lpPath);
        for (const StagePlan& plan : kStages)
            v.push_back(plan.lpChallengePath);
        return v;
    }();
    return paths;
}

std::string SampleSystemIni()
{
    // Direct3D in a window, paced by the game's own frame timer: a window's present does not wait
    // for the vertical blank under Wine, and "VSync" on would ask for a 60 Hz desktop first.
    return "Direct3D=1\nWindowMode=1\nVSync=0\nExit\n";
}

namespace {
// Runs write with the folder root (created when missing) as the current folder.
std::string WriteInFolder(const std::string& root, std::string (*write)())
{
    std::string folder = root;
    while (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    if (!MakeFolder(folder))
        return "cannot create " + root;
    char szPrevious[MAX_PATH];
    if (!GetCurrentDirectoryA(MAX_PATH, szPrevious) || !SetCurrentDirectoryA(folder.c_str()))
        return "cannot enter " + root;
    const std::string result = write();
    SetCurrentDirectoryA(szPrevious);
    return result;
}
} // namespace

std::string WriteSampleProject(const std::string& root)
{
    return WriteInFolder(root, &WriteAll);
}

std::string WriteEmptyProject(const std::string& root)
{
    return WriteInFolder(root, &WriteEmpty);
}
