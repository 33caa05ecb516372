#pragma once

#include "graphs/setup/BatchExportPlan.h"

#include <QString>
#include <QStringList>

class CGraphConfig;
class IBatchWorkbookWriter;

// Where a batch export reports its steps and learns of a Cancel.
class IBatchProgress
{
public:
    virtual ~IBatchProgress() = default;
    // One sheet of the plan is done (written, left out or failed).
    virtual void Step() = 0;
    virtual bool IsCancelled() const = 0;
};

// What a batch export did, for the one message at its end.
struct BatchSummary {
    QStringList saved;     // paths of the workbooks written
    QStringList cutShort;  // paths of those saved with only the sheets done before a Cancel
    QStringList skipped;   // per sheet left out: its name and why
    QStringList failed;    // per failure: what failed and why
    int sheetsWritten = 0;
    bool cancelled = false;
};

// The one message at the end of a run: the workbooks saved, the sheets
// left out and the failures, each with their lines, and a Cancel with the
// workbooks it cut short.
QString BatchSummaryText(const BatchSummary& summary);

// Runs a batch export plan: per workbook Open, each sheet's series read and
// handed to the writer, SaveAndClose; a workbook in which no sheet was
// written is not saved. A Cancel is looked at between two sheets and ends
// the whole run: the workbooks saved stay, and the one in progress is saved
// with the sheets done so far, each of them whole. Runs on any one thread;
// the settings store's connection is used by it alone meanwhile.
class CBatchExportRun
{
public:
    CBatchExportRun(const CGraphConfig& config, IBatchWorkbookWriter& writer, IBatchProgress& progress);

    BatchSummary Run(const BatchRequest& request, const BatchPlan& plan);

private:
    // False when the run was cancelled before the workbook was complete.
    bool RunWorkbook(const BatchRequest& request, const BatchWorkbook& workbook, BatchSummary& summary);
    void AddSheet(const BatchRequest& request, const BatchSheet& sheet, BatchSummary& summary, int& written);
    // Saves the open workbook when it holds a sheet, else discards it.
    void SaveWorkbook(const BatchWorkbook& workbook, int written, bool cutShort, BatchSummary& summary);

    const CGraphConfig& m_config;
    IBatchWorkbookWriter& m_writer;
    IBatchProgress& m_progress;
};
