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

// Digits whose integer a double holds exactly.
constexpr int kExactDigits = 15;

// A run of digits with at most one point, as logs write their numbers: the
// digits as one integer, how many there are and how many follow the point.
struct PlainDecimal {
    uint64_t digits = 0;
    size_t count = 0;
    int decimals = 0;
    const char* end = nullptr;   // the first character after it
};

// The scanning below runs for every cell of a long log, so it is written to
// be done in place by its callers rather than called.

// Adds the digits from p on to value; the first character that is no digit.
// Digits beyond what value holds wrap around: such a number is read whole
// elsewhere.
inline const char* ReadDigits(const char* p, const char* end, uint64_t& value)
{
    for (; p != end; ++p) {
        const unsigned digit = unsigned(static_cast<unsigned char>(*p)) - '0';
        if (digit > 9)
            break;
        value = value * 10 + digit;
    }
    return p;
}

// The digits, a point and the digits after it, in one pass.
inline PlainDecimal ScanDecimal(const char* p, const char* end)
{
    PlainDecimal number;
    const char* const first = p;
    p = ReadDigits(p, end, number.digits);
    number.count = size_t(p - first);
    if (p != end && *p == '.') {
        const char* const fraction = ++p;
        p = ReadDigits(p, end, number.digits);
        number.decimals = int(p - fraction);
        number.count += size_t(number.decimals);
    }
    number.end = p;
    return number;
}

// Whether a decimal is one a double holds exactly: 1 to 15 digits.
bool IsExact(const PlainDecimal& number)
{
    return number.count > 0 && number.count <= size_t(kExactDigits);
}

// The common cell "123.45" without the cost of a general conversion: an
// exact decimal not followed by an exponent; none for anything else. used
// gets the characters read.
std::optional<PlainDecimal> ReadPlainDecimal(std::string_view text, size_t* used)
{
    const char* const end = text.data() + text.size();
    const PlainDecimal number = ScanDecimal(text.data(), end);
    if (!IsExact(number) || (number.end != end && (*number.end == 'e' || *number.end == 'E')))
        return std::nullopt;
    *used = size_t(number.end - text.data());
    return number;
}

// The cell that logs write, a plain decimal with its blanks and sign before
// it, ended by the comma or the end of the fields: read as ReadCell reads it,
// in the one pass that finds its end. False for any other cell, which is
// then read whole.
struct PlainField {
    bool negative = false;
    PlainDecimal number;
};

inline bool ReadPlainField(const char* p, const char* end, PlainField* field)
{
    while (p != end && IsBlank(*p))
        ++p;
    field->negative = false;
    if (p != end && (*p == '+' || *p == '-'))
        field->negative = *p++ == '-';
    field->number = ScanDecimal(p, end);
    return IsExact(field->number) && (field->number.end == end || *field->number.end == ',');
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
    const CellNumber number = ReadCell(cell, unreadable);
    return number.plain ? CCsvCellStore::DecimalValue(number.negative, number.digits, number.decimals) : number.value;
}

CCsvTable::CellNumber CCsvTable::ReadCell(std::string_view cell, bool* unreadable)
{
    CellNumber number;
    number.value = kMissing;
    size_t pos = 0;
    while (pos < cell.size() && IsBlank(cell[pos]))
        ++pos;
    if (pos == cell.size())
        return number;
    if (cell[pos] == '+' || cell[pos] == '-')
        number.negative = cell[pos++] == '-';
    const std::string_view text = cell.substr(pos);
    size_t used = 0;
    const std::optional<PlainDecimal> plain = ReadPlainDecimal(text, &used);
    if (plain && used == text.size()) {
        number.plain = true;
        number.digits = plain->digits;
        number.decimals = plain->decimals;
        return number;
    }
    if (ContainsNoCase(cell, "ERROR"))
        return number;
    std::optional<double> value;
    if (plain)
        value = CCsvCellStore::DecimalValue(false, plain->digits, plain->decimals);
    // Digits or a point must follow: "inf", "nan" and the like are no numbers here.
    if (!value && !text.empty() && (IsDigit(text[0]) || text[0] == '.')) {
        double parsed = 0.0;
        const std::errc error = std::from_chars(text.data(), text.data() + text.size(), parsed).ec;
        if (error == std::errc())
            value = parsed;
        else if (error == std::errc::result_out_of_range)
            value = std::numeric_limits<double>::infinity();
    }
    if (!value) {
        number.value = 0.0;
        return number;
    }
    // A damaged or foreign file may hold any number; one that no meter gives
    // would only wreck the sums and the scale of the chart.
    if (!(*value < kLogCellLimit)) {
        if (unreadable)
            *unreadable = true;
        return number;
    }
    number.value = number.negative ? -*value : *value;
    return number;
}

void CCsvTable::SetColumns(QStringList titles)
{
    m_titles = std::move(titles);
    m_items.clear();
    m_valueIndex.clear();
    m_valueWidth = 0;
    m_times.clear();
    m_rows.clear();
    m_values.Clear();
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

// The code of the cell that starts at begin; cellEnd gets the comma that ends
// it, or end.
inline CCsvCellStore::Code CCsvTable::ReadCode(const char* begin, const char* end, const char** cellEnd)
{
    PlainField field;
    if (ReadPlainField(begin, end, &field)) {
        *cellEnd = field.number.end;
        return m_values.DecimalCode(field.negative, field.number.digits, field.number.decimals);
    }
    return ReadOtherCode(begin, end, cellEnd);
}

// Any cell but a plain decimal, read whole: apart, so that the common cell's
// read stays small enough to be done in place.
CCsvCellStore::Code CCsvTable::ReadOtherCode(const char* begin, const char* end, const char** cellEnd)
{
    *cellEnd = std::find(begin, end, ',');
    bool unreadable = false;
    const CellNumber number = ReadCell(std::string_view(begin, size_t(*cellEnd - begin)), &unreadable);
    m_skippedCells += unreadable ? 1 : 0;
    return number.plain ? m_values.DecimalCode(number.negative, number.digits, number.decimals)
                        : m_values.ValueCode(number.value);
}

void CCsvTable::AddRow(qint64 time, qint64 offset, std::string_view fields)
{
    if (m_valueIndex.empty())
        LayOutValues();
    Q_ASSERT(offset >= 0 && offset + qint64(fields.size()) < kMaxTextBytes);
    m_rowCodes.assign(size_t(m_valueWidth), CCsvCellStore::kMissingCode);
    const char* begin = fields.data();
    const char* const end = fields.data() + fields.size();
    for (int column = 1; column < ColumnCount(); ++column) {
        const int index = m_valueIndex[size_t(column)];
        const char* cellEnd = nullptr;
        if (index >= 0)
            m_rowCodes[size_t(index)] = ReadCode(begin, end, &cellEnd);
        else
            cellEnd = std::find(begin, end, ',');
        if (cellEnd == end)
            break;
        begin = cellEnd + 1;
    }
    m_times.push_back(time);
    m_rows.push_back({quint32(offset), quint32(fields.size())});
    m_values.Append(m_rowCodes.data(), m_rowCodes.size());
}

double CCsvTable::Value(int row, int column) const
{
    if (column < 0 || column >= int(m_valueIndex.size()) || m_valueIndex[size_t(column)] < 0)
        return kMissing;
    return m_values.Value(size_t(row) * size_t(m_valueWidth) + size_t(m_valueIndex[size_t(column)]));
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
