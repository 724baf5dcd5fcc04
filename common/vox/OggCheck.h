#pragma once
// Checks the page structure of an Ogg file before any of it reaches the decoder.
#include <cstddef>
#include <cstdint>

// The Ogg page checksum (polynomial 0x04C11DB7, no reflection, start 0) of nSize bytes.
std::uint32_t OggCrc(const std::uint8_t* lpBytes, std::size_t nSize);

// True when the bytes are whole Ogg pages from the first byte to the last: each page starts with
// "OggS", has version 0, lies within the bytes and carries a correct checksum, and the last page
// ends its stream. A truncated or damaged file fails.
bool IsWholeOggStream(const std::uint8_t* lpBytes, std::size_t nSize);

// True when the first two packets of the file's first stream are a well-formed Vorbis
// identification header and comment header: every length in the comment header lies within its
// packet. The decoder trusts those lengths, so they are checked before it sees them. Expects a
// file that passed IsWholeOggStream.
bool HasSoundVorbisHeaders(const std::uint8_t* lpBytes, std::size_t nSize);
