// The logging view's reader of a temporary log over any bytes: whatever the
// file holds, at most the lines asked for, each cut to kMaxLineBytes.

#include "platform/CodePage.h"
#include "recorder/LogTailReader.h"

#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::array kCodePages{kCodePageJapanese, kCodePageWestern, kCodePageChinese, kCodePageKorean};

QString LogPath()
{
    static QTemporaryDir folder;
    return folder.filePath(QStringLiteral("tmp01.dat"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    // The first byte: how many records the view shows, and the code page.
    const int maxRecords = data[0] % 64 + 1;
    const int codePage = kCodePages[static_cast<std::size_t>(data[0] / 64)];
    {
        QFile file(LogPath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data + 1), static_cast<qint64>(size - 1));
    }
    const LogTail tail = ReadLogTail(LogPath(), maxRecords);
    if (!tail.opened || tail.LineCount() > static_cast<std::size_t>(maxRecords)
        || tail.records < static_cast<std::int64_t>(tail.LineCount()))
        std::abort();
    for (std::size_t i = 0; i < tail.LineCount(); ++i)
        if (tail.Line(i).size() > kMaxLineBytes)
            std::abort();
    if (DecodeLogTail(tail, codePage).size() != tail.LineCount())
        std::abort();
    return 0;
}
