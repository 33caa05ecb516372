#pragma once

#include <future>
#include <memory>
#include <vector>

class CGraphConfig;

// The stores that read a page's graphs beside the window's store: each a
// copy of its settings with a connection of its own. Opening a connection
// reads the database's whole schema (for 99 stations, 1587 tables and
// indexes: 15-20 ms of processor time and about 4 MiB each), so the graph
// menu has them opened in the background as it opens its own connection,
// while the user chooses what to show; the first page is then read by
// every thread at once. A store is read by one thread at a time.
class CReaderStores
{
public:
    CReaderStores();
    ~CReaderStores();
    CReaderStores(const CReaderStores&) = delete;
    CReaderStores& operator=(const CReaderStores&) = delete;

    // How many stores the graph menu opens: one for each further processor,
    // and no more than a page has graphs beside the window's own.
    static int DefaultCount();

    // Makes the count up to count: each new store copies source's settings
    // and, when source wants its connection, opens its own in the background.
    void Prepare(const CGraphConfig& source, int count);
    int Count() const { return int(m_readers.size()); }

    // Store i once its opening has ended, brought up to source's settings
    // and to whether source wants its connection. Called on the thread that
    // then reads with it; each i from one thread at a time.
    const CGraphConfig& Ready(int i, const CGraphConfig& source);

    // Waits for the openings under way.
    void WaitOpened();
    // Waits for the openings under way and closes every store's connection.
    void Close();

private:
    struct Reader {
        std::unique_ptr<CGraphConfig> store;
        std::shared_future<void> opening;  // readers opened together share one
    };
    std::vector<Reader> m_readers;
};
