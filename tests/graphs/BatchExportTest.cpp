/*
 * Checks the batch export from request to file: a request is planned into workbooks with their
 * sheets, the run passes the sheets to a writer one by one, and the summary tells what was saved,
 * cut short, skipped or failed. The planning tests look at the plan alone. The run tests use a
 * writer that logs its calls and a progress object that cancels after a set number of steps. The
 * workbook tests write real files below the output folder of the fixture and mostly read them
 * back. Planning comes first, because the run works through the plan it is given.
 */
#include "GraphDatabaseFixture.h"

#include "app/CBatchWorkbookWriter.h"
#include "config/TerminalIni.h"
#include "graphs/data/GraphCodes.h"
#include "graphs/setup/BatchExportPlan.h"
#include "graphs/setup/BatchSheetData.h"
#include "graphs/setup/CBatchExportRun.h"
#include "model/CodeSpaces.h"
#include "platform/CResources.h"
#include "platform/MeasTime.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <functional>
#include <optional>
#include <linux/capability.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

// After the report object: the reader's names would hide those of its chart parts.
#include "reports/WorkbookReadBack.h"

namespace {

// Station 1 and the QZ5P 3 (a pulse unit 1, an analog unit 2) in group 1
// "a/b", the QZ6D 2 in group 2 "../x", station 4 in group 3, named "a/b"
// as well, and station 5 in no group.
QByteArray PlantIni()
{
    // GROUPn counts groups from 0 but NAMEn from 1, so GROUP2=1 puts station 2 in the group of
    // NAME2. The names hold a path separator, a parent folder and a duplicate, none of which may
    // reach the folder names unchanged.
    return "[CONN]\r\nKNO1=1\r\nKNO2=1\r\nKNO3=1\r\nKNO4=1\r\nKNO5=1\r\n"
           "[TERMINAL]\r\nTYPE1=0\r\nCOMMENT1=Hall\r\nGROUP1=0\r\nTYPE2=2\r\nCOMMENT2=Line\r\nGROUP2=1\r\n"
           "TYPE3=6\r\nCOMMENT3=Plant\r\nGROUP3=0\r\nTYPE4=0\r\nGROUP4=2\r\nTYPE5=0\r\n"
           "[GROUP]\r\nNAME1=a/b\r\nNAME2=../x\r\nNAME3=a/b\r\n";
}

const QDate kDay(2024, 5, 1);

// A small plant with a loaded station table and an output folder that does not exist until a run
// or a test creates it.
struct PlantFixture : GraphDatabaseFixture {
    PlantFixture()
    {
        // The ini has to be on disk before the station table is loaded, and the unit kinds are set
        // on the loaded table. Units are numbered 100 * unit + station, so unitKind[1] of station
        // 3 belongs to terminal 103 and unitKind[2] to 203.
        folder.write(QStringLiteral("work/Terminal.ini"), PlantIni());
        LoadStationTable(app);
        app.m_stationTable[3].unitKind[1] = UnitKind::Pulse;
        app.m_stationTable[3].unitKind[2] = UnitKind::Analog;
        config->LoadGraphSettings();
        config->m_stationFolder = base() + QLatin1Char('/');  // a trailing separator doubles nothing
        config->m_groupFolder = base();
        // These are meter readings, not consumption: the first half hour used 110 - 100 = 10 kWh
        // and the second 125 - 110 = 15 kWh. Only station 1 gets any.
        for (const auto& [minutes, kWh] : {std::pair{0, 100.0}, {30, 110.0}, {60, 125.0}})
            energy(1, MeasTime::FromDateTime(QDateTime(kDay, QTime(0, 0).addSecs(minutes * 60))), kWh);
    }

    QString base() const { return folder.file(QStringLiteral("out")); }

    BatchRequest request(int kind, int item = GraphItem::ActiveEnergy) const
    {
        BatchRequest r;
        r.kind = kind;
        r.item = item;
        r.start = kDay;
        // The end day is inclusive: May has 31 days, so adding 30 to 1 May gives 31 May.
        r.end = kDay.addDays(kDay.daysInMonth() - 1);
        r.entries = {1, 2, 3, 4, 5};
        return r;
    }

    // A run with the workbook writer of the program.
    BatchSummary exportWorkbooks(const BatchRequest& request, IBatchProgress& progress)
    {
        CBatchWorkbookWriter writer;
        // The plan is made afresh from the same request, so settings such as m_groupSubfolders
        // must be set before this call.
        return CBatchExportRun(*config, writer, progress).Run(request, PlanBatchExport(*config, request));
    }

    // Every file below the output folder, relative to it.
    QStringList filesWritten() const
    {
        QStringList files;
        // Hidden files are listed too, so a leftover temporary file with a dot name would change
        // the count.
        QDirIterator it(base(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(base()).relativeFilePath(it.next());
        files.sort();
        return files;
    }
};

// Gives the sheet numbers in plan order. A terminal with two channels appears twice.
std::vector<int> Numbers(const BatchWorkbook& workbook)
{
    std::vector<int> numbers;
    for (const BatchSheet& sheet : workbook.sheets)
        numbers.push_back(sheet.number);
    return numbers;
}

// Counts the steps and presses Cancel after a number of them.
class FakeProgress : public IBatchProgress
{
public:
    explicit FakeProgress(int cancelAfter = -1) : m_cancelAfter(cancelAfter) {}
    void Step() override { ++m_steps; }
    // Once the count is reached the answer stays true, since steps are never taken back. A
    // negative limit never cancels, and a limit of 0 would cancel before the first step.
    bool IsCancelled() const override { return m_cancelAfter >= 0 && m_steps >= m_cancelAfter; }
    int m_steps = 0;

private:
    int m_cancelAfter;
};

// Keeps what it is asked to do; a sheet of failNumber fails.
class FakeWriter : public IBatchWorkbookWriter
{
public:
    BatchStep Open() override { return Log(QStringLiteral("open")); }
    BatchStep AddSheet(const BatchRequest&, const BatchSheet& sheet, const BatchSheetData&) override
    {
        // The call is logged before the failure is returned, so a failing sheet also shows up in
        // m_calls.
        Log(QStringLiteral("sheet %1").arg(sheet.number));
        if (sheet.number == m_failNumber)
            return {BatchStep::Status::Failed, QStringLiteral("broken")};
        return {};
    }
    // Logs the bare file name and touches no disk, so the run tests see which calls were made but
    // create no workbook.
    BatchStep SaveAndClose(QString& path) override { return Log(QStringLiteral("save ") + QFileInfo(path).fileName()); }
    void Close() override { Log(QStringLiteral("close")); }

    BatchStep Log(const QString& call)
    {
        m_calls << call;
        // A default BatchStep counts as success, which is why the run goes on after it.
        return {};
    }
    QStringList m_calls;
    int m_failNumber = -1;
};

} // namespace

TEST(BatchExportPlan, AQz5pStationListsItsUnitsAndTheSecondChannelOfUnitsWithTheirOwnValue)
{
    PlantFixture f;
    struct Case {
        int item;
        std::vector<int> terminals;
    };
    // Station 3 lists itself and its seven units. The pulse unit 103 comes twice for the count
    // value and the analog unit 203 twice for the digital value; active energy doubles neither.
    const Case cases[] = {
        {GraphItem::CountValue, {3, 103, 103, 203, 303, 403, 503, 603, 703}},
        {GraphItem::DigitalValue, {3, 103, 203, 203, 303, 403, 503, 603, 703}},
        {GraphItem::ActiveEnergy, {3, 103, 203, 303, 403, 503, 603, 703}},
    };
    for (const Case& c : cases) {
        const BatchRequest request = f.request(GraphKind::Daily, c.item);
        EXPECT_EQ(BatchTerminalList(*f.config, request, 3), c.terminals) << c.item;
        EXPECT_EQ(BatchTerminalList(*f.config, request, 1), std::vector<int>{1});
    }
    BatchRequest request = f.request(GraphKind::Daily, GraphItem::CountValue);
    request.entries = {3};
    const BatchPlan plan = PlanBatchExport(*f.config, request);
    ASSERT_EQ(plan.workbooks.size(), 1u);
    const std::vector<BatchSheet>& sheets = plan.workbooks[0].sheets;
    ASSERT_EQ(sheets.size(), 9u);
    // Indexes 1 and 2 are both terminal 103 and differ in channel alone, which pushes terminal 203
    // to index 3.
    EXPECT_EQ(sheets[1].channel, 0);
    EXPECT_EQ(sheets[2].channel, 1);
    EXPECT_EQ(sheets[0].unitKind, 0);
    EXPECT_EQ(sheets[1].unitKind, UnitKind::Pulse);
    EXPECT_EQ(sheets[3].unitKind, UnitKind::Analog);
    // A unit takes the name and the type of the station it belongs to.
    EXPECT_EQ(sheets[2].displayName, QStringLiteral("Plant"));
    EXPECT_EQ(sheets[2].stationType, StationType::QZ5P);
}

TEST(BatchExportPlan, OneRunIsOneWorkbookWithEverySheetThatIsMarkedAndThatTheModelHas)
{
    PlantFixture f;
    BatchPlan plan = PlanBatchExport(*f.config, f.request(GraphKind::Daily));
    ASSERT_EQ(plan.workbooks.size(), 1u);
    // Five stations plus the seven units of station 3 make 12 sheets.
    EXPECT_EQ(plan.SheetCount(), 12);
    const QString path = plan.workbooks[0].path;
    EXPECT_EQ(QFileInfo(path).absolutePath(), f.base());
    EXPECT_TRUE(path.endsWith(QStringLiteral(".xlsx")));
    EXPECT_FALSE(path.contains(QStringLiteral("//")));
    EXPECT_EQ(plan.workbooks[0].sheets[1].decimals, 1);  // the QZ6D

    // Power factor: the QZ6D has none, and says so.
    plan = PlanBatchExport(*f.config, f.request(GraphKind::PowerFactor));
    // Only station 2 drops out: the pulse and analog units of station 3 keep their sheets, though
    // they have no power factor either.
    EXPECT_EQ(plan.SheetCount(), 11);
    ASSERT_EQ(plan.omitted.size(), 1u);
    EXPECT_EQ(plan.omitted[0].number, 2);

    // Saving the selection saves only what is marked; nothing marked, nothing planned.
    BatchRequest selected = f.request(GraphKind::Daily);
    selected.selectedOnly = true;
    EXPECT_TRUE(PlanBatchExport(*f.config, selected).workbooks.empty());
    // Unit 203 is marked without its station, so marks count per terminal. The sheets follow the
    // request entries, which puts 203 of station 3 before 4 whatever was marked first.
    f.terminal(4).m_save = 1;
    f.terminal(203).m_save = 1;
    plan = PlanBatchExport(*f.config, selected);
    ASSERT_EQ(plan.workbooks.size(), 1u);
    EXPECT_EQ(Numbers(plan.workbooks[0]), (std::vector<int>{203, 4}));
}

TEST(BatchExportPlan, GroupFoldersStayInsideTheBaseFolderAndNeverShareOneWhateverTheGroupNames)
{
    PlantFixture f;
    f.config->m_groupSubfolders = 1;
    const BatchPlan plan = PlanBatchExport(*f.config, f.request(GraphKind::Daily));
    ASSERT_EQ(plan.workbooks.size(), 4u);
    // Units go with the group of their station, so group 1 holds station 1 and all eight sheets of
    // station 3.
    EXPECT_EQ(Numbers(plan.workbooks[0]), (std::vector<int>{1, 3, 103, 203, 303, 403, 503, 603, 703}));
    EXPECT_EQ(Numbers(plan.workbooks[1]), std::vector<int>{2});
    EXPECT_EQ(Numbers(plan.workbooks[2]), std::vector<int>{4});
    EXPECT_EQ(Numbers(plan.workbooks[3]), std::vector<int>{5});
    EXPECT_EQ(QFileInfo(QFileInfo(plan.workbooks[3].path).absolutePath()).fileName(), QStringLiteral("No_Group"));
    QStringList folders;
    for (const BatchWorkbook& workbook : plan.workbooks) {
        const QFileInfo file(workbook.path);
        // The folder above the workbook's own must be the base, so it lies exactly one level down.
        // Used as it is, "a/b" would lie two levels down and "../x" outside the base.
        EXPECT_EQ(QFileInfo(file.absolutePath()).absolutePath(), f.base()) << workbook.path.toStdString();
        EXPECT_EQ(file.suffix(), QStringLiteral("xlsx"));
        // Compared in lower case, because names that differ in case alone are one folder on some
        // file systems.
        folders << file.absolutePath().toLower();
    }
    folders.removeDuplicates();
    EXPECT_EQ(folders.size(), 4);

    // Groups: one workbook per group, in list order.
    BatchRequest groups = f.request(GraphKind::Daily);
    groups.isGroup = true;
    // Workbooks follow this order, so index 2 is group 2. Its display name keeps the raw "../x";
    // the name is made harmless for the path alone.
    groups.entries = {3, 1, 2};
    const BatchPlan byGroup = PlanBatchExport(*f.config, groups);
    ASSERT_EQ(byGroup.workbooks.size(), 3u);
    EXPECT_EQ(Numbers(byGroup.workbooks[0]), std::vector<int>{3});
    EXPECT_EQ(byGroup.workbooks[2].sheets[0].displayName, QStringLiteral("../x"));
}

TEST(BatchExportRun, EverySheetIsOneStepAndACancelEndsTheRunSavingTheSheetsDone)
{
    PlantFixture f;
    f.config->m_groupSubfolders = 1;
    const BatchRequest request = f.request(GraphKind::Daily);
    const BatchPlan plan = PlanBatchExport(*f.config, request);
    // Expected outcome for one cancel point. A workbook cut short is also saved, so it counts in
    // both numbers.
    struct Case {
        int cancelAfter;
        int steps;
        int saved;
        int cutShort;
        bool cancelled;
    };
    // The first workbook holds nine sheets, the second one.
    const Case cases[] = {{-1, 12, 4, 0, false}, {5, 5, 1, 1, true}, {9, 9, 1, 0, true}, {10, 10, 2, 0, true}};
    for (const Case& c : cases) {
        FakeWriter writer;
        FakeProgress progress(c.cancelAfter);
        const BatchSummary summary = CBatchExportRun(*f.config, writer, progress).Run(request, plan);
        EXPECT_EQ(progress.m_steps, c.steps) << c.cancelAfter;
        EXPECT_EQ(summary.saved.size(), c.saved) << c.cancelAfter;
        EXPECT_EQ(summary.cutShort.size(), c.cutShort) << c.cancelAfter;
        EXPECT_EQ(summary.cancelled, c.cancelled) << c.cancelAfter;
        // Save entries carry a file name and need a filter, while open and close are matched as
        // whole entries.
        EXPECT_EQ(writer.m_calls.count(QStringLiteral("open")),
                  writer.m_calls.filter(QStringLiteral("save")).size() + writer.m_calls.count(QStringLiteral("close")))
            << "every workbook opened is saved or discarded";
        if (c.cancelAfter == 5) {
            // The five sheets done, then the workbook saved under its own name.
            EXPECT_EQ(writer.m_calls.filter(QStringLiteral("sheet")).size(), 5);
            EXPECT_TRUE(writer.m_calls.constLast().startsWith(QStringLiteral("save ")));
            EXPECT_EQ(summary.cutShort, summary.saved);
            EXPECT_EQ(summary.sheetsWritten, 5);
        }
    }

    // A Cancel before any sheet of a workbook was written leaves no file of it.
    FakeWriter failing;
    // Sheet 1 fails but still counts as a step, so the cancel comes with nothing written. The
    // workbook is then closed without saving and appears in neither list.
    failing.m_failNumber = 1;
    FakeProgress early(1);
    const BatchSummary none = CBatchExportRun(*f.config, failing, early).Run(request, plan);
    EXPECT_TRUE(none.saved.isEmpty());
    EXPECT_TRUE(none.cutShort.isEmpty());
    EXPECT_EQ(failing.m_calls.constLast(), QStringLiteral("close"));

    // A failed sheet is named and the rest of its workbook is still saved.
    FakeWriter writer;
    // Terminal 103 is the third sheet of the first workbook. Its failure costs that one sheet, so
    // 12 - 1 = 11 are written and all four workbooks are saved.
    writer.m_failNumber = 103;
    FakeProgress progress;
    const BatchSummary summary = CBatchExportRun(*f.config, writer, progress).Run(request, plan);
    EXPECT_EQ(summary.saved.size(), 4);
    ASSERT_EQ(summary.failed.size(), 1);
    EXPECT_TRUE(summary.failed[0].endsWith(QStringLiteral(": broken")));
    EXPECT_EQ(summary.sheetsWritten, 11);
}

TEST(BatchExportWorkbooks, APlantIsExportedIntoGroupFoldersWithItsSheetsAndASummary)
{
    PlantFixture f;
    f.config->m_groupSubfolders = 1;
    FakeProgress progress;
    const BatchSummary summary = f.exportWorkbooks(f.request(GraphKind::Daily), progress);
    EXPECT_EQ(progress.m_steps, 12);
    EXPECT_TRUE(summary.failed.isEmpty()) << summary.failed.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(summary.saved.size(), 4);
    EXPECT_EQ(summary.sheetsWritten, 12);
    EXPECT_EQ(f.filesWritten().size(), 4) << f.filesWritten().join(QLatin1Char(' ')).toStdString();

    const WorkbookReadBack first = WorkbookReadBack::Read(summary.saved[0]);
    ASSERT_TRUE(first.Ok()) << first.errors.toStdString();
    QStringList sheets = first.SheetNames();
    ASSERT_EQ(sheets.size(), 9);
    // removeDuplicates returns how many entries it took out, so 0 means that the sheet names are
    // unique.
    EXPECT_EQ(sheets.removeDuplicates(), 0);
    // Row 5 is the first half hour of the day, 110 - 100 = 10 kWh.
    EXPECT_DOUBLE_EQ(CellValue(first.Cell(first.SheetNames()[0], QStringLiteral("B5"))).toDouble(), 10.0);
    EXPECT_EQ(first.ChartCount(first.SheetNames()[0]), 1);

    const QString text = BatchSummaryText(summary);
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(summary.saved[3]))) << text.toStdString();
    // This text closes the summary of a cancelled run, so a complete run must not show it.
    EXPECT_FALSE(text.contains(LoadResString(21213)));
}

TEST(BatchExportWorkbooks, HistoricalSheetsWithoutSeriesAreLeftOutAndNamedInTheSummary)
{
    PlantFixture f;
    BatchRequest request = f.request(GraphKind::Historical, HistoricalQuantity::Current);
    request.entries = {3};
    const BatchPlan plan = PlanBatchExport(*f.config, request);
    FakeProgress progress;
    const BatchSummary summary = f.exportWorkbooks(request, progress);
    // Skipped sheets count as steps too, so the progress reaches the planned 8 although only 6 are
    // written.
    EXPECT_EQ(progress.m_steps, plan.SheetCount());
    ASSERT_EQ(summary.saved.size(), 1);
    // The pulse and the analog unit measure no current.
    EXPECT_EQ(summary.sheetsWritten, 6);
    ASSERT_EQ(summary.skipped.size(), 2);
    // The entry begins with the sheet name and a colon. Index 1 is the pulse unit 103, the first
    // one skipped.
    EXPECT_TRUE(summary.skipped[0].startsWith(plan.workbooks[0].sheets[1].sheetName + QLatin1Char(':')));
    const QString text = BatchSummaryText(summary);
    EXPECT_TRUE(text.contains(summary.skipped[0])) << text.toStdString();
}

TEST(BatchExportWorkbooks, ACancelSavesTheWorkbookInProgressWithItsCompleteSheetsAndNamesIt)
{
    PlantFixture f;
    const BatchRequest request = f.request(GraphKind::Daily);
    const BatchPlan plan = PlanBatchExport(*f.config, request);
    ASSERT_EQ(plan.workbooks.size(), 1u);
    ASSERT_EQ(plan.SheetCount(), 12);
    // Without group folders all 12 sheets share one workbook, so four steps end inside it, after
    // stations 1, 2 and 3 and unit 103.
    FakeProgress progress(4);
    const BatchSummary summary = f.exportWorkbooks(request, progress);
    EXPECT_TRUE(summary.cancelled);
    ASSERT_EQ(summary.saved.size(), 1);
    EXPECT_EQ(summary.cutShort, summary.saved);
    EXPECT_EQ(summary.sheetsWritten, 4);
    // The workbook alone: no temporary file is left beside it.
    EXPECT_EQ(f.filesWritten().size(), 1) << f.filesWritten().join(QLatin1Char(' ')).toStdString();

    const WorkbookReadBack book = WorkbookReadBack::Read(summary.saved[0]);
    ASSERT_TRUE(book.Ok()) << book.errors.toStdString();
    const QStringList sheets = book.SheetNames();
    ASSERT_EQ(sheets.size(), 4);
    for (int k = 0; k < 4; ++k) {
        // Each sheet whole: the header, the last row of its day and its chart.
        EXPECT_EQ(sheets[k], plan.workbooks[0].sheets[size_t(k)].sheetName);
        EXPECT_FALSE(CellValue(book.Cell(sheets[k], QStringLiteral("B1"))).toString().isEmpty()) << k;
        // The half hours run from row 5 to row 52, 48 in all, and the last one belongs to hour 23.
        // An empty cell would read as 0, so a sheet broken off early fails here.
        EXPECT_EQ(CellValue(book.Cell(sheets[k], QStringLiteral("A52"))).toDouble(), 23) << k;
        EXPECT_EQ(book.ChartCount(sheets[k]), 1) << k;
    }

    const QString text = BatchSummaryText(summary);
    const QString cutShortTitle = LoadResString(21220).arg(1);
    ASSERT_TRUE(text.contains(cutShortTitle)) << text.toStdString();
    // Searching from the title onwards matters, because the path may also stand among the saved
    // workbooks and a search of the whole text could be met by that.
    EXPECT_TRUE(text.mid(text.indexOf(cutShortTitle)).contains(QDir::toNativeSeparators(summary.saved[0])))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(LoadResString(21213)));
}

TEST(BatchExportWorkbooks, EveryGraphKindOfAStationAndAGroupGoesToItsSheet)
{
    PlantFixture f;
    struct Case {
        int kind;
        bool isGroup;
    };
    const Case cases[] = {{GraphKind::Daily, false},      {GraphKind::Monthly, false}, {GraphKind::Demand, false},
                          {GraphKind::Historical, false}, {GraphKind::PowerFactor, false}, {GraphKind::Daily, true},
                          {GraphKind::Monthly, true},     {GraphKind::Demand, true},   {GraphKind::Historical, true}};
    for (const Case& c : cases) {
        BatchRequest request = f.request(c.kind);
        request.isGroup = c.isGroup;
        // The same 1 means station 1 or group 1, depending on isGroup.
        request.entries = {1};
        FakeProgress progress;
        const BatchSummary summary = f.exportWorkbooks(request, progress);
        // Kinds for which the plant has no readings must still give a sheet, neither failed nor
        // skipped.
        EXPECT_TRUE(summary.failed.isEmpty() && summary.skipped.isEmpty())
            << c.kind << " " << (summary.failed + summary.skipped).join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(summary.sheetsWritten, 1) << c.kind << " group " << c.isGroup;
        ASSERT_EQ(summary.saved.size(), 1);
        EXPECT_TRUE(QFileInfo::exists(summary.saved[0]));
        // Leaves the output folder without this workbook, so the next case cannot be satisfied by
        // a file of the one before.
        QFile::remove(summary.saved[0]);
    }
}

namespace {

// While it lives, the thread has no right to pass over the permissions of
// files and folders, which root has: a read-only folder is read-only to
// root too. Capabilities belong to the thread that sets them.
class ScopedFilePermissions
{
public:
    ScopedFilePermissions()
    {
        // If the capabilities cannot be read, m_lowered stays false and the destructor leaves the
        // thread alone.
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        // Version 3 of the interface splits the capabilities over two 32-bit words, so two structs
        // must be passed. The three cleared here all lie in the first.
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        // Only the effective set is lowered. The permitted set keeps the rights, without which the
        // destructor could not raise them again.
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        m_lowered = ::syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~ScopedFilePermissions()
    {
        if (m_lowered)
            ::syscall(SYS_capset, &m_header, m_saved);
    }

private:
    // A process id of 0 stands for the calling thread, so this object has to be destroyed on the
    // thread that made it.
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_lowered = false;
};

// A small file system of its own at folder, where this process may mount one.
class ScopedSmallDisk
{
public:
    ScopedSmallDisk(const QString& folder, const char* size) : m_folder(QFile::encodeName(folder))
    {
        // The mount point has to exist before anything can be mounted on it.
        QDir().mkpath(folder);
        // Mounting needs a privilege that ordinary users lack. A failure is kept in m_mounted and
        // not reported, so the caller has to ask IsMounted.
        m_mounted = ::mount("tmpfs", m_folder.constData(), "tmpfs", 0, size) == 0;
    }
    ~ScopedSmallDisk()
    {
        // A lazy unmount detaches the folder even while something still has a file open there, so
        // the fixture can clean up afterwards.
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    bool IsMounted() const { return m_mounted; }

private:
    // Kept as encoded bytes, because the destructor needs the same path again for the unmount.
    QByteArray m_folder;
    bool m_mounted = false;
};

} // namespace

TEST(BatchExportWorkbooks, EveryWorkbookThatCannotBeSavedSaysTheRealCause)
{
    struct Case {
        const char* name;
        int stringId;
        // Makes the output folder what the case needs; false when it cannot here.
        std::function<bool(PlantFixture&)> prepare;
        // Null means that the case uses the ordinary file system.
        const char* smallDisk = nullptr;   // mount options of a file system at the output folder
    };
    const Case cases[] = {
        {"a read-only folder", 3616,
         [](PlantFixture& f) {
             // The owner can enter and list the folder but not create anything in it.
             return QDir().mkpath(f.base()) && QFile::setPermissions(f.base(), QFile::ReadOwner | QFile::ExeOwner);
         }},
        {"a file where the folder should be", 21201,
         [](PlantFixture& f) {
             // Opening for writing creates an empty file under the folder's name, so no folder can
             // be made there.
             QFile plain(f.base());
             return plain.open(QIODevice::WriteOnly);
         }},
        // Room for the group folders, not for a workbook.
        {"a full disk", 21202, [](PlantFixture&) { return true; }, "size=8k"},
    };
    QStringList notRun;
    for (const Case& c : cases) {
        PlantFixture f;
        f.config->m_groupSubfolders = 1;
        // Declared after the fixture, so it is unmounted before the fixture is destroyed. It is
        // built in place by emplace, as the destructor of a temporary copy would unmount the disk
        // at once.
        std::optional<ScopedSmallDisk> disk;
        if (c.smallDisk)
            disk.emplace(f.base(), c.smallDisk);
        // A case that cannot be set up here is noted and passed over, not counted as a failure.
        if (!c.prepare(f) || (disk && !disk->IsMounted())) {
            notRun << QLatin1String(c.name);
            continue;
        }
        FakeProgress progress;
        BatchSummary summary;
        {
            // The rights are lowered for the export alone and come back at the end of this block,
            // before the permissions are reset below. The summary is declared outside so that it
            // outlives the block.
            const ScopedFilePermissions permissions;
            summary = f.exportWorkbooks(f.request(GraphKind::Daily), progress);
        }
        // Write access has to return, or an ordinary user could not remove what lies in the
        // folder.
        QFile::setPermissions(f.base(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_TRUE(summary.saved.isEmpty()) << c.name;
        // One failure per workbook, not one per sheet, of which there are 12.
        ASSERT_EQ(summary.failed.size(), 4) << c.name;
        const QString cause = LoadResString(c.stringId).arg(QString());
        // Only the start is compared, so what follows the cause may differ from one workbook to
        // the next.
        for (const QString& failure : summary.failed)
            EXPECT_TRUE(failure.startsWith(cause)) << c.name << ": " << failure.toStdString();
        // A failed save must leave no partial or temporary file behind.
        EXPECT_TRUE(f.filesWritten().isEmpty()) << c.name << ": " << f.filesWritten().join(u' ').toStdString();
    }
    // Skipping comes after the loop, so the cases that are possible here have been checked. A
    // failure recorded in one of them still fails the test.
    if (!notRun.isEmpty())
        GTEST_SKIP() << "not possible here: " << notRun.join(QStringLiteral(", ")).toStdString();
}
