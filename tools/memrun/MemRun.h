#pragma once
// The long runs of kestrel_memrun_editor and kestrel_memrun_game: the same work done round after
// round in one process, and what the process holds after each round. Figures only: nothing is
// asserted, and scripts/memrun.sh prints both tables.
#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>

// Private bytes of this process (the commit charge: what it holds of the system's memory).
SIZE_T PrivateBytes();

// Runs nRounds rounds under a title and prints a row after each (its number, private bytes and
// what the small-block heap holds, in KB), then the private bytes after the first and the last round
// and their ratio. The number of rounds whose work failed.
int RunRounds(const char* lpTitle, int nRounds, const std::function<bool()>& round);

// Answers every box of the run (No to a question, OK otherwise) and counts them for RunRounds; the
// text goes to standard error.
int AnswerBox(HWND hOwner, const char* lpText, const char* lpCaption, UINT uType);

// The value of "--name N" among the arguments, or nDefault.
int IntOption(int argc, char** argv, const char* lpName, int nDefault);

// Writes the sample project into folder (made fresh) and makes it the current folder; false with a
// line on standard error when it cannot.
bool EnterSampleProject(const std::string& folder);
