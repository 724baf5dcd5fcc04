#pragma once
// Pages 2 to 10 of the database window: the special character bitmaps, sword types, effects,
// character and screen effect presets, pictures, sounds, music and world chip types. Each shows
// its entry list, the entry's name and the three list buttons, and writes its table back on apply.
#include "editor/database/DbPage.h"
#include "project/DbCharaBmp.h"
#include "project/DbEffect.h"
#include "project/DbMedia.h"
#include "project/DbSwordType.h"
#include "project/WorldMap.h"

class cDlgCharaBmp : public cDbPage<cDbCharaBmp>
{
public:
    cDlgCharaBmp(cDatabaseWnd* lpHolder, cDlgManager* lpManager);
};

class cDlgSwordType : public cDbPage<cDbSwordType>
{
public:
    cDlgSwordType(cDatabaseWnd* lpHolder, cDlgManager* lpManager);
};

class cDlgEffect : public cDbPage<cDbEffect>
{
public:
    cDlgEffect(cDatabaseWnd* lpHolder, cDlgManager* lpManager);
};

class cDlgCharaEffect : public cDbPage<cDbCharaEffect>
{
public:
    cDlgCharaEffect(cDatabaseWnd* lpHolder, cDlgManager* lpManager);
};

class cDlgScrEffect : public cDbPage<cDbScrEffect>
{
public:
    cDlgScrEffect(cDatabaseWnd* lpHolder, cDlgManager* lpManager);
};

class cDlgPicture : public cDbPage<cDbPicture>
{
public:
    cDlgPicture(cDatabaseWnd* lpHolder, cDlgManager* lpManager);
};

class cDlgSound : public cDbPage<cDbSound>
{
public:
    cDlgSound(cDatabaseWnd* lpHolder, cDlgManager* lpManager);
};

class cDlgBgm : public cDbPage<cDbBgm>
{
public:
    cDlgBgm(cDatabaseWnd* lpHolder, cDlgManager* lpManager);
};

class cDlgWorldChip : public cDbPage<cDbWorldChip>
{
public:
    cDlgWorldChip(cDatabaseWnd* lpHolder, cDlgManager* lpManager);
};
