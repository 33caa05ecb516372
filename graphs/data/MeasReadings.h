#pragma once

#include <QString>
#include <QVariant>

#include <optional>

class SqliteStatement;

// What counts as a reading in a value column of the measurement tables, the
// same for every way of reading them (one query per slot, or a whole day
// at once), so that the two ways give the same series on any database:
//
// - A reading is a finite number stored as a number (SQLite's INTEGER or
//   REAL). Text and blobs are not numbers, whatever they begin with ('12abc'
//   is no 12, '12' no 12 either), and neither are NULL or an infinity: each
//   is no reading, like a missing row.
// - Rows of one MeasTime are in the order of their rowid (IndexID), so that
//   the first and the last reading of a range are one row each, and the
//   sums of an average are added in one order.
//
// The database's own AVG would read text by its leading digits and add in
// whatever order it scans; averages are therefore summed from the rows
// (CReadingAverages).

// The reading of a field, or none; of a column of a statement's row, read
// in place (CAdoConnection::ReadRows).
std::optional<double> MeasReading(const QVariant& field);
std::optional<double> MeasReading(const SqliteStatement& row, int column);

// The SQL condition that holds for the rows whose column is a reading.
QString ReadingCondition(const QString& column);

// The SQL order of rows by time, direction "ASC" or "DESC".
QString ReadingOrder(const char* direction);
