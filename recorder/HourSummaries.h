#pragma once

#include <QString>

class CAdoConnection;

// The hour and day summaries of the units' Daily tables (MeasurementSchema's
// HourSummary and DaySummary). A month's graph of a counter reads a
// summarised day's (or hour's) first reading and its closing one instead of
// every row of it; that holds only where every step counts whole, so a span
// is summarised, column by column, only where its values never went down,
// each a number at a time in the recorder's form, and each rise took some
// time. Whether the rule of the counter counts the span whole is the graph's
// to judge, from the span's highest rate.
//
// A summary spans the rows of its own hour (day) and the first row after
// it, which closes it, never more, whatever order the rows came in. The
// recorder writes an hour's summary once a row after the hour exists, so
// every hour the ring holds whole gets one whatever its number of rows, and
// a day's once its hours are summarised. A row written into a summarised
// span (the clock was set back, a record came late) or one the ring
// overwrites out of time order makes the summaries that hold it go; the
// hour it lies in is summarised again once it is closed.
namespace HourSummaries {

// The hour ("YYYY-MM-DD HH:00:00") and the day ("YYYY-MM-DD") that a Daily
// row's MeasTime lies in.
QString HourOf(const QString& measTime);
QString DayOf(const QString& measTime);

// Summarises the hour that starts at hourStart of Daily<n>, closed by its
// first row after the hour, where the ring holds the hour whole, and lets go
// of the summaries of hours the ring no longer holds. False when the
// database failed.
bool WriteHour(CAdoConnection& db, int n, const QString& hourStart);
// Summarises day ("YYYY-MM-DD") of Daily<n> from its hour summaries, column
// by column where they follow each other from the day's first row to the
// one that closes it. False when the database failed.
bool WriteDay(CAdoConnection& db, int n, const QString& day);

// The row at oldTime of Daily<n> is about to be overwritten by the ring:
// where it is not the ring's oldest (the clock was set back), the summaries
// that hold it go. False when the database failed.
bool ForgetOverwrittenRow(CAdoConnection& db, int n, const QString& oldTime);

// A row at measTime was written into Daily<n>: the summaries it changes go,
// and the hour and day it closes (the one of the row before it, or its own
// where a later row closes that already) are summarised. A database without
// the summary tables (made by an older program, not yet brought up to the
// schema) has none to keep. False when the database failed.
bool RowWritten(CAdoConnection& db, int n, const QString& measTime);

} // namespace HourSummaries
