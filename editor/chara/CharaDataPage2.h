#pragma once
// cCharaDataPage2: page "2" of the character data window (dialog 200): graphic, anime set, Z order,
// effects, mark, states, giant size and sight; its two previews follow the controls as shown.
#include <windows.h>

#include <string>
#include <vector>

#include "editor/chara/CharaPage.h"

class cCharaDataPage2 : public cCharaPage
{
public:
    cCharaDataPage2(cDataWnd* lpHolder, cDlgManager* lpManager);

protected:
    void UpdatePageEnables() override;
    void HandlePageEvent(WPARAM wParam) override;
    void DrawPreviews() override;

private:
    void FillDbLines();
    void OnGraphicKind();
    void OnGraphicPicker();
    void OnMark();
    void OnMarkPicker();
    void OnSight();

    std::vector<std::string> m_vAnimeSets;
    std::vector<std::string> m_vCharaEffects;
};
