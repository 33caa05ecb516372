#include "comm/DeviceLogRecord.h"

#include "comm/AnswerFields.h"
#include "model/NumberFormat.h"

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

QString FieldText(const ValueField& field, std::string_view answer)
{
    const std::int32_t raw = field.enc == Enc::Word ? WordAt(answer, field.pos) : DoubleWordAt(answer, field.pos);
    if (field.decimals < 0)
        return QString::number(raw);
    // QString::number formats in the C locale and rounds as printf does.
    return QString::number(raw / field.divisor, 'f', field.decimals);
}

}  // namespace

bool FormatDeviceLogTime(std::string_view answer, QString& out)
{
    // The BCD digits read as decimal numbers, just as they are written.
    const int year = DecimalAt(answer, 8, 2);
    const int month = DecimalAt(answer, 6, 2);
    const int day = DecimalAt(answer, 12, 2);
    const int hour = DecimalAt(answer, 10, 2);
    const int minute = DecimalAt(answer, 16, 2);
    const int second = DecimalAt(answer, 14, 2);
    const bool valid = second >= 0 && second <= 59 && minute >= 0 && minute <= 59 && hour >= 0 && hour <= 23
                       && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(month, year);
    if (!valid)
        return false;
    out = TwoDigits(year) + u'/' + TwoDigits(month) + u'/' + TwoDigits(day) + u' ' + TwoDigits(hour) + u':'
          + TwoDigits(minute) + u':' + TwoDigits(second);
    return true;
}

QString DecodeDeviceLogRecord(std::string_view answer)
{
    std::string record(answer);
    if (const auto cr = record.find('\r'); cr != std::string::npos)
        record.erase(cr, 1);
    QString row;
    if (record.size() < static_cast<std::size_t>(kRecordEnd) || !FormatDeviceLogTime(record, row))
        return EmptyRecord();
    for (const ValueField& field : kValueFields)
        row += u',' + FieldText(field, record);
    return row;
}
