/*
 * Keeps one program-wide report writer in a function-local static, built on first use and empty
 * until set.
 */
#include "graphs/csvwindow/CsvGraphReport.h"

namespace {

CsvGraphReportWriter& Writer()
{
    static CsvGraphReportWriter writer;
    return writer;
}

} // namespace

void SetCsvGraphReportWriter(CsvGraphReportWriter writer)
{
    Writer() = std::move(writer);
}

const CsvGraphReportWriter& GetCsvGraphReportWriter()
{
    return Writer();
}
