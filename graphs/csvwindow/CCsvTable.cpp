#include "graphs/csvwindow/CCsvTable.h"

#include "graphs/csvwindow/CCsvLocalClock.h"
#include "model/LogCellLimit.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <numeric>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Powers of ten that a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8,
                                        1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
// Digits whose integer a double holds exactly.
constexpr int kExactDigits = 15;

// The common cell "123.45" without the cost of a general conversion: up to 15
// digits with an optional point. Digits and the power of ten are both exact,
// so the one division gives the nearest double, as strtod would. Anything
// else (more digits, an exponent) gives no value; used gets the characters read.
std::optional<double> ReadPlainDecimal(std::string_view text, size_t* used)
{
    uint64_t mantissa = 0;
    int digits = 0;
    int decimals = 0;
    bool point = false;
    size_t i = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            if (++digits > kExactDigits)
                return std::nullopt;
            mantissa = mantissa * 10 + uint64_t(c - '0');
            decimals += point ? 1 : 0;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0 || (i < text.size() && (text[i] == 'e' || text[i] == 'E')))
        return std::nullopt;
    *used = i;
    return double(mantissa) / kExactPowersOfTen[decimals];
}

bool IsAscii(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

bool CCsvTable::ContainsNoCase(std::string_view text, std::string_view word)
{
    for (size_t i = 0; i + word.size() <= text.size(); ++i) {
        size_t k = 0;
        // Clearing bit 0x20 upper-cases ASCII letters; word is upper case.
        while (k < word.size() && (text[i + k] & ~0x20) == word[k])
            ++k;
        if (k == word.size())
            return true;
    }
    return false;
}

double CCsvTable::ParseCell(std::string_view cell, bool* unreadable)
{
    size_t pos = 0;
    while (pos < cell.size() && IsBlank(cell[pos]))
        ++pos;
    if (pos == cell.size())
        return kMissing;
    bool negative = false;
    if (cell[pos] == '+' || cell[pos] == '-')
        negative = cell[pos++] == '-';
    const std::string_view number = cell.substr(pos);
    size_t used = 0;
    std::optional<double> value = ReadPlainDecimal(number, &used);
    if (value && used == number.size())
        return negative ? -*value : *value;
    if (ContainsNoCase(cell, "ERROR"))
        return kMissing;
    // Digits or a point must follow: "inf", "nan" and the like are no numbers here.
    if (!value && !number.empty() && (IsDigit(number[0]) || number[0] == '.')) {
        double parsed = 0.0;
        const std::errc error = std::from_chars(number.data(), number.data() + number.size(), parsed).ec;
        if (error == std::errc())
            value = parsed;
        else if (error == std::errc::result_out_of_range)
            value = std::numeric_limits<double>::infinity();
    }
    if (!value)
        return 0.0;
    // A damaged or foreign file may hold any number; one that no meter gives
    // would only wreck the sums and the scale of the chart.
    if (!(*value < kLogCellLimit)) {
        if (unreadable)
            *unreadable = true;
        return kMissing;
    }
    return negative ? -*value : *value;
}

void CCsvTable::SetColumns(QStringList titles)
{
    m_titles = std::move(titles);
    m_items.clear();
    m_valueIndex.clear();
    m_valueWidth = 0;
    m_times.clear();
    m_rows.clear();
    m_values.clear();
    m_timeOrder.clear();
}

const CsvColumnItem* CCsvTable::ItemOfColumn(int column) const
{
    if (column < 0 || column >= int(m_items.size()))
        return nullptr;
    return &m_items[size_t(column)];
}

int CCsvTable::KindOfColumn(int column) const
{
    const CsvColumnItem* item = ItemOfColumn(column);
    return item ? item->kind : kCsvNotGraphable;
}

void CCsvTable::LayOutValues()
{
    // The graphable columns are known once the first data line comes.
    m_valueIndex.assign(size_t(ColumnCount()), -1);
    for (int column = 1; column < ColumnCount(); ++column)
        if (KindOfColumn(column) != kCsvNotGraphable)
            m_valueIndex[size_t(column)] = m_valueWidth++;
}

void CCsvTable::AddRow(qint64 time, qint64 offset, std::string_view fields)
{
    if (m_valueIndex.empty())
        LayOutValues();
    Q_ASSERT(offset >= 0 && offset + qint64(fields.size()) < kMaxTextBytes);
    m_times.push_back(time);
    m_rows.push_back({quint32(offset), quint32(fields.size())});
    const size_t base = m_values.Append(size_t(m_valueWidth), kMissing);
    const char* begin = fields.data();
    const char* const end = fields.data() + fields.size();
    for (int column = 1; column < ColumnCount(); ++column) {
        // Fields are short: a plain scan beats a call per field.
        const char* fieldEnd = begin;
        while (fieldEnd != end && *fieldEnd != ',')
            ++fieldEnd;
        const int index = m_valueIndex[size_t(column)];
        if (index >= 0) {
            bool unreadable = false;
            m_values[base + size_t(index)] = ParseCell(std::string_view(begin, size_t(fieldEnd - begin)), &unreadable);
            m_skippedCells += unreadable ? 1 : 0;
        }
        if (fieldEnd == end)
            break;
        begin = fieldEnd + 1;
    }
}

double CCsvTable::Value(int row, int column) const
{
    if (column < 0 || column >= int(m_valueIndex.size()) || m_valueIndex[size_t(column)] < 0)
        return kMissing;
    return m_values[size_t(row) * size_t(m_valueWidth) + size_t(m_valueIndex[size_t(column)])];
}

QByteArray CCsvTable::FieldsOf(int row) const
{
    const RowText& text = m_rows[size_t(row)];
    if (!m_file)
        return m_text.mid(text.offset, text.length);
    // A file that changed since it was read shows what it holds now.
    if (!m_file->seek(text.offset))
        return {};
    return m_file->read(text.length);
}

QString CCsvTable::Decode(std::string_view bytes) const
{
    if (IsAscii(bytes))
        return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    return DecodeCodePage(QByteArray(bytes.data(), qsizetype(bytes.size())), m_codePage);
}

QString CCsvTable::CellText(int row, int column) const
{
    return RowTexts(row).value(column);
}

QStringList CCsvTable::RowTexts(int row) const
{
    if (row < 0 || row >= RowCount())
        return {};
    QStringList texts;
    texts.reserve(ColumnCount());
    texts << CCsvLocalClock::FormatStamp(Time(row));
    const QByteArray bytes = FieldsOf(row);
    const std::string_view fields(bytes.constData(), size_t(bytes.size()));
    size_t begin = 0;
    for (int column = 1; column < ColumnCount(); ++column) {
        if (begin > fields.size()) {
            texts << QString();
            continue;
        }
        const size_t comma = fields.find(',', begin);
        const size_t end = comma == std::string_view::npos ? fields.size() : comma;
        texts << Decode(fields.substr(begin, end - begin));
        begin = end + 1;
    }
    return texts;
}

void CCsvTable::FinishRows()
{
    m_timeOrder.clear();
    if (m_times.empty()) {
        m_firstTime = m_lastTime = 0;
        return;
    }
    if (!m_times.IsSorted()) {
        m_timeOrder.resize(m_times.size());
        std::iota(m_timeOrder.begin(), m_timeOrder.end(), 0);
        std::stable_sort(m_timeOrder.begin(), m_timeOrder.end(),
                         [this](int a, int b) { return m_times[size_t(a)] < m_times[size_t(b)]; });
    }
    m_firstTime = m_times[size_t(RowInTimeOrder(0))];
    m_lastTime = m_times[size_t(RowInTimeOrder(RowCount() - 1))];
}
