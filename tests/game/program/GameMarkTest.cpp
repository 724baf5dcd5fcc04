// The mark by which the editor recognises a game program: string 1 "GAME" in the built game, found
// with the user's default language, and the icon of the window class.
#include <windows.h>

#include <gtest/gtest.h>

#include "game/app/GameProgram.h"
#include "resources/GameResource.h"
#include "tests/support/BuildTree.h"
#include "tests/support/TempDir.h"

TEST(GameMark, OnlyTheGameProgramCarriesString1Game)
{
    EXPECT_TRUE(ProgramCarriesGameString(BuildFolder("game\\program\\Kestrel_Game.exe").c_str()));
    EXPECT_FALSE(ProgramCarriesGameString(BuildFolder("editor\\program\\Kestrel.exe").c_str()));
    EXPECT_FALSE(ProgramCarriesGameString("no-such-program.exe"));
    // A file that is no program at all.
    cTempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.File("fake.exe"), "MZ not a program"));
    EXPECT_FALSE(ProgramCarriesGameString(dir.File("fake.exe").c_str()));
}

TEST(GameMark, TheGameCarriesItsIconAndString1InTheUsersLanguage)
{
    HMODULE hGame = LoadLibraryExA(BuildFolder("game\\program\\Kestrel_Game.exe").c_str(), nullptr,
                                   LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(hGame, nullptr);
    EXPECT_NE(FindResourceExA(hGame, RT_STRING, MAKEINTRESOURCEA(1), GetUserDefaultLangID()), nullptr);
    EXPECT_NE(FindResourceA(hGame, MAKEINTRESOURCEA(IDI_GAME), RT_GROUP_ICON), nullptr);
    FreeLibrary(hGame);
}
