#pragma once
// A folder of its own from which the music layer loads its outside libraries during a test:
// copies of the built Vox.dll and of the test-only FakeGgs.dll (as GuruGuruSMF4.dll), taken from
// beside the test executable.
#include <windows.h>

#include <string>

#include "common/OutsideLib.h"
#include "tests/support/TempDir.h"

class cMusicLibs
{
public:
    cMusicLibs(bool bVox, bool bGgs)
    {
        if (bVox)
            CopyFileA((ExeFolder() + "Vox.dll").c_str(), m_Dir.File("Vox.dll").c_str(), FALSE);
        if (bGgs)
            CopyFileA((ExeFolder() + "FakeGgs.dll").c_str(), m_Dir.File("GuruGuruSMF4.dll").c_str(), FALSE);
        wchar_t wide[MAX_PATH];
        MultiByteToWideChar(CP_ACP, 0, m_Dir.Path().c_str(), -1, wide, MAX_PATH);
        SetOutsideLibraryFolder(wide);
        if (bGgs)
            m_hFake = LoadLibraryA(m_Dir.File("GuruGuruSMF4.dll").c_str());
    }
    ~cMusicLibs()
    {
        if (m_hFake)
            FreeLibrary(m_hFake);
        SetOutsideLibraryFolder(nullptr);
    }
    cMusicLibs(const cMusicLibs&) = delete;
    cMusicLibs& operator=(const cMusicLibs&) = delete;

    static std::string ExeFolder()
    {
        char path[MAX_PATH];
        GetModuleFileNameA(nullptr, path, MAX_PATH);
        std::string s = path;
        return s.substr(0, s.find_last_of('\\') + 1);
    }
    const std::string& Path() const { return m_Dir.Path(); }

    // The calls the library stand-in has recorded since the last time, one per line.
    std::string TakeGgsLog() const
    {
        typedef const char* (*TakeLog)();
        TakeLog f = reinterpret_cast<TakeLog>(reinterpret_cast<void*>(GetProcAddress(m_hFake, "FakeGgsTakeLog")));
        return f ? f() : "";
    }
    void SetGgsResults(int nOpen, int nAdd) const
    {
        typedef void (*SetResults)(int, int);
        SetResults f =
            reinterpret_cast<SetResults>(reinterpret_cast<void*>(GetProcAddress(m_hFake, "FakeGgsSetResults")));
        if (f)
            f(nOpen, nAdd);
    }

private:
    cTempDir m_Dir;
    HMODULE m_hFake = nullptr;
};
