#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <cstdint>

// How the measurement database holds its times, for the recorder that
// writes them and the graph side that reads them: text whose order is time
// order, so that ranges, max and min compare correctly as text.
//   Daily rows:   "YYYY-MM-DD HH:MM:SS", the local time of the record
//   Monthly rows: "YYYY-MM-DD", the local date of the day
// Digits only, whatever the user's locale.
class MeasTime
{
public:
    // A record time (seconds since 1970 UTC) as the local time of a Daily row.
    static QString OfRecord(std::int64_t time);
    // The local day of a record time, as a Monthly row holds it.
    static QString OfDay(std::int64_t time);

    // A local date and time (whole seconds), or a local date, for the
    // bounds of a query.
    static QString FromDateTime(const QDateTime& local);
    static QString FromDate(const QDate& date);

    // Either form back as a local date and time (a day at 00:00:00); an
    // invalid QDateTime for any other text.
    static QDateTime ToDateTime(const QString& text);
    static QDate ToDate(const QString& text);

    // Whether two record times fall on the same local day (year, month and day).
    static bool IsSameDay(std::int64_t a, std::int64_t b);
};
