/*
 * Turns the listed log records into CSV text, encodes it in the given code page and appends it to
 * a file in one step. The lines are built as a list without line ends, header first, and only the
 * append step puts the line ends in.
 */
#include "recorder/DeviceLogCsv.h"

#include "platform/CResources.h"
#include "platform/CodePage.h"
#include "recorder/CDeviceLogModel.h"
#include "platform/DurableFiles.h"

namespace {

constexpr int kHeaderString = 3714;
constexpr auto kCsvLineEnd = "\r\n";
constexpr int kStationDigits = 2;

} // namespace

QString DeviceLogFileName(int station, const QDateTime& localTime)
{
    return QStringLiteral("UnitlogNo%1_%2.csv")
        .arg(station, kStationDigits, 10, QLatin1Char('0'))
        .arg(localTime.toString(QStringLiteral("yyyyMMddHHmmss")));
}

QStringList DeviceLogCsvLines(const CDeviceLogModel& records)
{
    // The header string may carry a line break of its own; every line gets
    // exactly one.
    QString header = LoadResString(kHeaderString);
    while (header.endsWith(u'\n') || header.endsWith(u'\r'))
        header.chop(1);
    QStringList lines{header};
    for (int row = 0; row < records.rowCount(); ++row)
        lines.append(records.RowLine(row));
    return lines;
}

bool AppendDeviceLogCsv(const QString& path, const CDeviceLogModel& records, int codePage, QString* error)
{
    const QString end = QLatin1String(kCsvLineEnd);
    // join sets CR LF only between the lines, so the last one gets its own here; otherwise a later
    // append would run its header onto that line.
    const QString text = DeviceLogCsvLines(records).join(end) + end;
    return AppendFileAtomically(path, EncodeCodePage(text, codePage), error);
}
