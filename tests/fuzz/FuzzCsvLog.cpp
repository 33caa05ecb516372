// The CSV graph's reader over any bytes, then what the window does with a
// file it read: the list's rows, the first item's samples, its slots and
// its chart.

#include "graphs/csvwindow/CCsvChartBuilder.h"
#include "graphs/csvwindow/CCsvColumnClassifier.h"
#include "graphs/csvwindow/CCsvLogReader.h"
#include "graphs/csvwindow/CCsvSampleBuilder.h"
#include "graphs/csvwindow/CCsvSlots.h"
#include "graphs/csvwindow/CsvGraphCodes.h"
#include "platform/CodePage.h"

#include <QByteArray>

#include <array>
#include <cstddef>
#include <cstdint>

namespace {

constexpr std::array kCodePages{kCodePageJapanese, kCodePageWestern, kCodePageChinese, kCodePageKorean};
constexpr int kFileKinds = 4;
constexpr int kTimeUnits = 9;

const CCsvColumnClassifier& Classifier()
{
    static const CCsvColumnClassifier classifier = CCsvColumnClassifier::FromResources();
    return classifier;
}

void ShowRows(const CCsvTable& table)
{
    for (int i = 0; i < table.RowCount(); ++i) {
        const int row = table.RowInTimeOrder(i);
        (void)table.RowTexts(row);
        for (int column = 0; column < table.ColumnCount(); ++column)
            (void)table.Value(row, column);
    }
}

void DrawFirstItem(const CCsvTable& table, int kind, int unit)
{
    for (const CsvColumnItem& item : table.Items()) {
        if (!item.listed)
            continue;
        const CsvChannelScales channels{};
        const CsvSampleSet samples = kind == kCsvRqxLog
            ? CCsvSampleBuilder::LoadRqxSamples(table, item.column, channels)
            : CCsvSampleBuilder::LoadLogSamples(table, item.column, channels, Classifier());
        const CsvSlotTable timeSlots = CCsvSlots::Aggregate(samples, table.FirstTime(), table.LastTime(), unit);
        CCsvChartBuilder::Request request;
        request.kind = item.kind;
        request.subKind = item.subKind;
        request.unit = unit;
        (void)CCsvChartBuilder::Build(timeSlots, request);
        return;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    // The first byte chooses the kind of file, the code page, the date order
    // and the time unit of the graph.
    const int choice = data[0];
    const int kind = choice % kFileKinds;
    const int codePage = kCodePages[static_cast<std::size_t>(choice / kFileKinds % kCodePages.size())];
    const bool englishDates = (choice / 16) % 2 == 1;
    const int unit = choice / 32 % kTimeUnits;
    CCsvLogReader reader(kind, codePage, englishDates, Classifier());
    CCsvTable table;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    if (reader.ReadBytes(bytes, table) != CCsvLogReader::Status::Ok)
        return 0;
    ShowRows(table);
    DrawFirstItem(table, kind, unit);
    return 0;
}
