#pragma once
// What the record list window tests share: animation records named by their index, the lines and
// names a list shows, a beep counter behind the beep hook, and a popup menu answer.
#include <windows.h>

#include <string>

#include "common/UiSeam.h"
#include "common/Vector.h"
#include "project/DbAnime.h"

// Animation records named "A0", "A1", ...
inline cVector<cDbAnime> Animes(int nCount)
{
    cVector<cDbAnime> v(static_cast<std::size_t>(nCount));
    for (int i = 0; i < nCount; ++i)
        v.At(i).m_Name = "A" + std::to_string(i);
    return v;
}

// The names joined by blanks; a blank record shows as "_".
inline std::string Names(const cVector<cDbAnime>& v)
{
    std::string s;
    for (const cDbAnime& a : v)
        s += (s.empty() ? "" : " ") + (a.m_Name.empty() ? std::string("_") : a.m_Name);
    return s;
}

inline void AnimeLine(cString* lpLine, int /*nIndex*/, cDbAnime* lpAnime)
{
    *lpLine = lpAnime->m_Name;
}

inline std::string RowText(HWND hList, int nRow)
{
    LRESULT n = SendMessageA(hList, LB_GETTEXTLEN, static_cast<WPARAM>(nRow), 0);
    if (n < 0)
        return "<none>";
    std::string s(static_cast<std::size_t>(n) + 1, '\0');
    SendMessageA(hList, LB_GETTEXT, static_cast<WPARAM>(nRow), reinterpret_cast<LPARAM>(&s[0]));
    s.resize(static_cast<std::size_t>(n));
    return s;
}

inline int RowCount(HWND hList)
{
    return static_cast<int>(SendMessageA(hList, LB_GETCOUNT, 0, 0));
}

// Counts the beeps while it lives.
class cBeepCounter
{
public:
    cBeepCounter() { m_Prev = SetMessageBeepHook(&cBeepCounter::Count); s_nBeeps = 0; }
    ~cBeepCounter() { SetMessageBeepHook(m_Prev); }
    cBeepCounter(const cBeepCounter&) = delete;
    cBeepCounter& operator=(const cBeepCounter&) = delete;
    int Beeps() const { return s_nBeeps; }
    void Reset() { s_nBeeps = 0; }

private:
    static BOOL Count(UINT)
    {
        ++s_nBeeps;
        return TRUE;
    }
    static inline int s_nBeeps = 0;
    MessageBeepHook m_Prev;
};

// Answers popup menus with one item while it lives, as the system menu does: the item's command
// is posted to the owner. The menus shown are counted.
class cPopupAnswer
{
public:
    explicit cPopupAnswer(UINT nItem)
    {
        s_nItem = nItem;
        s_nShown = 0;
        m_Prev = SetPopupMenuHook(&cPopupAnswer::Answer);
    }
    ~cPopupAnswer() { SetPopupMenuHook(m_Prev); }
    cPopupAnswer(const cPopupAnswer&) = delete;
    cPopupAnswer& operator=(const cPopupAnswer&) = delete;
    int Shown() const { return s_nShown; }

private:
    static BOOL Answer(HMENU hMenu, UINT, int, int, HWND hOwner)
    {
        ++s_nShown;
        if (GetMenuState(hMenu, s_nItem, MF_BYCOMMAND) == static_cast<UINT>(-1))
            return FALSE;
        PostMessageA(hOwner, WM_COMMAND, MAKEWPARAM(s_nItem, 0), 0);
        return TRUE;
    }
    static inline UINT s_nItem = 0;
    static inline int s_nShown = 0;
    PopupMenuHook m_Prev;
};
