/*
 * Holds the list of Direct3D surfaces and zeroes surface records without releasing what they
 * pointed to.
 */
#include "game/display/SurfaceData.h"

#include <cstring>

cList<DDSURFACEDATA*> g_D3DSurfaceList;

void ClearSurfaceRecord(DDSURFACEDATA* lpSD)
{
    std::memset(lpSD, 0, sizeof(*lpSD));
}
