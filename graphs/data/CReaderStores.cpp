#include "graphs/data/CReaderStores.h"

#include "graphs/data/CGraphConfig.h"

#include <QThread>

#include <algorithm>
#include <thread>

namespace {

// A page shows nine graphs; the window's thread reads one of them.
constexpr int kMostStores = 8;

void OpenSideBySide(const std::vector<CGraphConfig*>& stores)
{
    std::vector<std::thread> threads;
    for (size_t i = 1; i < stores.size(); ++i)
        threads.emplace_back([store = stores[i]] { (void)store->OpenDatabase(); });
    (void)stores.front()->OpenDatabase();
    for (std::thread& thread : threads)
        thread.join();
}

} // namespace

CReaderStores::CReaderStores() = default;

CReaderStores::~CReaderStores()
{
    WaitOpened();
}

int CReaderStores::DefaultCount()
{
    return std::clamp(QThread::idealThreadCount() - 1, 1, kMostStores);
}

// The stores are made here, as source may change once this returns; their
// connections are opened side by side on threads that a thread of their own
// starts, since starting a thread waits for the process's memory map, which
// each opening takes for every piece of memory it adds.
void CReaderStores::Prepare(const CGraphConfig& source, int count)
{
    const size_t made = m_readers.size();
    while (Count() < count)
        m_readers.push_back({source.CloneSettings(), {}});
    if (!source.DatabaseWanted() || made == m_readers.size())
        return;
    std::vector<CGraphConfig*> added;
    for (size_t i = made; i < m_readers.size(); ++i)
        added.push_back(m_readers[i].store.get());
    const std::shared_future<void> opened = std::async(std::launch::async, [added] { OpenSideBySide(added); }).share();
    for (size_t i = made; i < m_readers.size(); ++i)
        m_readers[i].opening = opened;
}

const CGraphConfig& CReaderStores::Ready(int i, const CGraphConfig& source)
{
    Reader& reader = m_readers[size_t(i)];
    if (reader.opening.valid())
        reader.opening.wait();
    reader.store->TakeSettingsOf(source);
    if (source.DatabaseWanted())
        reader.store->MarkDatabaseWanted();
    else
        reader.store->CloseDatabase();
    return *reader.store;
}

void CReaderStores::WaitOpened()
{
    for (const Reader& reader : m_readers)
        if (reader.opening.valid())
            reader.opening.wait();
}

void CReaderStores::Close()
{
    WaitOpened();
    for (const Reader& reader : m_readers)
        reader.store->CloseDatabase();
}
