/*
 * Writes display facts to the report log and answers two queries about the driver and its memory.
 * WriteDisplayReport opens the log, writes mode and depth, then takes one branch: DirectDraw
 * memory and refresh rate while lpDD is set, otherwise WriteDxDiagReport while lpD3D is. That
 * block and GetDdiVersion each start COM, read through a cDxDiag and destroy it before shutting
 * COM down. The report functions use the global device objects directly, so DDRelease must not run
 * during a call.
 */
#include "game/display/DisplayReport.h"

#include <cstdio>
#include <cstring>

#include "common/Log.h"
#include "common/SysInfo.h"
#include "game/display/Display.h"

// Defines CLSID_DxDiagProvider and the diagnostics interfaces' ids in this file only.
#include <initguid.h>

#include <dxdiag.h>

namespace {
constexpr double kMegabyte = 1048576.0;

// The diagnostics provider's root container; released by the destructor.
class cDxDiag
{
public:
    // COM must already be initialized on this thread. A failure at any step leaves the root null,
    // which is the only sign the users get, so they test Root() first. When only the later steps
    // fail, the provider is kept and the destructor still releases it.
    cDxDiag() : m_lpProvider(nullptr), m_lpRoot(nullptr)
    {
        if (FAILED(CoCreateInstance(CLSID_DxDiagProvider, nullptr, CLSCTX_INPROC_SERVER, IID_IDxDiagProvider,
                                    reinterpret_cast<void**>(&m_lpProvider)))) {
            m_lpProvider = nullptr;
            return;
        }
        DXDIAG_INIT_PARAMS params;
        std::memset(&params, 0, sizeof(params));
        params.dwSize = sizeof(params);
        params.dwDxDiagHeaderVersion = DXDIAG_DX9_SDK_VERSION;
        params.bAllowWHQLChecks = FALSE;
        if (FAILED(m_lpProvider->Initialize(&params)) || FAILED(m_lpProvider->GetRootContainer(&m_lpRoot)))
            m_lpRoot = nullptr;
    }
    ~cDxDiag()
    {
        if (m_lpRoot)
            m_lpRoot->Release();
        if (m_lpProvider)
            m_lpProvider->Release();
    }
    // Copying is barred because two copies would release the same interfaces twice.
    cDxDiag(const cDxDiag&) = delete;
    cDxDiag& operator=(const cDxDiag&) = delete;

    // Hands out the pointer without adding a reference: callers must not release it or use it
    // after this object is gone.
    IDxDiagContainer* Root() const { return m_lpRoot; }

private:
    IDxDiagProvider* m_lpProvider;
    IDxDiagContainer* m_lpRoot;
};

// A string property in the ANSI code page (cut to nSize - 1 bytes); false when it is missing or not
// a string.
bool GetStringProp(IDxDiagContainer* lpContainer, const wchar_t* lpName, char* lpOut, int nSize)
{
    // Initialized before the call so that VariantClear is valid even if GetProp fails; on success
    // VariantClear frees the string.
    VARIANT var;
    VariantInit(&var);
    bool bOk = false;
    if (SUCCEEDED(lpContainer->GetProp(lpName, &var)) && var.vt == VT_BSTR && var.bstrVal) {
        const int n = WideCharToMultiByte(CP_ACP, 0, var.bstrVal, -1, lpOut, nSize, nullptr, nullptr);
        // A text longer than the buffer makes the conversion return 0 after filling it without a
        // terminator. The end is therefore set by hand, and a non-empty buffer still counts as
        // success. An empty property also gives true, since the converted terminator makes n 1.
        lpOut[nSize - 1] = '\0';
        bOk = n > 0 || lpOut[0] != '\0';
    }
    VariantClear(&var);
    return bOk;
}

// Writes the label and one mark for the answer: circle for supported, cross for not available,
// question mark for an invalid call, dash for other results. The format serves as both the
// adapter's display format and the format asked about.
void WriteCheck(FILE* fp, UINT nAdapter, D3DDEVTYPE devType, D3DFORMAT format, const char* lpLabel, DWORD dwUsage,
                D3DRESOURCETYPE type)
{
    const HRESULT hr = lpD3D->CheckDeviceFormat(nAdapter, devType, format, dwUsage, type, format);
    const char* lpAnswer = "－ ";
    if (hr == D3D_OK)
        lpAnswer = "○ ";
    else if (hr == D3DERR_NOTAVAILABLE)
        lpAnswer = "× ";
    else if (hr == D3DERR_INVALIDCALL)
        lpAnswer = "？ ";
    std::fprintf(fp, "%s%s", lpLabel, lpAnswer);
}

void WriteUsageTable(FILE* fp, UINT nAdapter, D3DDEVTYPE devType)
{
    static const struct
    {
        const char* lpSurface;
        const char* lpTexture;
        DWORD dwUsage;
    } kUsages[] = {
        {"AU-SU", "AU-TE", 0x400}, {"DE-SU", "DE-TE", 0x2},  {"DM-SU", "DM-TE", 0x4000}, {"DO-SU", "DO-TE", 0x20},
        {"DY-SU", "DY-TE", 0x200}, {"NP-SU", "NP-TE", 0x100}, {"PO-SU", "PO-TE", 0x40},  {"RT-SU", "RT-TE", 0x80},
        {"RE-SU", "RE-TE", 0x1},   {"SO-SU", "SO-TE", 0x10},  {"WR-SU", "WR-TE", 0x8},
    };
    // Zeroed first, so a failed query leaves format 0 for the checks instead of a random value.
    D3DDISPLAYMODE mode;
    std::memset(&mode, 0, sizeof(mode));
    lpD3D->GetAdapterDisplayMode(nAdapter, &mode);
    for (const auto& usage : kUsages) {
        WriteCheck(fp, nAdapter, devType, mode.Format, usage.lpSurface, usage.dwUsage, D3DRTYPE_SURFACE);
        WriteCheck(fp, nAdapter, devType, mode.Format, usage.lpTexture, usage.dwUsage, D3DRTYPE_TEXTURE);
        std::fputs("\n", fp);
    }
}
} // namespace

int WriteDisplayReport(int bUsageTable)
{
    // An absent path or log ends the report here with 0; the mode "rt+" opens an existing file and
    // does not create one.
    const char* lpPath = GetReportLogPath();
    if (!lpPath || !*lpPath)
        return 0;
    FILE* fp = std::fopen(lpPath, "rt+");
    if (!fp)
        return 0;
    // "rt+" starts at the beginning of the file, so without this seek the new lines would
    // overwrite the earlier part of the report.
    std::fseek(fp, 0, SEEK_END);
    std::fputs(g_Display.nWindowMode == 1 ? "Mode : Window\n" : "Mode : Fullscreen\n", fp);
    std::fprintf(fp, "Bpp : %d\n", g_Display.nBpp);
    if (lpDD) {
        DDSCAPS2 caps;
        std::memset(&caps, 0, sizeof(caps));
        caps.dwCaps = DDSCAPS_VIDEOMEMORY;
        DWORD dwTotal = 0;
        DWORD dwFree = 0;
        lpDD->GetAvailableVidMem(&caps, &dwTotal, &dwFree);
        // The divisor is a double, which keeps the fraction: 1572864 bytes print as 1.500MB.
        std::fprintf(fp, "VRAM Total : %.3fMB\n", dwTotal / kMegabyte);
        std::fprintf(fp, "VRAM Free : %.3fMB\n", dwFree / kMegabyte);
        DWORD dwRate = 0;
        lpDD->GetMonitorFrequency(&dwRate);
        std::fprintf(fp, "RR : %u\n", static_cast<unsigned>(dwRate));
    } else if (lpD3D) {
        // The result is not looked at: if COM cannot start, the log keeps the mode and depth lines
        // and the function still returns 1.
        WriteDxDiagReport(fp, bUsageTable);
    }
    std::fclose(fp);
    return 1;
}

int WriteDxDiagReport(FILE* fp, int bUsageTable)
{
    if (!lpD3D || !fp)
        return 0;
    // A thread that already has COM running gets S_FALSE, which passes this test and also needs
    // the matching CoUninitialize below.
    if (FAILED(CoInitialize(nullptr)))
        return 0;
    {
        // The inner block makes the destructor release the diagnostics interfaces before
        // CoUninitialize runs.
        cDxDiag diag;
        IDxDiagContainer* lpSystem = nullptr;
        if (diag.Root() && SUCCEEDED(diag.Root()->GetChildContainer(L"DxDiag_SystemInfo", &lpSystem))) {
            char szVersion[100];
            if (GetStringProp(lpSystem, L"szDirectXVersionLongEnglish", szVersion, sizeof(szVersion)) &&
                szVersion[0])
                std::fprintf(fp, "%s\n", szVersion);
            lpSystem->Release();
        }
    }
    const UINT nTextureMem = lpDevice ? lpDevice->GetAvailableTextureMem() : 0;
    std::fprintf(fp, "TextureMem : %dMB\n", static_cast<int>(nTextureMem / 1048576u));
    // Capabilities are asked for the device type the game runs on, or for the hardware type when
    // there is no context.
    const D3DDEVTYPE devType = g_D3DContext ? g_D3DContext->m_DevType : D3DDEVTYPE_HAL;
    const UINT nAdapters = lpD3D->GetAdapterCount();
    for (UINT i = 0; i < nAdapters; ++i) {
        std::fprintf(fp, "---デバイス%d\n", static_cast<int>(i));
        D3DADAPTER_IDENTIFIER9 id;
        std::memset(&id, 0, sizeof(id));
        if (SUCCEEDED(lpD3D->GetAdapterIdentifier(i, 0, &id))) {
            // Terminated by hand because both arrays are printed with %s.
            id.Description[sizeof(id.Description) - 1] = '\0';
            id.Driver[sizeof(id.Driver) - 1] = '\0';
            std::fprintf(fp, "Description : %s\n", id.Description);
            std::fprintf(fp, "Driver : %s %d\n", id.Driver, static_cast<int>(id.DriverVersion.LowPart));
        }
        D3DCAPS9 caps;
        std::memset(&caps, 0, sizeof(caps));
        if (SUCCEEDED(lpD3D->GetDeviceCaps(i, devType, &caps))) {
            std::fprintf(fp, "TextureMaxSize : (%d,%d)\n", static_cast<int>(caps.MaxTextureWidth),
                         static_cast<int>(caps.MaxTextureHeight));
            std::fprintf(fp, "TextureMaxBlend : (%d,%d)\n", static_cast<int>(caps.MaxTextureBlendStages),
                         static_cast<int>(caps.MaxSimultaneousTextures));
            if (caps.Caps3 & D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD)
                std::fputs("D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD\n", fp);
            if (caps.TextureCaps & D3DPTEXTURECAPS_POW2)
                std::fputs("D3DPTEXTURECAPS_POW2\n", fp);
            if (caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY)
                std::fputs("D3DPTEXTURECAPS_SQUAREONLY\n", fp);
            if (caps.Caps2 & D3DCAPS2_DYNAMICTEXTURES)
                std::fputs("D3DCAPS2_DYNAMICTEXTURES\n", fp);
        }
        if (bUsageTable)
            WriteUsageTable(fp, i, devType);
    }
    CoUninitialize();
    return 1;
}

// Reads up to the first non-digit, so "9Ex" gives 9 and a null pointer gives 99999. The limit is
// tested before multiplying, so n never passes 99999 and cannot overflow: "123456" stops at its
// sixth digit with 12345 in n and returns 99999.
int ParseDdiVersion(const char* lpText)
{
    int n = 0;
    for (const char* p = lpText; p && *p >= '0' && *p <= '9'; ++p) {
        if (n > 9999)
            return 99999;
        n = n * 10 + (*p - '0');
    }
    return n == 0 ? 99999 : n;
}

int GetDdiVersion()
{
    if (IsWindowsAtLeast(6, 0))
        return 9;
    if (FAILED(CoInitialize(nullptr)))
        return 0;
    // Stays at the unreadable value unless every step below succeeds.
    int nVersion = 99999;
    {
        cDxDiag diag;
        IDxDiagContainer* lpDevices = nullptr;
        if (diag.Root() && SUCCEEDED(diag.Root()->GetChildContainer(L"DxDiag_DisplayDevices", &lpDevices))) {
            DWORD dwCount = 0;
            WCHAR szName[101];
            IDxDiagContainer* lpDevice0 = nullptr;
            // Only the first display device is read. The steps depend on this order: the count
            // shows that entry 0 exists, its name is fetched, and the name opens the container.
            if (SUCCEEDED(lpDevices->GetNumberOfChildContainers(&dwCount)) && dwCount > 0 &&
                SUCCEEDED(lpDevices->EnumChildContainerNames(0, szName, 100)) &&
                SUCCEEDED(lpDevices->GetChildContainer(szName, &lpDevice0))) {
                char szText[100];
                if (GetStringProp(lpDevice0, L"szDDIVersionEnglish", szText, sizeof(szText)))
                    nVersion = ParseDdiVersion(szText);
                lpDevice0->Release();
            }
            lpDevices->Release();
        }
    }
    CoUninitialize();
    return nVersion;
}

void GetVideoMemory(DWORD* lpFree, DWORD* lpTotal)
{
    *lpFree = 0;
    *lpTotal = 0;
    // Both results are already 0 here, so this return and a failed query below report no memory.
    if (!lpDD || g_D3DContext)
        return;
    DDSCAPS2 caps;
    std::memset(&caps, 0, sizeof(caps));
    caps.dwCaps = DDSCAPS_VIDEOMEMORY;
    DWORD dwTotal = 0;
    DWORD dwFree = 0;
    if (SUCCEEDED(lpDD->GetAvailableVidMem(&caps, &dwTotal, &dwFree))) {
        *lpFree = dwFree / 1048576u;
        *lpTotal = dwTotal / 1048576u;
    }
}
