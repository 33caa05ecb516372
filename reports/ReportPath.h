#pragma once

#include "reports/ReportResult.h"

#include <QString>

// The path a workbook is saved under: the extension .xlsx (a ".xls" becomes
// ".xlsx", any other name gets it added), and a file name cut, before its
// extension, to what the file system of the folder can hold. Folders are
// never cut.
QString WorkbookPath(const QString& path);

// A file name cut to at most maxBytes bytes in the file system's encoding,
// keeping its extension; characters are never split.
QString CutFileName(const QString& fileName, qsizetype maxBytes);

// Makes folder with every missing folder above it; a failure gives its real
// cause (ReportResult::FileFailure).
ReportResult CreateReportFolder(const QString& folder);
