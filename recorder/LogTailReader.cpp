#include "recorder/LogTailReader.h"

#include "platform/CodePage.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <deque>

namespace {

constexpr qint64 kChunkBytes = 1 << 20;
constexpr char kHeaderMark = '\'';
constexpr char kReplacement = '?';

struct LineSpan {
    qint64 start = 0;
    qint64 end = 0;
};

// Finds the line breaks of a file read in chunks, remembering the spans of
// the newest record lines.
class LineScanner
{
public:
    explicit LineScanner(int keep) : m_keep(static_cast<std::size_t>(std::max(keep, 0))) {}

    void Scan(const char* data, qint64 size, qint64 base)
    {
        qint64 i = 0;
        while (i < size) {
            const char c = data[i];
            const qint64 at = base + i;
            if (c == '\n' && m_crAt >= 0 && at == m_crAt + 1) {
                m_crAt = -1;  // the LF of a CR LF: the line ended at its CR
                ++i;
                continue;
            }
            m_crAt = -1;
            if (!m_lineOpen) {
                m_lineOpen = true;
                m_lineStart = at;
                m_header = c == kHeaderMark;
            }
            if (c == '\r' || c == '\n') {
                EndLine(at);
                if (c == '\r')
                    m_crAt = at;
                ++i;
                continue;
            }
            i += SkipToBreak(data + i, size - i);
        }
    }

    void Finish(qint64 fileEnd)
    {
        if (m_lineOpen)
            EndLine(fileEnd);
    }

    std::int64_t Records() const { return m_records; }
    const std::deque<LineSpan>& Newest() const { return m_newest; }

private:
    // Bytes up to the next CR or LF (or the end).
    static qint64 SkipToBreak(const char* p, qint64 size)
    {
        const auto n = static_cast<std::size_t>(size);
        const auto* lf = static_cast<const char*>(std::memchr(p, '\n', n));
        const std::size_t beforeLf = lf ? static_cast<std::size_t>(lf - p) : n;
        const auto* cr = static_cast<const char*>(std::memchr(p, '\r', beforeLf));
        return static_cast<qint64>(cr ? static_cast<std::size_t>(cr - p) : beforeLf);
    }

    void EndLine(qint64 end)
    {
        m_lineOpen = false;
        if (m_header)
            return;
        ++m_records;
        if (m_keep == 0)
            return;
        if (m_newest.size() == m_keep)
            m_newest.pop_front();
        m_newest.push_back({m_lineStart, end});
    }

    std::size_t m_keep;
    std::deque<LineSpan> m_newest;
    std::int64_t m_records = 0;
    bool m_lineOpen = false;
    bool m_header = false;
    qint64 m_lineStart = 0;
    qint64 m_crAt = -1;
};

void ReplaceControlBytes(char* bytes, qsizetype size)
{
    for (char* c = bytes; c != bytes + size; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if ((byte < 0x20 && *c != '\t') || byte == 0x7f)
            *c = kReplacement;
    }
}

qint64 KeptBytes(const LineSpan& span) { return std::min<qint64>(span.end - span.start, kMaxLineBytes); }

// Appends what is kept of a line, of which `available` bytes could be read.
void AppendLine(LogTail& tail, const char* bytes, qint64 available)
{
    tail.lineStarts.push_back(tail.text.size());
    const qsizetype at = tail.text.size();
    const auto kept = static_cast<qsizetype>(std::clamp<qint64>(available, 0, kMaxLineBytes));
    tail.text.append(bytes, kept);
    ReplaceControlBytes(tail.text.data() + at, kept);
    tail.text.append('\n');
}

// Reads up to size bytes from offset; how many it got.
qint64 ReadAt(QFile& file, qint64 offset, char* into, qint64 size)
{
    if (!file.seek(offset))
        return 0;
    qint64 got = 0;
    while (got < size) {
        const qint64 n = file.read(into + got, size - got);
        if (n <= 0)
            break;
        got += n;
    }
    return got;
}

// The newest lines lie together at the end of the file, so one read brings
// them all; only where lines far longer than what is kept of them make that
// stretch larger than all that is kept could be, each is read on its own.
void ReadNewestLines(QFile& file, const std::deque<LineSpan>& newest, LogTail& tail)
{
    qsizetype textBytes = 0;
    for (const LineSpan& span : newest)
        textBytes += static_cast<qsizetype>(KeptBytes(span)) + 1;
    tail.text.reserve(textBytes);
    tail.lineStarts.reserve(newest.size());
    const qint64 from = newest.front().start;
    const qint64 stretch = newest.back().end - from;
    if (stretch <= static_cast<qint64>(newest.size()) * kMaxLineBytes) {
        QByteArray block(static_cast<qsizetype>(stretch), Qt::Uninitialized);
        const qint64 got = ReadAt(file, from, block.data(), stretch);
        for (const LineSpan& span : newest)
            AppendLine(tail, block.constData() + (span.start - from),
                       std::min(span.end, from + got) - span.start);
        return;
    }
    QByteArray line(kMaxLineBytes, Qt::Uninitialized);
    for (const LineSpan& span : newest)
        AppendLine(tail, line.constData(), ReadAt(file, span.start, line.data(), KeptBytes(span)));
}

} // namespace

QByteArrayView LogTail::Line(std::size_t index) const
{
    const qsizetype start = lineStarts[index];
    const qsizetype end = index + 1 < lineStarts.size() ? lineStarts[index + 1] : text.size();
    return QByteArrayView(text.constData() + start, end - start - 1);
}

LogTail ReadLogTail(const QString& path, int maxRecords)
{
    LogTail tail;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return tail;
    tail.opened = true;
    // What the writer appends while we read comes with the next reload.
    const qint64 size = file.size();
    LineScanner scanner(maxRecords);
    QByteArray chunk(static_cast<qsizetype>(std::min(kChunkBytes, std::max<qint64>(size, 1))), Qt::Uninitialized);
    qint64 base = 0;
    while (base < size) {
        const qint64 got = file.read(chunk.data(), std::min<qint64>(chunk.size(), size - base));
        if (got <= 0)
            break;
        scanner.Scan(chunk.constData(), got, base);
        base += got;
    }
    scanner.Finish(base);
    tail.records = scanner.Records();
    if (!scanner.Newest().empty())
        ReadNewestLines(file, scanner.Newest(), tail);
    return tail;
}

std::vector<QString> DecodeLogTail(const LogTail& tail, int codePage)
{
    // The lines hold no LF of their own: one conversion, then cut again.
    const QString text = DecodeCodePage(tail.text, codePage);
    std::vector<QString> lines;
    lines.reserve(tail.LineCount());
    qsizetype from = 0;
    for (std::size_t i = 0; i < tail.LineCount(); ++i) {
        const qsizetype lf = text.indexOf(u'\n', from);
        lines.push_back(text.mid(from, lf < 0 ? -1 : lf - from));
        from = lf < 0 ? text.size() : lf + 1;
    }
    return lines;
}
