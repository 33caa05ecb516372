/*
 * Holds a CSV log as a time and a byte range per row, and parses just the graphable columns into
 * numbers as the rows arrive. The text of a cell is cut from the stored bytes and decoded when it
 * is asked for. SetColumns empties the table and AddRow then appends the rows. FinishRows has to
 * follow the last row, because it works out the time order and the first and last times. Column 0
 * is the time, so a row's fields start at column 1.
 */
#include "graphs/CCsvTable.h"

#include "graphs/CCsvLocalClock.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <charconv>
#include <numeric>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The field of a line after `index` commas; empty when the line has fewer.
std::string_view NthField(std::string_view fields, int index)
{
    size_t begin = 0;
    // For "a,b,c" and index 1, begin moves to 2 and the next comma is at 3, which gives "b".
    for (int i = 0; i < index; ++i) {
        const size_t comma = fields.find(',', begin);
        if (comma == std::string_view::npos)
            return {};
        begin = comma + 1;
    }
    const size_t end = fields.find(',', begin);
    return fields.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
}

bool IsAscii(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

bool CCsvTable::ContainsNoCase(std::string_view text, std::string_view word)
{
    // The sum is compared, not a difference of sizes, which would wrap round when the text is
    // shorter than the word.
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

double CCsvTable::ParseCell(std::string_view cell)
{
    size_t pos = 0;
    while (pos < cell.size() && IsBlank(cell[pos]))
        ++pos;
    // A blank cell or one holding an error word counts as missing, while other text that is not a
    // number reads as 0.
    if (pos == cell.size() || ContainsNoCase(cell, "ERROR"))
        return kMissing;
    bool negative = false;
    // The sign is taken off here because from_chars accepts no leading plus.
    if (cell[pos] == '+' || cell[pos] == '-')
        negative = cell[pos++] == '-';
    // Digits or a point must follow: "inf", "nan" and the like are no numbers here.
    if (pos == cell.size() || !((cell[pos] >= '0' && cell[pos] <= '9') || cell[pos] == '.'))
        return 0.0;
    double value = 0.0;
    // Parsing stops at the first character that does not fit, so "12.5 kW" gives 12.5.
    const auto result = std::from_chars(cell.data() + pos, cell.data() + cell.size(), value);
    if (result.ec != std::errc())
        return 0.0;
    return negative ? -value : value;
}

void CCsvTable::SetColumns(QStringList titles)
{
    m_titles = std::move(titles);
    m_items.clear();
    // An empty index makes the next AddRow map the new columns.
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

void CCsvTable::AddRow(qint64 time, qint64 offset, std::string_view fields)
{
    if (m_valueIndex.empty()) {
        // The graphable columns are known once the first data line comes.
        m_valueIndex.assign(size_t(ColumnCount()), -1);
        // With columns 1 and 3 of four graphable, the index becomes -1, 0, -1, 1 and each row
        // stores two values.
        for (int column = 1; column < ColumnCount(); ++column)
            if (KindOfColumn(column) != kCsvNotGraphable)
                m_valueIndex[size_t(column)] = m_valueWidth++;
    }
    m_times.push_back(time);
    m_rows.push_back({offset, qint64(fields.size())});
    const size_t base = m_values.size();
    // The row is filled with kMissing first, so a line with too few fields leaves its remaining
    // columns missing.
    m_values.resize(base + size_t(m_valueWidth), kMissing);
    size_t begin = 0;
    // begin may equal the size, which is the empty field after a trailing comma; beyond that
    // substr would throw.
    for (int column = 1; column < ColumnCount() && begin <= fields.size(); ++column) {
        size_t end = fields.find(',', begin);
        if (end == std::string_view::npos)
            end = fields.size();
        const int index = m_valueIndex[size_t(column)];
        if (index >= 0)
            m_values[base + size_t(index)] = ParseCell(fields.substr(begin, end - begin));
        begin = end + 1;
    }
}

double CCsvTable::Value(int row, int column) const
{
    if (column < 0 || column >= int(m_valueIndex.size()) || m_valueIndex[size_t(column)] < 0)
        return kMissing;
    // Values lie row by row: with a width of 2, row 3 and value index 1 are at 3 * 2 + 1 = 7. The
    // row is not checked here, so it must exist.
    return m_values[size_t(row) * size_t(m_valueWidth) + size_t(m_valueIndex[size_t(column)])];
}

std::string_view CCsvTable::FieldsOf(int row) const
{
    const RowText& text = m_rows[size_t(row)];
    // The view points into m_text and holds only while that text stays unchanged.
    return std::string_view(m_text.constData() + text.offset, size_t(text.length));
}

QString CCsvTable::Decode(std::string_view bytes) const
{
    if (IsAscii(bytes))
        return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    return DecodeCodePage(QByteArray(bytes.data(), qsizetype(bytes.size())), m_codePage);
}

QString CCsvTable::CellText(int row, int column) const
{
    if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount())
        return {};
    if (column == 0)
        return CCsvLocalClock::FormatStamp(Time(row));
    const std::string_view fields = FieldsOf(row);
    if (fields.empty())
        return {};
    return Decode(NthField(fields, column - 1));
}

void CCsvTable::FinishRows()
{
    m_timeOrder.clear();
    if (m_times.empty()) {
        m_firstTime = m_lastTime = 0;
        return;
    }
    if (!std::is_sorted(m_times.begin(), m_times.end())) {
        m_timeOrder.resize(m_times.size());
        std::iota(m_timeOrder.begin(), m_timeOrder.end(), 0);
        // The sort orders row numbers and leaves the rows in place: times 30, 10, 20 give 1, 2, 0.
        // Being stable, it keeps rows of equal time in file order.
        std::stable_sort(m_timeOrder.begin(), m_timeOrder.end(),
                         [this](int a, int b) { return m_times[size_t(a)] < m_times[size_t(b)]; });
    }
    m_firstTime = m_times[size_t(RowInTimeOrder(0))];
    m_lastTime = m_times[size_t(RowInTimeOrder(RowCount() - 1))];
}
