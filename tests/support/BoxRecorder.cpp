/*
 * Live recorders form a stack linked through m_lpPrev, with s_Current as its top. The hook is a
 * static function with no object of its own, so it finds the recorder there. Recorders must be
 * destroyed in reverse order of creation, as each destructor puts back what its constructor found.
 */
#include "tests/support/BoxRecorder.h"

#include <mutex>

#include "common/UiSeam.h"

namespace {
std::mutex s_Lock;
cBoxRecorder* s_Current = nullptr;
} // namespace

cBoxRecorder::cBoxRecorder(int nDefaultAnswer)
    : m_nDefault(nDefaultAnswer)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    m_lpPrev = s_Current;
    s_Current = this;
    m_lpPrevHook = reinterpret_cast<void*>(SetMessageBoxHook(&cBoxRecorder::Hook));
}

cBoxRecorder::~cBoxRecorder()
{
    std::lock_guard<std::mutex> lock(s_Lock);
    s_Current = m_lpPrev;
    SetMessageBoxHook(reinterpret_cast<MessageBoxHook>(m_lpPrevHook));
}

int cBoxRecorder::SafeAnswer(UINT uType)
{
    switch (uType & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_RETRYCANCEL:
    case MB_YESNOCANCEL:
        return IDCANCEL;
    case MB_YESNO:
        return IDNO;
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    default:
        return IDOK;
    }
}

int cBoxRecorder::Hook(HWND hOwner, const char* lpText, const char* lpCaption, UINT uType)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    cBoxRecorder* self = s_Current;
    if (!self)
        return SafeAnswer(uType);
    self->m_Boxes.push_back({hOwner, lpText, lpCaption, uType});
    if (!self->m_Answers.empty()) {
        int answer = self->m_Answers.front();
        self->m_Answers.pop_front();
        return answer;
    }
    // A queued 0 is returned as it is; only a default of 0 falls through to SafeAnswer, which
    // gives IDNO for an MB_YESNO box.
    return self->m_nDefault ? self->m_nDefault : SafeAnswer(uType);
}
