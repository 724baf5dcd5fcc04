#pragma once
// The layout rules every window of both programs keeps, checked on a window as it stands (made
// from a resource or laid out by code): no two visible controls overlap (a group box may hold
// controls whole, an up-down control may touch its buddy), the text of every static, check box,
// radio button and push button fits its control's client rectangle when drawn with the control's
// font (wrapping counted where the control wraps), and every visible control lies inside the
// window's client area.
#include <windows.h>

#include <string>
#include <vector>

// One line per broken rule, naming the controls (id, class, text) and their rectangles in the
// window's client coordinates; empty when the window keeps every rule.
std::vector<std::string> LayoutFindings(HWND hWnd);
