// kestrel_bench: the record layer table, the stage play frame table, the scene frame table and the
// editor table (scripts/bench.sh).
//
//   kestrel_bench.exe WORK_FOLDER [--runs N] [--fresh N] [--size N] [--frames N] [--counts A,B,...]
//                     [--scene-frames N] [--editor-runs N] [--only records|frames|scenes|editor]
//       WORK_FOLDER must be a full path. The options of each table are those of BenchMain.cpp,
//       FrameBench.cpp, SceneBench.cpp and EditorBench.cpp; --only prints one of the four tables, or
//       those it names separated by commas ("--only records,frames,scenes").
//       The editor table is printed by kestrel_bench_editor beside this program (it is built on the
//       editor's libraries and starts the built editor program).
// The child modes (--child, --repeat, --play, --scenes-walk) are those of the table that starts
// them; --pace (PaceBench.cpp) measures the frames a second of the game on the real clock, --walk
// and --walk-both the wall time of the sample's first stage walked in a window and in full screen.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "tools/bench/Bench.h"

namespace {

// Runs kestrel_bench_editor (beside this program) with the work folder and the editor table's
// option, its output going to this program's; its exit code, or 1 when it cannot be started.
int EditorTable(int argc, char** argv)
{
    char szPath[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, szPath, MAX_PATH);
    std::string program = szPath;
    program = program.substr(0, program.find_last_of('\\') + 1) + "kestrel_bench_editor.exe";
    std::string command = "\"" + program + "\" \"" + argv[1] + "\"";
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--editor-runs") == 0)
            command += std::string(" --editor-runs ") + argv[i + 1];
    }
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(program.c_str(), &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
        std::fprintf(stderr, "kestrel_bench: %s cannot be started\n", program.c_str());
        return 1;
    }
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD nCode = 1;
    GetExitCodeProcess(pi.hProcess, &nCode);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return static_cast<int>(nCode);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--play") == 0)
        return FrameBenchMain(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "--scenes-walk") == 0)
        return SceneBenchMain(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "--pace") == 0)
        return PaceBenchMain(argc, argv);
    if (argc >= 2 && std::strncmp(argv[1], "--walk", 6) == 0)
        return WalkBenchMain(argc, argv);
    if (argc < 2 || argv[1][0] == '-')
        return RecordBenchMain(argc, argv);
    const char* lpOnly = "";
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--only") == 0)
            lpOnly = argv[i + 1];
    }
    // --only names one table or several, separated by commas.
    const auto chosen = [lpOnly](const char* lpTable) {
        if (!*lpOnly)
            return true;
        const std::string list = std::string(",") + lpOnly + ",";
        return list.find(std::string(",") + lpTable + ",") != std::string::npos;
    };
    int r = 0;
    const char* lpSeparator = "";
    if (chosen("records")) {
        r |= RecordBenchMain(argc, argv);
        lpSeparator = "\n";
    }
    std::fflush(stdout);
    if (chosen("frames")) {
        std::printf("%s", lpSeparator);
        r |= FrameBenchMain(argc, argv);
        lpSeparator = "\n";
    }
    std::fflush(stdout);
    if (chosen("scenes")) {
        std::printf("%s", lpSeparator);
        r |= SceneBenchMain(argc, argv);
        lpSeparator = "\n";
    }
    std::fflush(stdout);
    if (chosen("editor")) {
        std::printf("%s", lpSeparator);
        std::fflush(stdout);
        r |= EditorTable(argc, argv);
    }
    return r;
}
