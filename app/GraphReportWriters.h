#pragma once

#include <QString>

class CExcelReport;
struct CsvGraphReport;

// The workbook writers of the graph windows: the graphs and the report
// builders are folders of one layer, so the program joins them here.

// The CSV graph window's report: one sheet of the report object (the one
// lent, else one of its own), saved at path. The message for the user,
// empty when the workbook was saved.
QString WriteCsvGraphReport(CExcelReport* excel, const CsvGraphReport& report, QString& path);
