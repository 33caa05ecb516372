#pragma once

#include <QDateTime>

#include <array>

// The display settings of one graph of the database graph window, kept
// per graph while the user pages through the set: the scale options of the
// three option columns, the scale count, the dates and the time unit.
struct GraphSlot {
    static constexpr int kOptionColumns = 3;
    static constexpr int kDefaultScaleCount = 4;
    static constexpr double kDefaultAxisMax = 100.0;
    static constexpr double kDefaultAxisMin = 0.0;

    int autoMax = 1;
    int autoMin = 1;
    int autoScaleCount = 1;
    std::array<double, kOptionColumns> axisMax{kDefaultAxisMax, kDefaultAxisMax, kDefaultAxisMax};
    std::array<double, kOptionColumns> axisMin{kDefaultAxisMin, kDefaultAxisMin, kDefaultAxisMin};
    int scaleCount = kDefaultScaleCount;
    // The day shown or the first day of a monthly range; for a demand graph
    // the start of the window as last built.
    QDateTime firstDate;
    // The last day of a monthly range; for a demand graph the window's end.
    QDateTime secondDate;
    int timeUnit = 0;
    // COLORREF (0x00BBGGRR) of the first three series.
    std::array<unsigned, kOptionColumns> colours{};
};
