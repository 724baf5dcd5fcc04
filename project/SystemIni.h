#pragma once
// System.ini: the player-editable settings of a game, lines of key=value in a text file beside the
// programs. The key names and their defaults are project data: the eleven key entries of the System
// data (cSystemData::m_vIniKeys, indexes cSystemData::kKeyDirect3D ...). Both programs read the file
// with ReadSystemIni.
#include <cstdint>

#include "common/Vector.h"
#include "project/SysRecords.h"

// The settings read from System.ini.
struct cSystemIni
{
    // Size of the "FreeStage" field: at most 259 characters and the terminating NUL.
    static constexpr int kPathSize = 260;

    int32_t m_nDirect3D = 0;        // 0 DirectDraw, 1 Direct3D, 2 or more: ask with the launcher
    int32_t m_nWindowMode = 0;      // 0 full screen; 2 with Direct3D: resizable window
    int32_t m_nBpp = 0;             // colour depth in bits; 0 automatic
    int32_t m_nVSync = 0;           // 0 off, 1 on, 2 automatic
    int32_t m_nD3DFontCache = 0;    // glyph caches of the fonts on the Direct3D path
    int32_t m_nDDFontCache = 0;     // glyph caches of the fonts on the DirectDraw path
    int32_t m_nDDVideoStretch = 0;  // stretched draws of the DirectDraw path; 0 in 8-bit colour
    int32_t m_nShowFps = 0;         // frames-per-second display
    int32_t m_nEnglish = 0;         // non-zero: English dialog and question texts
    int32_t m_nMidiDirectMusic = 0; // MIDI device choice; 0 in full screen
    char m_szFreeStage[kPathSize] = {}; // a stage file to start directly

    // The integer field of a key entry index; null for "FreeStage" and indexes outside the table.
    int32_t* IntField(int nKey);
};

// Copies the integer defaults of the key entries into their fields and the text default of
// "FreeStage" (cut to 259 bytes) into its field. Entries missing from a short table change nothing.
void SetSystemIniDefaults(cSystemIni& ini, const cVector<cSysIniKey>& vKeys);

// Reads the file over the settings. Returns 1 when the file was read to a proper end (a line "Exit",
// a NUL byte where a key starts, or 10000 lines), 0 when it cannot be opened or ends anywhere else.
// Fields the file does not set keep their values; callers fill the defaults first and fill them again
// when the result is 0, so a file without a proper end leaves every setting at its default.
// Lines: blanks, tabs and carriage returns inside a key are skipped; the value ends at a blank, a tab,
// "/", a line feed or a NUL (the rest of such a line is read as a line of its own). Keys match the
// entries' names exactly (first equal entry). Of a key or a value at most 2047 bytes are kept; the
// rest is skipped. Numbers: optional sign, then digits, held inside the 32-bit range. "FreeStage"
// takes values of 2 to 259 characters, a carriage return ending the value not counted.
int ReadSystemIni(const char* lpPath, cSystemIni& ini, const cVector<cSysIniKey>& vKeys);

// The callers' contract of both programs: the defaults, then the file; when the file was not read to
// a proper end the defaults are filled again, so every setting is at its default. Returns the reader's
// result (the game reports a 0).
int LoadSystemIni(const char* lpPath, cSystemIni& ini, const cVector<cSysIniKey>& vKeys);
