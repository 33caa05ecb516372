#pragma once

#include "graphs/data/CCounterRule.h"

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Rows of the measurement tables held in memory while one series is
// computed, so that a terminal's day is read with one query instead of one
// or two per slot. A piece is every row of one table (a Daily table, or one
// station's rows of the Monthly table) whose MeasTime lies between two texts,
// both included, in the order the database sorts them, with the value
// columns the series needs; the slots' first and last values and averages
// are then found in it as the database would find them. The newest few
// pieces are kept, so memory stays a few days of rows. What a reading is
// and the order of rows of one time are those of MeasReadings.h.
//
// Times are compared as UTF-8 bytes, the way the database compares text.
class CGraphRowCache
{
public:
    // The highest MeasValue<n> of a table.
    static constexpr int kMaxColumn = 16;

    // Which rows a piece is of: Daily<number>, or the Monthly rows of
    // station number.
    struct Source {
        bool monthly = false;
        int number = 0;
        bool operator==(const Source&) const = default;
    };

    class Piece
    {
    public:
        // Rows with first <= MeasTime <= last, with the values of columns
        // (n of MeasValue<n>, 1..kMaxColumn).
        Piece(QByteArray first, QByteArray last, std::span<const int> columns);

        // Whether every row of the range [from, to] is in the piece, with
        // the values of columns.
        bool Holds(const QByteArray& from, const QByteArray& to, std::span<const int> columns) const;
        // A row in time order: its MeasTime and that on the wall clock
        // (WallClockSeconds), its values in the order of the piece's
        // columns, NaN for a field that holds no reading (MeasReadings.h).
        void Append(QByteArrayView time, double seconds, std::span<const double> values);

        // column: n of MeasValue<n>. The first or last reading of the
        // column in [from, to].
        std::optional<double> First(int column, const QByteArray& from, const QByteArray& to) const;
        std::optional<double> Last(int column, const QByteArray& from, const QByteArray& to) const;
        // The first reading at or after from up to the piece's end.
        std::optional<double> FirstFrom(int column, const QByteArray& from) const;
        // Every reading of the column in [from, to] with its time, in time
        // order.
        std::vector<CounterReading> Readings(int column, const QByteArray& from, const QByteArray& to) const;
        // The last count readings before `before` (the first count after
        // `after`) inside the piece, in time order; fewer when the piece
        // has fewer.
        std::vector<CounterReading> LastReadingsBefore(int column, const QByteArray& before, size_t count) const;
        std::vector<CounterReading> FirstReadingsAfter(int column, const QByteArray& after, size_t count) const;
        // The average of each column's readings over [from, to], summed in
        // row order (CReadingAverages); a column without readings is
        // kMissingValue, all of them without: empty.
        std::optional<std::vector<double>> Averages(std::span<const int> columns, const QByteArray& from,
                                                    const QByteArray& to) const;

    private:
        struct RowRange {
            size_t begin;
            size_t end;
        };
        RowRange Rows(const QByteArray& from, const QByteArray& to) const;
        // The first row whose MeasTime is not before `time` (after it).
        size_t LowerBound(std::string_view time, size_t first) const;
        size_t UpperBound(std::string_view time, size_t first) const;
        std::string_view TimeOf(size_t row) const;
        // The value of a row's column; NaN for NULL.
        double Value(size_t row, int column) const;

        QByteArray m_first;
        QByteArray m_last;
        // Where column n is in a row, -1 when the piece does not have it.
        std::array<int, kMaxColumn + 1> m_position;
        size_t m_width;
        // Every row's MeasTime one after another, and where each ends: a
        // month of rows without an allocation each.
        std::string m_timeBytes;
        std::vector<std::uint32_t> m_timeEnds;
        std::vector<double> m_seconds;  // the MeasTimes on the wall clock (WallClockSeconds)
        std::vector<double> m_values;
    };

    // The piece of source that holds [from, to] with columns, if one is kept.
    const Piece* Find(Source source, const QByteArray& from, const QByteArray& to, std::span<const int> columns);
    // Keeps piece, dropping the one used longest ago when full.
    const Piece& Add(Source source, Piece piece);

private:
    static constexpr size_t kMaxPieces = 4;

    struct Entry {
        Source source;
        Piece piece;
        std::uint64_t lastUse;
    };

    std::vector<Entry> m_entries;
    std::uint64_t m_uses = 0;
};
