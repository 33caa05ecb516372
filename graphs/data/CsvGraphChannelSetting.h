#pragma once

#include <QString>

// The settings of one channel (CH0 or CH1) of the CSV graph.
struct CsvGraphChannelSetting {
    int m_cumulative = 0;        // CNT_CALC: how count values are summed (0 cumulative)
    int m_countGraphType = 0;    // CNT_TYPE: 0 bar, 1 line
    int m_decimals = 0;          // ANG_POINT: decimals of digital values, 0..5
    double m_analogScale = 1.0;  // 10 ^ m_decimals, the divisor of raw digital values
    double m_prescale = 1.0;     // CNT_PSCL
    QString m_countUnit;         // CNT_UNIT
    QString m_analogUnit;        // ANG_UNIT
};
