#include "editor/app/ProjectLoad.h"

#include <cstring>

#include "common/DataFile.h"
#include "common/MsgBox.h"
#include "common/Path.h"
#include "editor/app/stage/StageDoc.h"
#include "project/Globals.h"
#include "project/LoadFailure.h"
#include "project/ProjectData.h"
#include "project/StageLoad.h"

BitmapLoadDesc g_EditorBmpTable[kEditorBmpCount] = {
    {"bmp\\Back.bmp", 0, 0, 0, 0, 0, 0},
    {"bmp\\Block.bmp", 0, 0, 0, 0, 0, 0},
    {"bmp\\Character1.bmp", 0, 1, 0, 0, 0, 0},
    {"bmp\\Character1.bmp", 0, 1, 32, 0, 0, 0},
    {"bmp\\Character2.bmp", 0, 1, 0, 0, 0, 0},
    {"bmp\\Character2.bmp", 0, 1, 32, 0, 0, 0},
    {"bmp\\Character3.bmp", 0, 1, 0, 0, 0, 0},
    {"bmp\\Character3.bmp", 0, 1, 32, 0, 0, 0},
    {"bmp\\Character4.bmp", 0, 1, 0, 0, 0, 0},
    {"bmp\\Character4.bmp", 0, 1, 32, 0, 0, 0},
    {"bmp\\Character5.bmp", 0, 1, 0, 0, 0, 0},
    {"bmp\\Character5.bmp", 0, 1, 32, 0, 0, 0},
    {"bmp\\Character6.bmp", 0, 1, 0, 0, 0, 0},
    {"bmp\\Character6.bmp", 0, 1, 32, 0, 0, 0},
    {"bmp\\Character7.bmp", 0, 1, 0, 0, 0, 0},
    {"bmp\\Character7.bmp", 0, 1, 32, 0, 0, 0},
    {"bmp\\Character8.bmp", 0, 1, 0, 0, 0, 0},
    {"bmp\\Character8.bmp", 0, 1, 32, 0, 0, 0},
    {"bmp\\Item.bmp", 0, 1, 0, 0, 0, 0},
    {"bmp\\Item_Mini.bmp", 0, 1, 0, 0, 0, 0},
    {"bmp\\Shot.bmp", 0, 1, 0, 0, 0, 0},
    {"bmp\\Shot.bmp", 0, 1, 16, 0, 0, 0},
    {"bmp\\Mark.bmp", 0, 1, 0, 0, 0, 0},
    {"bmp\\WorldBack.bmp", 0, 0, 0, 0, 0, 0},
    {"bmp\\WorldMapChip.bmp", 0, 1, 0, 0, 0, 0},
    {"bmp\\WorldEvent.bmp", 0, 1, 0, 0, 0, 0},
    {"bmp\\Symbol.bmp", 0, 1, 0, 0, 0, 0},
    {"bmp\\Accessory.bmp", 0, 1, 0, 0, 0, 0},
    {"E", 8, 1, 0, 0, 256, 480},
    {"E", 8, 1, 0, 0, 256, 480},
    {"E", 8, 1, 0, 0, 256, 480},
    {"E", 8, 1, 0, 0, 256, 480},
    {"E", 8, 1, 0, 0, 256, 480},
};

cBitmap g_EditorBitmaps[kEditorBmpCount];
RGBQUAD g_SecondPalette[256];
cVector<cBitmap> g_CharaBmpImages;

namespace {

const char kPalettePath[] = "bmp\\plt\\Palette.bmp";
const char kPalette2Path[] = "bmp\\plt\\Palette2.bmp";
const char kPaletteError[] = "パレットの生成に失敗！\n%s の読み込みに失敗しました！%s";

// The shared palette with its two key colours, the second palette, the 24-bit key colour.
int LoadPalettes()
{
    if (!LoadSharedPalette(kPalettePath)) {
        ShowError(kPaletteError, kPalettePath, LoadFailureReason(kPalettePath).c_str());
        return 0;
    }
    SetPaletteKey1(g_SharedPalette[0]);
    const std::uint8_t key2[3] = {g_SharedPalette[15].rgbBlue, g_SharedPalette[15].rgbGreen,
                                  g_SharedPalette[15].rgbRed};
    SetPaletteKey2(key2);
    if (!GetBmpPalette(g_SecondPalette, kPalette2Path)) {
        ShowError(kPaletteError, kPalette2Path, LoadFailureReason(kPalette2Path).c_str());
        return 0;
    }
    SetPaletteKeyRgb(RGB(g_SystemData.m_byTransRed, g_SystemData.m_byTransGreen, g_SystemData.m_byTransBlue));
    return 1;
}

// The file of a background entry: the stage's first layer picture, the world map's picture.
std::string BackgroundFile(int nIndex)
{
    if (nIndex == kEdBmpBack)
        return g_Stage.m_vBackLayer.empty() ? std::string() : g_Stage.m_vBackLayer.At(0).m_strPicture;
    return g_WorldMap.m_strBgImage;
}

// A picture whose load failed (cBitmap::Load told it): missing, or there but not usable.
void NotePictureFailure(const char* lpPath)
{
    if (std::strcmp(lpPath, "E") != 0)
        NoteLoadFailure(GetFileAttributesA(lpPath) == INVALID_FILE_ATTRIBUTES ? LoadFailureKind::Missing
                                                                                : LoadFailureKind::Damaged);
}

// Every picture of the table. A picture that cannot be read ends the load (cBitmap::Load has told
// what is wrong with it), except the two backgrounds, which may be missing.
int LoadEditorBitmaps()
{
    for (int i = 0; i < kEditorBmpCount; ++i) {
        const bool bBackground = i == kEdBmpBack || i == kEdBmpWorldBack;
        if (bBackground) {
            const std::string file = BackgroundFile(i);
            // A name too long for the record would be cut into another file's name.
            if (file.empty() || file.size() >= sizeof(g_EditorBmpTable[i].szPath)) {
                g_EditorBitmaps[i].Release();
                continue;
            }
            lstrcpynA(g_EditorBmpTable[i].szPath, file.c_str(), sizeof(g_EditorBmpTable[i].szPath));
        }
        if (!g_EditorBitmaps[i].Load(g_EditorBmpTable[i])) {
            if (!bBackground) {
                NotePictureFailure(g_EditorBmpTable[i].szPath);
                return 0;
            }
            g_EditorBitmaps[i].Release();
        }
    }
    return 1;
}

// Colour index 0 in every pixel of an 8-bit sheet.
void ClearSheet(cBitmap& sheet)
{
    if (!sheet.Bits())
        return;
    GdiFlush();
    std::memset(sheet.Bits(), 0, static_cast<size_t>(sheet.Pitch()) * sheet.Height());
}

} // namespace

int CopyDefaultStage()
{
    std::string existing = "data\\stgk\\Default.stgk";
    if (FindLatestNumberedInPlace(existing, "stgk"))
        return 0;
    std::string source = "default\\stgk\\Default.stgk";
    if (!FindLatestNumberedInPlace(source, "stgk") || source.size() < 3)
        return 0;
    const std::string target = "data\\stgk\\Default.stgk_" + source.substr(source.size() - 3);
    // Through an aside file: a start killed while it copies leaves no cut stage under the name.
    return CopyFileReplacing(source.c_str(), target.c_str());
}

void BuildPickerSheets()
{
    cBitmap* sheets = g_EditorBitmaps + kEdBmpPicker;
    const cBitmap& blocks = g_EditorBitmaps[kEdBmpBlock];
    sheets[0].Blt(0, 0, blocks.Width(), blocks.Height(), blocks, 0, 0, 1);

    ClearSheet(sheets[1]);
    for (int i = 0; i < 8; ++i) {
        const cBitmap& chara = g_EditorBitmaps[kEdBmpChara + 2 * i];
        sheets[1].Blt(32 * i, 0, 32, chara.Height(), chara, 0, 0, 1);
    }

    ClearSheet(sheets[2]);
    const cBitmap& items = g_EditorBitmaps[kEdBmpItem];
    for (int i = 0; i < 8; ++i)
        sheets[2].Blt(32 * i, 0, 32, items.Height(), items, 64 * i, 0, 1);

    ClearSheet(sheets[3]);
    const cBitmap& shots = g_EditorBitmaps[kEdBmpShot];
    for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 30; ++k)
            sheets[3].Blt(32 * (k / 15) + 64 * j + 8, 32 * (k % 15) + 8, 16, 16, shots, 32 * j, 16 * k, 1);

    ClearSheet(sheets[4]);
    const cBitmap& marks = g_EditorBitmaps[kEdBmpMark];
    sheets[4].Blt(0, 0, marks.Width(), marks.Height(), marks, 0, 0, 1);
    GdiFlush();
}

int LoadCharaBmpImages(cVector<cBitmap>& images, const cVector<cDbCharaBmp>& table)
{
    for (cBitmap& image : images)
        image.Release();
    images.clear();
    images.resize(2 * table.size());
    for (int i = 1; i < table.Size(); ++i) {
        const cDbCharaBmp& entry = table.At(i);
        if (entry.m_Path.empty())
            continue;
        // A giant character is mirrored in bands of its own width (its size in blocks).
        int nBand = 32;
        if (entry.m_bGiant && entry.m_nGiantSize > 0 && entry.m_nGiantSize <= 64)
            nBand = 32 * entry.m_nGiantSize;
        // The load's own box tells the file and what is wrong with it.
        if (!images.At(2 * i).LoadFile(entry.m_Path.c_str(), 8, 1, 0, 0) ||
            !images.At(2 * i + 1).LoadFile(entry.m_Path.c_str(), 8, 1, nBand, 0)) {
            NotePictureFailure(entry.m_Path.c_str());
            return 0;
        }
    }
    return 1;
}

int LoadProject()
{
    ClearLastLoadFailure();
    // The files as they are before they are read: one another program writes meanwhile (a second
    // editor's save while this one starts) is changed on disk since the read.
    const ProjectFileStamps read = StampProjectFiles();
    if (!LoadProjectData())
        return 0;
    NoteProjectFilesHeld(read);
    CopyDefaultStage();
    if (!LoadPalettes() || !LoadEditorBitmaps())
        return 0;
    BuildPickerSheets();
    if (!LoadCharaBmpImages(g_CharaBmpImages, g_Database.m_CharaBmps))
        return 0;
    // No stage is open after the load; the stage document keeps that state where it exists.
    return 1;
}

int AfterProjectLoad(const std::string& lastStage)
{
    int bOpen = 0;
    g_StageDoc.g_StageOpen = 0;
    g_StageDoc.m_strPath.clear();
    if (!lastStage.empty()) {
        const StageRepair repair = CheckAndRecoverFile(lastStage.c_str());
        if (g_Stage.LoadFromPath(lastStage.c_str())) {
            if (repair == StageRepair::Unrepaired)
                TellStageUnrepaired(lastStage.c_str());
            bOpen = 1;
            g_StageDoc.g_StageOpen = 1;
            // A setting stored by an older session may name it as ".\data\stgk\...".
            g_StageDoc.m_strPath = lastStage;
            DropCurrentFolderPrefix(g_StageDoc.m_strPath);
            NoteStageFileHeld();
        } else {
            // A stage that is gone (moved, deleted or renamed since) or cannot be read is told by
            // its name and what is wrong; the editor starts without it, so nothing is saved over
            // the file.
            ReportProjectError(("ステージファイル " + ShownPath(lastStage.c_str()) + " の読み込みに失敗しました！" +
                                LoadFailureReason(lastStage.c_str()))
                                   .c_str());
            g_Stage.ResetToDefault();
            g_Stage.SetSize(32, 32, 0, 0);
        }
    }
    SetupStageUndo();
    return bOpen;
}
