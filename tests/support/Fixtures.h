#pragma once
// Binary files the tests need, compiled in from tests/fixtures.
#include <string>

// 1 s of a 440 Hz sine, mono, 22,050 Hz, Ogg Vorbis (made with sox).
std::string SineOgg();
