#pragma once

#include <string>

// A request frame as the builders make it, with what the sender and the
// decoder need to know about it.
struct ZenalinkRequest {
    // "%" + station + command + fields, without block check and CR; kept as
    // the request in flight so the answer's station and echo can be checked.
    std::string text;
    int kind = 0;               // RequestKind
    int station = 0;            // 1..99, or -1 for the "FF" of all stations
    int unit = 0;               // 0..7
    int channel = -1;           // the channel to send on; -1: no link serves the station
    bool blockCheck = true;     // false: "**" stands in place of the block check
    bool awaitAnswer = true;    // false: a write to all stations, which no meter answers
};
