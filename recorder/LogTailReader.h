#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

// Reads back what the logging view shows of a temporary log: its newest
// records. The file is read once from start to end, only to count its
// record lines and to remember where the newest of them begin; then just
// those lines are read. Nothing else happens meanwhile, so a reload never
// runs the window's handlers in the middle of it.
//
// A line ends at CR LF, LF or a lone CR; a last line without its end
// counts too. A line that begins with "'" is a header line; every other
// line, empty ones included, is a record. Whatever a file holds, the
// result is bounded: at most maxRecords lines, each cut to kMaxLineBytes,
// with control bytes (other than tab) shown as "?".

struct LogTail {
    std::int64_t records = 0;       // record lines in the file
    std::vector<QByteArray> lines;  // the newest of them, oldest first, in the file's code page
    bool opened = false;            // the file could be read
};

// Longest part of a line that is kept; a record of any layout is far shorter.
inline constexpr int kMaxLineBytes = 4096;

LogTail ReadLogTail(const QString& path, int maxRecords);

// The shown lines as text of the code page (one conversion for all of them).
std::vector<QString> DecodeLogTail(const LogTail& tail, int codePage);
