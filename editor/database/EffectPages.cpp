// The character effect and screen effect pages: the kind combo, its note and the five parameters
// whose labels, ranges and defaults follow the kind.
#include <algorithm>

#include "common/Bitmap.h"
#include "editor/controls/BindRows.h"
#include "editor/database/SchemePages.h"
#include "project/Globals.h"

cDlgCharaEffect* cDlgCharaEffect::s_lpInstance = nullptr;
cDlgScrEffect* cDlgScrEffect::s_lpInstance = nullptr;

namespace {
constexpr int kNameLimit = 12;
constexpr int kSampleSize = 32;
const WORD kLabelIds[kEffectParamCount] = {IDC_DB_FX_LABEL1, IDC_DB_FX_LABEL2, IDC_DB_FX_LABEL3, IDC_DB_FX_LABEL4,
                                           IDC_DB_FX_LABEL5};
// Parameter 4 of the colour change is the palette colour.
constexpr int kColourParam = 3;
} // namespace

template <class T>
cTypedEffectPage<T>::cTypedEffectPage(int nPage, bool bChara, cDatabaseWnd* lpHolder, cVector<T>* lpTable,
                                      cDlgManager* lpManager)
    : cDbPage<T>(nPage, lpHolder, lpTable, &T::m_Name, kNameLimit, lpManager), m_bChara(bChara)
{
    BindCombo(m_Kind, IDC_DB_FX_KIND, &this->m_Cur.m_nType, bChara ? g_CharaEffectNames : g_ScrEffectNames, 1);
    // The wide range from the start: a stored negative value is shown as it is until its kind's
    // range applies.
    std::int32_t* p = this->m_Cur.m_anParams;
    const int lo = kEffectParamWideMin;
    const int hi = kEffectParamWideMax;
    BindSpinEdits(m_Params, {{IDC_DB_FX_PARAM1, IDC_DB_FX_PARAM1_SPIN, &p[0], lo, hi},
                             {IDC_DB_FX_PARAM2, IDC_DB_FX_PARAM2_SPIN, &p[1], lo, hi},
                             {IDC_DB_FX_PARAM3, IDC_DB_FX_PARAM3_SPIN, &p[2], lo, hi},
                             {IDC_DB_FX_PARAM4, IDC_DB_FX_PARAM4_SPIN, &p[3], lo, hi},
                             {IDC_DB_FX_PARAM5, IDC_DB_FX_PARAM5_SPIN, &p[4], lo, hi}});
}

template <class T>
void cTypedEffectPage<T>::AttachPageCtrls()
{
    this->AttachCtrl(m_Kind);
    this->AttachCtrls(m_Params);
}

// Without a selection in the combo, kind 0 is taken.
template <class T>
int cTypedEffectPage<T>::ShownKind() const
{
    return m_Kind.GetCurSel() < 0 ? 0 : m_Kind.GetCurData();
}

// Fits the note, labels and enabled states to the shown kind. bRanges also applies the kind's
// ranges, and bDefaults its default values, but these only when the kind differs from the
// remembered one. Changing kind 2 to 5 sets the defaults of 5 and remembers 5; choosing 5 again
// leaves edited parameters alone.
template <class T>
void cTypedEffectPage<T>::ApplyKindRules(bool bRanges, bool bDefaults)
{
    // Setting an edit's text comes back through the page's commands.
    if (m_bInRules || !this->m_hWnd)
        return;
    m_bInRules = 1;
    const int k = ShownKind();
    const EffectKindView view = EffectKindViewFor(m_bChara, k);
    SetDlgItemTextA(this->m_hWnd, IDC_DB_FX_NOTE, view.note.c_str());
    for (int i = 0; i < kEffectParamCount; ++i) {
        SetDlgItemTextA(this->m_hWnd, kLabelIds[i], view.labels[i].c_str());
        cCtrlEditVal<std::int32_t>& edit = m_Params.At(i);
        edit.Enable(view.bEnabled[i]);
        // An unknown kind keeps the range it finds, which after an entry load is the wide one. For
        // a known kind the range is set first, then the shown text is formatted again under it.
        if (bRanges && view.bKnown) {
            edit.SetRange(view.nMin[i], view.nMax[i]);
            edit.Format(edit.ReadText(), false);
        }
    }
    if (m_bChara) {
        if (HWND hSample = GetDlgItem(this->m_hWnd, IDC_DB_FX_COLOUR))
            ShowWindow(hSample, view.bColourSample ? SW_SHOW : SW_HIDE);
    }
    // Runs after the loop above, so that the defaults are set under the new kind's ranges and not
    // the old ones. A negative m_nRemembered means no defaults are set.
    if (bDefaults && view.bKnown && m_nRemembered >= 0 && m_nRemembered != k) {
        for (int i = 0; i < kEffectParamCount; ++i)
            m_Params.At(i).SetValue(view.nDefault[i]);
    }
    // Remembered on entry loads too, so moving to an entry of another kind does not later count as
    // a change of kind.
    m_nRemembered = k;
    m_bInRules = 0;
    this->Draw();
}

template <class T>
bool cTypedEffectPage<T>::OnPageCommand(WORD nId, WORD /*nCode*/)
{
    if (nId != IDC_DB_FX_KIND)
        return false;
    // The notification code is not looked at; a repeated command for the same kind sets no
    // defaults, because the remembered kind already matches.
    if (this->m_bInit)
        ApplyKindRules(true, true);
    return true;
}

template <class T>
void cTypedEffectPage<T>::BeforeEntryLoad()
{
    // With the range 0 to 10 left from the previous entry's kind, a stored 40 could not be shown
    // as it is. AfterEntryLoad narrows the ranges again.
    for (int i = 0; i < kEffectParamCount; ++i)
        m_Params.At(i).SetRange(kEffectParamWideMin, kEffectParamWideMax);
}

template <class T>
void cTypedEffectPage<T>::AfterEntryLoad()
{
    // No defaults here: the loaded entry's own parameters have to survive.
    ApplyKindRules(true, false);
}

template <class T>
void cTypedEffectPage<T>::AfterInit()
{
    ApplyKindRules(true, true);
}

// The member functions are defined in this source file, so each record type needs its
// instantiation here; a further type without one would not link.
template class cTypedEffectPage<cDbCharaEffect>;
template class cTypedEffectPage<cDbScrEffect>;

cDlgCharaEffect::cDlgCharaEffect(cDatabaseWnd* lpHolder, cDlgManager* lpManager)
    : cTypedEffectPage(kDbPageCharaEffect, true, lpHolder, &g_Database.m_CharaEffects, lpManager)
{
    s_lpInstance = this;
    m_Bmp.Bind({IDC_DB_FX_COLOUR, kSampleSize, kSampleSize, -1, -1});
}

cDlgCharaEffect::~cDlgCharaEffect()
{
    // A newer page that has already taken the pointer keeps it.
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

void cDlgCharaEffect::AttachPageCtrls()
{
    cTypedEffectPage::AttachPageCtrls();
    AttachCtrl(m_Bmp);
}

// Reads the edit's text and not the current copy, so the sample can follow a value not stored yet.
// Text outside the range is clamped: with a maximum of 255, 300 gives 255. Without a window the
// result is 0.
int cDlgCharaEffect::ShownColour()
{
    cCtrlEditVal<std::int32_t>& edit = m_Params.At(kColourParam);
    if (!edit.GetHwnd())
        return 0;
    return std::clamp<int>(edit.ReadText(), edit.GetMin(), edit.GetMax());
}

void cDlgCharaEffect::Draw()
{
    HDC hTarget = m_Bmp.GetWindowSurface();
    cBitmap& back = m_Bmp.GetBitmap();
    if (!m_bInit || !m_Bmp.GetHwnd() || !hTarget || !back.DC() || ShownKind() != kCharaEffectColourKind)
        return;
    const int nIndex = ShownColour();
    // The clamp in ShownColour does not ensure a palette index, since the edit may still have the
    // wide range.
    if (nIndex < 0 || nIndex > 255)
        return;
    back.FillRgb(g_SharedPalette[nIndex]);
    GdiFlush();
    BitBlt(hTarget, 0, 0, back.Width(), back.Height(), back.DC(), 0, 0, SRCCOPY);
}

cDlgScrEffect::cDlgScrEffect(cDatabaseWnd* lpHolder, cDlgManager* lpManager)
    : cTypedEffectPage(kDbPageScrEffect, false, lpHolder, &g_Database.m_ScrEffects, lpManager)
{
    s_lpInstance = this;
}

cDlgScrEffect::~cDlgScrEffect()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}
