#pragma once
// The varied stage of kestrel_bench: a seeded stage whose placed records are mostly their own, as
// a user's large stage is, rather than copies of a few palette entries.
#include <cstdint>

// Fills g_Stage (inheritance reads the palette of g_Stage) at W x H from a seed. The stage palette
// holds 64 entries of each kind with random values, flows, commands and conditions. Every cell
// holds a block, about half a character and about two in five an item; one placed record in four
// takes a random choice of groups from a random palette entry, the others carry random values,
// flows, commands and conditions of their own. No two placed records are alike: each one's name
// carries its cell.
void FillVariedStage(int nWidth, int nHeight, std::uint64_t nSeed);
// The large varied stage of the table at N x N, saved to a file; false when it cannot be written.
bool WriteVariedStage(const char* lpPath, int nSize);

// The varied stage table (RecordBenchMain): save, load and one fread of the file, a resave
// checked byte for byte against the first save, fresh-process loads with their peak working set,
// the time of a first write to as much new memory as the file and as the loads' peak took, and a
// project of 20 varied stages of W / 2 x W / 8 with its data\ files. Runs in the work folder.
void VariedStageTable(int nSize, int nRuns, int nFresh);
