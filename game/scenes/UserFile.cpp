#include "game/scenes/UserFile.h"

#include "common/Log.h"
#include "common/MsgBox.h"
#include "common/SerialObj.h"

int SaveUserFile(cSerialObj& record, const char* lpPath)
{
    if (record.SaveToPath(lpPath))
        return 1;
    TellUserFileNotSaved(lpPath);
    return 0;
}

void TellUserFileNotSaved(const char* lpPath)
{
    // The box is shown whether or not the report log can take the line.
    AppendReportLog("%s の保存に失敗しました！", lpPath);
    ShowError("%s の保存に失敗しました！", lpPath);
}
