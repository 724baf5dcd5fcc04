#pragma once
// Paths. Every path is a MAX_PATH (260-byte) buffer or a standard string of Shift-JIS text; the
// paths the programs store are relative to the current folder. The in-place variants take a string,
// run the buffer variant on a copy and assign the result back.
#include <string>

// Copies lpPath to lpOut (MAX_PATH bytes) with the text after its last dot (anywhere in the path,
// also in a folder name) replaced by lpExt; a null lpExt cuts the dot too. 1, or 0 when the path has
// no dot or the result does not fit (lpOut then holds the unchanged copy, cut to the buffer).
int ChangeExtension(char* lpOut, const char* lpPath, const char* lpExt);
// Cuts the last dot and what follows; 1, or 0 when there is no dot.
int RemoveExtension(char* lpPath);
int RemoveExtensionInPlace(std::string& path);
// Copies the text after the last dot to lpOut (MAX_PATH bytes); 1, or 0 when there is no dot (lpOut
// is then unchanged).
int GetExtension(char* lpOut, const char* lpPath);
// 1 when the path's extension equals lpExt (case-sensitive), else 0.
int HasExtension(const char* lpPath, const char* lpExt);
