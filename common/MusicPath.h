#pragma once
// The two path operations of the music layer and the sound previews: the extension after the last
// dot (anywhere in the path), and the path with that extension replaced. A dot is never the second
// byte of a Shift-JIS character, so the last dot byte is the last dot.
#include <string>

// The text after the last dot; false when the path has no dot (ext is then empty).
bool MusicExtension(const char* lpPath, std::string& ext);
// Copies lpPath into lpOut (MAX_PATH bytes) with the text after its last dot replaced by lpExt.
// False when the path has no dot or the result does not fit; lpOut is then unchanged.
bool MusicChangeExtension(char* lpOut, const char* lpPath, const char* lpExt);
