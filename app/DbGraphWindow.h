#pragma once

#include <QString>

class CExcelReport;
struct DbGraphReport;

// The database graph window in the program: the main frame makes it on
// request, and its "保存" writes through the report builders, which lie in
// a folder of the same layer as the graphs, so the program joins them here.

// The selected graph as one sheet of the report object (the one lent, else
// one of its own), saved at path. The message for the user, empty when the
// workbook was saved.
QString WriteDbGraphReport(CExcelReport* excel, const DbGraphReport& report, QString& path);

// Registers the window's factory and its workbook writer; once at start-up.
void RegisterDatabaseGraphWindow();
