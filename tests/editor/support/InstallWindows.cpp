// Linked into every editor test program: the data windows are handed over to the stage editor and
// its palettes before any test runs, as the program's entry point does.
#include "editor/chara/DataWindows.h"

namespace {
const bool s_bInstalled = [] {
    InstallDataWindows();
    return true;
}();
} // namespace
