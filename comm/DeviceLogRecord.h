#pragma once

#include <QString>
#include <optional>
#include <string_view>

// One record of the QZ2E's log memory, from the answer to its block read:
// twenty registers from position 6 to 85.

// The record as the read-out view lists it: date and time, active, reactive
// and apparent energy, L1..L3 current, L1..L3 voltage and the counter,
// joined by ",". A slot without an entry (a date or time that is not valid,
// or an answer too short to hold a record) gives "--/--/-- --:--:--"
// followed by ",----" ten times. None when a register is no number: the
// answer is refused.
std::optional<QString> DecodeDeviceLogRecord(std::string_view answer);

// The record's date and time as "yy/mm/dd hh:mm:ss" in out; false, and out
// untouched, when they are not a valid date and time.
bool FormatDeviceLogTime(std::string_view answer, QString& out);
