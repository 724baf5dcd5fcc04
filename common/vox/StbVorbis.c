// The Ogg Vorbis decoder of Vox.dll, compiled on its own: its implementation defines short macros
// (L, C, R) that would break the system headers in any other file.
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>
