/*
 * Turns the numbers stored in the System data into display names for font, draw type, bitmap
 * format and colour depth. Position is meaning: inserting or sorting entries would shift stored
 * choices and kSysFontDefault, so a new name belongs just before the closing empty string, with
 * its header count raised. The include is essential, since a const array without the header's
 * extern declaration would be local to this source file.
 */
#include "project/SystemNames.h"

// Each table is defined without a bound, so a wrong entry count conflicts with its declaration.

const std::string g_SysFontNames[] = {
    "System", "Terminal", "FixedSys", "Roman", "Script", "Modern", "Small Fonts", "MS Serif",
    "WST_Czec", "WST_Engl", "WST_Fren", "WST_Germ", "WST_Ital", "WST_Span", "WST_Swed", "Courier",
    "MS Sans Serif", "Marlett", "Arial", "Arial CE", "Arial CYR", "Arial Greek", "Arial TUR",
    "Arial Baltic", "Courier New", "Courier New CE", "Courier New CYR", "Courier New Greek",
    "Courier New TUR", "Courier New Baltic", "Lucida Console", "Lucida Sans Unicode",
    "Times New Roman", "Times New Roman CE", "Times New Roman CYR", "Times New Roman Greek",
    "Times New Roman TUR", "Times New Roman Baltic", "Wingdings", "Symbol", "Verdana",
    "Arial Black", "Comic Sans MS", "Impact", "Georgia", "Franklin Gothic Medium",
    "Palatino Linotype", "Tahoma", "Trebuchet MS", "Webdings", "Estrangelo Edessa", "Gautami",
    "Latha", "Mangal", "MV Boli", "Raavi", "Shruti", "Tunga", "Sylfaen", "ＭＳ ゴシック",
    "ＭＳ Ｐゴシック", "MS UI Gothic", "ＭＳ 明朝", "ＭＳ Ｐ明朝", "Microsoft Sans Serif", "Gulim",
    "GulimChe", "Dotum", "DotumChe", "Batang", "BatangChe", "Gungsuh", "GungsuhChe", "SimSun",
    "NSimSun", "SimSun-PUA", "SimHei", "MingLiU", "PMingLiU", "Arial Narrow", "Book Antiqua",
    "Bookman Old Style", "Century", "Century Gothic", "Garamond", "MS Outlook", "HGｺﾞｼｯｸE",
    "HGPｺﾞｼｯｸE", "HGSｺﾞｼｯｸE", "HG丸ｺﾞｼｯｸM-PRO", "HG創英角ｺﾞｼｯｸUB", "HGP創英角ｺﾞｼｯｸUB",
    "HGS創英角ｺﾞｼｯｸUB", "HG創英角ﾎﾟｯﾌﾟ体", "HGP創英角ﾎﾟｯﾌﾟ体", "HGS創英角ﾎﾟｯﾌﾟ体", "HG正楷書体-PRO",
    "InMusicSym", "Kartika", "Vrinda", "メイリオ", "MT Extra", "HGｺﾞｼｯｸM", "HGPｺﾞｼｯｸM",
    "HGSｺﾞｼｯｸM", "HG行書体", "HGP行書体", "HGS行書体", "HG教科書体", "HGP教科書体", "HGS教科書体",
    "HG明朝B", "HGP明朝B", "HGS明朝B", "HG明朝E", "HGP明朝E", "HGS明朝E", "HG創英ﾌﾟﾚｾﾞﾝｽEB",
    "HGP創英ﾌﾟﾚｾﾞﾝｽEB", "HGS創英ﾌﾟﾚｾﾞﾝｽEB", "OCRB", "Sydnie", "",
};

// 0 favours speed, 1 compatibility.
const std::string g_SysDrawTypeNames[] = {"速度重視", "互換性重視", ""};

// Only format 0 carries a palette; format 1 stores colours directly.
const std::string g_SysBitmapFormatNames[] = {
    "256色(8bit) カラーパレットあり", "1677万色(24bit) カラーパレットなし", "",
};

// The 16-bit entry counts 5 bits per channel: 2^15 = 32768 colours.
const std::string g_SysDepthNamesDD[] = {"32bit(1677万色)", "16bit(32768色)", "8bit(256色)", ""};

// Indexes 0 and 1 match g_SysDepthNamesDD, but its 8-bit index 2 would select the empty end entry
// here.
const std::string g_SysDepthNamesD3D[] = {"32bit(1677万色)", "16bit(32768色)", ""};
