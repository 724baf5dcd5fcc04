// Resource ids shared by the programs' resource scripts and their code.
// Included by windres as well as by the compiler: plain #defines only.
#ifndef KESTREL_RESOURCE_H
#define KESTREL_RESOURCE_H

// The own scroll bars of the dialogs (SetScrollBarIds).
#define IDC_SCROLL_H 1008
#define IDC_SCROLL_V 1009

#endif
