#pragma once

#include <QString>

class CAdoConnection;

// The hour summaries of the units' Daily tables (MeasurementSchema's
// HourSummary). A month's graph of a counter reads a summarised hour's
// first reading and its closing one instead of every row of it; that holds
// only where every step of the hour counts whole, so an hour is summarised,
// column by column, only where its values never went down, each a number
// at a time in the recorder's form, and each rise took some time. Whether
// the rule of the counter counts the hour whole is the graph's to judge,
// from the hour's highest rate.
//
// The recorder writes an hour's summary when the first row of a later hour
// closes it, from the rows the table holds then, and only for an hour the
// ring holds whole and that holds a dozen rows or more (logging every five
// minutes or faster): a summary of fewer would store more than it spares.
// A row written into a summarised hour (the clock was set back) makes its
// summary go.
namespace HourSummaries {

// The hour ("YYYY-MM-DD HH:00:00") that a Daily row's MeasTime lies in.
QString HourOf(const QString& measTime);

// Summarises the hour that starts at hourStart of Daily<n>, closed by its
// row at closingTime (the first after the hour), and lets go of the
// summaries of hours the ring no longer holds. False when the database
// failed.
bool WriteHour(CAdoConnection& db, int n, const QString& hourStart, const QString& closingTime);

// A row at measTime was written into Daily<n>: the summaries of the hours
// it changes go (the hour it lies in, or one that it closes sooner). False
// when the database failed.
bool ForgetChangedHours(CAdoConnection& db, int n, const QString& measTime);

} // namespace HourSummaries
