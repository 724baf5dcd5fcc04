/*
 * Checks the path helpers on narrow strings in Shift-JIS, where a character's second byte can
 * equal a backslash. Table rows go through the functions that edit a char buffer and, where there
 * is one, through the matching std::string form, so the two stay in step. The tests of relative
 * and absolute paths first enter a temporary current folder, because their results depend on it,
 * and the listing test builds a folder of its own on disk.
 */
#include "common/Path.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace {

// "表" is 95 5C and "ソ" is 83 5C in Shift-JIS: their second byte has the value of a backslash.
const char kHyo[] = "表";
const char kSo[] = "ソ";

// Runs a helper that edits its buffer in place and returns the result. The copy is unchecked, so a
// path must be shorter than MAX_PATH.
std::string Apply(void (*fn)(char*), const std::string& path)
{
    char buf[MAX_PATH];
    std::strcpy(buf, path.c_str());
    fn(buf);
    return buf;
}

} // namespace

// The trail-byte rows below rest on these literals. Compiled as UTF-8, each character would be
// three bytes without a 5C, and those rows would pass without testing the backslash case.
TEST(Path, SourceBytesAreShiftJis)
{
    ASSERT_EQ(std::string(kHyo), "\x95\x5C");
    ASSERT_EQ(std::string(kSo), "\x83\x5C");
}

TEST(Path, StripToFileNameAndStripFileNameSkipTrailBytes)
{
    // A backslash at the very end does not separate a name: "a\b\" gives the file name "b\", while
    // its folder is the whole path. A path without a folder gives an empty folder.
    struct Row
    {
        std::string path;
        std::string fileName;
        std::string folder;
    } rows[] = {
        {"a\\b\\c.txt", "c.txt", "a\\b\\"},
        {"c.txt", "c.txt", ""},
        {"x", "x", ""},
        {"a\\b\\", "b\\", "a\\b\\"},
        {std::string("dir\\") + kHyo + "\\a.bmp", "a.bmp", std::string("dir\\") + kHyo + "\\"},
        {std::string("dir\\") + kSo, kSo, "dir\\"},
        {std::string("bmp\\") + kSo + kHyo, std::string(kSo) + kHyo, "bmp\\"},
        {kHyo, kHyo, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(Apply(StripToFileName, row.path), row.fileName);
        EXPECT_EQ(Apply(StripFileName, row.path), row.folder);
        std::string s = row.path;
        StripToFileNameInPlace(s);
        EXPECT_EQ(s, row.fileName);
        s = row.path;
        StripFileNameInPlace(s);
        EXPECT_EQ(s, row.folder);
    }
}

// The last dot counts wherever it stands, even in a folder name: "my.dir\file" has the extension
// "dir\file" and changes to "my.x". Without a dot nothing is added and the result is 0. A null
// extension drops the old one together with its dot.
TEST(Path, Extensions)
{
    struct Row
    {
        const char* path;
        const char* ext;
        const char* changed;
        int changeResult;
        const char* extension; // null: none
    } rows[] = {
        {"a\\b.txt", "dat", "a\\b.dat", 1, "txt"},
        {"a\\b.txt", nullptr, "a\\b", 1, "txt"},
        {"my.dir\\file", "x", "my.x", 1, "dir\\file"},
        {"file", "x", "file", 0, nullptr},
        {"stage.stgk_870", "stgk", "stage.stgk", 1, "stgk_870"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        char out[MAX_PATH];
        EXPECT_EQ(ChangeExtension(out, row.path, row.ext), row.changeResult);
        EXPECT_STREQ(out, row.changed);

        // Filled beforehand to show that a path without an extension leaves the output untouched.
        char ext[MAX_PATH] = "unchanged";
        EXPECT_EQ(GetExtension(ext, row.path), row.extension ? 1 : 0);
        EXPECT_STREQ(ext, row.extension ? row.extension : "unchanged");
        EXPECT_EQ(HasExtension(row.path, row.extension ? row.extension : "x"), row.extension ? 1 : 0);

        std::string s = row.path;
        EXPECT_EQ(RemoveExtensionInPlace(s), row.extension ? 1 : 0);
        char cut[MAX_PATH];
        std::strcpy(cut, row.path);
        RemoveExtension(cut);
        EXPECT_EQ(s, cut);
    }
    // The extension is compared with regard to case.
    EXPECT_EQ(HasExtension("a.BMP", "bmp"), 0);
}

// What counts is each part of the path: "a..b" and "c..." are ordinary names, but parts made of
// dots and spaces alone, such as "..." or ". .", are refused like "..". So are drives, stream
// names, leading slashes and device names, also with an extension or a trailing space. COM10
// passes because the reserved names end at COM9.
TEST(Path, StaysInCurrentFolderOnlyForRelativePathsThatNeverClimbOut)
{
    const struct
    {
        std::string path;
        bool bStays;
    } rows[] = {
        {"", true},
        {"data\\stgk\\Grass.", true},
        {".\\data\\stgk\\Grass-1.stgk_890", true},
        {"bmp/back/Meadow.bmp", true},
        {"data\\a..b\\c...", true},
        {"data\\console\\COM10.bmp", true},
        {std::string("bmp\\") + kHyo + "\\" + kSo + ".bmp", true},
        {"..\\x.", false},
        {"data\\..\\..\\x.", false},
        {"data/../../x.", false},
        {"data\\...\\x.", false},
        {"data\\. .\\x.", false},
        {"..", false},
        {"C:\\x.", false},
        {"C:x.", false},
        {"data\\a.bmp:stream", false},
        {"\\x.", false},
        {"/x.", false},
        {"\\\\server\\share\\x.", false},
        {"\\\\?\\C:\\x.", false},
        {"data\\CON", false},
        {"bmp\\nul.bmp", false},
        {"bmp\\Aux .bmp", false},
        {"COM1.", false},
        {"lpt9\\x.", false},
        {"CONOUT$", false},
        // The second byte of "表" is a backslash under any other code page: "..\" climbs there.
        {std::string("data\\") + kHyo + "..\\x.", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(StaysInCurrentFolder(row.path), row.bStays);
    }
}

TEST(Path, RelativeAndAbsolute)
{
    cScopedCurrentDir cwd; // Path() ends in a backslash
    char buf[MAX_PATH];

    std::strcpy(buf, (cwd.Path() + "data\\a.dat").c_str());
    EXPECT_EQ(MakeRelativePath(buf), 1);
    EXPECT_STREQ(buf, ".\\data\\a.dat");

    // A path that is already relative succeeds unchanged and gains no ".\".
    std::strcpy(buf, "data\\a.dat");
    EXPECT_EQ(MakeRelativePath(buf), 1);
    EXPECT_STREQ(buf, "data\\a.dat");

    // Wine keeps the temporary folder on C: and maps the host's root to Z:.
    std::strcpy(buf, "Z:\\elsewhere\\a.dat");
    EXPECT_EQ(MakeRelativePath(buf), 0);
    EXPECT_STREQ(buf, "Z:\\elsewhere\\a.dat");

    std::strcpy(buf, "data\\a.dat");
    EXPECT_EQ(MakeAbsolutePath(buf), 1);
    EXPECT_EQ(std::string(buf), cwd.Path() + "data\\a.dat");
    // A second call on the absolute result must change nothing.
    EXPECT_EQ(MakeAbsolutePath(buf), 1);
    EXPECT_EQ(std::string(buf), cwd.Path() + "data\\a.dat");

    std::string s = "bmp\\x.bmp";
    EXPECT_EQ(MakeAbsolutePathInPlace(s), 1);
    EXPECT_EQ(s, cwd.Path() + "bmp\\x.bmp");
    // The way back does not restore the first spelling: "bmp\x.bmp" returns as ".\bmp\x.bmp".
    EXPECT_EQ(MakeRelativePathInPlace(s), 1);
    EXPECT_EQ(s, ".\\bmp\\x.bmp");
}

// The form the editor shows and keeps: relative, without the leading ".\".
TEST(Path, ProjectPathsHaveNoCurrentFolderPrefix)
{
    cScopedCurrentDir cwd;
    std::string s = cwd.Path() + "data\\stgk\\a.stgk_890";
    EXPECT_EQ(MakeProjectPathInPlace(s), 1);
    EXPECT_EQ(s, "data\\stgk\\a.stgk_890");
    s = "Z:\\elsewhere\\a.dat";
    EXPECT_EQ(MakeProjectPathInPlace(s), 0);
    EXPECT_EQ(s, "Z:\\elsewhere\\a.dat");
    // Repeated prefixes all go, so ".\.\a.dat" becomes "a.dat". "..\a.dat" and ".a" start with a
    // dot but not with ".\", and stay.
    const struct
    {
        const char* lpIn;
        const char* lpOut;
    } kCases[] = {{".\\data\\a.dat", "data\\a.dat"}, {".\\.\\a.dat", "a.dat"}, {"data\\a.dat", "data\\a.dat"},
                  {"..\\a.dat", "..\\a.dat"}, {".a", ".a"}, {"", ""}};
    for (const auto& c : kCases) {
        std::string path = c.lpIn;
        DropCurrentFolderPrefix(path);
        EXPECT_EQ(path, c.lpOut) << c.lpIn;
    }
}

TEST(Path, ListFiles)
{
    cTempDir dir;
    // The trailing backslash is cut because ListFiles puts one between folder and name itself.
    std::string folder = dir.Path().substr(0, dir.Path().size() - 1);
    for (const char* name : {"a.bmp", "b.bmp", "c.txt"})
        ASSERT_TRUE(WriteFileBytes(dir.File(name), "x"));
    // A folder whose name matches the extension is listed like a file.
    ASSERT_TRUE(CreateDirectoryA(dir.File("d.bmp").c_str(), nullptr));

    std::vector<std::string> files = {"kept"};
    EXPECT_EQ(ListFiles(files, folder.c_str(), "bmp"), 1);
    // The results are appended behind what the vector held, so the sort leaves out the first
    // element. Sorting keeps the test free of the order in which the file system returns names.
    std::sort(files.begin() + 1, files.end());
    std::vector<std::string> expected = {"kept", folder + "\\a.bmp", folder + "\\b.bmp", folder + "\\d.bmp"};
    EXPECT_EQ(files, expected);

    std::vector<std::string> none = {"kept"};
    EXPECT_EQ(ListFiles(none, folder.c_str(), "wav"), 0);
    EXPECT_EQ(none, std::vector<std::string>{"kept"});

    // "." and ".." are never entries of a folder.
    std::vector<std::string> all;
    EXPECT_EQ(ListFiles(all, folder.c_str(), "*"), 1);
    EXPECT_EQ(all.size(), 4u);
}
