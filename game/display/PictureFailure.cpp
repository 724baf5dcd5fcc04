#include "game/display/PictureFailure.h"

#include <mutex>
#include <set>
#include <string>

#include "common/Bitmap.h"
#include "common/Log.h"
#include "common/MsgBox.h"
#include "common/Thread.h"

namespace {

// Taken by the threads that load pictures (a stage reader may be ended by force) and the window
// thread: a lock that a forced end cannot leave held.
cExitSafeLock s_Lock;
std::set<std::string> s_Told;

} // namespace

void TellPictureFailure(const char* lpFile, bool bOncePerRun)
{
    const std::string file = lpFile ? lpFile : "";
    if (bOncePerRun) {
        bool bTold = false;
        {
            std::lock_guard<cExitSafeLock> lock(s_Lock);
            bTold = !s_Told.insert(file).second;
        }
        if (bTold) {
            WriteErrorLogF("%s の読み込みに失敗！", file.c_str());
            return;
        }
    }
    std::string reason = BmpFailureReason(file.c_str());
    if (reason.empty())
        reason = "\n画像を表示用に作成できませんでした。";
    const std::string text = file + " の読み込みに失敗！" + reason;
    ReportAndTrace("%s", text.c_str());
    ShowErrorText(text.c_str());
}

void ForgetToldPictures()
{
    std::lock_guard<cExitSafeLock> lock(s_Lock);
    s_Told.clear();
}
