#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QString>

// Slots of the graph series on the local wall clock. The database keeps
// MeasTime as local calendar text whose order is time order (MeasTime), so
// slot boundaries are calendar text too: a day keeps its 48 half hours on a
// day that changes to or from daylight-saving time (the hour that does not
// exist has no rows, the hour that repeats has the rows of both passes), and
// days are counted as calendar days, never as 86 400 s.

inline constexpr int kMinutesPerDay = 24 * 60;

// The slot length in minutes of a TimeUnit; 0 for an unknown unit.
int SlotMinutes(int timeUnit);
// The slots of a day for a TimeUnit (48, 24); 0 for an unknown unit.
int SlotCount(int timeUnit);

// MeasTime of a Daily row at minute minuteOfDay (0..1440) of day on the wall
// clock; 1440 is midnight of the next day.
QString DailyTimeText(QDate day, int minuteOfDay);
// MeasTime of the last second of a day on the wall clock (23:59:59).
QString DayEndText(QDate day);

// A MeasTime of a Daily row ("YYYY-MM-DD HH:MM:SS") or a Monthly row
// ("YYYY-MM-DD", its midnight) as seconds on the wall clock, counted as if
// every day had 86 400 s: what the counter rule needs to tell how long a
// step took, without the time zone's cost for every row (a step across a
// clock change is off by that hour). NaN for any other text.
double WallClockSeconds(QByteArrayView measTime);
// The seconds since its midnight of a Daily row's MeasTime; NaN for any
// other text.
double SecondsOfDay(QByteArrayView measTime);
// A local date and time on the same scale (whole seconds).
double WallClockSeconds(const QDateTime& local);
// The midnight that begins a day, on the same scale.
double WallClockSeconds(QDate day);
// Seconds on that scale as a MeasTime, and as a local date and time.
QString WallClockText(qint64 seconds);
QDateTime WallClockDateTime(qint64 seconds);
