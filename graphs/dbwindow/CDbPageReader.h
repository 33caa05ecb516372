#pragma once

#include "graphs/dbwindow/DbGraphData.h"

#include <span>
#include <vector>

class CGraphConfig;

// Reads the graphs of a page side by side. A page of nine monthly group
// graphs steps through every member's month of Daily rows: read one after
// another on the window's thread, that is most of what the user waits for
// as the page opens. The window's thread reads with the window's store;
// each further thread with one of the store's page readers (its settings, a
// connection of its own, kept from page to page so that it is opened once).
// What is read is the same as FetchDbGraph reads graph by graph.
class CDbPageReader
{
public:
    // threads: how many read at once, the window's thread included; 0 for
    // as many as there are idle processors when a page is read (at least
    // 2), or as the store has page readers opened, whichever is more.
    explicit CDbPageReader(int threads = 0);

    // The data of every graph of specs, in their order. Returns once all
    // are read; the page readers follow config's settings and whether its
    // connection is wanted.
    std::vector<DbGraphData> Fetch(CGraphConfig& config, std::span<const DbGraphSpec> specs);

private:
    int m_threads;
};
