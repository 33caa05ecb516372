/*
 * Follows a workbook through its whole life: Open, add sheets, SaveAndClose or Close, then the
 * file on disk. A save must either put a complete workbook at the path, with the extension fixed
 * up in the caller's string, or fail with its cause and leave existing files as they were. The
 * report is closed after a save, so a test that saves again opens it again first. The later tests
 * check that charts are found by sheet name, that the reader rejects a damaged chart, and that
 * messages come from the loaded texts.
 */
#include "ReportTestData.h"
#include "WorkbookReadBack.h"

#include "reports/CExcelReport.h"
#include "reports/CWorkbookPackage.h"
#include "reports/ReportStrings.h"

#include "platform/CResources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

class ReportObject : public ::testing::Test
{
protected:
    QString Path(const QString& name) const { return m_folder.filePath(name); }

    static QByteArray FileBytes(const QString& path)
    {
        QFile file(path);
        // A file that cannot be opened gives an empty array, so a comparison with expected text
        // also fails when the file is gone.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QStringList FolderEntries() const
    {
        // Hidden files are listed so that a leftover temporary file with a leading dot would be
        // noticed; subfolders are not listed.
        return QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // Members are destroyed in reverse order, so the report goes before the folder it saves into
    // is removed.
    QTemporaryDir m_folder;
    CExcelReport m_report;
};

TEST_F(ReportObject, SavesManySheetsWithoutTheBlankFirstSheetAndOpensOnTheLastOne)
{
    ASSERT_TRUE(m_report.Open().IsOk());
    ASSERT_TRUE(AddHourlyStationSheet(m_report, 1, QStringLiteral("No01")).IsOk());
    ASSERT_TRUE(AddHourlyStationSheet(m_report, 2, QStringLiteral("No02")).IsOk());
    ASSERT_TRUE(AddHourlyStationSheet(m_report, 3, QStringLiteral("No03")).IsOk());
    QString path = Path(QStringLiteral("batch.xlsx"));
    const ReportResult saved = m_report.SaveAndClose(path);
    ASSERT_TRUE(saved.IsOk()) << saved.Message().toStdString();
    EXPECT_FALSE(m_report.IsOpen());

    const WorkbookReadBack book = WorkbookReadBack::Read(path);
    ASSERT_TRUE(book.Ok()) << book.errors.toStdString();
    EXPECT_EQ(book.SheetNames(), (QStringList{"No01", "No02", "No03"}));
    EXPECT_EQ(book.root.value("active").toString(), "No03");
    // Every sheet's chart is its own, whatever the order of the chart parts.
    for (const QString& name : book.SheetNames())
        EXPECT_EQ(SeriesValuesRef(ChartSeriesAt(book.Chart(name), 0)), "'" + name + "'!$B$5:$B$28");
    // Only the workbook is left in the folder: no temporary file.
    EXPECT_EQ(FolderEntries(), QStringList{"batch.xlsx"});
}

TEST_F(ReportObject, GivesThePathTheWorkbookExtension)
{
    // An .xls ending is replaced, while .csv counts as part of the name and gets .xlsx added. The
    // report is opened anew in each round because SaveAndClose closes it.
    struct Case {
        const char* given;
        const char* saved;
    } cases[] = {{"a.xls", "a.xlsx"}, {"b", "b.xlsx"}, {"c.xlsx", "c.xlsx"}, {"d.csv", "d.csv.xlsx"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(m_report.Open().IsOk());
        ASSERT_TRUE(AddHourlyStationSheet(m_report, 1, QStringLiteral("No01")).IsOk());
        QString path = Path(QLatin1String(c.given));
        ASSERT_TRUE(m_report.SaveAndClose(path).IsOk());
        EXPECT_EQ(path, Path(QLatin1String(c.saved)));
        EXPECT_TRUE(QFileInfo::exists(path)) << c.saved;
    }
}

TEST_F(ReportObject, CutsOnlyTheFileNameToTheFileSystemsLimit)
{
    // The folder has a dot, which must not count as the extension.
    ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("v1.2")));
    // The limit counts bytes, not characters: 300 characters of 3 bytes are 900 bytes in UTF-8,
    // far above 255.
    const QString longName = QString(300, u'日');
    QString path = Path(QStringLiteral("v1.2/") + longName + QStringLiteral(".xlsx"));
    ASSERT_TRUE(m_report.Open().IsOk());
    ASSERT_TRUE(AddHourlyStationSheet(m_report, 1, QStringLiteral("No01")).IsOk());
    const ReportResult saved = m_report.SaveAndClose(path);
    ASSERT_TRUE(saved.IsOk()) << saved.Message().toStdString();
    const QFileInfo file(path);
    EXPECT_EQ(file.absolutePath(), Path(QStringLiteral("v1.2")));
    EXPECT_TRUE(file.fileName().endsWith(".xlsx"));
    // Ten characters are enough to show that the name was cut and not replaced; the exact length
    // is left open.
    EXPECT_TRUE(file.fileName().startsWith(QString(10, u'日')));
    EXPECT_LE(QFile::encodeName(file.fileName()).size(), 255);
    EXPECT_TRUE(file.exists());
}

TEST_F(ReportObject, FailsWithTheRealCauseAndLeavesNothingBehind)
{
    // A parent that is a regular file fails for every user, root included.
    const QString plainFile = Path(QStringLiteral("plain"));
    // The temporary QFile creates the file and closes it again at the end of the statement.
    QFile(plainFile).open(QIODevice::WriteOnly);
    struct Case {
        QString path;
        ReportError error;
    } cases[] = {
        {Path(QStringLiteral("missing/report.xlsx")), ReportError::FolderMissing},
        {plainFile + QStringLiteral("/report.xlsx"), ReportError::FolderMissing},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(m_report.Open().IsOk());
        ASSERT_TRUE(AddHourlyStationSheet(m_report, 1, QStringLiteral("No01")).IsOk());
        QString path = c.path;
        const ReportResult result = m_report.SaveAndClose(path);
        EXPECT_TRUE(result.IsFailed());
        EXPECT_EQ(result.Error(), c.error) << c.path.toStdString();
        // The message names the folder part of the path, since the cause lies there and not in the
        // file name.
        EXPECT_EQ(result.Message(), LoadResString(ReportStrings::kFolderMissing).arg(QFileInfo(path).absolutePath()));
        // A failed save closes the report too, and the next round opens it afresh.
        EXPECT_FALSE(m_report.IsOpen());
    }
    EXPECT_EQ(FolderEntries(), QStringList{"plain"});
}

TEST_F(ReportObject, SaveIntoAFolderWithoutRightsKeepsTheExistingFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into any folder";
    const QString folder = Path(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString existing = folder + QStringLiteral("/report.xlsx");
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the earlier workbook");
    }
    // Just the folder loses its write right; the file in it stays writable. A save that wrote
    // straight into the file would therefore destroy the earlier text, while one that first needs
    // a new file beside it fails before that.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(m_report.Open().IsOk());
    ASSERT_TRUE(AddHourlyStationSheet(m_report, 1, QStringLiteral("No01")).IsOk());
    QString path = existing;
    const ReportResult result = m_report.SaveAndClose(path);
    // The rights come back at once, because the fixture could not delete the file from a folder
    // without the write right.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(result.Error(), ReportError::NoPermission);
    EXPECT_EQ(result.Message(), LoadResString(ReportStrings::kNoPermission).arg(folder));
    EXPECT_FALSE(result.Message().contains(QStringLiteral("管理者")));
    EXPECT_EQ(FileBytes(existing), "the earlier workbook");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"report.xlsx"});
}

TEST_F(ReportObject, ReplacesAnExistingWorkbookOnlyWhenTheNewOneIsComplete)
{
    const QString existing = Path(QStringLiteral("report.xlsx"));
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the earlier workbook");
    }
    // A failing save (nothing to save) leaves the earlier file.
    ASSERT_TRUE(m_report.Open().IsOk());
    QString path = existing;
    EXPECT_EQ(m_report.SaveAndClose(path).Error(), ReportError::NoSheets);
    EXPECT_EQ(FileBytes(existing), "the earlier workbook");

    ASSERT_TRUE(m_report.Open().IsOk());
    ASSERT_TRUE(AddHourlyStationSheet(m_report, 1, QStringLiteral("No01")).IsOk());
    // path still ends in .xlsx, so this save goes to the same file and must replace it whole.
    ASSERT_TRUE(m_report.SaveAndClose(path).IsOk());
    EXPECT_TRUE(WorkbookReadBack::Read(existing).Ok());
    EXPECT_EQ(FolderEntries(), QStringList{"report.xlsx"});
}

// A closed report refuses both adding and saving with NotOpen, and its sheet count is back to 0,
// so nothing of the discarded sheet reaches a file.
TEST_F(ReportObject, CloseDiscardsTheWorkbookInProgress)
{
    ASSERT_TRUE(m_report.Open().IsOk());
    ASSERT_TRUE(AddHourlyStationSheet(m_report, 1, QStringLiteral("No01")).IsOk());
    m_report.Close();
    EXPECT_FALSE(m_report.IsOpen());
    EXPECT_EQ(m_report.SheetCount(), 0);
    QString name = QStringLiteral("No02");
    EXPECT_EQ(AddHourlyStationSheet(m_report, 2, name).Error(), ReportError::NotOpen);
    QString path = Path(QStringLiteral("never.xlsx"));
    EXPECT_EQ(m_report.SaveAndClose(path).Error(), ReportError::NotOpen);
    EXPECT_TRUE(FolderEntries().isEmpty());
}

TEST_F(ReportObject, FindsEachSheetsChartThroughTheRelationshipsWhenSheetsHaveNone)
{
    // A sheet without chart between two with charts shifts the parts' numbers.
    ASSERT_TRUE(m_report.Open().IsOk());
    ASSERT_TRUE(AddHourlyStationSheet(m_report, 1, QStringLiteral("First")).IsOk());
    QString empty = QStringLiteral("Empty");
    // Empty series with counts of 0 still give a sheet, with the no-data text in A5 and no chart.
    ASSERT_TRUE(m_report
                    .AddDailyStationSheet(QDate(2024, 5, 1), 2, QString(), kTimeUnitHour, {}, {}, 0, 0, empty,
                                          kItemActiveEnergy, 0, TerminalFacts{})
                    .IsOk());
    ASSERT_TRUE(AddHourlyStationSheet(m_report, 3, QStringLiteral("Third")).IsOk());
    QString path = Path(QStringLiteral("mixed.xlsx"));
    ASSERT_TRUE(m_report.SaveAndClose(path).IsOk());

    CWorkbookPackage package;
    ASSERT_TRUE(package.Open(path).IsOk());
    // The second argument counts a sheet's charts from 0, so First has a chart at 0 and none at 1.
    EXPECT_TRUE(package.ChartPartOfSheet(QStringLiteral("First"), 0).has_value());
    EXPECT_FALSE(package.ChartPartOfSheet(QStringLiteral("Empty"), 0).has_value());
    EXPECT_FALSE(package.ChartPartOfSheet(QStringLiteral("First"), 1).has_value());
    const auto third = package.ChartPartOfSheet(QStringLiteral("Third"), 0);
    ASSERT_TRUE(third.has_value());
    // The reference to Third's own cells proves that the part belongs to that sheet and was not
    // picked by the sheet's position in the workbook.
    EXPECT_TRUE(package.ReadPart(*third)->contains("'Third'!$B$5:$B$28"));

    const WorkbookReadBack book = WorkbookReadBack::Read(path);
    ASSERT_TRUE(book.Ok()) << book.errors.toStdString();
    EXPECT_EQ(book.ChartCount("Empty"), 0);
    EXPECT_EQ(CellValue(book.Cell("Empty", "A5")).toString(), LoadResString(ReportStrings::kNoData));
}

TEST_F(ReportObject, AChartPartThatDoesNotParseOrLacksItsAxesFailsTheReader)
{
    ASSERT_TRUE(m_report.Open().IsOk());
    ASSERT_TRUE(AddHourlyStationSheet(m_report, 1, QStringLiteral("No01")).IsOk());
    QString path = Path(QStringLiteral("good.xlsx"));
    ASSERT_TRUE(m_report.SaveAndClose(path).IsOk());
    // The untouched file must read well first, so that the failures below can be put down to the
    // replaced part.
    ASSERT_TRUE(WorkbookReadBack::Read(path).Ok());

    // The first text breaks off with open elements and is not well-formed XML. The second parses,
    // but its line chart refers to axes 1 and 2 and the plot area defines neither.
    const QByteArray broken[] = {
        "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><c:chart>",
        "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><c:chart><c:plotArea>"
        "<c:lineChart><c:ser><c:idx val=\"0\"/></c:ser><c:axId val=\"1\"/><c:axId val=\"2\"/></c:lineChart>"
        "</c:plotArea></c:chart></c:chartSpace>",
    };
    int n = 0;
    for (const QByteArray& xml : broken) {
        const QString copy = Path(QStringLiteral("broken%1.xlsx").arg(++n));
        // Each round damages its own copy, so the second text does not build on the first.
        ASSERT_TRUE(QFile::copy(path, copy));
        CWorkbookPackage package;
        ASSERT_TRUE(package.Open(copy).IsOk());
        const auto part = package.ChartPartOfSheet(QStringLiteral("No01"), 0);
        ASSERT_TRUE(part.has_value());
        ASSERT_TRUE(package.ReplacePart(*part, xml));
        ASSERT_TRUE(package.Commit().IsOk());
        const WorkbookReadBack book = WorkbookReadBack::Read(copy);
        EXPECT_EQ(book.exitCode, 2) << n;
        EXPECT_TRUE(book.errors.contains("malformed chart")) << book.errors.toStdString();
    }
}

TEST_F(ReportObject, MessagesComeFromTheCurrentLanguage)
{
    // The detail, here a path, fills the placeholder in the text for that error.
    const ReportResult result = ReportResult::Fail(ReportError::DiskFull, QStringLiteral("/x/y.xlsx"));
    EXPECT_EQ(result.Message(), LoadResString(ReportStrings::kDiskFull).arg("/x/y.xlsx"));
    EXPECT_TRUE(result.Message().endsWith("/x/y.xlsx"));
    EXPECT_TRUE(ReportResult::Done().Message().isEmpty());
    EXPECT_TRUE(ReportResult::Skip(ReportError::NoSeries, "No05").IsSkipped());
}

} // namespace
