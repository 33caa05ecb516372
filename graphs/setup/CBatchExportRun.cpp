/*
 * Carries out a batch plan workbook by workbook and collects the outcome in a BatchSummary, which
 * BatchSummaryText turns into the final message. For each workbook the writer gets Open, then one
 * AddSheet per sheet, then SaveAndClose, or Close when nothing was written. Failures are noted and
 * the run goes on; only a cancel ends it early. Progress advances by one step per sheet, even for
 * sheets whose workbook could not be opened.
 */
#include "graphs/setup/CBatchExportRun.h"

#include "graphs/setup/BatchSheetData.h"
#include "graphs/setup/IBatchWorkbookWriter.h"
#include "platform/CResources.h"


namespace {

constexpr int kSavedString = 21210;            // %1 workbooks saved (%2 sheets)
constexpr int kSkippedString = 21211;          // sheets not made (%1):
constexpr int kFailedString = 21212;           // failures (%1):
constexpr int kCancelledString = 21213;        // cancelled, the remaining sheets not made
constexpr int kCutShortString = 21220;         // workbooks cut short by the cancel (%1):
constexpr int kModelLacksGraphString = 21214;  // the model has no such graph
constexpr int kMoreLinesString = 21216;        // ... and %1 more
// Lines of one list in the message; a box has to fit on the screen.
constexpr qsizetype kMaxListedLines = 10;

// Long lists are cut: of 13 lines the first 10 are shown, followed by a line for the 3 others.
void AppendLines(QStringList& text, const QStringList& lines)
{
    const QString indent = QStringLiteral("  ");
    for (qsizetype i = 0; i < lines.size() && i < kMaxListedLines; ++i)
        text.append(indent + lines[i]);
    if (lines.size() > kMaxListedLines)
        text.append(indent + LoadResString(kMoreLinesString).arg(lines.size() - kMaxListedLines));
}

void AppendList(QStringList& text, int titleId, const QStringList& lines)
{
    if (lines.isEmpty())
        return;
    text.append(QString());
    // The title gives the full count, including lines that AppendLines leaves out.
    text.append(LoadResString(titleId).arg(lines.size()));
    AppendLines(text, lines);
}

QString SheetLine(const BatchSheet& sheet, const QString& message)
{
    return QStringLiteral("%1: %2").arg(sheet.sheetName, message);
}

} // namespace

QString BatchSummaryText(const BatchSummary& summary)
{
    QStringList text{LoadResString(kSavedString).arg(summary.saved.size()).arg(summary.sheetsWritten)};
    AppendLines(text, summary.saved);
    AppendList(text, kSkippedString, summary.skipped);
    AppendList(text, kFailedString, summary.failed);
    if (summary.cancelled) {
        // These paths also stand in the list of saved workbooks, as SaveWorkbook adds a workbook
        // cut short to both.
        AppendList(text, kCutShortString, summary.cutShort);
        text.append(QString());
        text.append(LoadResString(kCancelledString));
    }
    return text.join(QLatin1Char('\n'));
}

CBatchExportRun::CBatchExportRun(const CGraphConfig& config, IBatchWorkbookWriter& writer, IBatchProgress& progress)
    : m_config(config)
    , m_writer(writer)
    , m_progress(progress)
{
}

BatchSummary CBatchExportRun::Run(const BatchRequest& request, const BatchPlan& plan)
{
    BatchSummary summary;
    for (const BatchOmission& omitted : plan.omitted)
        summary.skipped.append(QStringLiteral("%1: %2").arg(omitted.sheetName, LoadResString(kModelLacksGraphString)));
    for (const BatchWorkbook& workbook : plan.workbooks) {
        // The cancel is tested first, so that no further workbook is opened after it.
        if (m_progress.IsCancelled() || !RunWorkbook(request, workbook, summary)) {
            summary.cancelled = true;
            break;
        }
    }
    return summary;
}

bool CBatchExportRun::RunWorkbook(const BatchRequest& request, const BatchWorkbook& workbook, BatchSummary& summary)
{
    const BatchStep opened = m_writer.Open();
    if (!opened.IsOk()) {
        summary.failed.append(opened.message);
        // The sheets of this workbook will not be made, but their steps are still reported so that
        // the progress can reach its end. The failure is listed once for the workbook, and the run
        // continues with the next.
        for (size_t i = 0; i < workbook.sheets.size(); ++i)
            m_progress.Step();
        return true;
    }
    int written = 0;
    for (const BatchSheet& sheet : workbook.sheets) {
        AddSheet(request, sheet, summary, written);
        m_progress.Step();
        // A cancel seen after the last sheet cuts nothing short: the workbook is saved as
        // complete, and Run notices the cancel before the next one. If there is no next one, the
        // run does not count as cancelled.
        if (m_progress.IsCancelled() && &sheet != &workbook.sheets.back()) {
            SaveWorkbook(workbook, written, true, summary);
            return false;
        }
    }
    SaveWorkbook(workbook, written, false, summary);
    return true;
}

void CBatchExportRun::SaveWorkbook(const BatchWorkbook& workbook, int written, bool cutShort, BatchSummary& summary)
{
    if (written == 0) {
        m_writer.Close();
        return;
    }
    QString path = workbook.path;
    // The writer works with a copy of the path, so the plan stays as it was; the summary lists
    // what the copy holds after the call.
    const BatchStep saved = m_writer.SaveAndClose(path);
    if (!saved.IsOk()) {
        summary.failed.append(saved.message);
        return;
    }
    summary.saved.append(path);
    // Sheets count only once their workbook is saved; those of a failed save are never added.
    summary.sheetsWritten += written;
    if (cutShort)
        summary.cutShort.append(path);
}

void CBatchExportRun::AddSheet(const BatchRequest& request, const BatchSheet& sheet, BatchSummary& summary,
                               int& written)
{
    const BatchSheetData data = ReadBatchSheetData(m_config, request, sheet);
    const BatchStep step = m_writer.AddSheet(request, sheet, data);
    // Only Ok raises the count by which SaveWorkbook decides whether there is anything to save. A
    // skipped or failed sheet leaves the workbook open for the sheets after it.
    switch (step.status) {
    case BatchStep::Status::Ok:
        ++written;
        break;
    case BatchStep::Status::Skipped:
        summary.skipped.append(SheetLine(sheet, step.message));
        break;
    case BatchStep::Status::Failed:
        summary.failed.append(SheetLine(sheet, step.message));
        break;
    }
}
