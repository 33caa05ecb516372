/*
 * Turns the series of a batch export into workbook sheets through one CExcelReport, which holds
 * the workbook between calls. Open comes first, then AddSheet for each sheet, where Build picks
 * the builder by graph kind, and last SaveAndClose, or Close to end without saving. Report results
 * go back to the caller as BatchStep values made by StepOf.
 */
#include "app/CBatchWorkbookWriter.h"

#include "graphs/data/GraphCodes.h"
#include "graphs/setup/BatchExportPlan.h"
#include "graphs/setup/BatchSheetData.h"
#include "reports/ReportPath.h"

#include <QFileInfo>

#include <span>

namespace {

// Skipped and Failed keep the report's message, while Ok gives a default step. Failed leaves the
// switch for the last return, so a status without a case counts as failed too.
BatchStep StepOf(const ReportResult& result)
{
    switch (result.Status()) {
    case ReportStatus::Ok:
        return {};
    case ReportStatus::Skipped:
        return {BatchStep::Status::Skipped, result.Message()};
    case ReportStatus::Failed:
        break;
    }
    return {BatchStep::Status::Failed, result.Message()};
}

int RowCount(const std::vector<double>& values)
{
    return static_cast<int>(values.size());
}

// The second and third historical series go to the builder only when the
// graph has them.
std::span<const double> SeriesIfAny(const HistoricalSeries& series, int index)
{
    // With a count of 2, index 1 gives the second series and index 2 an empty span.
    return index < series.count ? std::span<const double>(series.series[static_cast<size_t>(index)])
                                : std::span<const double>();
}

} // namespace

void CBatchWorkbookWriter::Register()
{
    // Each call of the factory makes a new writer, so no two exports share a report object.
    SetBatchWorkbookWriterFactory([] { return std::make_unique<CBatchWorkbookWriter>(); });
}

BatchStep CBatchWorkbookWriter::Open()
{
    return StepOf(m_excel.Open());
}

BatchStep CBatchWorkbookWriter::AddSheet(const BatchRequest& request, const BatchSheet& sheet,
                                         const BatchSheetData& data)
{
    return StepOf(Build(request, sheet, data));
}

BatchStep CBatchWorkbookWriter::SaveAndClose(QString& path)
{
    // The run's folders (one per group) are made here, so that a folder
    // that cannot be made says why, not that it is missing.
    const ReportResult folder = CreateReportFolder(QFileInfo(path).absolutePath());
    if (!folder.IsOk()) {
        // Without its folder the workbook is closed unsaved, and the step carries the folder's
        // message.
        m_excel.Close();
        return StepOf(folder);
    }
    return StepOf(m_excel.SaveAndClose(path));
}

void CBatchWorkbookWriter::Close()
{
    m_excel.Close();
}

ReportResult CBatchWorkbookWriter::Build(const BatchRequest& request, const BatchSheet& sheet,
                                         const BatchSheetData& data)
{
    // The builders get this local copy, so the caller's sheet keeps its name.
    QString sheetName = sheet.sheetName;
    const int groupFlag = request.isGroup ? 1 : 0;
    const TerminalFacts facts{sheet.stationType, static_cast<char>(sheet.unitKind)};
    const EnergySeries& energy = data.energy;
    switch (request.kind) {
    // The row count is taken from energy.values, and the cumulative series goes along under the
    // same count.
    case GraphKind::Daily:
        return m_excel.AddDailyStationSheet(request.start, sheet.number, sheet.displayName, request.timeUnit,
                                            energy.values, energy.cumulative, RowCount(energy.values), groupFlag,
                                            sheetName, request.item, sheet.channel, facts);
    case GraphKind::Monthly:
        return m_excel.AddMonthlyStationSheet(sheet.number, sheet.displayName, request.start, energy.values,
                                              energy.cumulative, RowCount(energy.values), groupFlag, sheetName,
                                              request.item, sheet.channel, facts);
    // The length here is the fixed kDemandMinutes, not the size of a series.
    case GraphKind::Demand:
        return m_excel.AddDemandSheet(sheet.number, sheet.displayName, data.demand.windowStart,
                                      data.demand.measured, CExcelReport::kDemandMinutes, groupFlag, sheetName,
                                      sheet.setValue, data.forecast);
    case GraphKind::Historical: {
        // The first series is passed whatever the count, and series.count tells the builder how
        // many there are.
        const HistoricalSeries& series = data.historical;
        return m_excel.AddHistoricalSheet(request.start, sheet.number, sheet.displayName, request.timeUnit,
                                          request.item, sheet.stationType, series.series[0], series.rows(),
                                          sheetName, groupFlag, SeriesIfAny(series, 1), SeriesIfAny(series, 2),
                                          series.count);
    }
    case GraphKind::PowerFactor:
        return m_excel.AddPowerFactorSheet(request.start, sheet.number, sheet.displayName, request.timeUnit,
                                           data.powerFactor, RowCount(data.powerFactor), sheetName, sheet.setValue);
    default:
        break;
    }
    // A graph kind without a case above adds no sheet and ends as invalid input.
    return ReportResult::Fail(ReportError::InvalidInput);
}
