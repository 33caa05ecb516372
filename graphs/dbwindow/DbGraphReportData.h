#pragma once

#include "graphs/dbwindow/DbGraphData.h"
#include "graphs/dbwindow/DbGraphReport.h"

class CGraphConfig;

// The report of one graph of the database graph window, read afresh from
// the data service: the graph's own series, whatever chart was built last,
// with the names, set values and targets of its settings, rounded as the
// sheets show them. kind is the GraphKind, item the window's item.
DbGraphReport ReadDbGraphReport(const CGraphConfig& config, const DbGraphSpec& spec, int kind, int item);
