#include "comm/DeviceLogRecord.h"

#include "comm/AnswerFields.h"
#include "model/NumberFormat.h"

#include <array>
#include <optional>
#include <string>

namespace {

constexpr int kRecordEnd = 86;  // the registers end at position 85
constexpr int kFieldsAfterTime = 10;

enum class Enc { Word, DoubleWord };

struct ValueField {
    Enc enc;
    int pos;
    double divisor;
    int decimals;  // -1: an integer
};

// In the order of the device-log CSV header.
constexpr ValueField kValueFields[kFieldsAfterTime] = {
    {Enc::DoubleWord, 18, 100, 2},  // integrated active energy
    {Enc::DoubleWord, 26, 100, 2},  // integrated reactive energy
    {Enc::DoubleWord, 34, 100, 2},  // integrated apparent energy
    {Enc::Word, 66, 10, 1},         // L1 current
    {Enc::Word, 70, 10, 1},         // L2 current
    {Enc::Word, 74, 10, 1},         // L3 current
    {Enc::DoubleWord, 42, 10, 1},   // L1 voltage
    {Enc::DoubleWord, 50, 10, 1},   // L2 voltage
    {Enc::DoubleWord, 58, 10, 1},   // L3 voltage
    {Enc::DoubleWord, 78, 1, -1},   // counter
};

QString EmptyRecord()
{
    QString row = QStringLiteral("--/--/-- --:--:--");
    for (int i = 0; i < kFieldsAfterTime; ++i)
        row += QStringLiteral(",----");
    return row;
}

QString TwoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

std::optional<QString> FieldText(const ValueField& field, std::string_view answer)
{
    const std::optional<std::int32_t> raw =
        field.enc == Enc::Word ? WordAt(answer, field.pos) : DoubleWordAt(answer, field.pos);
    if (!raw)
        return std::nullopt;
    if (field.decimals < 0)
        return QString::number(*raw);
    // QString::number formats in the C locale and rounds as printf does.
    return QString::number(*raw / field.divisor, 'f', field.decimals);
}

struct LogTime {
    int year, month, day, hour, minute, second;
};

// The BCD fields of the record's date and time; none when one is no number.
std::optional<LogTime> ReadLogTime(std::string_view answer)
{
    constexpr int kPositions[] = {8, 6, 12, 10, 16, 14};  // year, month, day, hour, minute, second
    std::array<int, std::size(kPositions)> fields{};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::optional<int> field = BcdAt(answer, kPositions[i]);
        if (!field)
            return std::nullopt;
        fields[i] = *field;
    }
    return LogTime{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]};
}

bool IsValid(const LogTime& t)
{
    return t.second >= 0 && t.second <= 59 && t.minute >= 0 && t.minute <= 59 && t.hour >= 0 && t.hour <= 23
           && t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= DaysInMonth(t.month, t.year);
}

}  // namespace

bool FormatDeviceLogTime(std::string_view answer, QString& out)
{
    const std::optional<LogTime> t = ReadLogTime(answer);
    if (!t || !IsValid(*t))
        return false;
    out = TwoDigits(t->year) + u'/' + TwoDigits(t->month) + u'/' + TwoDigits(t->day) + u' ' + TwoDigits(t->hour)
          + u':' + TwoDigits(t->minute) + u':' + TwoDigits(t->second);
    return true;
}

std::optional<QString> DecodeDeviceLogRecord(std::string_view answer)
{
    std::string record(answer);
    if (const auto cr = record.find('\r'); cr != std::string::npos)
        record.erase(cr, 1);
    if (record.size() < static_cast<std::size_t>(kRecordEnd))
        return EmptyRecord();
    // Every register must be a number, also those of an erased slot.
    if (!ReadLogTime(record))
        return std::nullopt;
    std::array<QString, kFieldsAfterTime> cells;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        std::optional<QString> text = FieldText(kValueFields[i], record);
        if (!text)
            return std::nullopt;
        cells[i] = std::move(*text);
    }
    QString row;
    if (!FormatDeviceLogTime(record, row))
        return EmptyRecord();
    for (const QString& cell : cells)
        row += u',' + cell;
    return row;
}
