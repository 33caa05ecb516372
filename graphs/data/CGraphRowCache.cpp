/*
 * Answers range questions about measurement rows from memory. A piece is filled row by row with
 * Append; a range of times is then turned into a range of row numbers by two binary searches, and
 * the readings are picked from those rows, passing over NaN. Find hands out a kept piece that
 * covers a request, and Add stores a new one, both stamping it from one use counter that decides
 * which piece is dropped. The searches rely on rows being appended in ascending byte order of
 * their times.
 */
#include "graphs/data/CGraphRowCache.h"

#include "graphs/data/CReadingAverages.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kNull = std::numeric_limits<double>::quiet_NaN();

std::string_view View(const QByteArray& bytes)
{
    return std::string_view(bytes.constData(), size_t(bytes.size()));
}

} // namespace

// Columns 2 and 5 give m_position[2] = 0, m_position[5] = 1 and a row width of 2. A column outside
// 1..kMaxColumn still takes a place in the row but cannot be looked up.
CGraphRowCache::Piece::Piece(QByteArray first, QByteArray last, std::span<const int> columns)
    : m_first(std::move(first))
    , m_last(std::move(last))
    , m_width(columns.size())
{
    m_position.fill(-1);
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i] >= 1 && columns[i] <= kMaxColumn)
            m_position[static_cast<size_t>(columns[i])] = static_cast<int>(i);
}

bool CGraphRowCache::Piece::Holds(const QByteArray& from, const QByteArray& to, std::span<const int> columns) const
{
    for (int column : columns)
        if (column < 1 || column > kMaxColumn || m_position[static_cast<size_t>(column)] < 0)
            return false;
    // Compared with the bounds the piece was made for, not with its rows, so a piece without rows
    // still answers for its range.
    return m_first <= from && to <= m_last;
}

void CGraphRowCache::Piece::Append(QByteArrayView time, double seconds, std::span<const double> values)
{
    m_seconds.push_back(seconds);
    m_timeBytes.append(time.data(), size_t(time.size()));
    m_timeEnds.push_back(static_cast<std::uint32_t>(m_timeBytes.size()));
    // Exactly m_width values go in for each row, filled up with NaN when fewer are given, since
    // Value finds a field by row * m_width.
    for (size_t i = 0; i < m_width; ++i)
        m_values.push_back(i < values.size() ? values[i] : kNull);
}

std::string_view CGraphRowCache::Piece::TimeOf(size_t row) const
{
    // A row starts where the one before it ends: with ends 2 and 5, row 1 is the 3 bytes from
    // offset 2.
    const size_t begin = row == 0 ? 0 : m_timeEnds[row - 1];
    return std::string_view(m_timeBytes).substr(begin, m_timeEnds[row] - begin);
}

// Compared as the database compares text: byte by byte, as unsigned.
size_t CGraphRowCache::Piece::LowerBound(std::string_view time, size_t first) const
{
    size_t count = m_timeEnds.size() - first;
    while (count > 0) {
        const size_t half = count / 2;
        // Strictly less, so the search stops at the first of several equal times: for 20 in 10,
        // 20, 20, 30 it returns row 1.
        if (TimeOf(first + half) < time) {
            first += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    return first;
}

size_t CGraphRowCache::Piece::UpperBound(std::string_view time, size_t first) const
{
    size_t count = m_timeEnds.size() - first;
    while (count > 0) {
        const size_t half = count / 2;
        // Equal times are stepped over too: for 20 in 10, 20, 20, 30 it returns row 3, one past
        // the last 20.
        if (!(time < TimeOf(first + half))) {
            first += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    return first;
}

// Rows of equal MeasTime keep the order the database read them in: by their
// rowid (MeasReadings.h).
CGraphRowCache::Piece::RowRange CGraphRowCache::Piece::Rows(const QByteArray& from, const QByteArray& to) const
{
    const size_t begin = LowerBound(View(from), 0);
    // Searching on from begin keeps end from falling below begin: a `from` later than `to` gives
    // an empty range, and Readings can subtract the two unsigned numbers.
    return {begin, UpperBound(View(to), begin)};
}

double CGraphRowCache::Piece::Value(size_t row, int column) const
{
    // The column must be one the piece has, as Holds checks; a position of -1 would become a huge
    // index. With width 2 and position 1, row 3 is at index 7.
    return m_values[row * m_width + static_cast<size_t>(m_position[static_cast<size_t>(column)])];
}

std::optional<double> CGraphRowCache::Piece::First(int column, const QByteArray& from, const QByteArray& to) const
{
    const RowRange rows = Rows(from, to);
    for (size_t row = rows.begin; row < rows.end; ++row)
        if (const double v = Value(row, column); !std::isnan(v))
            return v;
    return std::nullopt;
}

std::optional<double> CGraphRowCache::Piece::Last(int column, const QByteArray& from, const QByteArray& to) const
{
    const RowRange rows = Rows(from, to);
    // row stays one above the row read, so the unsigned count ends at rows.begin without wrapping
    // below 0.
    for (size_t row = rows.end; row > rows.begin; --row)
        if (const double v = Value(row - 1, column); !std::isnan(v))
            return v;
    return std::nullopt;
}

std::optional<double> CGraphRowCache::Piece::FirstFrom(int column, const QByteArray& from) const
{
    return First(column, from, m_last);
}

std::vector<CounterReading> CGraphRowCache::Piece::Readings(int column, const QByteArray& from,
                                                          const QByteArray& to) const
{
    const RowRange rows = Rows(from, to);
    std::vector<CounterReading> readings;
    readings.reserve(rows.end - rows.begin);
    for (size_t row = rows.begin; row < rows.end; ++row)
        if (const double v = Value(row, column); !std::isnan(v))
            readings.push_back({m_seconds[row], v});
    return readings;
}

std::vector<CounterReading> CGraphRowCache::Piece::LastReadingsBefore(int column, const QByteArray& before,
                                                                    size_t count) const
{
    // Rows at exactly `before` are left out.
    const size_t end = LowerBound(View(before), 0);
    std::vector<CounterReading> readings;
    for (size_t row = end; row > 0 && readings.size() < count; --row)
        if (const double v = Value(row - 1, column); !std::isnan(v))
            readings.push_back({m_seconds[row - 1], v});
    // They were gathered newest first.
    std::reverse(readings.begin(), readings.end());
    return readings;
}

std::vector<CounterReading> CGraphRowCache::Piece::FirstReadingsAfter(int column, const QByteArray& after,
                                                                    size_t count) const
{
    std::vector<CounterReading> readings;
    // Starts past every row at exactly `after`; NaN rows do not count towards count.
    for (size_t row = UpperBound(View(after), 0); row < m_timeEnds.size() && readings.size() < count; ++row)
        if (const double v = Value(row, column); !std::isnan(v))
            readings.push_back({m_seconds[row], v});
    return readings;
}

std::optional<std::vector<double>> CGraphRowCache::Piece::Averages(std::span<const int> columns,
                                                                   const QByteArray& from,
                                                                   const QByteArray& to) const
{
    const RowRange rows = Rows(from, to);
    CReadingAverages averages(columns.size());
    for (size_t row = rows.begin; row < rows.end; ++row) {
        for (size_t c = 0; c < columns.size(); ++c) {
            const double v = Value(row, columns[c]);
            // NaN goes on as an empty optional, as one NaN in a sum would make the whole sum NaN.
            averages.Add(c, std::isnan(v) ? std::nullopt : std::optional(v));
        }
    }
    return averages.Result();
}

const CGraphRowCache::Piece* CGraphRowCache::Find(Source source, const QByteArray& from, const QByteArray& to,
                                                  std::span<const int> columns)
{
    for (Entry& entry : m_entries) {
        if (entry.source == source && entry.piece.Holds(from, to, columns)) {
            // A hit renews the piece's stamp, so pieces in use outlast idle ones.
            entry.lastUse = ++m_uses;
            return &entry.piece;
        }
    }
    return nullptr;
}

const CGraphRowCache::Piece& CGraphRowCache::Add(Source source, Piece piece)
{
    if (m_entries.size() >= kMaxPieces) {
        // With stamps 5, 2, 7 and 4, the piece stamped 2 goes.
        const auto oldest = std::min_element(m_entries.begin(), m_entries.end(),
                                             [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
        m_entries.erase(oldest);
    }
    // Erasing or growing the vector moves entries, so a piece got from Find or Add may be used
    // only until the next Add.
    m_entries.push_back({source, std::move(piece), ++m_uses});
    return m_entries.back().piece;
}
