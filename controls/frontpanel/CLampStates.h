#pragma once

#include <cstdint>

// Which lamps of a face light for the model's mode. Each result is a mask
// over the face's lamp areas: bit i of the QZ6C and QZ3T clusters and of the
// QZ9H LEDs, bit n - 1 for QZ6D label n, bit 16 g + b for bit b of QZ2E group
// g (both QZ2E faces), bit u for QZ5P unit box u.
class CLampStates
{
public:
    static constexpr int kQZ2EGroupStride = 16;

    static uint64_t QZ6C(int mode, bool online);
    static uint64_t QZ6D(int mode, bool online);
    static uint64_t QZ9H(int mode, bool blinkPhase);
    static uint64_t QZ2E(int mode, bool online, bool blinkPhase);
    static uint64_t QZ2ES(int mode, bool online, bool blinkPhase);
    static uint64_t QZ3T(int mode, bool online);
    static uint64_t QZ5P(int unitNo, bool online);
};
