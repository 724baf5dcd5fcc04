/*
 * Holds the fixed tables behind the project options pages and works out from a box's position in
 * its table which inherit flag it stands for. The ids follow no usable numbering, so their order
 * carries the meaning: moving one binds its box to another flag. CountInheritDefaultIds checks the
 * table's length, and InheritBoxPlaceOf turns a position into kind, context and group.
 */
#include "editor/database/PrjOptionRules.h"

#include "common/FileDialog.h"
#include "project/PrjOption.h"

const WORD g_InheritDefaultIds[kInheritDefaultIdCount + 1] = {
    // block, "ステージ" (11)
    1257, 1258, 1259, 1260, 1261, 1262, 1263, 1264, 1265, 11301, 1366,
    // block, "コモン→配置" (11)
    1307, 1308, 1309, 1310, 1311, 1312, 1313, 1314, 1315, 1328, 1367,
    // block, "ステージ→配置" (11)
    1188, 1189, 1190, 1191, 1192, 1193, 1194, 1195, 1196, 11300, 1365,
    // character, "ステージ" (37)
    1268, 1269, 1270, 1271, 1272, 1273, 1274, 1275, 1276, 1277, 1278, 1279,
    1280, 1281, 1282, 1283, 1284, 1285, 1286, 1287, 1288, 1289, 1290, 1291,
    1292, 1293, 1294, 1295, 1296, 1297, 1298, 1299, 1301, 1303, 1369, 1371,
    1375,
    // character, "コモン→配置" (37)
    1330, 1331, 1332, 1333, 1334, 1335, 1336, 1337, 1338, 1339, 1340, 1341,
    1342, 1343, 1344, 1345, 1346, 1347, 1348, 1349, 1316, 1317, 1318, 1319,
    1320, 1321, 1322, 1323, 1324, 1325, 1326, 1327, 1329, 1370, 1373, 1374,
    1376,
    // character, "ステージ→配置" (37)
    1197, 1198, 1199, 1200, 1201, 1202, 1203, 1204, 1205, 1206, 1207, 1208,
    1209, 1210, 1211, 1212, 1213, 1214, 1215, 1216, 1217, 1218, 1219, 1220,
    1221, 1222, 1223, 1224, 1225, 1226, 1227, 1228, 1300, 1302, 1368, 1372,
    1377,
    // item, "ステージ" (13)
    1229, 1243, 1244, 1245, 1246, 1247, 1248, 1249, 1250, 1251, 1252, 1253,
    1363,
    // item, "コモン→配置" (13)
    1350, 1351, 1352, 1353, 1354, 1355, 1356, 1357, 1358, 1359, 1360, 1361,
    1364,
    // item, "ステージ→配置" (13)
    1242, 1231, 1232, 1233, 1234, 1235, 1236, 1237, 1238, 1239, 1240, 1241,
    1362,
    0,
};

// The bound is tested before the element is read, so a table without a terminator is not read past
// nMax. A null table counts as 0.
int CountInheritDefaultIds(const WORD* lpIds, int nMax)
{
    int n = 0;
    while (lpIds && n < nMax && lpIds[n] != 0)
        ++n;
    return n;
}

// Skips whole kinds, then divides the rest by the kind's group count. Index 75 passes the 33 block
// boxes, leaving 42; with 37 character groups that is context 1, group 5, the box 1335. When false
// is returned, place is left as it was.
bool InheritBoxPlaceOf(int nIndex, InheritBoxPlace& place)
{
    if (nIndex < 0)
        return false;
    int nBase = 0;
    for (int nKind = 0; nKind < cPrjOption::kKindCount; ++nKind) {
        const int nGroups = kInheritGroupCounts[nKind];
        if (nIndex < nBase + cPrjOption::kForCount * nGroups) {
            place.nKind = nKind;
            place.nFor = (nIndex - nBase) / nGroups;
            place.nGroup = (nIndex - nBase) % nGroups;
            return true;
        }
        nBase += cPrjOption::kForCount * nGroups;
    }
    return false;
}

const WORD g_InheritSourceCombos[3][3] = {
    {1255, 1266, 1230}, // "ステージ": block, character, item
    {1304, 1305, 1306}, // "コモン→配置"
    {1256, 1267, 1254}, // "ステージ→配置"
};

const std::string g_InheritSourceNamesCommon[3] = {"継承しない", "コモンパレット", ""};
const std::string g_InheritSourceNamesStage[3] = {"継承しない", "ステージパレット", ""};
const std::vector<int> g_InheritSourceStageValues = {0, 2};

const char kGameProgramTitle[] = "ゲームプログラムの選択";
const char kGameProgramDir[] = ".\\";

std::string GameProgramFilter()
{
    return FileDialogFilter("ExeFile ( *.exe )", "*.exe");
}

const char kInheritCountMismatchText[] = "継承データの数が一致しません！(バグかデータファイルが破損しているかどちらか)";
const char kInheritCountMismatchLog[] = "継承データの数が一致しません！";
