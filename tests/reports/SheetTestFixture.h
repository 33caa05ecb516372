#pragma once

#include "ReportTestData.h"
#include "WorkbookReadBack.h"

#include "platform/CResources.h"
#include "reports/CExcelReport.h"

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

// A report opened for one test; Save writes it and reads it back. With
// ORDOVA_REPORT_SAMPLES set to a folder the workbooks are also kept there,
// for scripts/render-reports.sh.
class SheetTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_report.Open().IsOk()); }

    WorkbookReadBack Save()
    {
        const QString name = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        QString path = m_folder.filePath(name + QStringLiteral(".xlsx"));
        const ReportResult saved = m_report.SaveAndClose(path);
        EXPECT_TRUE(saved.IsOk()) << saved.Message().toStdString();
        const QString samples = qEnvironmentVariable("ORDOVA_REPORT_SAMPLES");
        if (!samples.isEmpty()) {
            QDir().mkpath(samples);
            QFile::remove(QDir(samples).filePath(name + QStringLiteral(".xlsx")));
            QFile::copy(path, QDir(samples).filePath(name + QStringLiteral(".xlsx")));
        }
        WorkbookReadBack book = WorkbookReadBack::Read(path);
        EXPECT_TRUE(book.Ok()) << book.errors.toStdString();
        return book;
    }

    static QString Text(int id) { return LoadResString(id); }

    QTemporaryDir m_folder;
    CExcelReport m_report;
};

// The width the file holds for a column set to a number of characters: the
// spreadsheet adds its cell padding of 5 pixels to the 7-pixel digits.
inline double StoredColumnWidth(double characters)
{
    constexpr double kDigitPixels = 7;
    constexpr double kPaddingPixels = 5;
    return (std::floor(characters * kDigitPixels + 0.5) + kPaddingPixels) / kDigitPixels;
}

// Every cell of the range is framed (blank cells included).
inline void ExpectRangeBordered(const WorkbookReadBack& book, const QString& sheet, const QString& first,
                                const QString& last)
{
    const auto a = ParseCellAddress(first);
    const auto b = ParseCellAddress(last);
    ASSERT_TRUE(a && b);
    for (int row = a->row; row <= b->row; ++row) {
        for (int column = a->column; column <= b->column; ++column)
            EXPECT_TRUE(CellBordered(book.Cell(sheet, CellAddress(row, column))))
                << sheet.toStdString() << "!" << CellAddress(row, column).toStdString();
    }
}

// Every series of the chart takes its name, values and category labels from
// cells that hold them (the reader refuses literal arrays outright).
inline void ExpectSeriesFromCells(const QJsonObject& chart)
{
    const auto anyHeld = [](const QJsonArray& cells) {
        return std::any_of(cells.begin(), cells.end(), [](const QJsonValue& v) { return !v.isNull(); });
    };
    ASSERT_GT(ChartSeriesCount(chart), 0);
    for (int i = 0; i < ChartSeriesCount(chart); ++i) {
        const QJsonObject series = ChartSeriesAt(chart, i);
        EXPECT_EQ(series.value("values").toObject().value("kind").toString(), "numRef") << i;
        EXPECT_TRUE(anyHeld(SeriesCells(series))) << "values of series " << i;
        EXPECT_TRUE(anyHeld(SeriesCells(series, "categories"))) << "categories of series " << i;
        EXPECT_FALSE(SeriesName(series).isEmpty()) << i;
    }
}

// No cell that holds something lies under the chart, from the cell of its
// top left corner to the cell of its bottom right one.
inline void ExpectChartCoversNoData(const WorkbookReadBack& book, const QString& sheet)
{
    const QJsonObject anchor = book.Chart(sheet).value("anchor").toObject();
    const QJsonObject from = anchor.value("from").toObject();
    const QJsonObject to = anchor.value("to").toObject();
    ASSERT_FALSE(from.isEmpty() || to.isEmpty());
    const QJsonObject cells = book.Sheet(sheet).value("cells").toObject();
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        if (CellValue(it.value().toObject()).isNull())
            continue;
        const auto cell = ParseCellAddress(it.key());
        ASSERT_TRUE(cell);
        const bool under = cell->column >= from.value("col").toInt() && cell->column <= to.value("col").toInt()
                           && cell->row >= from.value("row").toInt() && cell->row <= to.value("row").toInt();
        EXPECT_FALSE(under) << sheet.toStdString() << "!" << it.key().toStdString() << " lies under the chart";
    }
}
