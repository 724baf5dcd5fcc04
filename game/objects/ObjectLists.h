#pragma once
// The characters of the stage in play. The lists own their characters through pointers, so every
// character keeps one address while targets and links point at it.
#include <memory>

#include "common/List.h"
#include "common/Vector.h"
#include "game/objects/CharaObj.h"

// The player characters; element 0 is the player of the running stage.
extern cVector<std::unique_ptr<cCharaObj>> g_Players;
// The computer-controlled characters, in creation order.
extern cList<std::unique_ptr<cCharaObj>> g_Charas;

// Element 0 of g_Players, or null when there is none.
cCharaObj* ThePlayer();
