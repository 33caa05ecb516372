#pragma once

#include "graphs/csvwindow/CCsvBlockArray.h"
#include "graphs/csvwindow/CCsvCellStore.h"
#include "graphs/csvwindow/CsvColumnItem.h"
#include "graphs/csvwindow/CsvGraphCodes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <QFile>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

// A CSV file as the graph window holds it once read: the columns with their
// items, and per data line its time and the numbers of its graphable
// columns, each line parsed once. The text of the cells stays in the file
// (8-bit, in its code page) and is read and decoded only when a row is shown,
// so a log of a million lines costs little more memory than its numbers.
//
// Column 0 is the time of the line; columns 1.. are the fields after it.
class CCsvTable
{
public:
    // A cell that holds no value: empty, or "Error" (a failed poll).
    static constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();
    static bool IsMissing(double value) { return value != value; }

    explicit CCsvTable(int codePage = 0) : m_codePage(codePage) {}

    // --- Columns ---------------------------------------------------------------
    // Replaces the columns and drops every row. The items of the graphable
    // columns get numbers from the rows added afterwards.
    void SetColumns(QStringList titles);
    void SetItems(std::vector<CsvColumnItem> items) { m_items = std::move(items); }
    int ColumnCount() const { return static_cast<int>(m_titles.size()); }
    const QStringList& Titles() const { return m_titles; }
    const std::vector<CsvColumnItem>& Items() const { return m_items; }
    std::vector<CsvColumnItem>& Items() { return m_items; }
    // The item of a list column, or nullptr.
    const CsvColumnItem* ItemOfColumn(int column) const;
    // The kind of a list column (-1 when it has no graphable item).
    int KindOfColumn(int column) const;

    // --- Rows ------------------------------------------------------------------
    // Where the rows' text lies: text in memory, or the open file that was
    // read (the table reads a row's text again when it is shown).
    void SetText(QByteArray bytes) { m_text = std::move(bytes); }
    void SetFile(std::shared_ptr<QFile> file) { m_file = std::move(file); }
    // A data line: its time and the fields after the time field (offset of
    // their first byte in the text, and their bytes). At most ColumnCount()-1
    // fields are taken; a missing one is empty. The rows grow with the lines
    // read, never ahead of them: blank lines make no room. The fields must
    // end before byte kMaxTextBytes of the text.
    void AddRow(qint64 time, qint64 offset, std::string_view fields);
    // The text a table places its rows in: a row's place takes 8 bytes.
    static constexpr qint64 kMaxTextBytes = qint64(1) << 32;

    int RowCount() const { return static_cast<int>(m_times.size()); }
    qint64 Time(int row) const { return m_times[size_t(row)]; }
    // The number in a graphable column; kMissing when the cell has none.
    double Value(int row, int column) const;
    // The text of a cell as the list shows it.
    QString CellText(int row, int column) const;
    // The texts of all cells of a row.
    QStringList RowTexts(int row) const;

    // The rows in time order (the file's order when that is already so): the
    // index of the row at position i.
    int RowInTimeOrder(int i) const { return m_timeOrder.empty() ? i : m_timeOrder[size_t(i)]; }
    // Orders the rows after the last AddRow (a stable sort by time).
    void FinishRows();
    qint64 FirstTime() const { return m_firstTime; }
    qint64 LastTime() const { return m_lastTime; }

    // --- What the reading noticed ----------------------------------------------------
    bool m_rqxHasKva = false;     // an RQX file with an apparent-power column
    // The range of its energy counters, by the meter the file says wrote it.
    CsvEnergyRange m_energyRange = CsvEnergyRange::Unknown;
    // The range of its counts likewise.
    CsvCountRange m_countRange = CsvCountRange::Unknown;
    int m_skippedLines = 0;       // data lines whose date or time did not read
    int m_skippedCells = 0;       // graphable cells whose number no meter gives (kMissing)
    int m_ignoredColumns = 0;     // title fields beyond the hundredth, which get no column

    // The number a cell holds: read from its start as a C number; kMissing
    // when it is blank or says "Error"; 0 when it holds text that is no number.
    // A number that no log cell holds (kLogCellLimit or more, or beyond what
    // a double holds) is kMissing too, and sets unreadable.
    static double ParseCell(std::string_view cell, bool* unreadable = nullptr);
    // Whether text holds word (upper-case ASCII letters) in any case.
    static bool ContainsNoCase(std::string_view text, std::string_view word);

private:
    // Within kMaxTextBytes: a million rows take 8 MB, not 16.
    struct RowText {
        quint32 offset = 0;
        quint32 length = 0;
    };

    // What a cell holds as ParseCell reads it: a plain decimal in its parts,
    // or another value.
    struct CellNumber {
        bool plain = false;
        bool negative = false;
        uint64_t digits = 0;
        int decimals = 0;
        double value = 0.0;
    };
    static CellNumber ReadCell(std::string_view cell, bool* unreadable);
    CCsvCellStore::Code ReadCode(const char* begin, const char* end, const char** cellEnd);
    CCsvCellStore::Code ReadOtherCode(const char* begin, const char* end, const char** cellEnd);

    void LayOutValues();
    QByteArray FieldsOf(int row) const;
    QString Decode(std::string_view bytes) const;

    int m_codePage;
    QStringList m_titles;
    std::vector<CsvColumnItem> m_items;
    // Per column the index of its number in a row of m_values, or -1.
    std::vector<int> m_valueIndex;
    int m_valueWidth = 0;
    QByteArray m_text;
    std::shared_ptr<QFile> m_file;
    // Blocks: the rows grow without being copied.
    CCsvBlockArray<qint64> m_times;
    CCsvBlockArray<RowText> m_rows;
    CCsvCellStore m_values;
    std::vector<CCsvCellStore::Code> m_rowCodes;   // the row being added
    std::vector<int> m_timeOrder;
    qint64 m_firstTime = 0;
    qint64 m_lastTime = 0;
};
