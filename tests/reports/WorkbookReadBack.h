/*
 * Runs a Python script on a saved workbook and keeps the JSON it prints, so that tests can check
 * what the file really holds. Read() fills the exit code, the error text and the JSON root; the
 * lookups then walk from the root to a sheet and on to its cells or charts. The free functions
 * pick single facts out of the objects those lookups return. A missing key or name yields an empty
 * value at each step, so a test should check Ok() first.
 */
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <ostream>

// Readable texts in the failure messages of the tests.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// A workbook read back by the openpyxl script: its sheets, cells, widths,
// zoom and parsed chart parts, as JSON.
struct WorkbookReadBack {
    // Stays -1 until the script has ended, which keeps a run that timed out from counting as Ok().
    int exitCode = -1;
    QString errors;
    QJsonObject root;

    static WorkbookReadBack Read(const QString& path)
    {
        WorkbookReadBack result;
        QProcess python;
        python.start(QStringLiteral(ORDOVA_PYTHON), {QStringLiteral(ORDOVA_READ_WORKBOOK_SCRIPT), path});
        // Waits up to two minutes. The call also returns false when the process could not be
        // started, so both cases give the same message.
        if (!python.waitForFinished(120000)) {
            result.errors = QStringLiteral("the reader did not finish");
            return result;
        }
        result.exitCode = python.exitCode();
        result.errors = QString::fromUtf8(python.readAllStandardError());
        // Output that is not a JSON object leaves root empty, and the workbook then looks as if it
        // had no sheets.
        result.root = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
        return result;
    }

    bool Ok() const { return exitCode == 0; }

    QStringList SheetNames() const
    {
        QStringList names;
        for (const QJsonValue& sheet : root.value(QStringLiteral("sheets")).toArray())
            names.append(sheet.toObject().value(QStringLiteral("name")).toString());
        return names;
    }

    // Names are compared exactly, case included; an unknown name gives an empty object.
    QJsonObject Sheet(const QString& name) const
    {
        for (const QJsonValue& sheet : root.value(QStringLiteral("sheets")).toArray()) {
            if (sheet.toObject().value(QStringLiteral("name")).toString() == name)
                return sheet.toObject();
        }
        return {};
    }

    QJsonObject Cell(const QString& sheet, const QString& address) const
    {
        return Sheet(sheet).value(QStringLiteral("cells")).toObject().value(address).toObject();
    }

    // An index past the last chart gives an empty object, not a failure.
    QJsonObject Chart(const QString& sheet, int index = 0) const
    {
        return Sheet(sheet).value(QStringLiteral("charts")).toArray().at(index).toObject();
    }

    int ChartCount(const QString& sheet) const
    {
        return static_cast<int>(Sheet(sheet).value(QStringLiteral("charts")).toArray().size());
    }
};

// Short readers of the JSON the script prints.
inline QJsonValue CellValue(const QJsonObject& cell)
{
    // For a cell the JSON does not list, this is an undefined value, and isNull() is false for it.
    return cell.value(QStringLiteral("v"));
}

inline QString CellType(const QJsonObject& cell)
{
    return cell.value(QStringLiteral("t")).toString();
}

inline bool CellBordered(const QJsonObject& cell)
{
    return cell.value(QStringLiteral("border")).toBool();
}

inline QJsonObject ChartSeriesAt(const QJsonObject& chart, int index)
{
    return chart.value(QStringLiteral("series")).toArray().at(index).toObject();
}

inline int ChartSeriesCount(const QJsonObject& chart)
{
    return static_cast<int>(chart.value(QStringLiteral("series")).toArray().size());
}

inline QJsonObject ChartAxis(const QJsonObject& chart, const char* which)
{
    return chart.value(QStringLiteral("axes")).toObject().value(QLatin1String(which)).toObject();
}

inline QString SeriesValuesRef(const QJsonObject& series)
{
    return series.value(QStringLiteral("values")).toObject().value(QStringLiteral("ref")).toString();
}

inline QString SeriesCategoriesRef(const QJsonObject& series)
{
    return series.value(QStringLiteral("categories")).toObject().value(QStringLiteral("ref")).toString();
}

inline QString SeriesNameRef(const QJsonObject& series)
{
    return series.value(QStringLiteral("name")).toObject().value(QStringLiteral("ref")).toString();
}

// The cells a series refers to, read from the sheet: its "values",
// "categories" or "name".
inline QJsonArray SeriesCells(const QJsonObject& series, const char* which = "values")
{
    return series.value(QLatin1String(which)).toObject().value(QStringLiteral("cells")).toArray();
}

// Takes the first cell the name refers to; no cells, or a cell that is not text, gives an empty
// string.
inline QString SeriesName(const QJsonObject& series)
{
    return SeriesCells(series, "name").at(0).toString();
}
