/*
 * Connects the CSV graph dialog and its report writer to the graph side's registration hooks.
 */
#include "app/CsvGraphWindow.h"

#include "app/GraphReportWriters.h"
#include "graphs/csvwindow/CGraphCsvDlg.h"
#include "graphs/csvwindow/CsvGraphReport.h"
#include "graphs/setup/GraphWindowFactories.h"

void RegisterCsvGraphWindow(const COrdovaApp& app)
{
    SetCsvGraphReportWriter(&WriteCsvGraphReport);
    // app is captured by reference, so it must outlive the registered factory.
    RegisterGraphWindowFactory(GraphWindowKind::Csv, [&app](QWidget* frame) { return new CGraphCsvDlg(&app, frame); });
}
