#pragma once

#include <QString>

#include <functional>
#include <memory>

struct BatchRequest;
struct BatchSheet;
struct BatchSheetData;

// What became of one step of the batch export; message is the text for the
// user (the real cause of a failure, or why a sheet was left out).
struct BatchStep {
    enum class Status { Ok, Skipped, Failed };
    Status status = Status::Ok;
    QString message;

    bool IsOk() const { return status == Status::Ok; }
    bool IsFailed() const { return status == Status::Failed; }
};

// The workbooks of a batch export: the graph side hands each sheet's series
// to the report builders through this, for the builders live beside the
// graph side, not below it. It runs on the export's worker thread: one
// workbook at a time, Open, sheets, then SaveAndClose or Close.
class IBatchWorkbookWriter
{
public:
    virtual ~IBatchWorkbookWriter() = default;

    virtual BatchStep Open() = 0;
    virtual BatchStep AddSheet(const BatchRequest& request, const BatchSheet& sheet, const BatchSheetData& data) = 0;
    // Writes the open workbook to path (updated to the name the file got),
    // making its folder when it is missing, and closes it.
    virtual BatchStep SaveAndClose(QString& path) = 0;
    // Discards the workbook in progress.
    virtual void Close() = 0;
};

// The program plugs its workbook writer in at start-up; without one a batch
// export has nothing to write with.
using BatchWorkbookWriterFactory = std::function<std::unique_ptr<IBatchWorkbookWriter>()>;
void SetBatchWorkbookWriterFactory(BatchWorkbookWriterFactory factory);
std::unique_ptr<IBatchWorkbookWriter> MakeBatchWorkbookWriter();
bool HasBatchWorkbookWriter();
