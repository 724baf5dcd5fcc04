#include "tests/support/DialogLayout.h"

#include <commctrl.h>

#include <sstream>

namespace {

enum class Kind
{
    Other,
    GroupBox,
    PushButton,
    CheckOrRadio,
    TextStatic,
};

struct Control
{
    HWND hWnd;
    Kind kind;
    RECT rc; // in the window's client coordinates, pixels
    std::string text;
};

std::string Utf8(const std::string& ansi)
{
    if (ansi.empty())
        return ansi;
    std::wstring wide(ansi.size(), L'\0');
    wide.resize(MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), &wide[0],
                                    static_cast<int>(wide.size())));
    std::string out(wide.size() * 4, '\0');
    out.resize(WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &out[0],
                                   static_cast<int>(out.size()), nullptr, nullptr));
    return out;
}

std::string WindowText(HWND hWnd)
{
    std::string text(GetWindowTextLengthA(hWnd) + 1, '\0');
    text.resize(GetWindowTextA(hWnd, &text[0], static_cast<int>(text.size())));
    return text;
}

Kind KindOf(HWND hWnd)
{
    char cls[64] = "";
    GetClassNameA(hWnd, cls, sizeof(cls));
    const LONG style = GetWindowLongA(hWnd, GWL_STYLE);
    if (lstrcmpiA(cls, "Button") == 0) {
        switch (style & BS_TYPEMASK) {
        case BS_GROUPBOX:
            return Kind::GroupBox;
        case BS_PUSHBUTTON:
        case BS_DEFPUSHBUTTON:
            return Kind::PushButton;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return (style & BS_PUSHLIKE) ? Kind::PushButton : Kind::CheckOrRadio;
        default:
            return Kind::Other;
        }
    }
    if (lstrcmpiA(cls, "Static") == 0) {
        switch (style & SS_TYPEMASK) {
        case SS_LEFT:
        case SS_CENTER:
        case SS_RIGHT:
        case SS_SIMPLE:
        case SS_LEFTNOWORDWRAP:
            return Kind::TextStatic;
        default:
            return Kind::Other;
        }
    }
    return Kind::Other;
}

std::string Describe(const Control& c)
{
    char cls[64] = "";
    GetClassNameA(c.hWnd, cls, sizeof(cls));
    std::ostringstream out;
    out << "control " << GetDlgCtrlID(c.hWnd) << " (" << cls;
    if (!c.text.empty()) {
        std::string text = Utf8(c.text);
        for (std::size_t at = text.find_first_of("\r\n"); at != std::string::npos; at = text.find_first_of("\r\n", at))
            text.replace(at, 1, text[at] == '\n' ? "\\n" : "\\r");
        out << " \"" << text << "\"";
    }
    out << ") [" << c.rc.left << "," << c.rc.top << "," << c.rc.right << "," << c.rc.bottom << "]";
    return out.str();
}

bool Intersect(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Holds(const RECT& outer, const RECT& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// An up-down control and its buddy: the one it was given, or the control before it in tab order
// (the one it takes when it picks its buddy itself, and the one the code gives it).
bool AreBuddies(HWND a, HWND b)
{
    char cls[64] = "";
    GetClassNameA(a, cls, sizeof(cls));
    if (lstrcmpiA(cls, UPDOWN_CLASSA) != 0)
        return false;
    HWND hBuddy = reinterpret_cast<HWND>(SendMessageA(a, UDM_GETBUDDY, 0, 0));
    return hBuddy ? hBuddy == b : GetWindow(a, GW_HWNDPREV) == b;
}

// Pixels at 96 dots per inch, at the screen's resolution.
int Scaled(HDC hDC, int nPixels)
{
    return MulDiv(nPixels, GetDeviceCaps(hDC, LOGPIXELSX), 96);
}

// The room a check box or radio button keeps before its text: the check mark and the gap the
// system leaves after it, the wider of the plain layout (a mark of 12 pixels and one, then half a
// digit of the font) and the themed one (the mark the system metrics give, then 6 pixels); and
// after the text one pixel, where the focus rectangle is drawn around it.
void CheckTextRoom(HDC hDC, int* lpBefore, int* lpAfter)
{
    INT nDigit = 0;
    GetCharWidth32A(hDC, '0', '0', &nDigit);
    const int nPlain = Scaled(hDC, 12) + 1 + nDigit / 2;
    const int nThemed = GetSystemMetrics(SM_CXMENUCHECK) + Scaled(hDC, 6);
    *lpBefore = nPlain > nThemed ? nPlain : nThemed;
    *lpAfter = 1;
}

// The DrawText format and the area the control draws its text in, as the system's static and
// button controls do: the client rectangle less a push button's frame, a group box's margins or a
// check box's mark.
UINT TextFormat(const Control& c, RECT* lpArea, HDC hDC)
{
    const LONG style = GetWindowLongA(c.hWnd, GWL_STYLE);
    GetClientRect(c.hWnd, lpArea);
    UINT format = DT_CALCRECT;
    if (c.kind == Kind::TextStatic) {
        switch (style & SS_TYPEMASK) {
        case SS_SIMPLE:
            format |= DT_SINGLELINE;
            break;
        case SS_LEFTNOWORDWRAP:
            format |= DT_EXPANDTABS;
            break;
        default:
            format |= DT_EXPANDTABS | DT_WORDBREAK;
            break;
        }
        if (style & SS_NOPREFIX)
            format |= DT_NOPREFIX;
        if ((style & SS_TYPEMASK) != SS_SIMPLE && (style & SS_CENTERIMAGE))
            format |= DT_SINGLELINE;
        if ((style & SS_TYPEMASK) != SS_SIMPLE && (style & SS_EDITCONTROL))
            format |= DT_EDITCONTROL;
        return format;
    }
    if (c.kind == Kind::GroupBox) {
        // One line, 7 pixels in from both sides of the box.
        const int nMargin = Scaled(hDC, 7);
        InflateRect(lpArea, -nMargin, 0);
        return format | DT_SINGLELINE;
    }
    format |= (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
    if (c.kind == Kind::PushButton) {
        // The raised frame, and the dark outline of the default button.
        const int nEdge = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON ? 3 : 2;
        InflateRect(lpArea, -nEdge, -nEdge);
    } else {
        int nBefore = 0;
        int nAfter = 0;
        CheckTextRoom(hDC, &nBefore, &nAfter);
        if (style & BS_LEFTTEXT) {
            lpArea->right -= nBefore;
            lpArea->left += nAfter;
        } else {
            lpArea->left += nBefore;
            lpArea->right -= nAfter;
        }
    }
    return format;
}

// What the text needs in the format, drawn with the font (width x height).
SIZE TextNeeds(HDC hDC, HFONT hFont, const std::string& text, const RECT& area, UINT format)
{
    HGDIOBJ hOld = SelectObject(hDC, hFont);
    RECT need = area;
    need.bottom = need.top;
    DrawTextA(hDC, text.c_str(), -1, &need, format);
    SelectObject(hDC, hOld);
    return {need.right - need.left, need.bottom - need.top};
}

// Empty when the control's text fits its area with its own font and with each of the other faces;
// otherwise what the text needs with the widest.
std::string TextOverflow(const Control& c, const std::vector<std::string>* lpFaces)
{
    if (c.text.empty())
        return "";
    HDC hDC = GetDC(c.hWnd);
    const HFONT hOwn = reinterpret_cast<HFONT>(SendMessageA(c.hWnd, WM_GETFONT, 0, 0));
    HGDIOBJ hOld = SelectObject(hDC, hOwn ? static_cast<HGDIOBJ>(hOwn) : GetStockObject(SYSTEM_FONT));
    RECT area;
    const UINT format = TextFormat(c, &area, hDC);
    SelectObject(hDC, hOld);
    SIZE need = TextNeeds(hDC, hOwn ? hOwn : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)), c.text, area, format);
    LOGFONTA lf = {};
    if (lpFaces && hOwn && GetObjectA(hOwn, sizeof lf, &lf)) {
        for (const std::string& face : *lpFaces) {
            LOGFONTA other = lf;
            lstrcpynA(other.lfFaceName, face.c_str(), LF_FACESIZE);
            HFONT hOther = CreateFontIndirectA(&other);
            if (!hOther)
                continue;
            const SIZE n = TextNeeds(hDC, hOther, c.text, area, format);
            DeleteObject(hOther);
            if (n.cx > need.cx || (n.cx == need.cx && n.cy > need.cy))
                need = n;
        }
    }
    ReleaseDC(c.hWnd, hDC);
    if (need.cx <= area.right - area.left && need.cy <= area.bottom - area.top)
        return "";
    std::ostringstream out;
    out << "text needs " << need.cx << " x " << need.cy << ", has " << (area.right - area.left) << " x "
        << (area.bottom - area.top);
    return out.str();
}

} // namespace

std::vector<std::string> LayoutFindings(HWND hWnd, const std::vector<std::string>* lpFaces)
{
    std::vector<Control> controls;
    for (HWND h = GetWindow(hWnd, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (!(GetWindowLongA(h, GWL_STYLE) & WS_VISIBLE))
            continue;
        Control c{h, KindOf(h), {}, WindowText(h)};
        GetWindowRect(h, &c.rc);
        MapWindowPoints(nullptr, hWnd, reinterpret_cast<POINT*>(&c.rc), 2);
        controls.push_back(c);
    }
    RECT client;
    GetClientRect(hWnd, &client);

    std::vector<std::string> findings;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Control& a = controls[i];
        if (!Holds(client, a.rc)) {
            std::ostringstream out;
            out << Describe(a) << " outside the client area [0,0," << client.right << "," << client.bottom << "]";
            findings.push_back(out.str());
        }
        if (a.kind != Kind::Other) {
            const std::string overflow = TextOverflow(a, lpFaces);
            if (!overflow.empty())
                findings.push_back(Describe(a) + " " + overflow);
        }
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const Control& b = controls[j];
            if (!Intersect(a.rc, b.rc) || AreBuddies(a.hWnd, b.hWnd) || AreBuddies(b.hWnd, a.hWnd))
                continue;
            if ((a.kind == Kind::GroupBox && Holds(a.rc, b.rc)) ||
                (b.kind == Kind::GroupBox && Holds(b.rc, a.rc)))
                continue;
            findings.push_back(Describe(a) + " overlaps " + Describe(b));
        }
    }
    return findings;
}
