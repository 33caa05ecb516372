#pragma once

// The magnitude that no value cell of a log line reaches: an integer cell
// holds the value cut to 64 bits, and nothing a meter reports comes near it.
// A reader of the logs takes a number of this size or more, or no finite
// number at all, as a cell it cannot read.
inline constexpr double kLogCellLimit = 9223372036854775808.0;  // 2^63
