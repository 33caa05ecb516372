#include "graphs/dbwindow/CDbPageReader.h"

#include "graphs/data/CGraphConfig.h"
#include "graphs/data/CReaderStores.h"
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

// A reader whose connection is open costs a thread and its statements: on
// a busy machine each such thread gets its share of the processors, so the
// readers the graph menu opened are all used. Further ones are opened only
// for idle processors, as each opening costs more than it saves there.
std::vector<DbGraphData> CDbPageReader::Fetch(CGraphConfig& config, std::span<const DbGraphSpec> specs)
{
    std::vector<DbGraphData> data(specs.size());
    CReaderStores& stores = config.PageReaders();
    const int readers = m_threads > 0 ? m_threads : std::max({IdleProcessors(), kLeastThreads, stores.Count() + 1});
    const int helpers = std::min(readers, int(specs.size())) - 1;
    if (helpers <= 0) {
        for (size_t i = 0; i < specs.size(); ++i)
            data[i] = FetchDbGraph(config, specs[i]);
        return data;
    }
    stores.Prepare(config, helpers);
    std::atomic<size_t> next{0};
    const auto readTurns = [&](const CGraphConfig& store) {
        for (size_t i = next++; i < specs.size(); i = next++)
            data[i] = FetchDbGraph(store, specs[i]);
    };
    std::vector<std::thread> threads;
    threads.reserve(size_t(helpers));
    for (int h = 0; h < helpers; ++h)
        threads.emplace_back([&, h] { readTurns(stores.Ready(h, config)); });
    readTurns(config);
    for (std::thread& thread : threads)
        thread.join();
    return data;
}
