#pragma once

#include "graphs/csvwindow/CsvGraphCodes.h"

#include <QString>

// One column of a loaded CSV file, as the item list offers it.
struct CsvColumnItem {
    QString name;             // title as read (RQX: the field of the title line)
    QString code;             // RQX register code; empty for log files
    int column = 0;           // list column of the item
    int kind = kCsvNotGraphable;
    int subKind = -1;         // power: 0 kW, 1 kvar, 2 kVA; counts and digital values of RQX files: channel
    int difference = 0;       // RQX: the column already holds differences
    int listed = 0;           // offered in the item list
};
