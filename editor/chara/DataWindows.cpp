#include "editor/chara/DataWindows.h"

#include "editor/app/StageDoc.h"
#include "editor/chara/BlockDataWnd.h"
#include "editor/chara/CharaDataWnd.h"
#include "editor/chara/DataWnd.h"
#include "editor/chara/ItemDataWnd.h"

void RegisterDataWindows()
{
    if (!GetDataWndFactory(kLayerBlock))
        SetDataWndFactory(kLayerBlock, &MakeBlockDataWnd);
    if (!GetDataWndFactory(kLayerChara))
        SetDataWndFactory(kLayerChara, &MakeCharaDataWnd);
    if (!GetDataWndFactory(kLayerItem))
        SetDataWndFactory(kLayerItem, &MakeItemDataWnd);
}
