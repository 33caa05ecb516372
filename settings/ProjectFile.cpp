/*
 * Turns a value table into the bytes of a project file and back, and moves those bytes to and from
 * disk. Both directions are driven by kRules, which gives each key its check: Format walks it to
 * write the lines, and ParseItemLine looks up a key's rule to take in a line. Reading runs from
 * Read through Parse to the header and then the item lines, filling a local Loaded that reaches
 * the caller only on success. Writing is two calls, Format for the bytes and then Write. The
 * moving-average count takes its own path, because two units share one register.
 */
#include "settings/ProjectFile.h"

#include "model/CodeSpaces.h"
#include "model/SettingItem.h"
#include "platform/CodePage.h"
#include "settings/SetTermFormState.h"
#include "settings/ValueNormalizers.h"
#include "settings/SettingScreens.h"
#include "settings/SettingValueText.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

namespace ProjectFile {
namespace {

using SI = SettingItem::Code;

// How the writer checks a value and the reader takes it.
enum class Check {
    Choices,    // the writer keeps a value among the choices; the reader takes it as read
    Item,       // NormalizeItemValue of the control
    Rate,       // NormalizeRateValue of the control
    Scaling,    // NormalizeScalingValue of the control
    Prescale,   // NormalizePrescaleValue of the control
    Demand,     // NormalizeDemandValue of the control
    LogPeriod,  // choices by the model
    PairCount,  // the unit's byte of a register shared by a pair of units
};

// One row per key. The row order is the line order of a written file, and a code without a row is
// neither written nor read. Item, Rate, Scaling, Prescale and Demand need id; Choices needs the
// list, while LogPeriod picks its list in CheckedValue.
struct KeyRule {
    int code;
    Check check;
    int id = 0;                     // the control whose range applies
    std::span<const int> choices{};
};

constexpr int kCtTypes[] = {1, 5, 50, 100, 250, 400, 600};
constexpr int kVoltageRanges[] = {1, 2};
constexpr int kPulseUnits[] = {1, 10, 100, 111, 222, 333, 555, 777, 999, 1000, 10000, 100000};
constexpr int kCountingSpeeds[] = {30, 2000, 50000};
constexpr int kZeroToThree[] = {0, 1, 2, 3};
constexpr int kZeroToFour[] = {0, 1, 2, 3, 4};
constexpr int kOffOn[] = {0, 1};
constexpr int kPointPositions[] = {1, 10, 100, 1000, 10000, 100000};
constexpr int kChannelSpeeds[] = {30, 50000};
constexpr int kQZ5PLogPeriods[] = {0, 1, 5, 10, 15, 30, 60};
constexpr int kLogIndexes[] = {0, 1, 2, 3, 4, 5, 6};

// clang-format off
constexpr KeyRule kRules[] = {
    {SI::CT_Type, Check::Choices, 0, kCtTypes},
    {SI::Current_of_CT, Check::Item, 1639},
    {SI::Voltage_range, Check::Choices, 0, kVoltageRanges},
    {SI::VT_Ratio, Check::Item, 1641},
    {SI::Current_for_time_measurement, Check::Item, 1642},
    {SI::Cutoff_current, Check::Item, 1643},
    {SI::Unit_for_pulse_output, Check::Choices, 0, kPulseUnits},
    {SI::Alarm_value, Check::Item, 1645},
    {SI::Rate_JPY, Check::Rate, 1743},
    {SI::Rate_DOLLAR, Check::Rate, 1744},
    {SI::Rate_EURO, Check::Rate, 1745},
    {SI::Rate_CNY, Check::Rate, 1746},
    {SI::Rate_CHG, Check::Rate, 1747},
    {SI::Rate_CO2, Check::Rate, 1748},
    {SI::Pre_scale, Check::Item, 1648},
    {SI::Max_counting_speed, Check::Choices, 0, kCountingSpeeds},
    {SI::Unit, Check::Choices, 0, kZeroToThree},
    {SI::Preset_value, Check::Item, 1651},
    {SI::Auto_off, Check::Item, 1652},
    {SI::Log, Check::LogPeriod},
    {SI::Initialize_Unit_Memory, Check::Choices, 0, kOffOn},
    {SI::Alarm_value_current, Check::Item, 1646},
    {SI::Stand_by_current, Check::Item, 1656},
    {SI::Stand_by_time, Check::Item, 1657},
    {SI::File_Instantaneous_value, Check::Choices, 0, kOffOn},
    {SI::File_Difference_value, Check::Choices, 0, kOffOn},
    {SI::File_Instantaneous_detailed_value, Check::Choices, 0, kOffOn},
    {SI::Number_to_average, Check::PairCount},
    {SI::Simple_measurement, Check::Choices, 0, kOffOn},
    {SI::Simple_voltage, Check::Item, 1664},
    {SI::Simple_PF, Check::Item, 1665},
    {SI::Pulse_width, Check::Item, 1666},
    {SI::CH0_Input_range, Check::Choices, 0, kZeroToThree},
    {SI::CH1_Input_range, Check::Choices, 0, kZeroToThree},
    {SI::CH0_Max_scaling_limit, Check::Scaling, 2222},
    {SI::CH1_Max_scaling_limit, Check::Scaling, 2223},
    {SI::CH0_Min_scaling_limit, Check::Scaling, 2224},
    {SI::CH1_Min_scaling_limit, Check::Scaling, 2225},
    {SI::CH0_Point_position, Check::Choices, 0, kPointPositions},
    {SI::CH1_Point_position, Check::Choices, 0, kPointPositions},
    {SI::CH0_Number_to_average, Check::Choices, 0, kZeroToFour},
    {SI::CH1_Number_to_average, Check::Choices, 0, kZeroToFour},
    {SI::CH0_Max_counting_speed, Check::Choices, 0, kChannelSpeeds},
    {SI::CH1_Max_counting_speed, Check::Choices, 0, kChannelSpeeds},
    {SI::CH0_Pre_scale, Check::Prescale, 2274},
    {SI::CH1_Pre_scale, Check::Prescale, 2275},
    {SI::Demand_Targeted_value, Check::Demand, 2293},
    {SI::Demand_Hysteresis, Check::Demand, 2294},
    {SI::Demand_Start_time, Check::Demand, 2295},
};
// clang-format on

constexpr int kUnits = ItemTextTable::kRows;
constexpr int kByteBits = 8;
constexpr int kByteMask = 0xFF;
constexpr char kComment = ';';
const QByteArray kByteOrderMark("\xEF\xBB\xBF");

const KeyRule* RuleOf(int code)
{
    const auto* row = std::find_if(std::begin(kRules), std::end(kRules), [code](const KeyRule& r) { return r.code == code; });
    return row == std::end(kRules) ? nullptr : row;
}

// A loaded file is a QZ5P's, whatever its model field holds, and so is a
// station that the writer is offered for: the ranges are those of the QZ5P
// form for one station.
RangeContext QZ5PContext()
{
    RangeContext context;
    context.face = PanelFace::QZ5P;
    context.applyMode = ApplyMode::OneStation;
    context.stationType = StationType::QZ5P;
    return context;
}

// With clamp the reader gets the nearer bound for a value out of range; without it the writer gets
// an empty text. Demand values have no such switch, so clamp does not matter to them. The checks
// that fall to the default pass the text through, which is why an unlisted choice survives loading
// and is dropped only when written.
QString Normalized(const KeyRule& rule, const QString& text, bool clamp)
{
    switch (rule.check) {
    case Check::Item: return NormalizeItemValue(rule.id, text, clamp, QZ5PContext());
    case Check::Rate: return NormalizeRateValue(rule.id, text, clamp, PanelFace::QZ5P);
    case Check::Scaling: return NormalizeScalingValue(rule.id, text, clamp);
    case Check::Prescale: return NormalizePrescaleValue(rule.id, text, clamp);
    case Check::Demand: return NormalizeDemandValue(rule.id, text);
    default: return text;
    }
}

// The whole part of a plain decimal number; none for any other text.
std::optional<qint64> WholeValue(const QString& text)
{
    const std::optional<double> value = PlainDecimalValue(text);
    // The bound keeps the cast below within qint64, where a larger double would be undefined
    // behaviour; up to 1e15 a double also holds whole numbers exactly.
    if (!value || std::fabs(*value) > 1e15)
        return std::nullopt;
    // Truncation goes towards zero: 5.7 gives 5 and -0.5 gives 0.
    return static_cast<qint64>(std::trunc(*value));
}

// Compares by number, not by spelling, so "50" and "50.0" both match the choice 50.
bool IsChoice(std::span<const int> choices, const QString& text)
{
    const std::optional<qint64> whole = WholeValue(text);
    return whole && std::find(choices.begin(), choices.end(), *whole) != choices.end();
}

// Units pair up as 0 and 1, 2 and 3, 4 and 5, 6 and 7.
int PartnerOf(int unit) { return unit % 2 == 0 ? unit + 1 : unit - 1; }

// The even unit of a pair owns the high byte and the odd unit the low byte: of 1283 (0x0503), unit
// 0 gets 5 and unit 1 gets 3.
int UnitByte(qint64 pair, int unit)
{
    return static_cast<int>(unit % 2 == 0 ? (pair >> kByteBits) & kByteMask : pair & kByteMask);
}

// --- Reading -------------------------------------------------------------------------------

QList<QByteArray> SplitLines(QByteArray bytes)
{
    // CR LF has to go first; otherwise the next replacement would make two line ends of it and put
    // an empty line after each real one.
    bytes.replace("\r\n", "\n");
    bytes.replace('\r', '\n');
    QList<QByteArray> lines = bytes.split('\n');
    // The end of the last line leaves an empty piece after it, which is no line. Empty input ends
    // up as an empty list this way.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

// The same code page that Format encodes with, so both directions must change together.
QString TextOf(const QByteArray& line)
{
    return DecodeCodePage(line, kSystemCodePage);
}

// A whole decimal integer: an optional sign and digits, nothing else.
std::optional<int> WholeInteger(const QString& field)
{
    QStringView digits(field);
    if (!digits.isEmpty() && (digits.front() == u'+' || digits.front() == u'-'))
        digits = digits.mid(1);
    // Nine digits at most keep toInt within an int, as 999999999 is below 2147483647. The explicit
    // range admits ASCII digits only, which QChar's own digit test would not ensure.
    if (digits.isEmpty() || digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    const int value = digits.toInt();
    return field.startsWith(u'-') ? -value : value;
}

// Commas in a row count as one, and a leading comma starts no field.
QStringList HeaderFields(const QString& line)
{
    QStringList fields;
    // Empty parts are dropped before trimming, so "A,,5" gives two fields, but a part made of
    // blanks stays as an empty field and holds its position.
    for (const QString& field : line.split(u',', Qt::SkipEmptyParts))
        fields.append(field.trimmed());
    return fields;
}

// The first field must hold some text but its content is not used, since the model is set to the
// QZ5P. The station is required. A count that is absent or blank leaves 0, while one that is
// present but malformed or outside 0..7 refuses the whole header.
std::optional<Header> ParseHeader(const QString& line)
{
    const QStringList fields = HeaderFields(line);
    if (fields.isEmpty() || fields[0].isEmpty())
        return std::nullopt;
    Header header;
    header.modelCode = ModelCode::QZ5P;
    const std::optional<int> station = fields.size() > 1 ? WholeInteger(fields[1]) : std::nullopt;
    if (!station || *station < 1 || *station > kLastStation)
        return std::nullopt;
    header.station = *station;
    if (fields.size() > 2 && !fields[2].isEmpty()) {
        const std::optional<int> count = WholeInteger(fields[2]);
        if (!count || *count < 0 || *count > kLastExpansionUnit)
            return std::nullopt;
        header.expansionCount = *count;
    }
    return header;
}

// The key without an "_u" suffix of a unit 0..7 and that unit; -1 without one.
int TakeUnitSuffix(QString* key)
{
    for (int unit = 0; unit < kUnits; ++unit) {
        const QString suffix = QStringLiteral("_%1").arg(unit);
        // Only the first occurrence is tested, and it must end the key: "CT_Type_3" is cut to
        // "CT_Type" and gives 3. The key is left untouched when no suffix fits.
        const qsizetype at = key->indexOf(suffix);
        if (at >= 0 && at == key->size() - suffix.size()) {
            key->chop(suffix.size());
            return unit;
        }
    }
    return -1;
}

// Puts a unit's moving-average count into its byte of the pair's register,
// keeping the partner's byte; the partner's row gets the new register only
// when it holds one, so that a unit the file leaves empty stays empty.
void StorePairCount(ItemTextTable* table, int unit, const QString& value)
{
    const std::optional<qint64> count = WholeValue(value);
    // A count that is missing, negative or over 255 empties this unit's row only; the partner
    // keeps its register.
    if (!count || *count < 0 || *count > kByteMask) {
        table->Set(unit, SI::Number_to_average, QString());
        return;
    }
    const int partner = PartnerOf(unit);
    const QString partnerText = table->At(partner, SI::Number_to_average);
    const QString ownText = table->At(unit, SI::Number_to_average);
    // Each row of a pair holds the whole register, so the partner's text is the first choice for
    // the byte to keep. For the counts 5 for unit 0 and 3 for unit 1, the first line finds both
    // rows empty and stores 5 << 8 = 1280 for unit 0. The second line starts from 1280, keeps its
    // high byte and stores 1283 in both rows.
    const qint64 base = WholeValue(partnerText.isEmpty() ? ownText : partnerText).value_or(0);
    const qint64 pair = unit % 2 == 0 ? (base & kByteMask) | (*count << kByteBits) : (base & (kByteMask << kByteBits)) | *count;
    table->Set(unit, SI::Number_to_average, QString::number(pair));
    if (!partnerText.isEmpty())
        table->Set(partner, SI::Number_to_average, QString::number(pair));
}

// Takes the text before the first comma as the key and the next field as the value; further fields
// are ignored. A line with an empty or unknown key is skipped without an error, so it does not
// stop the rest of the file from loading.
void ParseItemLine(const QString& line, ItemTextTable* table)
{
    const QStringList fields = line.split(u',');
    QString key = fields[0].trimmed();
    if (key.isEmpty())
        return;
    QString value = fields.size() > 1 ? fields[1].trimmed() : QString();
    // The suffix has to come off before the lookup, because the item keys carry no unit.
    int unit = TakeUnitSuffix(&key);
    const int code = SettingItem::FromKey(key.toStdString());
    const KeyRule* rule = RuleOf(code);
    if (!rule)
        return;
    // A per-unit key without a unit is the main unit's.
    if (unit < 0)
        unit = 0;
    // Text that is no plain number counts as an empty value, and the entry is still stored, as
    // empty.
    if (!IsPlainDecimal(value))
        value.clear();
    // Must branch off before the plain Store below, which would put a single unit's count where
    // the table expects the register of the pair.
    if (rule->check == Check::PairCount) {
        StorePairCount(table, unit, value);
        return;
    }
    if (!value.isEmpty())
        value = Normalized(*rule, value, true);
    table->Store(unit, code, value);
}

// --- Writing ---------------------------------------------------------------------------------

QString CheckedValue(const KeyRule& rule, const QString& text, bool qz5pLog, int unit)
{
    // An empty entry stays empty and never reaches the normalizers.
    if (text.isEmpty())
        return {};
    switch (rule.check) {
    // The text is written as it stands, not as the number it was compared by.
    case Check::Choices: return IsChoice(rule.choices, text) ? text : QString();
    case Check::LogPeriod: return IsChoice(qz5pLog ? std::span<const int>(kQZ5PLogPeriods) : kLogIndexes, text) ? text : QString();
    // The table holds the pair's register but the file holds one unit's count; StorePairCount puts
    // the two together again on reading.
    case Check::PairCount: {
        const std::optional<qint64> pair = WholeValue(text);
        return pair ? QString::number(UnitByte(*pair, unit)) : QString();
    }
    case Check::Demand: return Normalized(rule, text, true);
    default: return Normalized(rule, text, false);
    }
}

}  // namespace

QString WrittenValue(const ItemTextTable& table, int code, int unit, bool qz5pLog)
{
    const KeyRule* rule = RuleOf(code);
    if (!rule)
        return {};
    // Station items live in row 0 whatever unit is asked for. The unit itself is still passed on,
    // since a pair count needs it to select its byte.
    const int row = SettingItem::IsPerUnit(code) ? unit : 0;
    return CheckedValue(*rule, table.At(row, code).trimmed(), qz5pLog, unit);
}

QByteArray Format(const ItemTextTable& table, const Header& header, bool qz5pLog)
{
    QString text = QStringLiteral("%1,%2,%3\r\n").arg(header.modelCode).arg(header.station).arg(header.expansionCount);
    for (const KeyRule& rule : kRules) {
        const QString key = QString::fromLatin1(SettingItem::KeyOf(rule.code));
        if (!SettingItem::IsPerUnit(rule.code)) {
            text += key + u',' + WrittenValue(table, rule.code, 0, qz5pLog) + QStringLiteral("\r\n");
            continue;
        }
        // All the unit rows are written, whatever expansion count the header gives, and an empty
        // value still gets its line.
        for (int unit = 0; unit < kUnits; ++unit)
            text += QStringLiteral("%1_%2,").arg(key).arg(unit) + WrittenValue(table, rule.code, unit, qz5pLog)
                    + QStringLiteral("\r\n");
    }
    return EncodeCodePage(text, kSystemCodePage);
}

Error Parse(const QByteArray& bytes, Loaded* loaded)
{
    QByteArray content = bytes;
    // Removed before anything else, because a comment on the first line would not be seen as one
    // with the mark in front of its semicolon.
    if (content.startsWith(kByteOrderMark))
        content.remove(0, kByteOrderMark.size());
    // A zero byte does not occur in the text Format writes; this also turns away UTF-16 files,
    // whose ASCII characters contain one.
    if (content.contains('\0'))
        return Error::NotProject;
    const QList<QByteArray> lines = SplitLines(content);
    qsizetype next = 0;
    // Comments may come before the header, but the first other line has to be the header: a blank
    // line there refuses the file.
    while (next < lines.size() && lines[next].startsWith(kComment))
        ++next;
    const std::optional<Header> header = ParseHeader(next < lines.size() ? TextOf(lines[next]) : QString());
    if (!header)
        return Error::NotProject;
    Loaded result;
    result.header = *header;
    // Starts after the header line. A comment needs its semicolon as the very first byte of the
    // line.
    for (++next; next < lines.size(); ++next)
        if (!lines[next].startsWith(kComment))
            ParseItemLine(TextOf(lines[next]), &result.table);
    *loaded = std::move(result);
    return Error::None;
}

Error Read(const QString& path, Loaded* loaded)
{
    QFile file(path);
    if (!file.exists())
        return Error::Missing;
    if (!file.open(QIODevice::ReadOnly))
        return Error::Unreadable;
    // Checked before reading so that an oversized file is not loaded into memory.
    if (file.size() > kMaxBytes)
        return Error::TooLarge;
    // Asking for one byte more than allowed shows when the file holds more than size() reported,
    // for instance because it grew in the meantime; the second size check catches that.
    const QByteArray bytes = file.read(kMaxBytes + 1);
    // A failed read can return few or no bytes, which Parse would report as NotProject, so the
    // device's error is asked first.
    if (file.error() != QFileDevice::NoError)
        return Error::Unreadable;
    if (bytes.size() > kMaxBytes)
        return Error::TooLarge;
    return Parse(bytes, loaded);
}

Error Write(const QString& path, const QByteArray& bytes)
{
    // Opened without the Text flag, so the CR LF ends from Format reach the disk unchanged. The
    // target is replaced only by commit; leaving earlier discards the temporary file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Error::WriteFailed;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return Error::WriteFailed;
    }
    // Errors may surface only here, when buffered data is flushed and the file renamed, so the
    // result of commit decides.
    return file.commit() ? Error::None : Error::WriteFailed;
}

}  // namespace ProjectFile
