#pragma once

#include <QString>

// The prescale of a count channel as the settings dialog takes it from its
// field: a decimal number cut (not rounded) to three decimals on its decimal
// digits, so that "1.001" stays 1.001 and "0.0005" becomes 0.000.
class CCsvPrescale
{
public:
    static constexpr double kMinimum = 0.001;
    static constexpr double kMaximum = 100.0;
    static constexpr int kDecimals = 3;

    enum class Check { Ok, Empty, OutOfRange };

    // value gets the cut number when the check passes.
    static Check Parse(const QString& text, double* value);
    // The number cut to three decimals.
    static double Cut(double value);
};
