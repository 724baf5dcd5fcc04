#pragma once
// cCharaDataPage3: page "3" of the character data window (dialog 143): HP, SP, body hits, defence,
// impact resistance, stopping ease, the action condition, the group and the rewards.
#include <windows.h>

#include <string>
#include <vector>

#include "editor/chara/CharaPage.h"

class cCharaDataPage3 : public cCharaPage
{
public:
    cCharaDataPage3(cDataWnd* lpHolder, cDlgManager* lpManager);

protected:
    void UpdatePageEnables() override;
    void HandlePageEvent(WPARAM wParam) override;
    void DrawPreviews() override;

private:
    void OnGroupBox();

    std::vector<std::string> m_vEffects;
};
