#pragma once

#include <QString>

// The text rules that the front-panel formatters share: reading the number at
// the start of a text, the two-decimal format, and right-aligning a reading
// onto a row of digit cells with its decimal point.
class CValueText
{
public:
    // A text right-aligned onto cells: the characters without any ".", and the
    // 1-based position the first "." had in the aligned text (0 for none).
    struct Aligned
    {
        QString text;
        int point = 0;
    };

    // The number at the start of text after leading blanks (sign, digits, one
    // point); 0 when it starts with none, +-infinity beyond the double range.
    static double Val(const QString& text);

    // A text that is a plain decimal number, rounded to hundredths (halves away
    // from zero) with exactly two decimals; any other text unchanged.
    static QString FormatTwoDecimals(const QString& text);

    // The value right-aligned onto n cells (n + 1 characters when it holds a
    // point, which then marks the cell on its left).
    static Aligned Align(const QString& value, int cells);

    // The last n characters of n fill characters followed by text.
    static QString RightPadded(const QString& text, int n, QChar fill = u' ');

    // Splits a text with a point into its characters without points and the
    // 1-based position of the first point.
    static Aligned SplitPoint(const QString& text);
};
