#pragma once

#include <QString>

// The ranges and decimals of the typed setting values, by the control id of
// the edit that holds them. Each normaliser returns the text checked and
// printed by FormatInRange: a blank text stays empty; a value out of range
// becomes the nearer bound with clamp, the empty text without; the result
// has the decimals of the item. An id without a range has empty bounds.
//
// The ranges of some items depend on the face the form shows and, for the
// CT-1 current, on the apply mode and the station's model.
struct NormalizeContext {
    int face = 0;            // the front panel's VeltraType
    int applyMode = 0;       // ApplyMode: 0 one station, 1 group, 2 all stations
    int stationType = 0;     // StationType of the station shown (one station)
    int ct1Maximum = 4000;   // the largest CT-1 current of the layout (group, all stations)
};

// The general value edits 1639..1666.
QString NormalizeItemValue(int id, const QString& text, bool clamp, const NormalizeContext& context);
// The rate edits 1743..1748.
QString NormalizeRateValue(int id, const QString& text, bool clamp, int face);
// The analog unit's scaling limits 2222..2225.
QString NormalizeScalingValue(int id, const QString& text, bool clamp);
// The pulse unit's prescales 2274, 2275.
QString NormalizePrescaleValue(int id, const QString& text, bool clamp);
// The demand alarm edits 2293..2295; always clamps.
QString NormalizeDemandValue(int id, const QString& text);
