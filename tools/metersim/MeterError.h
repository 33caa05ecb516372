#pragma once

namespace metersim {

// The two-digit codes of the error answers ("%01!42..."). The program only
// gives 62 a meaning of its own; the others stand for what a meter refuses.
enum class MeterError {
    None = 0,
    UnknownCommand = 40,   // a command this meter does not know
    BadFields = 41,        // fields of the wrong length or not digits, first register after last, bad clock digits
    NoSuchRegister = 42,   // a register outside the meter's address space
    ReadOnly = 43,         // a write to a measured value, the unit configuration or the log memory
    TooMany = 44,          // more registers than one frame or the monitor set may hold
};

} // namespace metersim
