/*
 * Turns a reading into seven-segment cells, one formatter per face. Each starts with dark cells
 * and returns them unchanged when offline. Online it aligns the text, lets the mode replace the
 * text, the point or both, and hands the result to fillCells, which looks up the codes and sets
 * the point. Alarm and unit patterns skip fillCells and return early. Where the sub-display shows
 * part of the reading or its unit, the outcome also carries the mode and text for it.
 */
#include "controls/frontpanel/CValueFormatter.h"

#include "controls/frontpanel/CSegmentCodes.h"
#include "controls/frontpanel/VeltraEnums.h"

namespace {

using Aligned = CValueText::Aligned;
using LetterSet = CSegmentCodes::LetterSet;

constexpr int kSixCells = 6;
constexpr int kQZ9HCells = 8;
constexpr int kQZ2ECells = 12;
constexpr int kQZ2ERowCells = 4;
constexpr int kQZ2ECountDigits = 16;
constexpr int kQZ2EHalfDigits = 8;
constexpr int kQZ5PCells = 7;

constexpr double kYenLimit = 999999;
constexpr double kQZ6CDollarLimit = 99999.9;
constexpr double kQZ6DDollarLimit = 9999.99;
// Six cells hold two decimals up to 9999.99 and one decimal up to 99999.9. Above that the reading
// is scaled to MWh, where 9999999.99 kWh still fits as 9999.99.
constexpr double kKwhTwoDecimalsBelow = 10000;
constexpr double kKwhOneDecimalUpTo = 99999.99;
constexpr double kEnergyUpTo = 9999999.99;
// Eight cells hold two decimals up to 999999.99; from 1000000 on there is room for one.
constexpr double kQZ2ETwoDecimalsBelow = 1000000;

const QString kDashes = QStringLiteral("------");
const QString kAlarmDigits = QStringLiteral("999");
const QString kSubDisplayZeros = QStringLiteral("000");

// Cells first..first+count-1 from the aligned characters; a missing
// character is a blank cell, and the point lights the cell left of it.
void fillCells(std::vector<uint16_t>& cells, int first, int count, const Aligned& aligned, LetterSet letters)
{
    // The cells must already reach first + count, which blank() ensures for the callers here.
    // Characters beyond count are ignored.
    for (int i = 0; i < count; ++i) {
        const QChar c = i < aligned.text.size() ? aligned.text[i] : QChar(u' ');
        uint16_t code = CSegmentCodes::SevenSegment(c, letters);
        // The point is a 1-based position in the text before the point was taken out. For "12.34"
        // it is 3, which matches i = 1, the cell of the "2". Values below 2 light no point, so 0
        // serves as "none".
        if (i + 2 == aligned.point)
            code |= CSegmentCodes::kSevenPoint;
        cells[size_t(first + i)] = code;
    }
}

std::vector<uint16_t> sixCells(const CSegmentCodes::SixCells& pattern)
{
    return {pattern.begin(), pattern.end()};
}

Aligned dashes() { return {kDashes, 0}; }

// All cells dark: what every formatter shows offline.
CValueFormatter::Outcome blank(int cells)
{
    CValueFormatter::Outcome out;
    out.cells.assign(size_t(cells), 0);
    return out;
}

bool isQZ5P9Wh(int mode) { return mode == QZ5P_9WH || mode == QZ5P_9WH_1 || mode == QZ5P_9WH_2; }

// The label after the four digits of a calendar screen; the letter of the
// field being set blinks.
QString calendarLabel(int mode, bool blinkPhase)
{
    // The label fills the second row of four cells after the four digits. The third row gets no
    // characters, and fillCells leaves it blank.
    switch (mode) {
    case QZ2E_S_CAL_Year: return QStringLiteral("   y");
    case QZ2E_S_CAL_Mon: return blinkPhase ? QStringLiteral(" m d") : QStringLiteral("   d");
    case QZ2E_S_CAL_Day: return blinkPhase ? QStringLiteral(" m d") : QStringLiteral(" m  ");
    case QZ2E_S_CAL_Hour: return blinkPhase ? QStringLiteral(" h m") : QStringLiteral("   m");
    case QZ2E_S_CAL_Min: return blinkPhase ? QStringLiteral(" h m") : QStringLiteral(" h  ");
    default: return {};
    }
}

// A range test, so it relies on the calendar modes being numbered without other modes between the
// year and the minute.
bool isCalendar(int mode) { return mode >= QZ2E_S_CAL_Year && mode <= QZ2E_S_CAL_Min; }

// Phase prefix of the QZ2E current and voltage items.
QString qz2ePhasePrefix(int mode)
{
    switch (mode) {
    case QZ2E_L1A: case QZ2E_L1V: return QStringLiteral("L1");
    case QZ2E_L2A: case QZ2E_L2V: return QStringLiteral("L2");
    case QZ2E_L3A: case QZ2E_L3V: return QStringLiteral("L3");
    default: return {};
    }
}

// Half of a sixteen-digit count over the top two rows; the bottom row marks
// which half shows.
Aligned qz2eCount(const QString& value, int countHalf)
{
    QString digits;
    int point = 0;
    if (!value.contains(u'.')) {
        digits = CValueText::RightPadded(value, kQZ2ECountDigits);
    } else {
        // One character more than the digits, since the point takes a place until SplitPoint
        // removes it. Subtracting eight moves the point into the lower half: in
        // "123456789012345.6" it is at 16, becomes 8 and lights the seventh cell of "90123456".
        const Aligned a = CValueText::SplitPoint(CValueText::RightPadded(value, kQZ2ECountDigits + 1));
        digits = a.text;
        point = a.point > 0 ? a.point - kQZ2EHalfDigits : 0;
    }
    // The dash is in the second cell of the bottom row for the upper half and in the fourth for
    // the lower. The upper half is shown without a point.
    if (countHalf == 1)
        return {digits.left(kQZ2EHalfDigits) + QStringLiteral(" -  "), 0};
    return {digits.right(kQZ2EHalfDigits) + QStringLiteral("   -"), point};
}

// Length of the sub-display part at the start of a QZ3T demand text: up to
// and including its fourth character that is not a point.
int qz3tDemandSplit(const QString& value)
{
    // Points are skipped because they take no cell on the sub-display. "D.LOG123" splits after
    // five characters into "D.LOG" and "123". With fewer than four such characters the whole text
    // goes to the sub-display.
    int counted = 0;
    for (int i = 0; i < value.size(); ++i) {
        if (value[i] == u'.')
            continue;
        if (++counted == 4)
            return i + 1;
    }
    return int(value.size());
}

} // namespace

Aligned CValueFormatter::EnergyKwh(const QString& value)
{
    const double v = CValueText::Val(value);
    QString q = CValueText::FormatTwoDecimals(value);
    // Branches on the rounded value where rounding can carry into the next
    // digit; the kWh/MWh step follows the raw value, as the sub-display does.
    const double rounded = CValueText::Val(q);
    // Seven characters are six digits and the point. A reading of 9999.996 becomes 10000.00 and
    // must take the next branch, where the cut to seven characters gives "10000.0".
    if (rounded < kKwhTwoDecimalsBelow) {
        q = CValueText::RightPadded(q, 7);
    } else if (v <= kKwhOneDecimalUpTo) {
        q = q.left(7);
    } else if (rounded <= kEnergyUpTo) {
        // k is the 1-based position of the point. Taking k - 2 characters drops the last whole
        // digit, and the new point goes before the last two that remain, which divides by 1000 and
        // cuts off the rest. "123456.78" gives k = 7, then "12345", then " 123.45".
        const int k = int(q.indexOf(u'.')) + 1;
        // Without this, a missing point would pass a negative length to left(), which returns the
        // whole string.
        if (k < 2)
            return {};
        const QString t = CValueText::RightPadded(QStringLiteral(" ") + q.left(k - 2), 6);
        q = t.left(4) + u'.' + t.mid(4, 2);
    } else {
        q.clear();
    }
    return CValueText::SplitPoint(q);
}

Aligned CValueFormatter::EnergyQZ2E(const QString& value)
{
    QString q = CValueText::FormatTwoDecimals(value);
    const double rounded = CValueText::Val(q);
    // Nine characters are eight digits and the point. "999999.99" fits exactly, while "1234567.89"
    // is cut, not rounded, to "1234567.8". Above the energy limit the text is cleared, so no
    // misleading part of a number is shown.
    if (rounded < kQZ2ETwoDecimalsBelow)
        q = CValueText::RightPadded(q, 9);
    else if (rounded <= kEnergyUpTo)
        q = q.left(9);
    else
        q.clear();
    return CValueText::SplitPoint(q);
}

CValueFormatter::NineDigits CValueFormatter::SplitNineDigits(const QString& value)
{
    QString d;
    if (!value.contains(u'.')) {
        d = CValueText::RightPadded(value, 9, u'0');
    } else {
        // Ten characters leave nine digits once the point is removed: "1234567.89" becomes
        // "123456789" and splits into "123" and "456789".
        d = CValueText::RightPadded(value, 10, u'0');
        d.remove(u'.');
    }
    return {d.left(3), d.right(6)};
}

CValueFormatter::Outcome CValueFormatter::FormatQZ6C(const Input& in)
{
    Outcome out = blank(kSixCells);
    if (!in.online)
        return out;
    // The default for modes without a rule of their own; the cases below replace it in full or in
    // part.
    Aligned aligned = CValueText::Align(in.value, kSixCells);
    const double v = CValueText::Val(in.value);
    switch (in.mode) {
    case QZ6C_JPY:
    case QZ6C_CNY:
        if (v > kYenLimit)
            aligned = dashes();
        break;
    case QZ6C_DOLLAR:
    case QZ6C_EURO:
        if (v > kQZ6CDollarLimit)
            aligned = dashes();
        break;
    case QZ6C_KWH:
        // The kWh pattern of the sub-display has no digit positions, so these zeros are not shown.
        // The call still matters, because it selects the mode whose label follows the size of the
        // reading.
        out.subDisplay = SubDisplayCall{QZ6C_KWH, kSubDisplayZeros};
        aligned = EnergyKwh(in.value);
        break;
    case QZ6C_9WH: {
        const NineDigits nine = SplitNineDigits(in.value);
        out.subDisplay = SubDisplayCall{QZ6C_9WH, nine.upper};
        // Replaces the characters but keeps the point that Align found, since SplitNineDigits
        // returns none.
        aligned.text = nine.lower;
        break;
    }
    case QZ6C_PLS:
        // Tests the last three characters, so any reading that ends in 999 shows the alarm
        // pattern.
        if (aligned.text.right(3) == kAlarmDigits) {
            out.cells = sixCells(CSegmentCodes::kAlarmPattern);
            return out;
        }
        break;
    case QZ6C_UNIT: {
        const QChar last = aligned.text.isEmpty() ? QChar(u' ') : aligned.text.back();
        // The last character is the index of the unit: "2" selects the kilolitre pattern. Anything
        // outside "0" to "3" leaves the cells dark.
        const int unit = last.unicode() - '0';
        if (unit >= 0 && unit < int(CSegmentCodes::kPulseUnitPatterns.size()))
            out.cells = sixCells(CSegmentCodes::kPulseUnitPatterns[size_t(unit)]);
        return out;
    }
    default:
        break;
    }
    fillCells(out.cells, 0, kSixCells, aligned, LetterSet::None);
    return out;
}

CValueFormatter::Outcome CValueFormatter::FormatQZ6D(const Input& in)
{
    Outcome out = blank(kSixCells);
    if (!in.online)
        return out;
    Aligned aligned = CValueText::Align(in.value, kSixCells);
    const double v = CValueText::Val(in.value);
    if ((in.mode == QZ6D_JPY && v > kYenLimit)
        || ((in.mode == QZ6D_DOLLAR || in.mode == QZ6D_EURO) && v > kQZ6DDollarLimit))
        aligned = dashes();
    fillCells(out.cells, 0, kSixCells, aligned, LetterSet::None);
    return out;
}

CValueFormatter::Outcome CValueFormatter::FormatQZ9H(const Input& in)
{
    Outcome out = blank(kQZ9HCells);
    if (!in.online)
        return out;
    Aligned aligned = CValueText::Align(in.value, kQZ9HCells);
    // The prefix takes the first two of the eight cells and the last six characters stay in place,
    // so the position of the point remains valid.
    if (in.mode == QZ9H_L1A || in.mode == QZ9H_L1V)
        aligned.text = QStringLiteral("L1") + aligned.text.right(6);
    else if (in.mode == QZ9H_L2A || in.mode == QZ9H_L2V)
        aligned.text = QStringLiteral("L2") + aligned.text.right(6);
    fillCells(out.cells, 0, kQZ9HCells, aligned, LetterSet::QZ9H);
    return out;
}

CValueFormatter::Outcome CValueFormatter::FormatQZ2E(const Input& in)
{
    Outcome out = blank(kQZ2ECells);
    if (!in.online)
        return out;
    Aligned aligned;
    if (in.mode == QZ2E_COUNT) {
        aligned = qz2eCount(in.value, in.countHalf);
    } else if (isCalendar(in.mode)) {
        aligned = {in.value + calendarLabel(in.mode, in.blinkPhase), 0};
    } else if (IsDemandMode(in.mode)) {
        aligned = CValueText::Align(in.value, kQZ2ECells);
    } else {
        // An ordinary reading uses the top two rows, eight cells as on the QZ9H face. The four
        // spaces fill the bottom row and bring the text to the length that the phase prefix below
        // counts on.
        aligned = CValueText::Align(in.value, kQZ9HCells);
        aligned.text += QString(kQZ2ERowCells, u' ');
    }
    // Overrides the general alignment above. The eight energy characters leave the bottom row to
    // the blank rule of fillCells.
    if (in.mode == QZ2E_KWH || in.mode == QZ2E_KVARH || in.mode == QZ2E_KVAH)
        aligned = EnergyQZ2E(in.value);
    const QString prefix = qz2ePhasePrefix(in.mode);
    // Keeps the last ten of twelve characters, six of the reading and the four blanks of the
    // bottom row, so the digits do not shift behind the prefix.
    if (!prefix.isEmpty())
        aligned.text = prefix + aligned.text.right(10);
    fillCells(out.cells, 0, kQZ2ECells, aligned, LetterSet::QZ2E);
    return out;
}

CValueFormatter::Outcome CValueFormatter::FormatQZ3T(const Input& in)
{
    Outcome out = blank(kSixCells);
    if (!in.online)
        return out;
    Aligned aligned = CValueText::Align(in.value, kSixCells);
    if (in.mode == QZ3T_KWH) {
        out.subDisplay = SubDisplayCall{in.mode, kSubDisplayZeros};
        aligned = EnergyKwh(in.value);
    } else if (in.mode == QZ3T_9WH) {
        const NineDigits nine = SplitNineDigits(in.value);
        out.subDisplay = SubDisplayCall{in.mode, nine.upper};
        aligned.text = nine.lower;
    } else if (in.mode == QZ3T_S_PLP) {
        if (aligned.text.right(3) == kAlarmDigits) {
            out.cells = sixCells(CSegmentCodes::kAlarmPattern);
            return out;
        }
    } else if (IsDemandMode(in.mode)) {
        // The start of the demand text goes to the sub-display and the rest to the main cells.
        // "12.34567" splits into "12.34" and "567", and the rest is aligned afresh so that its
        // point is counted from its own start.
        const int split = qz3tDemandSplit(in.value);
        out.subDisplay = SubDisplayCall{in.mode, in.value.left(split) + QStringLiteral("    ")};
        aligned = CValueText::Align(in.value.mid(split), kSixCells);
    }
    fillCells(out.cells, 0, kSixCells, aligned, LetterSet::QZ3T);
    return out;
}

CValueFormatter::Outcome CValueFormatter::FormatQZ5P(const Input& in)
{
    Outcome out = blank(kQZ5PCells);
    if (!in.online)
        return out;
    // The sign has a cell of its own in front of the six digit cells, so it is taken out before
    // alignment and uses up none of them.
    const bool negative = in.value.startsWith(u'-');
    QString unsignedValue = in.value;
    unsignedValue.remove(u'-');
    Aligned aligned;
    // Without a point, a dash inside the text survives: "12-31" does not start with one and is
    // passed on whole. With a point, every dash is removed.
    if (!in.value.contains(u'.'))
        aligned = {CValueText::RightPadded(negative ? unsignedValue : in.value, kSixCells), 0};
    else
        aligned = CValueText::Align(unsignedValue, kSixCells);
    if (IsQZ5PKwhMode(in.mode)) {
        out.subDisplay = SubDisplayCall{in.mode, kSubDisplayZeros};
        aligned = EnergyKwh(in.value);
    } else if (isQZ5P9Wh(in.mode)) {
        const NineDigits nine = SplitNineDigits(in.value);
        out.subDisplay = SubDisplayCall{in.mode, nine.upper};
        aligned.text = nine.lower;
    } else if (in.mode == QZ5P_S_PLP && aligned.text.right(3) == kAlarmDigits) {
        const auto& alarm = CSegmentCodes::kAlarmPattern;
        // The pattern has six codes for seven cells. It starts in the sign cell, and the last cell
        // stays dark.
        out.cells = {alarm[0], alarm[1], alarm[2], alarm[3], alarm[4], alarm[5], 0};
        return out;
    }
    out.cells[0] = negative ? CSegmentCodes::kSevenDash : 0;
    // Starts at cell 1, after the sign, and uses the letter codes of the QZ3T face.
    fillCells(out.cells, 1, kSixCells, aligned, LetterSet::QZ3T);
    return out;
}
