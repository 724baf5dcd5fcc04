// kestrel_bench: the record layer table, the stage play frame table and the scene frame table
// (scripts/bench.sh).
//
//   kestrel_bench.exe WORK_FOLDER [--runs N] [--fresh N] [--size N] [--frames N] [--counts A,B,...]
//                     [--scene-frames N] [--only records|frames|scenes]
//       WORK_FOLDER must be a full path. The options of each table are those of BenchMain.cpp,
//       FrameBench.cpp and SceneBench.cpp; --only prints one of the three tables.
// The child modes (--child, --repeat, --play, --scenes-walk) are those of the table that starts
// them; --pace (PaceBench.cpp) measures the frames a second of the game on the real clock, --walk
// and --walk-both the wall time of the sample's first stage walked in a window and in full screen.
#include <cstdio>
#include <cstring>

#include "tools/bench/Bench.h"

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
    const auto chosen = [lpOnly](const char* lpTable) { return !*lpOnly || std::strcmp(lpOnly, lpTable) == 0; };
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
    }
    return r;
}
