#pragma once
// The editor's own settings, which belong to the user's workplace rather than to the project:
// e_data\EditConfig.dat (window placements, remembered choices of dialogs, the last stage). The
// editor loads it at start-up and saves it when it ends; the game does not use it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/SerialObj.h"
#include "project/WndPlacement.h"

// Choices of the new-stage dialog for the palette of the new stage (index = stored choice); the
// list ends with an empty text.
constexpr int kNewStagePaletteCount = 4;
extern const std::string g_NewStagePaletteNames[kNewStagePaletteCount + 1];

class cEditConfig : public cSerialObj
{
public:
    // Positions in the placement table.
    enum
    {
        kWndMain = 0,       // the stage editor's main window
        kWndPalette1,       // six palette windows: 3 and 5 take the further value of 1,
        kWndPalette2,       // 4 and 6 that of 2
        kWndPalette3,
        kWndPalette4,
        kWndPalette5,
        kWndPalette6,
        kWndCharaGroup,     // the character group window
        kWndWorldMap,       // the world map window
        kWndMapChips,       // the map chip palette
        kWndEvents,         // the event palette
        kWndCount
    };

    cEditConfig();

    void RegisterMembers(uint32_t nVersion) override;
    // The registered part, then (from version 130) the eleven placements; files below 198 get
    // scroll limit choices 0; then the shared further values. A palette choice outside the list
    // becomes 0. 0 when the file is damaged; the configuration is then unchanged.
    int Load(cDataFile& file) override;
    // The shared further values first, then the registered part and the eleven placements.
    int Save(cDataFile& file) override;

    // The configuration of a new workplace: no placements stored, every tool window shown, the
    // new-stage dialog on "データなし" with the default template, the event palette editing before
    // placing and numbering worlds, the bitmap conversion with transparent colour 0, line colour 1
    // to 15, output to "bmp\convert".
    void SetDefaults();
    // Copies the further value of kWndPalette1 to kWndPalette3 and 5, that of kWndPalette2 to 4 and 6.
    void ShareExtraValues();

    std::string m_strLastStage;           // the stage open when the editor last ended
    cWndPlacementRec m_aPlacements[kWndCount];
    std::string m_strNewTemplateStage;    // "コピーするステージファイルのパス（テンプレート）"
    int32_t m_nNewPaletteChoice = 0;      // index into g_NewStagePaletteNames
    std::string m_strNewPaletteFile;      // "ステージパレットファイルのパス"
    int32_t m_anDataPage[3] = {};         // last page of the block, character and item data windows
    // The stage basic page's resize directions: horizontal (0 extend or cut at the right, 1 at the
    // left), vertical (0 at the bottom, 1 at the top).
    int32_t m_anResizeDir[2] = {};
    int32_t m_abEventPalette[3] = {};     // "配置済みなら編集", "配置直前に編集", "ワールド番号を自動で振り分け"
    int32_t m_bConvTransparent = 0;       // bitmap conversion: "透過色を使用している"
    int32_t m_nConvTransColor = 0;        // "透過色の色番号"
    int32_t m_bConvReplaceLine = 0;       // "線色を置換する"
    int32_t m_nConvLineColor = 0;         // "線色の色番号"
    int32_t m_nConvReplaceColor = 0;      // the number the line colour becomes
    int32_t m_bConvSameAsInput = 0;       // "入力と同じ（※上書きする）"
    std::string m_strConvOutput;          // the output path

private:
    template <size_t N>
    void AddEach(int32_t (&values)[N])
    {
        for (int32_t& value : values)
            Add(value);
    }

    int32_t m_anDropped[2] = {};          // two values of versions 288 to 783, read and dropped
};

// The editor's configuration.
extern cEditConfig EditConfig;

// Writes EditConfig to e_data\EditConfig.dat, unless the user chose to keep a damaged file of the
// start-up untouched (LoadEditConfig) or the file already holds its values (SaveToPathIfChanged:
// closing a window that stays where it was rewrites nothing); 1 when the file holds them
// afterwards. A failed write goes to the report log (LogSaveFailure); a file kept by the user's
// choice is no failure (0, nothing logged).
int SaveEditConfig();
// The start-up's read of e_data\EditConfig.dat. A missing file leaves the defaults silently. A file
// that cannot be used (damaged or of a newer version) leaves the defaults too, never what it held in
// part, and the user is asked whether it may be replaced: "いいえ" keeps it untouched for the rest
// of the session. 1 when the file was read.
int LoadEditConfig();
