#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <vector>

// Reads back what the logging view shows of a temporary log: its newest
// records. The file is read once from start to end, only to count its
// record lines and to remember where the newest of them begin; then those
// lines, which lie together at the file's end, are read at once. Nothing
// else happens meanwhile, so a reload never runs the window's handlers in
// the middle of it.
//
// A line ends at CR LF, LF or a lone CR; a last line without its end
// counts too. A line that begins with "'" is a header line; every other
// line, empty ones included, is a record. Whatever a file holds, the
// result is bounded: at most maxRecords lines, each cut to kMaxLineBytes,
// with control bytes (other than tab) shown as "?".

struct LogTail {
    std::int64_t records = 0;          // record lines in the file
    // The newest of them, oldest first, in the file's code page, one after
    // the other in one text, each ended by a LF.
    QByteArray text;
    std::vector<qsizetype> lineStarts;  // where each of them begins in text
    bool opened = false;               // the file could be read

    std::size_t LineCount() const { return lineStarts.size(); }
    // A line without its LF.
    QByteArrayView Line(std::size_t index) const;
};

// Longest part of a line that is kept; a record of any layout is far shorter.
inline constexpr int kMaxLineBytes = 4096;

LogTail ReadLogTail(const QString& path, int maxRecords);

// The shown lines as text of the code page (one conversion for all of them).
std::vector<QString> DecodeLogTail(const LogTail& tail, int codePage);
