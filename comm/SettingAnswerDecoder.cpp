/*
 * Takes the fixed-position fields of setting answers apart and stores them in the application
 * object. DecodeSettingRead looks up the item's row and branches on how its value is held: clock
 * fields go in as text, the highest unit into the station's record, and the remaining kinds run
 * through RawValue and a scale. Each path tests its fields before it stores, so a refused answer
 * changes nothing. DecodeModelCode works the same way for the model code.
 */
#include "comm/SettingAnswerDecoder.h"

#include "comm/AnswerFields.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "model/NumberFormat.h"

#include <algorithm>
#include <array>

namespace {

using SI = SettingItem::Code;
using Holding = SettingItem::Holding;

struct CalendarField {
    int slot = -1;  // index of COrdovaApp::m_calendarText, -1 none
    int pos = 0;
};

// Slots of the calendar texts.
constexpr int kYear = 0, kMonth = 1, kDay = 2, kHour = 3, kMinute = 4;

// Where the BCD fields of the clock registers stand in the answer.
struct CalendarRow {
    int item;
    std::array<CalendarField, 2> fields;
};
// An item held as Calendar needs a row here, because DecodeSettingRead uses the found row at once.
// An unused second field keeps slot -1 and is skipped.
constexpr CalendarRow kCalendarRows[] = {
    {SI::Calendar_MinuteSecond, {{{kMinute, 8}, {}}}},
    {SI::Calendar_DayHour, {{{kHour, 6}, {kDay, 8}}}},
    {SI::Calendar_YearMonth, {{{kMonth, 6}, {kYear, 8}}}},
};

const CalendarRow* FindCalendarRow(int item)
{
    const auto row = std::ranges::find(kCalendarRows, item, &CalendarRow::item);
    return row == std::end(kCalendarRows) ? nullptr : &*row;
}

std::optional<double> RawValue(Holding data, int unit, std::string_view answer)
{
    std::optional<std::int32_t> raw;
    switch (data) {
    case Holding::Word: raw = WordAt(answer, 6); break;
    case Holding::DoubleWord: raw = DoubleWordAt(answer, 6); break;
    // Two units share the register: an even unit has the high byte, an odd one the low byte.
    case Holding::UnitByte: raw = HexByteAt(answer, unit % 2 == 0 ? 8 : 6); break;
    // Other holdings give 0, which counts as a value and not as a refusal.
    default: raw = 0; break;
    }
    return raw ? std::optional<double>(*raw) : std::nullopt;
}

}  // namespace

SettingReadOutcome DecodeSettingRead(COrdovaApp& app, int station, int unit, int item, std::string_view answer)
{
    SettingReadOutcome outcome;
    const SettingItem::Info* row = SettingItem::Find(item);
    if (!row || row->holding == Holding::ModelCode)
        return outcome;
    switch (row->holding) {
    case Holding::Calendar: {
        const CalendarRow* calendar = FindCalendarRow(item);
        // The digits are kept as text, but only digits are taken.
        for (const CalendarField& field : calendar->fields)
            if (field.slot >= 0 && !HexByteAt(answer, field.pos))
                outcome.refused = true;
        // A second pass, so that a bad second field also keeps the first from being stored.
        for (const CalendarField& field : calendar->fields)
            if (field.slot >= 0 && !outcome.refused)
                app.m_calendarText[static_cast<std::size_t>(field.slot)] =
                    QString::fromLatin1(TextAt(answer, field.pos, 2));
        return outcome;
    }
    case Holding::HighestUnit: {
        const std::optional<std::int32_t> highest = WordAt(answer, 6);
        if (!highest || *highest > StationTable::kLastUnit) {
            outcome.refused = true;
            return outcome;
        }
        // Kept in the record of unit 0, which holds what concerns the whole station.
        app.m_stationTable.Record(station, 0).highestUnit = *highest;
        app.m_expansionReadDone = ReadDoneState::Done;
        return outcome;
    }
    default: break;
    }
    const std::optional<double> raw = RawValue(row->holding, unit, answer);
    if (!raw) {
        outcome.refused = true;
        return outcome;
    }
    const int type = app.m_stationTable.Record(station, 0).type;
    const SettingItem::Scale scale = SettingItem::ScaleFor(*row, type);
    // A raw 1234 with divisor 10 becomes 123.4. The slot is chosen by item alone, so the next read
    // of that item for another station or unit overwrites it.
    const double value = *raw / scale.divisor;
    app.m_readValue[static_cast<std::size_t>(item)] = value;
    if (scale.decimals != SettingItem::kNoText)
        outcome.text = FormatTruncated(value, scale.decimals);
    return outcome;
}

bool DecodeModelCode(COrdovaApp& app, std::string_view answer)
{
    constexpr int kCodePos = 6;
    constexpr int kCodeDigits = 4;
    // Tested first, so that a refused answer leaves the type and the done flag as they were.
    if (!HexAt(answer, kCodePos, kCodeDigits))
        return false;
    // Hexadecimal digits that are no decimal code name no model the program knows.
    app.m_projectStationType = ModelCode::ToStationType(DecimalAt(answer, kCodePos, kCodeDigits).value_or(0));
    app.m_modelReadDone = ReadDoneState::Done;
    return true;
}
