#pragma once
// The layout rules every window of both programs keeps, checked on a window as it stands (made
// from a resource or laid out by code): no two visible controls overlap (a group box may hold
// controls whole, an up-down control may touch its buddy), every visible control lies inside the
// window's client area, and every text fits where the system draws it in its own control: a
// static's in its client rectangle, a push button's inside its frame, a group box's caption
// between the margins the box leaves at both ends, a check box's or radio button's after the
// check mark and the gap beside it (the wider of the plain and the themed layout) with room for
// the focus rectangle. Wrapping counts where the control wraps. Each text is measured with the
// control's own font and with every other face the caller names, at the same size: the widest
// counts, as a program may get any of them.
#include <windows.h>

#include <string>
#include <vector>

// One line per broken rule, naming the controls (id, class, text) and their rectangles in the
// window's client coordinates; empty when the window keeps every rule. lpFaces: other font faces a
// text may be drawn with (null or empty: the control's font alone).
std::vector<std::string> LayoutFindings(HWND hWnd, const std::vector<std::string>* lpFaces = nullptr);
