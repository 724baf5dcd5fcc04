/*
 * Settles the start-up and window questions from plain values. ChooseDisplayMode fixes the window
 * mode first, because the automatic depth and the validity check read it. StageArgument cleans the
 * command line, TakeTestPlayStage puts the result into the FreeStage buffer, and ResolveFreeStage
 * then swaps the name there for a file that exists, so they belong in that order.
 * FittingSizeEntries yields the factors n that SizeEntryPosition takes.
 */
#include "game/app/StartupRules.h"

#include <cstring>

#include "common/DataFile.h"
#include "project/DataPaths.h"
#include "project/DbMedia.h"
#include "project/StageLoad.h"
#include "project/SystemIni.h"

const char kBadWindowModeText[] =
    "画面モードが不正です！\nウインドウモードではSystem.iniの設定と画面の色の設定を合わせて下さい！";
const char kBadModeText[] = "画面モードが不正です！\nSystem.iniと画面の設定を見直して下さい！";

const char* const kSizeEntryTexts[kSizeEntryCount] = {"100% (640*480)", "200% (1280*960)", "300% (1920*1440)",
                                                      "400% (2560*1920)", "500% (3200*2400)"};

namespace {

// The depth a full screen takes for "Bpp" 0 from the System data's choice for the drawing path.
int FullScreenDepth(const DisplayModeRequest& r)
{
    const int nChoice = r.bUseD3D ? r.nDepthD3D : r.nDepthDD;
    if (nChoice == 1)
        return 16;
    // Eight bits need a palette, so 24-bit bitmaps turn choice 2 into 32. Under Direct3D a 2 falls
    // through to 32 as well.
    if (nChoice == 2 && !r.bUseD3D)
        return r.bBitmaps24 ? 32 : 8;
    return 32;
}

} // namespace

DisplayModeChoice ChooseDisplayMode(const DisplayModeRequest& r)
{
    DisplayModeChoice c{};
    c.nVSync = r.nVSync;
    if (r.bUseD3D) {
        c.bWindowed = r.nWindowMode != 0;
        // Automatic counts as on under Direct3D; 0 and 1 pass through.
        if (c.nVSync >= 2)
            c.nVSync = 1;
    } else if (r.nWindowMode != 0) {
        c.bWindowed = 1;
        // A DirectDraw window drops the v-sync request, whatever System.ini holds.
        c.nVSync = 0;
    } else {
        c.bWindowed = 0;
        if (c.nVSync >= 2)
            c.nVSync = r.bVistaOrLater ? 0 : 1;
    }

    // An explicit depth is taken as it stands, even an unusable one such as 24; the check below
    // refuses it.
    if (r.nBpp != 0)
        c.nBpp = r.nBpp;
    else
        c.nBpp = c.bWindowed ? r.nDesktopBpp : FullScreenDepth(r);

    bool bValid = c.nBpp == 16 || c.nBpp == 32 || (c.nBpp == 8 && !r.bUseD3D && !c.bWindowed && !r.bBitmaps24);
    // Only an explicit "Bpp" can fail here, since an automatic window depth is the desktop's own.
    if (c.bWindowed && c.nBpp != r.nDesktopBpp)
        bValid = false;
    if (c.bWindowed && c.nBpp == 8)
        bValid = false;
    // The window text is kept for depths that would run on a matching desktop: 16 in a window on a
    // 32-bit desktop gets it, 24 gets the general one. Otherwise lpError stays null from the
    // initialiser.
    if (!bValid)
        c.lpError = c.bWindowed && (c.nBpp == 16 || c.nBpp == 32) ? kBadWindowModeText : kBadModeText;
    return c;
}

int ChooseNoFlip(int bWindowed, int nVSync, int nRefreshRate, int nFrameRate)
{
    if (bWindowed)
        return 1;
    // A refresh rate of 59 against 60 frames already copies, as flips would hold the game below
    // its frame rate.
    return nVSync != 0 && nRefreshRate >= nFrameRate ? 0 : 1;
}

void BuildSoundNames(cVector<SoundNameRecord>& names, const cVector<std::string>& vSystemSounds,
                     const cVector<cDbSound>& vDbSounds)
{
    constexpr int kSystemSounds = 17;
    // The size counts database entry 0, which shares its place with system record 16. Five entries
    // give 21 records, and sounds 1 to 4 fill 17 to 20.
    int nSize = 16 + vDbSounds.Size();
    if (nSize < kSystemSounds)
        nSize = kSystemSounds;
    names.assign(static_cast<std::size_t>(nSize), SoundNameRecord{});
    auto set = [](SoundNameRecord& record, const std::string& path) {
        // strncpy writes no terminator when the path fills the field, hence the explicit one.
        std::strncpy(record.szPath, path.c_str(), sizeof(record.szPath) - 1);
        record.szPath[sizeof(record.szPath) - 1] = '\0';
        record.nBuffers = 1;
        record.nVolume = 0;
        record.nFlag = 1;
    };
    // A system sound missing from a short list still gets a record, with an empty path.
    for (int i = 0; i < kSystemSounds; ++i)
        set(names[static_cast<std::size_t>(i)], i < vSystemSounds.Size() ? vSystemSounds[static_cast<std::size_t>(i)] : std::string());
    for (int n = 1; n < vDbSounds.Size(); ++n)
        set(names[static_cast<std::size_t>(16 + n)], vDbSounds[static_cast<std::size_t>(n)].m_Path);
}

std::string StageArgument(const char* lpCmdLine)
{
    std::string arg = lpCmdLine ? lpCmdLine : "";
    const std::size_t nFirst = arg.find_first_not_of(" \t");
    if (nFirst == std::string::npos)
        return std::string();
    arg = arg.substr(nFirst, arg.find_last_not_of(" \t") - nFirst + 1);
    // The length test keeps a lone quote from counting as both ends. Blanks inside the quotes
    // survive, because trimming came first.
    if (arg.size() >= 2 && arg.front() == '"' && arg.back() == '"')
        arg = arg.substr(1, arg.size() - 2);
    return arg;
}

int TakeTestPlayStage(char* szFreeStage, const std::string& argument, int bTestPlay, int bOpeningSwitch)
{
    if (!bTestPlay)
        return 1;
    if (argument.empty()) {
        if (bOpeningSwitch)
            szFreeStage[0] = '\0';
        return 1;
    }
    // The terminator needs a byte too, so 259 characters are the longest that fit.
    if (argument.size() >= static_cast<std::size_t>(cSystemIni::kPathSize)) {
        szFreeStage[0] = '\0';
        return 0;
    }
    std::memcpy(szFreeStage, argument.c_str(), argument.size() + 1);
    return 1;
}

int ResolveFreeStage(char* szFreeStage)
{
    if (!szFreeStage[0])
        return 0;
    char found[MAX_PATH];
    if (!FindLatestNumbered(found, StageBaseName(szFreeStage).c_str(), g_ExtStage))
        return 0;
    const std::size_t nLength = std::strlen(found);
    // The search buffer and the field have separate sizes, so the length is checked before the
    // field is touched.
    if (nLength >= static_cast<std::size_t>(cSystemIni::kPathSize))
        return 0;
    std::memcpy(szFreeStage, found, nLength + 1);
    return 1;
}

int FittingSizeEntries(const RECT& rcWork, int* lpFactors)
{
    int nCount = 0;
    // lpFactors needs room for kSizeEntryCount values. A work area of 1920 x 1040 gives 1 and 2,
    // as 3 would need 1440 lines.
    for (int n = 1; n <= kSizeEntryCount; ++n)
        if (rcWork.right >= 640 * n && rcWork.bottom >= 480 * n)
            lpFactors[nCount++] = n;
    return nCount;
}

POINT SizeEntryPosition(POINT ptWindow, int nClientWidth, int n, const RECT& rcWork)
{
    const int nWidth = 640 * n;
    const int nHeight = 480 * n;
    POINT pt;
    // 320n is half the new width. From x = 100 and width 640, entry 2 gives 100 + 320 - 640 =
    // -220, which is then held at 0.
    pt.x = ptWindow.x + nClientWidth / 2 - 320 * n;
    pt.y = ptWindow.y;
    if (pt.x < 0)
        pt.x = 0;
    else if (pt.x + nWidth >= rcWork.right)
        pt.x = rcWork.right - nWidth;
    if (pt.y < 0)
        pt.y = 0;
    else if (pt.y + nHeight >= rcWork.bottom)
        pt.y = rcWork.bottom - nHeight;
    return pt;
}

bool AsksQuitQuestion(int bDirectStart, int bTestPlay, int bWindowed, int nCurScene)
{
    return !bDirectStart && !bTestPlay && bWindowed && nCurScene != 0;
}
