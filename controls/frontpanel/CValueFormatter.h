#pragma once

#include "controls/frontpanel/CValueText.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// Turns the reading that the host formats into the seven-segment codes of a
// face's main display. Each face has its own rules on top of the shared
// right-alignment: limits shown as dashes, the control's own kWh-to-MWh step,
// the split of nine-digit energies, alarm and unit patterns, phase prefixes,
// count halves, calendar labels and demand screens.
class CValueFormatter
{
public:
    struct Input
    {
        QString value;
        int mode = 0;
        bool online = false;
        int countHalf = 0;       // QZ2E count: 1 shows the upper eight digits
        bool blinkPhase = false; // QZ2E calendar labels
    };

    // The model's sub-display text that a formatter sets before its cells.
    struct SubDisplayCall
    {
        int mode = 0;
        QString text;
    };

    struct Outcome
    {
        std::vector<uint16_t> cells;
        std::optional<SubDisplayCall> subDisplay;
    };

    // Upper three and lower six digits of a nine-digit energy.
    struct NineDigits
    {
        QString upper;
        QString lower;
    };

    static Outcome FormatQZ6C(const Input& in);
    static Outcome FormatQZ6D(const Input& in);
    static Outcome FormatQZ9H(const Input& in);
    static Outcome FormatQZ2E(const Input& in); // the QZ2E and the small QZ2E face
    static Outcome FormatQZ3T(const Input& in);
    static Outcome FormatQZ5P(const Input& in);

    // kWh shown on six cells, in MWh above 99999.99.
    static CValueText::Aligned EnergyKwh(const QString& value);
    // kWh, kvarh or kVAh on the eight QZ2E cells.
    static CValueText::Aligned EnergyQZ2E(const QString& value);
    static NineDigits SplitNineDigits(const QString& value);
};
