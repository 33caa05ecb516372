#pragma once

// A run of meter registers: where a request reads or writes, and how the
// first register moves with the unit u of a QZ5P request.
enum class UnitOffset {
    None,      // the same register for every unit
    Unit,      // + u
    HalfUnit,  // + u / 2: two units share the register
    Hundreds,  // + u × 100
};

struct RegisterSpan {
    static constexpr int kUnitStride = 100;  // a QZ5P unit's registers lie 100 apart

    int first = 0;
    int count = 0;  // 0: no span
    UnitOffset offset = UnitOffset::None;

    constexpr int FirstFor(int unit) const
    {
        switch (offset) {
        case UnitOffset::Unit: return first + unit;
        case UnitOffset::HalfUnit: return first + unit / 2;
        case UnitOffset::Hundreds: return first + unit * kUnitStride;
        case UnitOffset::None: break;
        }
        return first;
    }
    constexpr bool operator==(const RegisterSpan&) const = default;
};

// One register (a word) and two registers (a double word, low word first).
constexpr RegisterSpan W(int first, UnitOffset offset = UnitOffset::None) { return {first, 1, offset}; }
constexpr RegisterSpan D(int first, UnitOffset offset = UnitOffset::None) { return {first, 2, offset}; }
