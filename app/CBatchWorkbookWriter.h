#pragma once

#include "graphs/setup/IBatchWorkbookWriter.h"
#include "reports/CExcelReport.h"

// The batch export's workbooks written by the report builders: each graph
// kind's series go to its builder. The writer has a report object of its
// own, so a save from a graph window never meets a running export.
class CBatchWorkbookWriter : public IBatchWorkbookWriter
{
public:
    BatchStep Open() override;
    BatchStep AddSheet(const BatchRequest& request, const BatchSheet& sheet, const BatchSheetData& data) override;
    BatchStep SaveAndClose(QString& path) override;
    void Close() override;

    // Plugs the writer into the batch export; once at start-up.
    static void Register();

private:
    ReportResult Build(const BatchRequest& request, const BatchSheet& sheet, const BatchSheetData& data);

    CExcelReport m_excel;
};
