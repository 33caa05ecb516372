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

void ReplaceControlBytes(QByteArray& line)
{
    for (char& c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t') || byte == 0x7f)
            c = kReplacement;
    }
}

} // namespace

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
    tail.lines.reserve(scanner.Newest().size());
    for (const LineSpan& span : scanner.Newest()) {
        QByteArray line;
        if (file.seek(span.start))
            line = file.read(std::min<qint64>(span.end - span.start, kMaxLineBytes));
        ReplaceControlBytes(line);
        tail.lines.push_back(std::move(line));
    }
    return tail;
}

std::vector<QString> DecodeLogTail(const LogTail& tail, int codePage)
{
    // The lines hold no LF of their own: one conversion, then cut again.
    QByteArray joined;
    for (const QByteArray& line : tail.lines) {
        joined += line;
        joined += '\n';
    }
    const QString text = DecodeCodePage(joined, codePage);
    std::vector<QString> lines;
    lines.reserve(tail.lines.size());
    qsizetype from = 0;
    for (std::size_t i = 0; i < tail.lines.size(); ++i) {
        const qsizetype lf = text.indexOf(u'\n', from);
        lines.push_back(text.mid(from, lf < 0 ? -1 : lf - from));
        from = lf < 0 ? text.size() : lf + 1;
    }
    return lines;
}
