#pragma once

#include <QString>

// The ranges and decimals of the typed setting values, and the check that
// brings a typed text into them: a value outside the range becomes the
// nearer bound (clamp) or the empty text (no clamp), digits beyond the
// item's decimals are dropped, a blank text stays empty. Only a plain
// decimal number counts as a number: "inf", "nan", hexadecimal and
// exponents count as no number, that is as 0, never as a huge value.
// None of these needs a view: the project files use them as well.

// What the range of an edit depends on.
struct RangeContext {
    int face = 0;        // the front panel's face (PanelFace)
    int applyMode = 0;   // ApplyMode
    int stationType = 0; // the type of the station the form is laid out for
    int ct1Maximum = 4000;
};

struct ValueRange {
    QString minimum;
    QString maximum;  // its decimals are the item's
};

// The check of one text against a range.
QString NormalizeInRange(const QString& text, const ValueRange& range, bool clamp);

// The general value edits (1639 .. 1666); the text unchanged for another id.
QString NormalizeItemValue(int id, const QString& text, bool clamp, const RangeContext& context);
// The rate edits 1743..1748 of one station and 2080..2086 of all stations
// or a group; the text unchanged for another id.
QString NormalizeRateValue(int id, const QString& text, bool clamp, int face);
// The QZ5P channel and demand edits; empty bounds for another id.
QString NormalizeScalingValue(int id, const QString& text, bool clamp);
QString NormalizePrescaleValue(int id, const QString& text, bool clamp);
QString NormalizeDemandValue(int id, const QString& text);

// A calendar field (0 year, 1 month, 2 day, 3 hour, 4 minute) as two
// digits in its range; the day within the month of the year and month
// texts. An empty field becomes "00".
QString NormalizeCalendarField(int field, const QString& text, const QString& year, const QString& month);
