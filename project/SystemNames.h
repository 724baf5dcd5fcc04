#pragma once
// Name tables of the System data. The index into a table is the stored value; each table ends
// with an empty entry.
#include <string>

// Fonts of the game texts (member font of cSystemData).
constexpr int kSysFontCount = 122;
constexpr int kSysFontDefault = 60; // "ＭＳ Ｐゴシック"
extern const std::string g_SysFontNames[kSysFontCount + 1];

// Character draw type: speed or compatibility.
constexpr int kSysDrawTypeCount = 2;
extern const std::string g_SysDrawTypeNames[kSysDrawTypeCount + 1];

// Bitmap format of the project's pictures.
constexpr int kSysBitmapFormatCount = 2;
extern const std::string g_SysBitmapFormatNames[kSysBitmapFormatCount + 1];

// Actual colour depth in full screen when System.ini asks for the default depth.
constexpr int kSysDepthCountDD = 3;
extern const std::string g_SysDepthNamesDD[kSysDepthCountDD + 1];
constexpr int kSysDepthCountD3D = 2;
extern const std::string g_SysDepthNamesD3D[kSysDepthCountD3D + 1];
