#pragma once
// The pictures of the sample project, drawn by code on the one sample palette: the system
// pictures under bmp\, the palette pictures, stage backgrounds, effect pictures, the editor's
// toolbar strips and the 8-bit colour blend tables.
//
// Sheet layouts (32 x 32 cells unless said otherwise):
//   Block.bmp, Mark.bmp     64 x 480: graphic a at column a / 15, row a % 15
//   Character1-8.bmp        640 x 480: graphic a (sheet a / 15) in row a % 15, frames across,
//                           every cell facing left
//   Item.bmp                128 x 480: item a at x (a / 15) x 64, row a % 15, two frames
//   Item_Mini.bmp           64 x 240: 16 x 16 cells, item a at x (a / 15) x 32, y (a % 15) x 16
//   Shot.bmp                128 x 480: 16 x 16 cells, shot a at x 2 (a / 30) x 16, y (a % 30) x 16,
//                           two frames
//   Debug.bmp               128 x 160: 8 x 16 cells, byte c at column c % 16, row c / 16 - 2
//                           (ASCII in rows 0 to 5)
//   Word.bmp                320 x 192: words STAGE (0, 0), READY (160, 0), REPLAY (0, 32),
//                           CLEAR (0, 64), GAME OVER (0, 96); digits 0-9 at (32 d, 128) and
//                           (32 d, 160)
//   GameMode.bmp            224 x 224: title command n in row n (32 dots high)
//   Accessory.bmp           128 x 224: cursors (0, 0) 32 x 32 and (64, 0) 16 x 16, chosen-row
//                           mark (80, 0) 16 x 16, cleared sign (96, 0) 32 x 32; status symbols
//                           16 x 16 at (0..48, 32); icons (0, 48), (16, 48); status gauge back,
//                           fill and warning fill 50 x 16 at rows 128, 144, 160 (HP column 0, SP
//                           column 64); character gauges 50 x 2 at rows 208 to 216
//   StatusWindow.bmp        640 x 20
//   Symbol.bmp              416 x 16: the symbols of 'a' to 'z', 16 x 16 each
//   WorldMapChip.bmp        160 x 64: chip g at column g % 5, row g / 5
//   WorldEvent.bmp          64 x 160: event graphic g in row g, column 0 before its world is
//                           cleared, column 1 after
//   plt\Palette.bmp         16 x 24: entry n at (n % 16, 8 + n / 16); (0, 0) is the transparent
//                           colour
#include <string>
#include <vector>

#include "tools/sample/SamplePalette.h"

// Graphic numbers of the sample art.
namespace art {
constexpr int kBlockGround = 1;
constexpr int kBlockEarth = 2;
constexpr int kBlockBrick = 3;
constexpr int kBlockStone = 4;
constexpr int kBlockBridge = 5;

constexpr int kCharaHero = 1;
constexpr int kCharaSlime = 2;
constexpr int kCharaBird = 3;
constexpr int kCharaVillager = 4;
// Frames of the hero's row.
constexpr int kHeroStand = 0;   // 0, 1
constexpr int kHeroWalk = 2;    // 2 to 5
constexpr int kHeroJump = 6;    // 6 rising, 7 falling
constexpr int kHeroAttack = 8;  // 8, 9
constexpr int kHeroHurt = 10;

constexpr int kItemCoin = 1;
constexpr int kItemHeart = 2;
constexpr int kItemGoal = 3;

constexpr int kShotHero = 1;
constexpr int kShotEnemy = 2;

constexpr int kMarkArrow = 1;
} // namespace art

// Relative paths (from the project folder) of the pictures WriteSamplePictures makes, and of the
// background and effect pictures the records name.
extern const char* const kSampleBackMeadow;
extern const char* const kSampleBackDusk;
extern const char* const kSampleEffectSpark;
// The world map's background picture (also the name the game's picture table starts with).
extern const char* const kSampleWorldBack;

// Writes every picture and blend table under the project folder root (ending in a backslash;
// the folders must exist). False at the first file that cannot be written.
bool WriteSamplePictures(const std::string& root);
// Writes the title picture of the project a user starts from over bmp\Title.bmp under root: the
// sample's landscape and hero without the sample's title, and the picture's own name, so that the
// maker knows which file makes the title screen. False when it cannot be written.
bool WriteNewTitlePicture(const std::string& root);
