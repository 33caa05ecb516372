#pragma once

#include "graphs/csvwindow/CCsvColumnClassifier.h"
#include "graphs/csvwindow/CCsvLogMeter.h"
#include "graphs/csvwindow/CCsvTable.h"
#include "graphs/csvwindow/CCsvTimeReader.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Reads a CSV file of one of the four kinds into a CCsvTable.
//
// Logs of this program, device logs and detail logs: the first line with a
// comma is the header (the quote mark of this program's title line removed,
// a leading record-number column dropped), every later line with a comma a
// data line. RQX logger files: line 2 holds the column titles, line 4 the
// register codes that make a column graphable, line 5 marks the columns that
// hold differences, and the data begin at line 8 with the date and the time
// in two fields.
//
// The text is 8-bit in the code page of the interface language; lines end
// with CR LF, LF or a lone CR. A line whose date or time does not read is
// skipped and counted, so no line lands at a made-up time.
//
// The table learns the range of the file's energy counters from the meter
// the file names: this program's logs by their header (CCsvLogMeter), device
// logs (a QZ2E's) and detail logs (a QZ3T's or a QZ5P's) by their kind. An
// RQX file names none.
class CCsvLogReader
{
public:
    enum class Status {
        Ok,
        OpenError,   // the file could not be opened or read
        Binary,      // the file holds NUL bytes: no text file
        TooLarge,    // above kMaxFileBytes
        OutOfMemory, // the memory ran out for what the file holds
        Cancelled,   // the progress callback asked to stop
    };

    // Larger files are refused rather than read into memory (and a file that
    // grows past it while it is read); the table places rows in less.
    static constexpr qint64 kMaxFileBytes = qint64(1) << 30;
    static_assert(kMaxFileBytes <= CCsvTable::kMaxTextBytes);
    // How many lines of text in memory pass between two calls of the
    // progress callback; a file calls it after every block it reads.
    static constexpr int kProgressLines = 1 << 16;
    static constexpr size_t kBlockBytes = size_t(4) << 20;

    // Called now and then with the bytes read so far and the file's size;
    // returning false stops the reading.
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    // englishDates: the English texts are in use, whose dates read
    // month/day/year (device logs, which this program writes itself, always
    // read year/month/day).
    CCsvLogReader(int kind, int codePage, bool englishDates, CCsvColumnClassifier classifier);
    // The reader of the current resources: the code page of the language,
    // English dates when string 10101 says the English texts are loaded.
    static CCsvLogReader ForLanguage(int kind, int language);

    // The table holds what the file holds, or is empty when the result is
    // not Ok. Its memory grows with the lines that hold data.
    Status Read(const QString& path, CCsvTable& table, const Progress& progress = {});
    Status ReadBytes(QByteArray bytes, CCsvTable& table, const Progress& progress = {});

    // Drops a leading record-number field ("No.,", "No," or a number directly
    // followed by a comma, or an empty first field); returns how many bytes
    // it dropped.
    static size_t LeadingNumberLength(std::string_view line);

private:
    Status ReadFile(const QString& path, CCsvTable& table, const Progress& progress);
    Status ReadText(QByteArray bytes, CCsvTable& table, const Progress& progress);
    // The lines of one block of text from its start; a last line whose end
    // is not certain stays (used = the bytes of the lines read) unless the
    // block is the final one. False when the progress callback said stop.
    bool ReadLines(std::string_view block, qint64 blockOffset, bool final, CCsvTable& table, size_t* used);
    Status Fail(Status status, CCsvTable& table) const;
    void ReadLine(std::string_view line, qint64 offset, int lineNumber, CCsvTable& table);
    void ReadLogLine(std::string_view line, qint64 offset, CCsvTable& table);
    void ReadRqxLine(std::string_view line, qint64 offset, int lineNumber, CCsvTable& table);
    void ParseLogHeader(std::string_view line, CCsvTable& table);
    // The range of the energies of a log with these titles, read in codePage.
    CsvEnergyRange EnergyRange(const QStringList& titles, int codePage) const;
    CsvCountRange CountRange(const QStringList& titles) const;
    void ParseRqxTitles(std::string_view line, CCsvTable& table);
    void ParseRqxCodes(std::string_view line, CCsvTable& table);
    void ParseRqxDifferences(std::string_view line, CCsvTable& table);
    // A data line whose first field is the time.
    void AddDataRow(std::string_view timeField, std::string_view fields, qint64 fieldsOffset, CCsvTable& table);
    // The first kCsvMaxFields fields of a line as text; ignored gets the
    // number of fields beyond them.
    QStringList SplitFields(std::string_view line, int* ignored = nullptr) const;
    QStringList SplitFields(std::string_view line, int* ignored, int codePage) const;

    int m_kind;
    int m_codePage;
    CCsvColumnClassifier m_classifier;
    CCsvLogMeter m_meter = CCsvLogMeter::FromResources();
    // The last line before a program log's title line that held no comma:
    // its currency line, in the file's bytes.
    std::optional<std::string> m_lineBeforeTitles;
    CCsvTimeReader m_timeReader;
    int m_lineNumber = 0;
    Progress m_progress;        // of text in memory
    qint64 m_progressTotal = 0;
};
