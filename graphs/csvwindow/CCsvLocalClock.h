#pragma once

#include <QString>
#include <QtGlobal>

// A date and time on the local wall clock, as the CSV files write them.
struct CsvDateTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool operator==(const CsvDateTime&) const = default;
};

// Local wall-clock times and seconds since 1970 (UTC), in the system's time
// zone with its daylight saving. Converting a local time is the costly step
// of reading a log, and the lines of a log come minutes and hours apart, so
// one clock remembers the start of the last hour it converted: the times of
// one hour then cost an addition.
class CCsvLocalClock
{
public:
    // The local time as seconds since 1970; daylight saving decided by the
    // system (a time that a clock change skips is moved past the change).
    static qint64 ToEpoch(const CsvDateTime& local);
    static CsvDateTime ToLocal(qint64 time);

    // strftime-style text of a time with the number fields %Y %m %d %H %M %S
    // (the only ones the graph writes; they do not depend on the locale).
    static QString Format(qint64 time, const char* format);
    // "%Y/%m/%d %H:%M:%S", the form of the first list column and the ranges.
    static QString FormatStamp(qint64 time);

    // As ToEpoch, through the remembered hour.
    qint64 Convert(const CsvDateTime& local);
    // As Format, through a remembered hour of local time: the labels of a
    // chart, a slot after the other, cost a zone lookup an hour, not a row.
    QString FormatLabel(qint64 time, const char* format);

private:
    bool InCachedHour(const CsvDateTime& local) const;
    CsvDateTime Local(qint64 time);

    CsvDateTime m_hour{};      // the remembered hour (minute and second 0)
    qint64 m_hourStart = 0;
    bool m_hourValid = false;  // the hour is cached and has no clock change in it

    CsvDateTime m_localHour{};      // the hour of local time last formatted (minute and second 0)
    qint64 m_localHourStart = 0;
    bool m_localHourValid = false;  // that hour runs 60 minutes without a clock change
};
