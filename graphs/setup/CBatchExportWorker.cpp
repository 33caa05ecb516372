/*
 * Runs a planned batch export inside run(), with an adapter that turns each step of the run into
 * the SheetDone signal and lets the run poll the cancel flag.
 */
#include "graphs/setup/CBatchExportWorker.h"

#include "graphs/data/CGraphConfig.h"
#include "graphs/setup/IBatchWorkbookWriter.h"

class CBatchExportWorker::Progress : public IBatchProgress
{
public:
    explicit Progress(CBatchExportWorker& worker)
        : m_worker(worker)
    {
    }
    void Step() override { emit m_worker.SheetDone(); }
    bool IsCancelled() const override { return m_worker.m_cancelled; }

private:
    CBatchExportWorker& m_worker;
};

CBatchExportWorker::CBatchExportWorker(std::unique_ptr<CGraphConfig> config,
                                       std::unique_ptr<IBatchWorkbookWriter> writer, BatchRequest request,
                                       BatchPlan plan, QObject* parent)
    : QThread(parent)
    , m_config(std::move(config))
    , m_writer(std::move(writer))
    , m_request(std::move(request))
    , m_plan(std::move(plan))
{
}

CBatchExportWorker::~CBatchExportWorker()
{
    // Cancel only sets a flag, so wait() has to follow: run() still uses the members, and they are
    // destroyed once this body ends.
    Cancel();
    wait();
}

void CBatchExportWorker::run()
{
    m_config->OpenDatabase();
    Progress progress(*this);
    m_summary = CBatchExportRun(*m_config, *m_writer, progress).Run(m_request, m_plan);
    m_config->CloseDatabase();
}
