#pragma once
// The long runs of kestrel_memrun_editor and kestrel_memrun_game: the same work done round after
// round in one process, and what the process holds after each round. Figures only: nothing is
// asserted, and scripts/memrun.sh prints both tables.
#include <windows.h>

#include <cstdio>
#include <string>

// Private bytes of this process (the commit charge: what it holds of the system's memory).
SIZE_T PrivateBytes();

// One row a round: its number, private bytes and what the small-block heap holds, in KB.
void PrintRoundHeader(const char* lpTitle);
void PrintRound(int nRound, SIZE_T nPrivate);
// The closing line: after the first and the last round, and the ratio of the two.
void PrintGrowth(SIZE_T nFirst, SIZE_T nLast);

// Answers every box of the run (No to a question, OK otherwise) and counts them; the text goes to
// standard error.
int AnswerBox(HWND hOwner, const char* lpText, const char* lpCaption, UINT uType);
int BoxesAnswered();

// The value of "--name N" among the arguments, or nDefault.
int IntOption(int argc, char** argv, const char* lpName, int nDefault);

// Writes the sample project into folder (made fresh) and makes it the current folder; false with a
// line on standard error when it cannot.
bool EnterSampleProject(const std::string& folder);
