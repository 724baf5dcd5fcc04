#pragma once
// The interface of Vox.dll, the program's Ogg Vorbis music library, shared by the library and the
// music layer that loads it.
//
// The library exports one undecorated C entry, "CreateVox" (no arguments), which returns a new
// voice or null. A voice is used only through the operations of its table, in this fixed order,
// counted from 1; each takes the voice itself as its first argument and uses the VOX_CALL calling
// convention (__stdcall; on 64-bit Windows the one convention of the platform):
//   1 Load (ANSI path) -> non-zero byte when the file was loaded
//   2 Play ()                   starts playing from the beginning
//   3 Stop ()                   stops playing
//   4 Release ()                stops and frees the loaded data; loop count 0, volume 1.0 again
//   5 SetLoop (count)           how many times the song starts again at its end (0x7FFFFFFF: always)
//   6 GetLoop () -> count
//   7 SetVolume (0.0 .. 1.0)    32-bit float; values outside are clamped
//   8 GetVolume () -> level
//   9 IsPlaying () -> non-zero while the song sounds
//   10 Delete ()                releases and deletes the voice
// There is no virtual destructor (compilers place it differently in the table): a voice is deleted
// with operation 10 only.
//
// Ogg files come from users' projects: a file that is not a whole, undamaged Ogg Vorbis stream
// fails to load.

#define VOX_CALL __stdcall

class cVoxVoice
{
public:
    virtual bool VOX_CALL Load(const char* lpPath) = 0;
    virtual void VOX_CALL Play() = 0;
    virtual void VOX_CALL Stop() = 0;
    virtual void VOX_CALL Release() = 0;
    virtual void VOX_CALL SetLoop(int nCount) = 0;
    virtual int VOX_CALL GetLoop() = 0;
    virtual void VOX_CALL SetVolume(float fVolume) = 0;
    virtual float VOX_CALL GetVolume() = 0;
    virtual int VOX_CALL IsPlaying() = 0;
    virtual void VOX_CALL Delete() = 0;

protected:
    ~cVoxVoice() = default;
};

// The type of the "CreateVox" entry.
typedef cVoxVoice* (*CreateVoxProc)();

// The loop count that never runs out.
constexpr int kVoxLoopForever = 0x7FFFFFFF;
