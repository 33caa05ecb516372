#pragma once

#include "model/StationRecord.h"

#include <QString>
#include <span>

// The column layouts of the log lines, one per meter model and, for the
// QZ5P, per unit kind and wiring. A layout fixes the column titles of the
// fourth header line, the value cells of an answered poll and the error
// cells of a failed one, which therefore always agree.

// How a value cell is written; every cell begins with a comma.
enum class CellFormat {
    Fixed1,   // ",%.1f", an exact 0.0 as ",0"
    Fixed2,   // ",%.2f", likewise
    Fixed3,   // ",%.3f", likewise
    Integer,  // ",%d" of the value cut toward zero
    OnOff,    // ",ON" for a state that is not 0, else ",OFF"
};

// The records a line is made of: the logged unit's own record and its
// station's (the main unit's) record, the same one for every model but the
// QZ5P, and the currency whose rate the charge of some layouts takes.
struct LayoutInput {
    const StationRecord& unit;
    const StationRecord& main;
    int currency = 0;
};

struct LogColumn {
    int titleId;  // string of the column title
    CellFormat format;
    double (*value)(const LayoutInput& input);
};

struct LogLayout {
    const char* name;
    int timeTitleId;                     // title of the time-stamp column
    std::span<const LogColumn> columns;  // the value columns
    bool pulseUnitTitle = false;         // the QZ6C pulse: its one title is the pulse unit's name
};

// The layout of a line of station's unit: by the station type of the main
// record and, for a QZ5P, by the unit's kind and its wiring (SYST).
const LogLayout& ChooseLogLayout(const StationRecord& main, const StationRecord& unitRecord, int unit);

// The value cells of a line, in the column order of the layout.
QString FormatLogValues(const LogLayout& layout, const LayoutInput& input);
// One ",Error" per value column.
QString FormatErrorValues(const LogLayout& layout);
// "'" followed by the column titles (time stamp first) joined by ",", in
// the current language.
QString LogTitleLine(const LogLayout& layout, const StationRecord& main);

// One cell as the format writes it. An Integer cell whose value has no
// integer (NaN, infinite or beyond 64 bits) reads ",Error".
QString FormatCell(CellFormat format, double value);

// The name of a QZ6C pulse meter's unit by its code: "CNT", "l", "kl", "m3";
// a code outside them names a plain count.
QString PulseUnitName(double code);

// Every layout, for tests and tables.
std::span<const LogLayout* const> AllLogLayouts();
