#pragma once

#include "reports/ReportResult.h"

#include <QByteArray>
#include <QString>
#include <list>
#include <optional>

struct zip;

// A written workbook package (.xlsx, a zip of XML parts) opened for small
// changes: reading parts, finding a sheet's chart parts through the
// relationships, and replacing parts. The changes reach the file on Commit,
// which writes the package anew beside it and renames it over the old one.
class CWorkbookPackage
{
public:
    CWorkbookPackage() = default;
    ~CWorkbookPackage();
    CWorkbookPackage(const CWorkbookPackage&) = delete;
    CWorkbookPackage& operator=(const CWorkbookPackage&) = delete;

    ReportResult Open(const QString& path);
    std::optional<QByteArray> ReadPart(const QString& partName) const;

    // The part name (such as "xl/charts/chart3.xml") of the n-th chart (from
    // 0, in drawing order) on the worksheet of the given name: workbook ->
    // sheet -> the sheet's drawing -> the drawing's charts, each step through
    // its relationships, so that the numbering of the parts never matters.
    std::optional<QString> ChartPartOfSheet(const QString& sheetName, int chartIndex) const;

    bool ReplacePart(const QString& partName, const QByteArray& content);
    ReportResult Commit();

private:
    // The target of relationship id in the relationships of the given part,
    // resolved to a part name.
    std::optional<QString> RelationshipTarget(const QString& sourcePart, const QString& id) const;

    zip* m_zip = nullptr;
    // Replacement contents must live until the package is written.
    std::list<QByteArray> m_contents;
};
