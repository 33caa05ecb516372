#include "app/CsvGraphWindow.h"

#include "app/GraphReportWriters.h"
#include "graphs/CGraphCsvDlg.h"
#include "graphs/CsvGraphReport.h"
#include "graphs/GraphWindowFactories.h"

void RegisterCsvGraphWindow(const COrdovaApp& app)
{
    SetCsvGraphReportWriter(&WriteCsvGraphReport);
    RegisterGraphWindowFactory(GraphWindowKind::Csv, [&app](QWidget* frame) { return new CGraphCsvDlg(&app, frame); });
}
