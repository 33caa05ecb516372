#pragma once

#include <QString>

// The names under which the save dialog copies the temporary logs. A name
// that the user typed stays inside the chosen folder: it may not hold a
// path separator, be "." or "..", or hold a character that a file name on
// common file systems may not hold (control characters and < > : " | ? *,
// which the disks and shares these files go to refuse).

enum class NameProblem {
    None,
    Empty,
    Separator,     // "/" or "\"
    DotName,       // "." or ".."
    BadCharacter,  // a control character or one of < > : " | ? *
    TooLong,       // more than a file name's 255 bytes
};

NameProblem CheckSaveFileName(const QString& name);

// A group's name as the name of its sub-folder: every character that a
// file name may not hold becomes "_", and so does every dot of a name made
// of dots only; an empty name becomes "_". Never more than 255 bytes.
QString CleanFolderName(const QString& name);

// "NO5.csv": the default name of a station's copy.
QString StationFileName(int station);
// "NO*.csv": the default name pattern of a group's copies.
QString GroupFilePattern();
// A group's name pattern for one station: every "*" becomes the number.
QString GroupFileName(const QString& pattern, int station);
// A QZ5P unit's name: every occurrence of the name's last four characters
// (the whole name when it is shorter) becomes "(M)" (unit 0) or "(<unit>)",
// and the four characters follow once more: "NO5.csv" gives "NO5(M).csv"
// and "NO5(3).csv", "a.csv.csv" gives "a(M)(M).csv".
QString UnitFileName(const QString& name, int unit);
