#pragma once
// cItemObj: an item of the stage that the player takes by touching it; taking it runs the item's
// command list on the player. Placed and summoned items live in g_Items; a held item is the
// carried item of a computer character or an item object made only to be handed to the player at
// once. Its box is the stage's item box centred in a 32 x 32 graphic; it flies through blocks.
#include <cstdint>

#include "game/objects/GameObj.h"
#include "project/Item.h"

struct DDSURFACEDATA;

// The item anime: the two cells of an item graphic, 15 frames each, in a loop.
extern const cVector<AnimeSequence> kItemAnimeSeq;

class cItemObj : public cGameObj
{
public:
    cItemObj() = default;
    cItemObj(const cItemObj& other) : cGameObj() { CopyFrom(other); }
    cItemObj& operator=(const cItemObj& other)
    {
        CopyFrom(other);
        return *this;
    }

    // Grows upward: the box's top moves up by the growth of box and image offset.
    void KeepFootOnScale(int nNew, int nOld, int nFlag) override;

    // Prepares the item from its record (a "巨大化" of 0 is set to 1 in the record itself). A held
    // item is appeared at once and keeps scale 1; any other takes the record's scale. Loops of the
    // command list are unrolled.
    void SetUp(int nNo, cEdItem& src, int bHeld);
    // Puts the graphic's top-left on stage cell (column, row) (without the margin), then the scale
    // with the foot flag; the vertical clamp's code.
    int PlaceAtCell(int nColumn, int nRow, int nFlag);
    // Every member of another item: the geometry, the record (commands and strings as copies) and
    // the held flag.
    void CopyFrom(const cItemObj& other);
    // Draws the item at its screen rectangle with its mark; bNoAdvance keeps its anime (CharaDraw.cpp).
    void Draw(DDSURFACEDATA* lpDest, int bNoAdvance);

    cEdItem m_Item;          // own copy of the item record
    int32_t m_bHeld = 0;
};
