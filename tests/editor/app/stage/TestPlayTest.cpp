#include "editor/app/stage/TestPlay.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "project/Globals.h"
#include "project/PrjOption.h"
#include "tests/support/BuildTree.h"
#include "tests/support/TempDir.h"

namespace {
// A folder holding the editor program and copies of a program whose string 1 is "GAME", as the
// current folder for the life of the object.
class ProgramFolder : public ::testing::Test
{
protected:
    void SetUp() override { g_PrjOption = cPrjOption(); }
    void TearDown() override { g_PrjOption = cPrjOption(); }
    bool Put(const std::string& from, const std::string& name)
    {
        return CopyFileA(BuildFolder(from).c_str(), File(name).c_str(), FALSE) != 0;
    }
    bool PutEditor(const std::string& name) { return Put("editor\\program\\Kestrel.exe", name); }
    bool PutGame(const std::string& name) { return Put("tests\\editor\\app\\game_mark_fixture.exe", name); }

    std::string File(const std::string& name) const { return m_Here.Path() + name; }

    cScopedCurrentDir m_Here;
};

std::string NameOf(const std::string& path)
{
    return path.substr(path.rfind('\\') + 1);
}
} // namespace

TEST_F(ProgramFolder, StringResourceEntriesAndTheirAbsence)
{
    ASSERT_TRUE(PutGame("Mark.exe"));
    ASSERT_TRUE(PutEditor("Kestrel.exe"));
    HMODULE hGame = LoadLibraryExA(File("Mark.exe").c_str(), nullptr,
                                   LOAD_LIBRARY_AS_IMAGE_RESOURCE | LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(hGame, nullptr);
    wchar_t* lpText = LoadStringResource(hGame, 1);
    ASSERT_NE(lpText, nullptr);
    EXPECT_EQ(std::wstring(lpText), L"GAME");
    DeleteWideString(&lpText);
    EXPECT_EQ(lpText, nullptr);
    DeleteWideString(&lpText);
    // Entry 0 of the same block is empty; block 2 does not exist.
    EXPECT_EQ(LoadStringResource(hGame, 0), nullptr);
    EXPECT_EQ(LoadStringResource(hGame, 17), nullptr);
    FreeLibrary(hGame);
    EXPECT_EQ(LoadStringResource(nullptr, 1), nullptr);

    // The editor is not the game; no code of either program ran to find that out.
    char path[MAX_PATH] = "unchanged";
    std::vector<std::string> names;
    ASSERT_TRUE(ListExeFiles(names));
    EXPECT_EQ(names.size(), 2u);
    ASSERT_TRUE(FindGameExeByResource(path));
    EXPECT_EQ(NameOf(path), "Mark.exe");
    EXPECT_EQ(lstrcmpiA(path, File("Mark.exe").c_str()), 0) << path;
}

TEST_F(ProgramFolder, TheFirstListedGameProgramWins)
{
    ASSERT_TRUE(PutEditor("Kestrel.exe"));
    ASSERT_TRUE(PutGame("B.exe"));
    ASSERT_TRUE(PutGame("A.exe"));
    std::vector<std::string> names;
    ASSERT_TRUE(ListExeFiles(names));
    std::string first;
    for (const std::string& name : names) {
        if (name != "Kestrel.exe") {
            first = name;
            break;
        }
    }
    g_PrjOption.m_bAutoGamePath = 1;
    char path[MAX_PATH] = "";
    ASSERT_TRUE(FindGameProgram(path));
    EXPECT_EQ(NameOf(path), first);
}

TEST_F(ProgramFolder, ConfiguredPathAndFoldersWithoutAGame)
{
    char path[MAX_PATH] = "x";
    std::vector<std::string> names;
    EXPECT_FALSE(ListExeFiles(names));
    EXPECT_TRUE(names.empty());
    g_PrjOption.m_bAutoGamePath = 1;
    EXPECT_FALSE(FindGameProgram(path));
    EXPECT_STREQ(path, "");

    ASSERT_TRUE(PutEditor("Kestrel.exe"));
    strcpy(path, "x");
    EXPECT_FALSE(FindGameProgram(path));
    EXPECT_STREQ(path, "");

    // Without the automatic search the configured path counts when a file is there, whatever it
    // carries; a missing file or a folder does not.
    g_PrjOption.m_bAutoGamePath = 0;
    const struct
    {
        const char* lpConfigured;
        bool bFound;
    } rows[] = {{"Kestrel.exe", true}, {"Missing.exe", false}, {"", false}, {".", false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.lpConfigured);
        g_PrjOption.m_strGamePath = r.lpConfigured;
        strcpy(path, "x");
        EXPECT_EQ(FindGameProgram(path), r.bFound);
        EXPECT_STREQ(path, r.bFound ? r.lpConfigured : "");
    }
}
