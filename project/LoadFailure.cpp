#include "project/LoadFailure.h"

#include "common/DataFile.h"
#include "common/Log.h"
#include "common/MsgBox.h"
#include "common/StrUtil.h"

namespace {

LoadFailureTexts s_Texts = LoadFailureTexts::Editor;

} // namespace

void SetLoadFailureTexts(LoadFailureTexts texts)
{
    s_Texts = texts;
}

void ReportLoadFailure(const char* lpPath)
{
    const char* lpHint;
    if (g_TooNewFlag)
        lpHint = "\n実行ファイル(.exe)より上位のバージョンのファイルは使用できません。";
    else if (s_Texts == LoadFailureTexts::Editor)
        lpHint = "\nこのファイルが存在しない場合は「default」フォルダから「data」フォルダへ"
                 "同名のファイルをコピーして下さい。";
    else
        lpHint = "";
    char text[kLineBufferSize];
    FormatBounded(text, sizeof(text), "%s の読み込みに失敗しました！%s", lpPath ? lpPath : "", lpHint);
    ReportProjectError(text);
}

void ReportProjectError(const char* lpText)
{
    if (!ReportAndShow("%s", lpText))
        ShowErrorText(lpText);
}
