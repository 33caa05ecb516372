#pragma once

#include "settings/ItemTextTable.h"

#include <QByteArray>
#include <QString>

// Project files (.odv): the settings of one QZ5P station and its expansion
// units as text. A header line "model code,station,highest expansion unit"
// is followed by one "key,value" line per item: per-unit items once for each
// unit 0..7 (key "CT_Type_3" for unit 3), station items once (bare key), in
// the order of the item codes. Lines starting with ";" are comments.
//
// The values are the texts of the terminal settings view's value table;
// each key has a check that the writer applies (a value outside the item's
// choices or range is written empty) and a reader step (a value out of range
// becomes the nearer bound). A value is taken only when it is a plain
// decimal number.
namespace ProjectFile {

inline constexpr const char* kFilter = "ODV Files (*.odv)";
inline constexpr const char* kSuffix = "odv";
// A larger file is no project file of this program (one holds 218 short lines).
inline constexpr qint64 kMaxBytes = 1024 * 1024;
inline constexpr int kLastStation = 99;
inline constexpr int kLastExpansionUnit = 7;

struct Header {
    int modelCode = 0;       // ModelCode of the station's type, 0 for none
    int station = 0;         // 1..99
    int expansionCount = 0;  // the highest expansion unit, 0..7
};

// The bytes of a file for the table, CR LF line ends. With qz5pLog the
// logging period takes the QZ5P's choices (0, 1, 5, 10, 15, 30, 60 min),
// else the indexes 0..6 of the other models.
QByteArray Format(const ItemTextTable& table, const Header& header, bool qz5pLog = true);

enum class Error {
    None,
    Missing,      // no file of that name
    Unreadable,   // it cannot be opened or read
    TooLarge,     // over kMaxBytes
    NotProject,   // no valid header, or not text
    WriteFailed,  // the new file could not be written; the old one is unchanged
};

struct Loaded {
    Header header;
    ItemTextTable table;  // every entry the file holds; the rest empty
};

// Reads the bytes of a file; Error::NotProject for an empty or binary file
// or a refused header. Accepts CR LF, LF and CR line ends and a UTF-8
// byte-order mark.
Error Parse(const QByteArray& bytes, Loaded* loaded);

// Reads and parses a file; nothing is written to it.
Error Read(const QString& path, Loaded* loaded);

// Writes the bytes in place of the file at once (a temporary file in the
// same folder renamed over it): a failure leaves the old file as it was.
Error Write(const QString& path, const QByteArray& bytes);

// The text that the writer puts for the value of a code and unit; empty
// when the code has no key.
QString WrittenValue(const ItemTextTable& table, int code, int unit, bool qz5pLog = true);

}  // namespace ProjectFile
