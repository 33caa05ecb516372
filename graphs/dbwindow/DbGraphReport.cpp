/*
 * Keeps one writer for the whole program in a function-local static, empty until one is set.
 */
#include "graphs/dbwindow/DbGraphReport.h"

namespace {

DbGraphReportWriter& Writer()
{
    static DbGraphReportWriter writer;
    return writer;
}

} // namespace

void SetDbGraphReportWriter(DbGraphReportWriter writer)
{
    Writer() = std::move(writer);
}

const DbGraphReportWriter& GetDbGraphReportWriter()
{
    return Writer();
}
