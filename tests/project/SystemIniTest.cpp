/*
 * Checks how System.ini is read over the defaults that a project's key table supplies. The usual
 * path writes a text to a temporary file, fills the settings with defaults, reads the file over
 * them and then looks at the result code and the values. The tests cover what ends a file, how a
 * line is split into key and value, and the limits on numbers, text lengths and line count. They
 * also separate the plain read from the load that falls back to the defaults on failure.
 */
#include "project/SystemIni.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "project/SystemData.h"
#include "tests/support/TempDir.h"

namespace {

// Defaults of a new project, then the file read over them.
struct IniRead
{
    // 1 when the read reached a valid end, 0 when the file is missing or stops without one.
    int nResult;
    cSystemIni ini;
};

// The temporary record in the default argument lives until the whole call expression ends, so the
// reference to its keys stays valid inside the function.
IniRead ReadText(const std::string& text, const cVector<cSysIniKey>& vKeys = cSystemData().m_vIniKeys)
{
    cTempDir dir;
    const std::string path = dir.File("System.ini");
    EXPECT_TRUE(WriteFileBytes(path, text));
    IniRead read;
    // Has to come before the read, which changes just the settings named in the file and leaves
    // the others as they are.
    SetSystemIniDefaults(read.ini, vKeys);
    read.nResult = ReadSystemIni(path.c_str(), read.ini, vKeys);
    return read;
}

void ExpectDefaults(const cSystemIni& ini)
{
    EXPECT_EQ(ini.m_nDirect3D, 2);
    EXPECT_EQ(ini.m_nWindowMode, 0);
    EXPECT_EQ(ini.m_nBpp, 0);
    EXPECT_EQ(ini.m_nVSync, 2);
    EXPECT_EQ(ini.m_nD3DFontCache, 0);
    EXPECT_EQ(ini.m_nDDFontCache, 1);
    EXPECT_EQ(ini.m_nDDVideoStretch, 0);
    EXPECT_EQ(ini.m_nShowFps, 1);
    EXPECT_STREQ(ini.m_szFreeStage, "");
    EXPECT_EQ(ini.m_nEnglish, 0);
    EXPECT_EQ(ini.m_nMidiDirectMusic, 1);
}

} // namespace

TEST(SystemIni, DefaultsComeFromTheKeyTable)
{
    cSystemIni ini;
    // Leftovers in a number and in the text: setting the defaults has to overwrite both, the text
    // even with an empty one.
    ini.m_nBpp = 77;
    std::strcpy(ini.m_szFreeStage, "old");
    SetSystemIniDefaults(ini, cSystemData().m_vIniKeys);
    ExpectDefaults(ini);

    cVector<cSysIniKey> vKeys = cSystemData().m_vIniKeys;
    vKeys[cSystemData::kKeyFreeStage].m_strDefault = std::string(400, 'a');
    SetSystemIniDefaults(ini, vKeys);
    // The default of 400 letters is cut to 259, whereas a file value that is too long is ignored.
    EXPECT_EQ(std::string(ini.m_szFreeStage), std::string(259, 'a'));
}

TEST(SystemIni, ExitLineEndsTheFileAndOnlyNamedKeysChange)
{
    const IniRead read = ReadText("Direct3D=0\nWindowMode=1\nExit\n");
    EXPECT_EQ(read.nResult, 1);
    EXPECT_EQ(read.ini.m_nDirect3D, 0);
    EXPECT_EQ(read.ini.m_nWindowMode, 1);
    // The two changed settings are put back in a copy, so one comparison with the defaults shows
    // that the other nine were not touched.
    cSystemIni rest = read.ini;
    rest.m_nDirect3D = 2;
    rest.m_nWindowMode = 0;
    ExpectDefaults(rest);
}

TEST(SystemIni, FileWithoutProperEndFails)
{
    // Exit counts as the end when a line feed follows it. Running out of bytes anywhere else, even
    // inside a value, gives 0.
    const struct
    {
        const char* lpLabel;
        std::string text;
    } rows[] = {
        {"no Exit line", "Direct3D=0\nWindowMode=1\n"},
        {"Exit without line feed", "Direct3D=0\nExit"},
        {"ends inside a value", "Direct3D=0\nBpp=16"},
        {"ends right after =", "Bpp="},
        {"empty file", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        EXPECT_EQ(ReadText(row.text).nResult, 0);
    }
    cSystemIni ini;
    EXPECT_EQ(ReadSystemIni("no such folder\\System.ini", ini, cSystemData().m_vIniKeys), 0);

    // The callers' contract: lines read before the bad end do not stay.
    cTempDir dir;
    const std::string path = dir.File("System.ini");
    ASSERT_TRUE(WriteFileBytes(path, "Direct3D=0\nWindowMode=1\n"));
    // 99 is neither in the file nor a default, so it shows that the failed load resets settings
    // the file did not name.
    ini.m_nBpp = 99;
    EXPECT_EQ(LoadSystemIni(path.c_str(), ini, cSystemData().m_vIniKeys), 0);
    ExpectDefaults(ini);
    ASSERT_TRUE(WriteFileBytes(path, "Direct3D=0\nExit\n"));
    EXPECT_EQ(LoadSystemIni(path.c_str(), ini, cSystemData().m_vIniKeys), 1);
    EXPECT_EQ(ini.m_nDirect3D, 0);
}

TEST(SystemIni, LineRules)
{
    const struct
    {
        const char* lpLabel;
        // A std::string, because two rows contain a NUL. They pass their lengths, 14 and 11, since
        // a plain literal would end at the NUL.
        std::string text;
        int nResult;
        // Expected Bpp; 0 is also its default, so rows whose key is not recognised expect 0. A
        // blank ends a value and the rest counts as a new line: "Bpp=8 Exit" sets 8 and then ends
        // the file, before Bpp=16 is reached.
        int32_t nBpp;
    } rows[] = {
        {"comment after a blank", "Bpp=16 /comment\nExit\n", 1, 16},
        {"comment right after the value", "Bpp=16/comment\nExit\n", 1, 16},
        {"blanks in the key are skipped", " B p p\t=24\nExit\n", 1, 24},
        {"blank after = empties the value", "Bpp = 16\nExit\n", 1, 0},
        {"rest after a blank that is Exit ends the file", "Bpp=8 Exit\nBpp=16\n", 1, 8},
        {"lower-case exit is no end", "exit\nBpp=8\nExit\n", 1, 8},
        {"later line wins", "Bpp=8\nBpp=16\nExit\n", 1, 16},
        {"CR LF lines", "Bpp=32\r\nExit\r\n", 1, 32},
        {"NUL where a key starts ends the file", std::string("Bpp=8\n\0Bpp=16\n", 14), 1, 8},
        {"NUL ends a value", std::string("Bpp=8\0Exit\n", 11), 1, 8},
        {"unknown key and line without =", "Depth=8\nhello\nExit\n", 1, 0},
        {"keys are case-sensitive", "bpp=8\nExit\n", 1, 0},
        {"sign and trailing text", "Bpp=-12x5\nExit\n", 1, -12},
        {"not a number", "Bpp=abc\nExit\n", 1, 0},
        {"held at the 32-bit limit", "Bpp=99999999999\nExit\n", 1, INT32_MAX},
        {"held at the negative limit", "Bpp=-99999999999\nExit\n", 1, INT32_MIN},
        {"over-long key kept short", std::string(5000, 'k') + "=1\nBpp=8\nExit\n", 1, 8},
        {"over-long value kept short", "Bpp=" + std::string(5000, '7') + "\nExit\n", 1, INT32_MAX},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        const IniRead read = ReadText(row.text);
        EXPECT_EQ(read.nResult, row.nResult);
        EXPECT_EQ(read.ini.m_nBpp, row.nBpp);
    }
}

TEST(SystemIni, TenThousandLinesEndTheRead)
{
    std::string text;
    for (int i = 0; i < 10000; ++i)
        text += "x\n";
    EXPECT_EQ(ReadText(text + "Bpp=8\n").nResult, 1);
    EXPECT_EQ(ReadText(text + "Bpp=8\n").ini.m_nBpp, 0);
}

TEST(SystemIni, FreeStageLength)
{
    // The longest accepted text. One more character makes the read ignore the value as a whole,
    // and the default stays.
    const std::string max(259, 's');
    // The length is judged after the CR is dropped: "a" with a CR counts as one character and is
    // ignored. An ignored value does not make the read fail.
    const struct
    {
        const char* lpLabel;
        std::string text;
        std::string expected;
    } rows[] = {
        {"one character is ignored", "FreeStage=a\nExit\n", ""},
        {"two characters", "FreeStage=ab\nExit\n", "ab"},
        {"CR of a CR LF line dropped", "FreeStage=data\\stgk\\A.stgk\r\nExit\r\n", "data\\stgk\\A.stgk"},
        {"one character and CR is ignored", "FreeStage=a\r\nExit\r\n", ""},
        {"259 characters", "FreeStage=" + max + "\nExit\n", max},
        {"260 characters are ignored", "FreeStage=" + max + "t\nExit\n", ""},
        {"2047 and more are ignored", "FreeStage=" + std::string(3000, 'z') + "\nExit\n", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        const IniRead read = ReadText(row.text);
        EXPECT_EQ(read.nResult, 1);
        EXPECT_EQ(std::string(read.ini.m_szFreeStage), row.expected);
    }
}

TEST(SystemIni, ProjectRenamesAKey)
{
    cVector<cSysIniKey> vKeys = cSystemData().m_vIniKeys;
    // Keys are matched by the names in the project's table, so the usual name becomes an unknown
    // key and the default 2 stays.
    vKeys[cSystemData::kKeyDirect3D].m_strKey = "Render";
    const IniRead old = ReadText("Direct3D=0\nExit\n", vKeys);
    EXPECT_EQ(old.nResult, 1);
    EXPECT_EQ(old.ini.m_nDirect3D, 2);
    EXPECT_EQ(ReadText("Render=0\nExit\n", vKeys).ini.m_nDirect3D, 0);

    // Two entries of one name: the first decides.
    vKeys[cSystemData::kKeyBpp].m_strKey = "Render";
    const IniRead twice = ReadText("Render=16\nExit\n", vKeys);
    // Direct3D stands before Bpp in the table, so it takes the 16 and Bpp keeps its default 0.
    EXPECT_EQ(twice.ini.m_nDirect3D, 16);
    EXPECT_EQ(twice.ini.m_nBpp, 0);
}
