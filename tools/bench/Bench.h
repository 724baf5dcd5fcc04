#pragma once
// The tables of kestrel_bench, each with its own arguments (argv[1] is the work folder, or one
// of the table's own child modes); both skip the options they do not know.

// The record layer: load, save and copy of a large stage and project (BenchMain.cpp).
int RecordBenchMain(int argc, char** argv);
// The stage play frame with many objects (FrameBench.cpp); "--play" runs one count in this process.
int FrameBenchMain(int argc, char** argv);
// The cost of one frame of each screen of the game on both drawing paths (SceneBench.cpp);
// "--scenes-walk" walks one path in this process.
int SceneBenchMain(int argc, char** argv);
// The frames a second of the game on the real clock (PaceBench.cpp): "--pace FOLDER SECONDS".
int PaceBenchMain(int argc, char** argv);
// The wall time of Grass-1 walked with Right held (PaceBench.cpp): "--walk FOLDER [WINDOW_MODE]",
// "--walk-both FOLDER" (in a window and in full screen, and their ratio).
int WalkBenchMain(int argc, char** argv);
