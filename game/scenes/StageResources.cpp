// The stage's pictures: the surfaces of the database's special bitmaps, sword types and effects,
// the shot cell sheets, the view mask of the player's sight, the work pictures of the drawing mode
// and the release of the shown pictures and message windows.
#include "game/scenes/StageScene.h"

#include <cstdio>
#include <string>
#include <vector>

#include "common/Log.h"
#include "common/MainWnd.h"
#include "common/MsgBox.h"
#include "game/app/GameGlobals.h"
#include "game/display/Blit.h"
#include "game/display/Display.h"
#include "game/display/DisplayContext.h"
#include "game/display/Fill.h"
#include "game/display/PictureFailure.h"
#include "game/display/StripEffects.h"
#include "game/display/Surface.h"
#include "project/Globals.h"

DDSURFACEDATA* g_lpBlockTagPicture = nullptr;
DDSURFACEDATA* g_lpEffectWork2 = nullptr;
DDSURFACEDATA* g_lpEffectWork3 = nullptr;

namespace {

// One surface of a database record: its file, memory kind, mirror cell width, the surface of the
// same record it stands for on Direct3D (-1 none) and whether it is linked on the Direct3D path.
struct SurfacePlan
{
    std::string file;
    int nMemory;
    int nMirrorW;
    int nSubstitute;
    int bLinkedOnD3D;
};

// Rebuilds a collection: released and emptied, reserved for every surface to come (Direct3D keeps
// the surface records by address), then each record's surfaces appended and made from the last one
// backwards. A picture that cannot be made leaves its surface empty and writes the line; a file
// that the record names is also told (once a run), unless the kind is optional and the file simply
// absent.
void LoadCollection(cVector<DDSURFACEDATA>& surfaces, cVector<SystemBmpRecord>& descs,
                    const std::vector<std::vector<SurfacePlan>>& plans, const char* lpKind, bool bOptional)
{
    DDReleaseSurfaces(surfaces);
    surfaces.clear();
    descs.clear();
    size_t nTotal = 0;
    for (const std::vector<SurfacePlan>& plan : plans)
        nTotal += plan.size();
    if (surfaces.capacity() < nTotal)
        surfaces.reserve(nTotal);
    if (descs.capacity() < nTotal)
        descs.reserve(nTotal);
    const bool bD3D = g_D3DContext != nullptr;
    for (const std::vector<SurfacePlan>& plan : plans) {
        const int nFirst = surfaces.Size();
        for (const SurfacePlan& p : plan) {
            DDSURFACEDATA sd;
            ClearSurfaceRecord(&sd);
            surfaces.push_back(sd);
            SystemBmpRecord desc = {};
            std::snprintf(desc.szFile, sizeof(desc.szFile), "%s", p.file.c_str());
            desc.bColorKey = 1;
            desc.nDDMemoryType = p.nMemory;
            desc.nMirrorW = p.nMirrorW;
            descs.push_back(desc);
        }
        for (int k = static_cast<int>(plan.size()) - 1; k >= 0; --k) {
            const SurfacePlan& p = plan[static_cast<size_t>(k)];
            DDSURFACEDATA* lpSD = &surfaces[nFirst + k];
            DDSURFACEDATA* lpSubstitute =
                bD3D && p.bLinkedOnD3D && p.nSubstitute >= 0 ? &surfaces[nFirst + p.nSubstitute] : nullptr;
            const int nResult = DDCreateSurfaceFromFile(lpSD, p.file.c_str(), 1, g_Display.nBpp, p.nMemory, 0,
                                                        lpSubstitute, 0, p.nMirrorW, 0, 0);
            if (!CheckSurfaceResult(nResult)) {
                WriteErrorLogF("%s %s 読み込み失敗！", lpKind, p.file.c_str());
                const bool bAbsent = GetFileAttributesA(p.file.c_str()) == INVALID_FILE_ATTRIBUTES;
                if (!p.file.empty() && !(bOptional && bAbsent))
                    TellPictureFailure(p.file.c_str(), true);
            }
        }
        for (size_t k = 0; k < plan.size(); ++k) {
            const int n = plan[k].nSubstitute;
            surfaces[nFirst + static_cast<int>(k)].lpSubstitute = n >= 0 ? &surfaces[nFirst + n] : nullptr;
            descs[nFirst + static_cast<int>(k)].lpSubstitute = surfaces[nFirst + static_cast<int>(k)].lpSubstitute;
        }
    }
}

} // namespace

void cStageScene::LoadStageBitmaps()
{
    std::vector<std::vector<SurfacePlan>> plans;
    const cVector<cDbCharaBmp>& table = g_Database.m_CharaBmps;
    for (int i = 1; i < table.Size(); ++i) {
        const cDbCharaBmp& rec = table[i];
        const int w = rec.m_bGiant ? 32 * rec.m_nGiantSize : 32;
        plans.push_back({{rec.m_Path, 0, 0, -1, 1},
                         {rec.m_Path, 0, w, 0, 1},
                         {rec.m_Path, 1, 0, 0, 1},
                         {rec.m_Path, 1, w, 0, 1}});
    }
    LoadCollection(g_CharaBmpSurfaces, g_CharaBmpRecords, plans, "専用bmp", false);
}

void cStageScene::LoadStageSwords()
{
    std::vector<std::vector<SurfacePlan>> plans;
    for (const cDbSwordType& rec : g_Database.m_SwordTypes) {
        plans.push_back({{rec.m_BmpLeft, 0, 0, -1, 0},
                         {rec.m_BmpRight, 0, 0, -1, 0},
                         {rec.m_BmpLeft, 1, 0, 0, 1},
                         {rec.m_BmpRight, 1, 0, 1, 1}});
    }
    LoadCollection(g_SwordSurfaces, g_SwordBmpRecords, plans, "ソード", false);
}

void cStageScene::LoadStageEffects()
{
    std::vector<std::vector<SurfacePlan>> plans;
    const cVector<cDbEffect>& table = g_Database.m_Effects;
    for (int i = 1; i < table.Size(); ++i)
        plans.push_back({{table[i].m_Path, 0, 0, -1, 0}, {table[i].m_Path, 1, 0, 0, 1}});
    LoadCollection(g_EffectSurfaces, g_EffectBmpRecords, plans, "エフェクト", true);
    for (SystemBmpRecord& desc : g_EffectBmpRecords)
        desc.bOptional = 1;
}

void cStageScene::ClearPictures()
{
    DDReleaseSurfaceArray(g_PictureSurfaces);
    g_PictureSurfaces.clear();
    g_PictureBmpRecords.clear();
}

void cStageScene::ClearMessageSurfaces()
{
    // The messages refer to these surfaces: they go with them.
    m_lMessages.clear();
    DDReleaseSurfaceArray(Off_Msg);
    Off_Msg.clear();
    g_MessageBmpRecords.clear();
}

void SelectWorkSurfaces()
{
    const bool bD3D = g_D3DContext != nullptr;
    if (!bD3D && g_SystemIni.m_nDDVideoStretch) {
        g_lpBlockTagPicture = &g_SystemSurfaces[43];
        g_lpEffectWork2 = &g_SystemSurfaces[68];
    } else {
        g_lpBlockTagPicture = &g_SystemSurfaces[44];
        g_lpEffectWork2 = &g_SystemSurfaces[69];
    }
    g_lpEffectWork3 = &g_SystemSurfaces[bD3D ? 71 : 69];
}

void BuildShotCellSheets()
{
    DDSURFACEDATA* lpSheets[2] = {&g_SystemSurfaces[64], &g_SystemSurfaces[65]};
    DDSURFACEDATA* lpShots[2] = {&g_SystemSurfaces[20], &g_SystemSurfaces[21]};
    for (int s = 0; s < 2; ++s) {
        DDFillSurfacePal(lpSheets[s], 0);
        for (int r = 0; r < 30; ++r) {
            for (int c = 0; c < 8; ++c)
                DDBlt(lpSheets[s], 32 * c + 8, 32 * r + 8, 16, 16, lpShots[s], 16 * c, 16 * r, 1);
        }
    }
}

bool ResizeWorkSurfaces(DDSURFACEDATA* lpMask, DDSURFACEDATA* lpHole)
{
    DDReleaseSurface(lpMask);
    DDReleaseSurface(lpHole);
    cCharaObj* lpPlayer = ThePlayer();
    const int s = lpPlayer ? lpPlayer->m_Def.m_byViewRange * 16 : 0;
    const int nShape = lpPlayer ? lpPlayer->m_Def.m_byViewShape : 0;
    const int w = 1280 + 2 * s;
    const int h = 960 + 2 * s;
    if (!DDCreateOffScreen(lpMask, w, h, 1, 1, 1, nullptr, 0)) {
        ReportOutOfMemory();
        PostCloseMainWindow();
        return false;
    }
    DDFillSurfacePal(lpMask, 16);
    if (s == 0)
        return true;
    if (nShape == 1 || nShape == 2) {
        if (!DDCreateOffScreen(lpHole, 2 * s, 2 * s, 1, 1, 1, nullptr, 0)) {
            ReportOutOfMemory();
            PostCloseMainWindow();
            return false;
        }
        DDFillSurfacePal(lpHole, 0);
        EffectCircleArgs args = {};
        args.lpDest = lpMask;
        args.nCenterX = w / 2;
        args.nCenterY = h / 2;
        args.nHalfWidth = s;
        args.nHalfHeight = s;
        args.nRadius = s;
        args.nBand = 1;
        args.lpSrc = lpHole;
        args.nSrcCenterX = s;
        args.nSrcCenterY = s;
        args.dwFlags = 0;
        EffectCircle(args);
    } else {
        DDFillRectPal(lpMask, w / 2 - s, h / 2 - s, 2 * s, 2 * s, 0);
    }
    return true;
}
