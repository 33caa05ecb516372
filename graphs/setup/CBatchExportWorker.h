#pragma once

#include "graphs/setup/BatchExportPlan.h"
#include "graphs/setup/CBatchExportRun.h"

#include <QThread>

#include <atomic>
#include <memory>

class CGraphConfig;
class IBatchWorkbookWriter;

// A batch export on a thread of its own, so that the windows stay
// responsive while it reads series and writes workbooks. It reads through a
// copy of the graph settings with its own database connection, opened and
// closed on its thread. Each sheet done is signalled to the thread that
// owns this object; Cancel may come from any thread. Destroying the worker
// cancels the run and waits for it.
class CBatchExportWorker : public QThread
{
    Q_OBJECT
public:
    CBatchExportWorker(std::unique_ptr<CGraphConfig> config, std::unique_ptr<IBatchWorkbookWriter> writer,
                       BatchRequest request, BatchPlan plan, QObject* parent = nullptr);
    ~CBatchExportWorker() override;

    void Cancel() { m_cancelled = true; }
    // What the run did; read after it has finished.
    const BatchSummary& Summary() const { return m_summary; }

signals:
    void SheetDone();

protected:
    void run() override;

private:
    class Progress;

    std::unique_ptr<CGraphConfig> m_config;
    std::unique_ptr<IBatchWorkbookWriter> m_writer;
    BatchRequest m_request;
    BatchPlan m_plan;
    BatchSummary m_summary;
    std::atomic<bool> m_cancelled{false};
};
