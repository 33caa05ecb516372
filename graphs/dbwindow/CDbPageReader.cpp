#include "graphs/dbwindow/CDbPageReader.h"

#include "graphs/data/CGraphConfig.h"
#include "platform/IdleProcessors.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

// On a machine busy with other work a page is still read on two threads:
// the other work shares the processors with each of them.
constexpr int kLeastThreads = 2;

} // namespace

CDbPageReader::CDbPageReader(int threads)
    : m_threads(threads)
{
}

CDbPageReader::~CDbPageReader() = default;

// A store opens its connection on the thread that first reads with it
// (reads try again while it is wanted and closed); it is never used by two
// threads at once.
void CDbPageReader::PrepareStores(const CGraphConfig& config, int count)
{
    // Stores made for another window's store may serve another model.
    if (&config != m_source)
        m_stores.clear();
    m_source = &config;
    while (int(m_stores.size()) < count)
        m_stores.push_back(config.CloneSettings());
    for (const std::unique_ptr<CGraphConfig>& store : m_stores) {
        store->TakeSettingsOf(config);
        if (config.DatabaseWanted())
            store->MarkDatabaseWanted();
        else
            store->CloseDatabase();
    }
}

std::vector<DbGraphData> CDbPageReader::Fetch(const CGraphConfig& config, std::span<const DbGraphSpec> specs)
{
    std::vector<DbGraphData> data(specs.size());
    const int readers = m_threads > 0 ? m_threads : std::max(IdleProcessors(), kLeastThreads);
    const int helpers = std::min(readers, int(specs.size())) - 1;
    if (helpers <= 0) {
        for (size_t i = 0; i < specs.size(); ++i)
            data[i] = FetchDbGraph(config, specs[i]);
        return data;
    }
    PrepareStores(config, helpers);
    std::atomic<size_t> next{0};
    const auto readTurns = [&](const CGraphConfig& store) {
        for (size_t i = next++; i < specs.size(); i = next++)
            data[i] = FetchDbGraph(store, specs[i]);
    };
    std::vector<std::thread> threads;
    threads.reserve(size_t(helpers));
    for (int h = 0; h < helpers; ++h)
        threads.emplace_back(readTurns, std::cref(*m_stores[size_t(h)]));
    readTurns(config);
    for (std::thread& thread : threads)
        thread.join();
    return data;
}
