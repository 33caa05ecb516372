/*
 * Turns the bytes of a CSV log into the columns, column items and timed rows of a table. A file
 * passes through one reused block while a byte array is scanned in one go, but both go through
 * ReadLines, which cuts and numbers the lines, and ReadLine, which hands them to the parser for
 * the reader's kind. The title line has to come before the data, since rows are refused while the
 * table has no columns. Rows are added with the byte offset of their fields in the source, so
 * whatever is cut from the front of a line must be added to its offset.
 */
#include "graphs/csvwindow/CCsvLogReader.h"

#include "platform/CResources.h"
#include "platform/CodePage.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace {

// String 10101 holds the interface font; exactly this name means the
// English texts are loaded.
constexpr int kInterfaceFontString = 10101;
const char* const kEnglishFontName = "MS Sans Serif";
const char* const kRqxTimeTitle = "DateTime";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Where the line that starts at `begin` ends and the next one begins: CR LF,
// LF or a lone CR. No end when the block ends before the line's end is
// certain (no end yet, or a CR whose LF may come with the next block).
struct LineBounds {
    // The line break lies between end and next: "ab\r\ncd" read from 0 gives end 2 and next 4.
    size_t end = 0;
    size_t next = 0;
    bool found = false;
};

LineBounds FindLineEnd(std::string_view block, size_t begin, bool final)
{
    const char* base = block.data();
    const void* lf = std::memchr(base + begin, '\n', block.size() - begin);
    const size_t lfPos = lf ? size_t(static_cast<const char*>(lf) - base) : block.size();
    // The CR is sought no further than the first LF, so the search stays within the line; without
    // an LF the rest of the block is searched.
    const void* cr = std::memchr(base + begin, '\r', lfPos - begin);
    if (cr) {
        const size_t crPos = size_t(static_cast<const char*>(cr) - base);
        if (lf && crPos + 1 == lfPos)
            return {crPos, lfPos + 1, true};
        if (crPos + 1 < block.size() || final)
            return {crPos, crPos + 1, true};
        // The CR is the last byte so far. Ending the line here would turn an LF at the start of
        // the next read into an empty line of its own and shift the line numbers that RQX files
        // are read by.
        return {};
    }
    if (lf)
        return {lfPos, lfPos + 1, true};
    // At the end of the text the remaining bytes are a line even without a line break.
    return final ? LineBounds{block.size(), block.size(), true} : LineBounds{};
}

// A buffer of bytes whose room is not filled with zeros first: every block
// overwrites what it reads into anyway.
class ReadBlock
{
public:
    explicit ReadBlock(size_t size) : m_bytes(std::make_unique_for_overwrite<char[]>(size)), m_size(size) {}

    char* Data() { return m_bytes.get(); }
    size_t Size() const { return m_size; }
    // Twice the room, keeping the first `filled` bytes.
    void Grow(size_t filled)
    {
        auto larger = std::make_unique_for_overwrite<char[]>(m_size * 2);
        // Copied before the move below frees the old buffer. The bytes past `filled` are
        // uninitialised until a read writes them.
        std::memcpy(larger.get(), m_bytes.get(), filled);
        m_bytes = std::move(larger);
        m_size *= 2;
    }

private:
    std::unique_ptr<char[]> m_bytes;
    size_t m_size;
};

// Joins the two time fields of an RQX line: "2024/01/02,03:04:05,7" becomes "2024/01/02
// 03:04:05,7". Titles, codes and difference marks go through it too, so that field i means the
// same column in all three.
std::string WithFirstCommaAsBlank(std::string_view line)
{
    std::string changed(line);
    const size_t comma = changed.find(',');
    if (comma != std::string::npos)
        changed[comma] = ' ';
    return changed;
}

// The field must equal the code exactly, blanks and case included; null means that the column has
// no known register.
const RqxRegisterCode* FindRegisterCode(const QString& field)
{
    for (const RqxRegisterCode& code : kRqxRegisterCodes)
        if (field == QLatin1String(code.code.data(), qsizetype(code.code.size())))
            return &code;
    return nullptr;
}

} // namespace

CCsvLogReader::CCsvLogReader(int kind, int codePage, bool englishDates, CCsvColumnClassifier classifier)
    : m_kind(kind)
    , m_codePage(codePage)
    , m_classifier(std::move(classifier))
    , m_timeReader(englishDates && kind != kCsvDeviceLog ? CCsvTimeReader::DateOrder::MonthFirst
                                                         : CCsvTimeReader::DateOrder::YearFirst)
{
}

CCsvLogReader CCsvLogReader::ForLanguage(int kind, int language)
{
    const bool english = LoadResString(kInterfaceFontString) == QLatin1String(kEnglishFontName);
    return CCsvLogReader(kind, CodePageForLanguage(language), english, CCsvColumnClassifier::FromResources());
}

// The result includes the comma: "12,x" gives 3, ",x" gives 1, and "2024/01/02,x" gives 0 because
// the digits stop at a slash, which keeps a leading date in place.
size_t CCsvLogReader::LeadingNumberLength(std::string_view line)
{
    if (line.starts_with("No.,"))
        return 4;
    if (line.starts_with("No,"))
        return 3;
    // As strtod reads it: blanks, a sign, digits with a fraction; when no
    // digit follows, nothing was read and the line must start with the comma.
    size_t pos = 0;
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
        ++pos;
    if (pos < line.size() && (line[pos] == '+' || line[pos] == '-'))
        ++pos;
    size_t digits = 0;
    for (; pos < line.size() && IsDigit(line[pos]); ++pos)
        ++digits;
    if (pos < line.size() && line[pos] == '.')
        for (++pos; pos < line.size() && IsDigit(line[pos]); ++pos)
            ++digits;
    // Without digits the blanks and the sign are taken back, so " ,x" drops nothing while a comma
    // at the very start still counts as an empty field.
    if (digits == 0)
        pos = 0;
    return pos < line.size() && line[pos] == ',' ? pos + 1 : 0;
}

CCsvLogReader::Status CCsvLogReader::Read(const QString& path, CCsvTable& table, const Progress& progress)
{
    try {
        return ReadFile(path, table, progress);
    } catch (const std::bad_alloc&) {
        return Fail(Status::OutOfMemory, table);
    }
}

CCsvLogReader::Status CCsvLogReader::ReadBytes(QByteArray bytes, CCsvTable& table, const Progress& progress)
{
    try {
        return ReadText(std::move(bytes), table, progress);
    } catch (const std::bad_alloc&) {
        // The exception skipped the reset at the end of ReadText. A callback left here would be
        // called by a later ReadFile, whose lines pass through the same ReadLines.
        m_progress = {};
        return Fail(Status::OutOfMemory, table);
    }
}

CCsvLogReader::Status CCsvLogReader::ReadFile(const QString& path, CCsvTable& table, const Progress& progress)
{
    table = CCsvTable(m_codePage);
    auto file = std::make_shared<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return Status::OpenError;
    const qint64 total = file->size();
    if (total > kMaxFileBytes)
        return Status::TooLarge;
    // The file passes through one block that is used again and again: a
    // long log is never held whole, and the table reads the text of a row
    // from the file when the row is shown.
    table.SetFile(file);
    // A reader can be used for several files, so the line count and the remembered line start
    // afresh.
    m_lineNumber = 0;
    m_lineBeforeTitles.reset();
    ReadBlock block(kBlockBytes);
    // `filled` counts the valid bytes at the front of the block, and blockOffset is the place of
    // the block's first byte in the file.
    size_t filled = 0;
    qint64 blockOffset = 0;
    for (;;) {
        if (filled == block.Size())
            block.Grow(filled);   // a line longer than the block
        const qint64 read = file->read(block.Data() + filled, qint64(block.Size() - filled));
        if (read < 0)
            return Fail(Status::OpenError, table);
        // Just the bytes of this read are tested; those kept from the round before have passed
        // already.
        if (std::memchr(block.Data() + filled, '\0', size_t(read)))
            return Fail(Status::Binary, table);
        filled += size_t(read);
        if (blockOffset + qint64(filled) > kMaxFileBytes)
            return Fail(Status::TooLarge, table);
        // A read of 0 bytes marks the end of the file. The lines still go through ReadLines once
        // more, so that a last line without a line break, or one ending in a lone CR, is taken.
        const bool final = read == 0;
        size_t used = 0;
        if (!ReadLines(std::string_view(block.Data(), filled), blockOffset, final, table, &used))
            return Fail(Status::Cancelled, table);
        if (final)
            break;
        if (progress && !progress(blockOffset + qint64(used), total))
            return Fail(Status::Cancelled, table);
        // The unfinished line moves to the front and the next read continues behind it. With 100
        // bytes filled and 90 used, 10 bytes stay and blockOffset grows by 90. The regions may
        // overlap, hence memmove.
        std::memmove(block.Data(), block.Data() + used, filled - used);
        filled -= used;
        blockOffset += qint64(used);
    }
    table.FinishRows();
    return Status::Ok;
}

CCsvLogReader::Status CCsvLogReader::ReadText(QByteArray bytes, CCsvTable& table, const Progress& progress)
{
    table = CCsvTable(m_codePage);
    if (bytes.size() > kMaxFileBytes)
        return Status::TooLarge;
    if (std::memchr(bytes.constData(), '\0', size_t(bytes.size())))
        return Status::Binary;
    table.SetText(bytes);
    m_lineNumber = 0;
    m_lineBeforeTitles.reset();
    m_progress = progress;
    m_progressTotal = bytes.size();
    size_t used = 0;
    // The whole text is one final block, so no line is left over.
    const bool read = ReadLines(std::string_view(bytes.constData(), size_t(bytes.size())), 0, true, table, &used);
    m_progress = {};
    if (!read)
        return Fail(Status::Cancelled, table);
    table.FinishRows();
    return Status::Ok;
}

CCsvLogReader::Status CCsvLogReader::Fail(Status status, CCsvTable& table) const
{
    // Rows and columns read before the failure are thrown away, so a caller never sees half a log.
    table = CCsvTable(m_codePage);
    return status;
}

bool CCsvLogReader::ReadLines(std::string_view block, qint64 blockOffset, bool final, CCsvTable& table, size_t* used)
{
    size_t begin = 0;
    while (begin < block.size()) {
        const LineBounds line = FindLineEnd(block, begin, final);
        if (!line.found)
            break;
        // Lines without a comma and empty ones are numbered too, because the RQX layout is fixed
        // by line number.
        ReadLine(block.substr(begin, line.end - begin), blockOffset + qint64(begin), ++m_lineNumber, table);
        begin = line.next;
        if (m_progress && m_lineNumber % kProgressLines == 0 && !m_progress(blockOffset + qint64(begin), m_progressTotal))
            return false;
    }
    *used = begin;
    return true;
}

void CCsvLogReader::ReadLine(std::string_view line, qint64 offset, int lineNumber, CCsvTable& table)
{
    if (line.find(',') == std::string_view::npos) {
        // Each further line without a comma replaces the one before, so the line nearest the
        // titles remains. Once the columns are set, such lines are ignored and not counted as
        // skipped.
        if (m_kind == kCsvProgramLog && table.ColumnCount() == 0)
            m_lineBeforeTitles = std::string(line);
        return;
    }
    if (m_kind == kCsvRqxLog)
        ReadRqxLine(line, offset, lineNumber, table);
    else
        ReadLogLine(line, offset, table);
}

void CCsvLogReader::ReadLogLine(std::string_view line, qint64 offset, CCsvTable& table)
{
    // The number goes from the header and the data lines alike, which keeps titles and values in
    // step. For "7,2024/01/02 03:04:05,12.5" at offset 100, 2 bytes are dropped, the comma is at
    // 19 and the fields begin at 102 + 19 + 1 = 122.
    const size_t dropped = LeadingNumberLength(line);
    line.remove_prefix(dropped);
    offset += qint64(dropped);
    if (table.ColumnCount() == 0) {
        ParseLogHeader(line, table);
        return;
    }
    const size_t comma = line.find(',');
    // The only comma may have gone with the record number; the line is then a time without values,
    // and its fields are empty at the line's end.
    if (comma == std::string_view::npos) {
        AddDataRow(line, {}, offset + qint64(line.size()), table);
        return;
    }
    AddDataRow(line.substr(0, comma), line.substr(comma + 1), offset + qint64(comma) + 1, table);
}

void CCsvLogReader::ReadRqxLine(std::string_view line, qint64 offset, int lineNumber, CCsvTable& table)
{
    if (lineNumber == kRqxTitleLine) {
        ParseRqxTitles(line, table);
    } else if (lineNumber == kRqxCodeLine) {
        ParseRqxCodes(line, table);
    } else if (lineNumber == kRqxDifferenceLine) {
        ParseRqxDifferences(line, table);
    } else if (lineNumber >= kRqxFirstDataLine) {
        // The logger writes the date and the time as two fields.
        const size_t timeEnd = line.find(',', line.find(',') + 1);
        const std::string timeField = WithFirstCommaAsBlank(line.substr(0, timeEnd));
        if (timeEnd == std::string_view::npos)
            AddDataRow(timeField, {}, offset + qint64(line.size()), table);
        else
            AddDataRow(timeField, line.substr(timeEnd + 1), offset + qint64(timeEnd) + 1, table);
    }
}

QStringList CCsvLogReader::SplitFields(std::string_view line, int* ignored) const
{
    return SplitFields(line, ignored, m_codePage);
}

QStringList CCsvLogReader::SplitFields(std::string_view line, int* ignored, int codePage) const
{
    // Only the first kCsvMaxFields fields are decoded; the rest are counted.
    size_t cut = 0;
    // Moves `cut` to the comma that ends the last field kept, or to npos when the line has fewer.
    // The first search starts at 0 and not at cut + 1, or a comma at the very start would be
    // missed.
    for (int fields = 1; fields <= kCsvMaxFields && cut != std::string_view::npos; ++fields)
        cut = line.find(',', fields == 1 ? 0 : cut + 1);
    const std::string_view kept = line.substr(0, cut);
    // The comma at `cut` is counted as well, one for each field left out: if three fields were
    // allowed, "a,b,c,d,e" would keep "a,b,c" and count 2.
    if (ignored)
        *ignored = cut == std::string_view::npos ? 0 : int(std::count(line.begin() + qsizetype(cut), line.end(), ','));
    return DecodeCodePage(QByteArray(kept.data(), qsizetype(kept.size())), codePage).split(QLatin1Char(','));
}

void CCsvLogReader::ParseLogHeader(std::string_view line, CCsvTable& table)
{
    // A log written under another language than the window's holds its
    // titles in that language's code page.
    const int codePage = m_classifier.TitleCodePage(QByteArray(line.data(), qsizetype(line.size())), m_codePage);
    QStringList titles = SplitFields(line, &table.m_ignoredColumns, codePage);
    // The quote marks go before the titles are classified and compared with the meter layouts,
    // which are held without them.
    for (QString& title : titles)
        title.remove(QLatin1Char('\''));
    std::vector<CsvColumnItem> items(size_t(titles.size()));
    for (int column = 0; column < int(items.size()); ++column) {
        CsvColumnItem& item = items[size_t(column)];
        item.name = titles[column];
        item.column = column;
        if (column == 0)
            continue;   // the time of the line
        const CCsvColumnClassifier::Result result = m_classifier.Classify(item.name);
        item.kind = result.kind;
        item.subKind = result.subKind;
        item.listed = result.kind != kCsvNotGraphable ? 1 : 0;
    }
    // Both ranges need the titles, so they are worked out before SetColumns takes the list over.
    table.m_energyRange = EnergyRange(titles, codePage);
    table.m_countRange = CountRange(titles);
    table.SetColumns(std::move(titles));
    table.SetItems(std::move(items));
}

CsvEnergyRange CCsvLogReader::EnergyRange(const QStringList& titles, int codePage) const
{
    if (m_kind == kCsvDeviceLog || m_kind == kCsvDetailLog)
        return CsvEnergyRange::Large;
    if (!m_lineBeforeTitles)
        return m_meter.EnergyRange(nullptr, titles);
    // The remembered line is decoded only now, because the code page of the file is known once its
    // titles have been looked at.
    const QString line = DecodeCodePage(QByteArray::fromStdString(*m_lineBeforeTitles), codePage);
    return m_meter.EnergyRange(&line, titles);
}

// A device log is a QZ2E's; a detail log a QZ3T's or a QZ5P's, taken as
// the faster of the two.
CsvCountRange CCsvLogReader::CountRange(const QStringList& titles) const
{
    if (m_kind == kCsvDeviceLog)
        return CsvCountRange::QZ2E;
    if (m_kind == kCsvDetailLog)
        return CsvCountRange::QZ5P;
    return m_meter.CountRange(titles);
}

void CCsvLogReader::ParseRqxTitles(std::string_view line, CCsvTable& table)
{
    const std::string changed = WithFirstCommaAsBlank(line);
    const QStringList fields = SplitFields(changed);
    // The prefix goes into the column titles but not into the item names: ",,kW" becomes " ,kW",
    // which gives the titles "DateTime " and "kW" and the item names " " and "kW".
    const std::string titleLine = changed.find(' ') != std::string::npos ? kRqxTimeTitle + changed : changed;
    QStringList titles = SplitFields(titleLine, &table.m_ignoredColumns);
    std::vector<CsvColumnItem> items(size_t(fields.size()));
    for (int i = 0; i < fields.size(); ++i)
        items[size_t(i)].name = fields[i];
    table.SetColumns(std::move(titles));
    table.SetItems(std::move(items));
}

void CCsvLogReader::ParseRqxCodes(std::string_view line, CCsvTable& table)
{
    const QStringList fields = SplitFields(WithFirstCommaAsBlank(line));
    std::vector<CsvColumnItem>& items = table.Items();
    // The items come from the title line. Codes beyond them are ignored, and an item without a
    // known code stays as the title line left it.
    for (int i = 0; i < fields.size() && i < int(items.size()); ++i) {
        const RqxRegisterCode* code = FindRegisterCode(fields[i]);
        if (!code)
            continue;
        CsvColumnItem& item = items[size_t(i)];
        item.code = fields[i];
        item.column = i;
        item.listed = 1;
        item.kind = code->kind;
        // A negative subKind in the register table means none, and the item keeps the value it
        // had.
        if (code->subKind >= 0)
            item.subKind = code->subKind;
        if (code->code == kRqxApparentPowerCode)
            table.m_rqxHasKva = true;
    }
}

void CCsvLogReader::ParseRqxDifferences(std::string_view line, CCsvTable& table)
{
    const QStringList fields = SplitFields(WithFirstCommaAsBlank(line));
    std::vector<CsvColumnItem>& items = table.Items();
    const QLatin1String mark(kRqxDifferenceMark.data(), qsizetype(kRqxDifferenceMark.size()));
    // Starts at 1 because field 0 is the joined time.
    for (int i = 1; i < fields.size() && i < int(items.size()); ++i)
        items[size_t(i)].difference = fields[i] == mark ? 1 : 0;
}

void CCsvLogReader::AddDataRow(std::string_view timeField, std::string_view fields, qint64 fieldsOffset,
                               CCsvTable& table)
{
    const std::optional<qint64> time = m_timeReader.Read(timeField);
    // Without columns there is nothing to place the values in, as in an RQX file whose title line
    // held no comma; its data lines count as skipped.
    if (!time || table.ColumnCount() == 0) {
        ++table.m_skippedLines;
        return;
    }
    table.AddRow(*time, fieldsOffset, fields);
}
