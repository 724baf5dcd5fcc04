#pragma once
// Vectors of plain values and of texts in a data file: a u32 count, then the elements. A reader
// replaces the vector only when every element was read; a negative count, one that the rest of the
// file cannot hold, or a damaged text, gives 0 and leaves the vector as it was.
#include <cstdint>
#include <string>
#include <vector>

#include "common/DataFile.h"

// One byte per element (flags).
int ReadFlagVector(std::vector<uint8_t>& vFlags, cDataFile& file);
int WriteFlagVector(const std::vector<uint8_t>& vFlags, cDataFile& file);

// Four bytes per element, little-endian.
int ReadIntVector(std::vector<int32_t>& vValues, cDataFile& file);
int WriteIntVector(const std::vector<int32_t>& vValues, cDataFile& file);

// Each text as u32 length with its NUL, then the bytes (a length of 0 or 1 is the empty text).
int ReadStringVector(std::vector<std::string>& vTexts, cDataFile& file);
int WriteStringVector(const std::vector<std::string>& vTexts, cDataFile& file);
