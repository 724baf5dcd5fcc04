// A test-only stand-in for GuruGuruSMF4.dll: exports the entry points that cGgsMidi calls, records
// each call as a line, and answers with results the test sets. Tests copy it under the real name
// into a folder of their own.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {
std::string s_Log;
int s_OpenResult = 0;
int s_AddResult = 0;

void Record(const char* lpFormat, ...) __attribute__((format(printf, 1, 2)));
void Record(const char* lpFormat, ...)
{
    char line[512];
    va_list args;
    va_start(args, lpFormat);
    std::vsnprintf(line, sizeof(line), lpFormat, args);
    va_end(args);
    s_Log += line;
    s_Log += "\n";
}
} // namespace

extern "C" {

__declspec(dllexport) int WINAPI GGS4OpenDevice(int nDevice, HWND hWnd)
{
    Record("OpenDevice %d %d", nDevice, int(reinterpret_cast<INT_PTR>(hWnd)));
    return s_OpenResult;
}

__declspec(dllexport) void WINAPI GGS4CloseDevice()
{
    Record("CloseDevice");
}

__declspec(dllexport) int WINAPI GGS4AddListFromFileA(const char* lpPath, int nOption, int nListNo)
{
    Record("AddListFromFileA %s %d %d", lpPath, nOption, nListNo);
    return s_AddResult;
}

__declspec(dllexport) int WINAPI GGS4Play(int nOption, int nListNo, int a, int b, int c)
{
    Record("Play %d %d %d %d %d", nOption, nListNo, a, b, c);
    return 0;
}

__declspec(dllexport) int WINAPI GGS4Stop(int nFadeOut)
{
    Record("Stop %d", nFadeOut);
    return 0;
}

__declspec(dllexport) int WINAPI GGS4Pause()
{
    Record("Pause");
    return 0;
}

__declspec(dllexport) int WINAPI GGS4SetMasterVolume(int nVolume)
{
    Record("SetMasterVolume %d", nVolume);
    return 0;
}

// For the tests: the recorded lines (and a fresh start), and the answers to give.
__declspec(dllexport) const char* FakeGgsTakeLog()
{
    static std::string s_Taken;
    s_Taken = s_Log;
    s_Log.clear();
    return s_Taken.c_str();
}

__declspec(dllexport) void FakeGgsSetResults(int nOpen, int nAdd)
{
    s_OpenResult = nOpen;
    s_AddResult = nAdd;
}

} // extern "C"
