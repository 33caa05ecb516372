// The CSV graph window as its user sees it: opening each kind of file,
// choosing the item, the unit and the range, the chart, printing to PDF,
// saving the workbook and the channel settings. Screenshots of each kind
// of file go to the build folder.

#include "CsvTestData.h"
#include "config/DialogDriver.h"
#include "platform/TempFolder.h"
// Before the reader, whose names would hide those of the chart parts.
#include "reports/CReportSheet.h"
#include "reports/WorkbookReadBack.h"

#include "app/GraphReportWriters.h"
#include "graphs/csvwindow/CCsvRowList.h"
#include "graphs/csvwindow/CGraphCsvDlg.h"
#include "graphs/csvwindow/CGraphCsvSetupDlg.h"
#include "graphs/data/CGraphConfig.h"
#include "model/COrdovaApp.h"
#include "platform/CControlHost.h"
#include "platform/DialogResources.h"
#include "controls/chart/CPlotrixCtrl.h"
#include "platform/FontSubstitutions.h"
#include "platform/LocalizedMessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QProcess>
#include <QTest>
#include <QTimeEdit>

#include <cstdio>
#include <sys/resource.h>

using namespace CsvTestData;

namespace {

// The folder comes from the build as a macro and is created when the first screenshot is saved.
const QString kScreenshots = QStringLiteral(ORDOVA_CSV_SCREENSHOTS);

// The tests work on a real window: the helpers set its controls, OnShowGraph or a click draws, and
// the outcome is read from the window's state, from its controls and from the chart's properties.
// The order matters: kind, file, item, unit and range, graph, and only then print or save.
class CsvGraphWindowTest : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        InstallFontSubstitutions();
        // Registered before the window is made, so that the custom controls of its dialog can be
        // created through it.
        RegisterCustomControlFactory(&CControlHost::CreateControl);
        QDir().mkpath(m_folder.file(QStringLiteral("work")));
        // The application's work folder lies in the test's temporary folder, so settings that a
        // test stores do not reach those of another.
        m_app.m_workFolder = m_folder.file(QStringLiteral("work"));
        m_config = std::make_unique<CGraphConfig>(m_app);
        m_window = std::make_unique<CGraphCsvDlg>(&m_app);
        m_window->InitCsvGraph(m_config.get(), nullptr);
        // A fixed size keeps the screenshots alike and gives the test of the layout a known start.
        m_window->resize(1280, 860);
        // The window has to be shown for real, since Qt reports a child as visible only while its
        // window is.
        m_window->show();
    }
    void TearDown() override
    {
        // The window goes first, while the configuration, the application and the registered
        // factory that it was built with are still there.
        m_window.reset();
        ClearCustomControlFactories();
        // The writer is global to the process. One test sets a lambda that refers to its own local
        // variables, which must not be called after that test has ended.
        SetCsvGraphReportWriter({});
        Fixture::TearDown();
    }

    CGraphCsvDlg& Window() { return *m_window; }
    QWidget* Control(int id) { return GetDlgItem(m_window.get(), id); }
    QString Text(int id) { return GetDlgItemText(m_window.get(), id); }

    // A click on the radio button's circle, as the user chooses the kind.
    void ChooseKind(int kind)
    {
        // The point is 6 pixels from the left edge at half the height. The middle of the widget
        // could lie beyond the label's text, where a radio button need not take the click.
        QWidget* radio = Control(CGraphCsvDlg::kFileKindRadios[kind]);
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
        ASSERT_TRUE(IsDlgButtonChecked(m_window.get(), CGraphCsvDlg::kFileKindRadios[kind]));
    }
    void ChooseUnit(int unit)
    {
        // The radio buttons of the units have consecutive ids in the order of the unit codes, so
        // the code is the offset from the first.
        CheckDlgButton(m_window.get(), CGraphCsvDlg::kFirstTimeUnitRadio + unit, true);
    }
    void ChooseItem(const QString& name)
    {
        // The whole text has to match: a search for a part of it could find several items, and the
        // first of them might be the wrong one.
        const QList<QListWidgetItem*> found = Window().ItemList()->findItems(name, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << name.toStdString();
        Window().ItemList()->setCurrentItem(found.first());
    }
    // The display range through the pickers, as the user sets it.
    void SetRange(const QDateTime& start, const QDateTime& end)
    {
        // The four pickers change one after the other, so the window passes through ranges that
        // mix old and new values before it has the one wanted.
        qobject_cast<QDateEdit*>(Control(CGraphCsvDlg::kStartDatePicker))->setDate(start.date());
        qobject_cast<QTimeEdit*>(Control(CGraphCsvDlg::kStartTimePicker))->setTime(start.time());
        qobject_cast<QDateEdit*>(Control(CGraphCsvDlg::kEndDatePicker))->setDate(end.date());
        qobject_cast<QTimeEdit*>(Control(CGraphCsvDlg::kEndTimePicker))->setTime(end.time());
    }
    bool Read(const char* file, int kind)
    {
        // ReadCsvFile is given no kind and goes by the radio button chosen, so the button has to
        // be set first.
        ChooseKind(kind);
        return Window().ReadCsvFile(Path(file));
    }
    void Screenshot(const QString& name)
    {
        QDir().mkpath(kScreenshots);
        // Lets pending layout and paint events run, so that the picture shows the graph just
        // drawn.
        QApplication::processEvents();
        EXPECT_TRUE(m_window->grab().save(QDir(kScreenshots).filePath(name)));
    }
    QVariant Chart(int dispId) { return Window().Chart().GetProperty(dispId); }

    // Members are destroyed from the last to the first: the window before the configuration it was
    // given, that before the application, and the folder with the files at the very end.
    TempFolder m_folder;
    COrdovaApp m_app;
    std::unique_ptr<CGraphConfig> m_config;
    std::unique_ptr<CGraphCsvDlg> m_window;
};

TEST_F(CsvGraphWindowTest, BeforeAFileOnlyOpeningAndTheSettingsAreOffered)
{
    for (int id : {CGraphCsvDlg::kShowGraphButton, CGraphCsvDlg::kPrintButton, CGraphCsvDlg::kSaveButton})
        EXPECT_FALSE(Control(id)->isEnabled()) << id;
    EXPECT_TRUE(Control(CGraphCsvDlg::kOpenButton)->isEnabled());
    EXPECT_TRUE(Control(CGraphCsvDlg::kSettingsButton)->isEnabled());
    // The chart control exists from the start but stays hidden until a graph is drawn, so the
    // tests can ask for its properties without a check for null.
    ASSERT_NE(Window().Chart().Control(), nullptr);
    EXPECT_FALSE(Window().Chart().Control()->isVisible());
    EXPECT_EQ(Window().RowList(), Control(CGraphCsvDlg::kRowList));
    EXPECT_EQ(Window().FileKind(), kCsvProgramLog);
    EXPECT_EQ(Window().TimeUnit(), kCsvMinute);
    // Pen colours are numbers with red in the lowest byte, so this one is blue; the QColor below
    // takes red first.
    EXPECT_EQ(Window().PenColor(0), 0x00FF0000u);
    EXPECT_EQ(qobject_cast<QAbstractButton*>(Control(CGraphCsvDlg::kPenButtons[2]))->palette().color(QPalette::Button),
              QColor(255, 0, 255));
    // A graph without a file does nothing.
    Window().OnShowGraph();
    EXPECT_FALSE(Window().Chart().Control()->isVisible());
}

TEST_F(CsvGraphWindowTest, AProgramLogFillsTheListTheItemsAndBothRanges)
{
    ASSERT_TRUE(Read("No05_20240301003000.csv", kCsvProgramLog));
    EXPECT_TRUE(Window().windowTitle().endsWith(QStringLiteral(" - ") + Path("No05_20240301003000.csv")));
    // The station number comes from the file name: No05 gives 5.
    EXPECT_EQ(Window().m_station, 5);
    const QAbstractItemModel* rows = Window().RowList()->model();
    ASSERT_EQ(rows->rowCount(), 9);
    ASSERT_EQ(rows->columnCount(), 20);
    EXPECT_EQ(rows->headerData(4, Qt::Horizontal).toString(), QStringLiteral("積算有効電力量[kWh]"));
    EXPECT_EQ(rows->index(3, 0).data().toString(), QStringLiteral("2024/01/31 23:05:10"));
    // A cell that holds no number keeps its text in the list and its row is not dropped. The notes
    // stay empty too, as the end of this test shows.
    EXPECT_EQ(rows->index(3, 4).data().toString(), QStringLiteral("Error"));
    EXPECT_EQ(Text(CGraphCsvDlg::kDataStartEdit), QStringLiteral("2024/01/31 23:00:00"));
    EXPECT_EQ(Text(CGraphCsvDlg::kDataEndEdit), QStringLiteral("2024/03/01 00:30:00"));
    // Reading a file sets the display range to the whole range of the data; from then on the two
    // are separate.
    EXPECT_EQ(Text(CGraphCsvDlg::kViewStartEdit), QStringLiteral("2024/01/31 23:00:00"));
    EXPECT_EQ(Text(CGraphCsvDlg::kViewEndEdit), QStringLiteral("2024/03/01 00:30:00"));
    EXPECT_EQ(qobject_cast<QDateEdit*>(Control(CGraphCsvDlg::kEndDatePicker))->date(), QDate(2024, 3, 1));
    EXPECT_EQ(qobject_cast<QTimeEdit*>(Control(CGraphCsvDlg::kEndTimePicker))->time(), QTime(0, 30));
    QStringList items;
    for (int i = 0; i < Window().ItemList()->count(); ++i)
        items << Window().ItemList()->item(i)->text();
    EXPECT_EQ(items.first(), QStringLiteral("瞬時有効電力[kW]"));
    EXPECT_TRUE(items.contains(QStringLiteral("電圧L3[V]")));
    EXPECT_FALSE(items.contains(QStringLiteral("力率")));
    EXPECT_EQ(Window().ItemList()->currentRow(), 0);
    EXPECT_TRUE(Control(CGraphCsvDlg::kShowGraphButton)->isEnabled());
    // A file alone is enough to draw a graph but not to print, which needs a graph that is shown.
    EXPECT_FALSE(Control(CGraphCsvDlg::kPrintButton)->isEnabled());
    EXPECT_TRUE(Text(CGraphCsvDlg::kNotes).isEmpty());
}

TEST_F(CsvGraphWindowTest, ShowingAGraphFillsTheChartAndOffersPrintAndSave)
{
    ASSERT_TRUE(Read("No05_20240301003000.csv", kCsvProgramLog));
    ChooseItem(QStringLiteral("積算有効電力量[kWh]"));
    ChooseUnit(kCsvHour);
    SetRange(QDateTime(QDate(2024, 1, 31), QTime(23, 0)), QDateTime(QDate(2024, 2, 1), QTime(1, 0)));
    EXPECT_EQ(Text(CGraphCsvDlg::kViewStartEdit), QStringLiteral("2024/01/31 23:00:00"));
    // Goes through the button itself and so also checks that it is connected; most other tests
    // call OnShowGraph.
    DialogDriver::Click(qobject_cast<QAbstractButton*>(Control(CGraphCsvDlg::kShowGraphButton)));

    // The slot in which the range ends is counted: 23:00, 00:00 and 01:00 are three slots for two
    // hours.
    ASSERT_EQ(Window().Slots().Count(), 3);
    EXPECT_EQ(Window().m_itemKind, kCsvEnergy);
    EXPECT_EQ(Chart(CPlotrix::kRowCount).toInt(), 3);
    // One column for the energy of each hour and one for the running total.
    EXPECT_EQ(Chart(CPlotrix::kColumnCount).toInt(), 2);
    // The rows reach the chart as if written row by row: the last one's label is read back.
    EXPECT_EQ(Chart(CPlotrix::kRow).toInt(), 2);
    EXPECT_EQ(Chart(CPlotrix::kRowLabel).toString(), QStringLiteral("01:00"));
    EXPECT_EQ(Chart(CPlotrix::kTitle).toString(), QStringLiteral("2024/01/31 23:00:00 - 2024/02/01 01:00:00"));
    EXPECT_EQ(Chart(CPlotrix::kExpOfsX).toInt(), 50);
    // The chart reads back what was written last: the running total's line
    // on the right axis; the data hold both columns.
    EXPECT_EQ(Chart(CPlotrix::kColumnTitle).toString(), QStringLiteral("累計積算"));
    EXPECT_EQ(Chart(CPlotrix::kColumnType).toInt(), CPlotrix::kLineType);
    EXPECT_EQ(Chart(CPlotrix::kAxisTitle).toString(), QStringLiteral("累計積算(kWh)"));
    EXPECT_DOUBLE_EQ(Chart(CPlotrix::kAxisMax).toDouble(), 50);
    // The first series can no longer be read from the chart, whose column properties belong to the
    // last column written, so it is checked on the data given to the chart.
    EXPECT_EQ(Window().ChartData().series[0].title, QStringLiteral("時間積算"));
    EXPECT_EQ(Window().ChartData().series[0].type, CPlotrix::kBarType);
    EXPECT_EQ(Window().Chart().GetAxisTitleFont().GetName(), QStringLiteral("MS UI Gothic"));
    EXPECT_TRUE(Window().Chart().Control()->isVisible());
    EXPECT_TRUE(Control(CGraphCsvDlg::kPrintButton)->isEnabled());
    EXPECT_TRUE(Control(CGraphCsvDlg::kSaveButton)->isEnabled());
    EXPECT_TRUE(Control(CGraphCsvDlg::kPenButtons[1])->isVisible());
    // As many pen buttons are shown as there are pens in use; two series leave the third one
    // hidden.
    EXPECT_FALSE(Control(CGraphCsvDlg::kPenButtons[2])->isVisible());

    // Reading another file goes back to the state before a graph.
    ASSERT_TRUE(Read("UnitlogNo12_20240501103500.csv", kCsvDeviceLog));
    EXPECT_FALSE(Control(CGraphCsvDlg::kPrintButton)->isEnabled());
    EXPECT_FALSE(Control(CGraphCsvDlg::kSaveButton)->isEnabled());
}

TEST_F(CsvGraphWindowTest, EveryKindOfFileDrawsItsGraph)
{
    // One file with its kind, the item to choose, the unit and the number of columns its graph
    // must have.
    struct Shot {
        const char* file;
        int kind;
        const char* item;
        int unit;
        int columns;
        const char* screenshot;
        qint64 end = 0;   // the display end when not the data's end
    };
    // The program log is cut to two hours, since its data cover 29 days and would give about 4200
    // slots of ten minutes. The device log and the detail log are read from the same file, so the
    // kind chosen decides how a file is read and not its name alone. Choosing one current or
    // voltage draws its whole group: L1 brings three columns.
    const Shot shots[] = {
        {"No05_20240301003000.csv", kCsvProgramLog, "電流L1[A]", kCsvTenMinutes, 3, "csv-graph-program-log.png",
         At(2024, 2, 1, 1)},
        {"UnitlogNo12_20240501103500.csv", kCsvDeviceLog, "積算無効電力", kCsvTenMinutes, 2, "csv-graph-device-log.png"},
        {"UnitlogNo12_20240501103500.csv", kCsvDetailLog, "L1相電圧", kCsvFiveMinutes, 3, "csv-graph-detail-log.png"},
        {"RQX02_20240501_100000_001.csv", kCsvRqxLog, "Power", kCsvMinute, 3, "csv-graph-rqx-log.png"},
    };
    for (const Shot& shot : shots) {
        ASSERT_TRUE(Read(shot.file, shot.kind)) << shot.file;
        ChooseItem(QString::fromUtf8(shot.item));
        ChooseUnit(shot.unit);
        // The start stays where the file has put it and only the end moves.
        if (shot.end != 0)
            SetRange(QDateTime::fromSecsSinceEpoch(Window().ViewStart()), QDateTime::fromSecsSinceEpoch(shot.end));
        Window().OnShowGraph();
        EXPECT_EQ(Chart(CPlotrix::kColumnCount).toInt(), shot.columns) << shot.file;
        EXPECT_GT(Chart(CPlotrix::kRowCount).toInt(), 0) << shot.file;
        Screenshot(QString::fromLatin1(shot.screenshot));
    }
    // The RQX kind takes no station number.
    EXPECT_FALSE(Control(CGraphCsvDlg::kStationEdit)->isEnabled());
    ChooseKind(kCsvProgramLog);
    EXPECT_TRUE(Control(CGraphCsvDlg::kStationEdit)->isEnabled());
}

TEST_F(CsvGraphWindowTest, ARangeOfTooManySlotsAsksForALargerUnitAndLeavesTheChart)
{
    ASSERT_TRUE(Read("No05_20240301003000.csv", kCsvProgramLog));
    ChooseUnit(kCsvDay);
    Window().OnShowGraph();
    // By days the range gives 31 January, the 29 days of February 2024 and 1 March: 31 rows.
    ASSERT_EQ(Chart(CPlotrix::kRowCount).toInt(), 31);
    ChooseUnit(kCsvSecond);
    // The message has the number of slots asked for: 29 days of 86400 seconds, one and a half
    // hours and the slot of the end give 2505600 + 5400 + 1 = 2511001.
    const QString message = DialogDriver::MessageOf([this] { Window().OnShowGraph(); });
    EXPECT_TRUE(message.contains(QStringLiteral("2511001"))) << message.toStdString();
    // The count is checked before anything is drawn, so the graph by days is still there.
    EXPECT_EQ(Chart(CPlotrix::kRowCount).toInt(), 31);
}

TEST_F(CsvGraphWindowTest, AStartAfterTheEndDrawsNothing)
{
    ASSERT_TRUE(Read("No05_20240301003000.csv", kCsvProgramLog));
    SetRange(QDateTime(QDate(2024, 2, 2), QTime(0, 0)), QDateTime(QDate(2024, 2, 1), QTime(0, 0)));
    Window().OnShowGraph();
    // A reversed range gives an empty table of slots and no message; without an earlier graph the
    // chart stays hidden. What happens with an earlier graph is tested further down.
    EXPECT_TRUE(Window().Slots().Empty());
    EXPECT_FALSE(Window().Chart().Control()->isVisible());
    EXPECT_FALSE(Control(CGraphCsvDlg::kPrintButton)->isEnabled());
}

TEST_F(CsvGraphWindowTest, AClickOnADataRangeFieldMakesItTheDisplayRange)
{
    ASSERT_TRUE(Read("No05_20240301003000.csv", kCsvProgramLog));
    // Moves the display range away from the data first, or the click would change nothing that
    // could be seen.
    SetRange(QDateTime(QDate(2024, 2, 1), QTime(0, 0)), QDateTime(QDate(2024, 2, 2), QTime(0, 0)));
    EXPECT_EQ(Window().ViewStart(), At(2024, 2, 1));
    QTest::mouseClick(Control(CGraphCsvDlg::kDataStartEdit), Qt::LeftButton);
    EXPECT_EQ(Window().ViewStart(), At(2024, 1, 31, 23));
    EXPECT_EQ(qobject_cast<QDateEdit*>(Control(CGraphCsvDlg::kStartDatePicker))->date(), QDate(2024, 1, 31));
    // Only the end that was clicked is taken over; the other one keeps what the user has set.
    EXPECT_EQ(Window().ViewEnd(), At(2024, 2, 2));
}

TEST_F(CsvGraphWindowTest, SkippedLinesAndLeftOutSeriesAreNoted)
{
    // A header of 18 currents is two more than the chart takes. Below it come one good line and
    // one whose date has a letter in it and cannot be read.
    QString text = QStringLiteral("'測定日時");
    QString line = QStringLiteral("2024/05/01 10:00:00");
    for (int i = 1; i <= 18; ++i) {
        text += QStringLiteral(",電流%1[A]").arg(i);
        line += QStringLiteral(",%1").arg(i);
    }
    text += QStringLiteral("\r\n") + line + QStringLiteral("\r\n2024/05/0x 10:00:10,1\r\n");
    // The text is encoded in the Japanese code page, as the window expects of its files; the
    // column names would not be recognised in another encoding.
    const QString path = m_folder.write(QStringLiteral("NO3.csv"), EncodeCodePage(text, kCodePageJapanese));
    ChooseKind(kCsvProgramLog);
    ASSERT_TRUE(Window().ReadCsvFile(path));
    // The prefix of the station number counts in capitals too, and one digit is enough.
    EXPECT_EQ(Window().m_station, 3);
    EXPECT_TRUE(Text(CGraphCsvDlg::kNotes).contains(QStringLiteral("1"))) << Text(CGraphCsvDlg::kNotes).toStdString();
    Window().OnShowGraph();
    EXPECT_EQ(Chart(CPlotrix::kColumnCount).toInt(), kCsvMaxSeries);
    // One line break means two notes: the skipped line is known from reading, the left out series
    // only once a graph is drawn.
    EXPECT_EQ(Text(CGraphCsvDlg::kNotes).count(QLatin1Char('\n')), 1);
    EXPECT_TRUE(Text(CGraphCsvDlg::kNotes).contains(QStringLiteral("16")));
}

TEST_F(CsvGraphWindowTest, ANumberNoMeterGivesIsSkippedWithANoteAndTheScaleStaysFinite)
{
    const QString text = QStringLiteral("'測定日時,瞬時電力[kW]\r\n"
                                        "2024/05/01 10:00:00,1.7e308\r\n"
                                        "2024/05/01 10:00:10,2.5\r\n"
                                        "2024/05/01 10:00:20,1.7e308\r\n");
    const QString path = m_folder.write(QStringLiteral("No04_huge.csv"), EncodeCodePage(text, kCodePageJapanese));
    ChooseKind(kCsvProgramLog);
    ASSERT_TRUE(Window().ReadCsvFile(path));
    // Both huge values are counted, one note for the two.
    EXPECT_EQ(Text(CGraphCsvDlg::kNotes), LoadResString(21112).arg(2));
    ChooseUnit(kCsvSecond);
    Window().OnShowGraph();
    // The times of the two lines still count although their values are skipped: the range runs
    // over 20 seconds with both ends, not over the single second of the good value.
    ASSERT_EQ(Chart(CPlotrix::kRowCount).toInt(), 21);   // 10:00:00 to 10:00:20
    // Scaled by 2.5 alone, which rounds up to 3 with a quarter of 0.75 as the interval.
    EXPECT_DOUBLE_EQ(Chart(CPlotrix::kAxisMax).toDouble(), 3);
    EXPECT_DOUBLE_EQ(Chart(CPlotrix::kAxisInterval).toDouble(), 0.75);
}

// The demo logs at the cycle the wire allows, every 3 s; graphed at 1 s,
// the seconds between two readings are gaps of the power, never a 0 that
// was not measured: no point on the chart, an empty cell in the sheet. The
// energy keeps its rule: no increase in an empty second.
TEST_F(CsvGraphWindowTest, SecondsWithoutAReadingAreGapsOfThePowerAndNoIncreaseOfTheEnergy)
{
    SetCsvGraphReportWriter(&WriteCsvGraphReport);
    QString text = QStringLiteral("'測定日時,瞬時電力[kW],積算有効電力量[kWh]\r\n");
    // Five readings at 0, 3, 6, 9 and 12 seconds. The power goes from 2.0 to 4.0 in steps of 0.5,
    // the energy counter from 100.0 to 100.4 in steps of 0.1.
    constexpr int kReadings = 5;
    constexpr int kCycle = 3;
    for (int k = 0; k < kReadings; ++k)
        text += QStringLiteral("2024/05/01 10:00:%1,%2,%3\r\n")
                    .arg(k * kCycle, 2, 10, QLatin1Char('0'))
                    .arg(2.0 + 0.5 * k)
                    .arg(100.0 + 0.1 * k);
    const QString path = m_folder.write(QStringLiteral("No01_3s.csv"), EncodeCodePage(text, kCodePageJapanese));
    ChooseKind(kCsvProgramLog);
    ASSERT_TRUE(Window().ReadCsvFile(path));
    ChooseUnit(kCsvSecond);
    // Both ends count: 4 * 3 + 1 = 13 slots of a second.
    const int seconds = (kReadings - 1) * kCycle + 1;

    ChooseItem(QStringLiteral("瞬時電力[kW]"));
    Window().OnShowGraph();
    ASSERT_EQ(Chart(CPlotrix::kRowCount).toInt(), seconds);
    // The reference is used again after the energy graph below, which is drawn in the same
    // control, so it has to be the control's own model and not a copy of its values.
    const CChartModel& chart = qobject_cast<const CPlotrixCtrl*>(Window().Chart().Control())->Model();
    QString book = m_folder.file(QStringLiteral("power.xlsx"));
    ASSERT_EQ(Window().SaveWorkbook(book), QString());
    const WorkbookReadBack power = WorkbookReadBack::Read(book);
    ASSERT_TRUE(power.Ok()) << power.errors.toStdString();
    const QString powerSheet = power.SheetNames().first();
    for (int second = 0; second < seconds; ++second) {
        const double drawn = chart.Values()[0][size_t(second)];
        // The first slot is in row 5 of the sheet, under the title and the headings, and column B
        // holds the first series.
        const QJsonValue cell = CellValue(power.Cell(powerSheet, QStringLiteral("B%1").arg(second + 5)));
        if (second % kCycle == 0) {
            EXPECT_DOUBLE_EQ(drawn, 2.0 + 0.5 * (second / kCycle)) << "second " << second;
            EXPECT_DOUBLE_EQ(cell.toDouble(), 2.0 + 0.5 * (second / kCycle)) << "second " << second;
        } else {
            // NaN marks a gap to the chart. A comparison with NaN is false whatever the other side
            // is, so it needs isnan.
            EXPECT_TRUE(std::isnan(drawn)) << "second " << second << " drawn as " << drawn;
            EXPECT_FALSE(cell.isDouble()) << "second " << second;
        }
    }

    ChooseItem(QStringLiteral("積算有効電力量[kWh]"));
    Window().OnShowGraph();
    book = m_folder.file(QStringLiteral("energy.xlsx"));
    ASSERT_EQ(Window().SaveWorkbook(book), QString());
    const WorkbookReadBack energy = WorkbookReadBack::Read(book);
    ASSERT_TRUE(energy.Ok()) << energy.errors.toStdString();
    const QString energySheet = energy.SheetNames().first();
    for (int second = 0; second < seconds; ++second) {
        // The increase up to the next reading is booked at the second of the earlier one: 0, 3, 6
        // and 9 have 0.1 each. Second 12 has the last reading with none after it, so it has 0 like
        // the seconds in between.
        const double increase = second % kCycle == 0 && second / kCycle < kReadings - 1 ? 0.1 : 0.0;
        // The increase is a difference of counters near 100, and 100.1 - 100.0 is not exactly 0.1
        // in doubles, hence the tolerance.
        EXPECT_NEAR(chart.Values()[0][size_t(second)], increase, 1e-9) << "second " << second;
        EXPECT_NEAR(CellValue(energy.Cell(energySheet, QStringLiteral("B%1").arg(second + 5))).toDouble(), increase,
                    1e-9)
            << "second " << second;
    }
}

// Under AddressSanitizer an allocation that fails ends the process: the
// sanitizer never hands the program a std::bad_alloc.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAllocationFailuresThrow = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// GCC defines __SANITIZE_ADDRESS__, Clang answers through __has_feature. That question has an #if
// of its own, because a compiler without __has_feature could not parse it even behind a check for
// its definition.
constexpr bool kAllocationFailuresThrow = false;
#else
constexpr bool kAllocationFailuresThrow = true;
#endif
#else
constexpr bool kAllocationFailuresThrow = true;
#endif

// The address space that this process has mapped, in bytes.
qint64 MappedBytes()
{
    // VmSize is the address space in use, the same amount that RLIMIT_AS limits. The line gives it
    // in kB, hence the factor of 1024; -1 means that it could not be found.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The loop ends on an empty array, which comes only when nothing more can be read: a blank
    // line would still hold its line break.
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

// A log of about 60 MB whose first 4 MiB are blank lines after a header of
// 99 current columns, then some 218 000 data lines of 256 bytes with one
// value each: about 180 MB of numbers and times once read. An estimate of
// its rows from its first block would be 57 million (45 GB). Returns the
// number of data lines.
int WriteMostlyBlankLog(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return -1;
    QString header = QStringLiteral("'測定日時");
    for (int column = 1; column <= 99; ++column)
        header += QStringLiteral(",電流%1[A]").arg(column);
    // Only the header has characters outside ASCII, so it alone needs the code page.
    file.write(EncodeCodePage(header + QStringLiteral("\r\n"), kCodePageJapanese));
    // One byte per line, so the first block of the file is almost nothing but line ends.
    file.write(QByteArray(4 << 20, '\n'));
    constexpr qint64 kFileBytes = 60'000'000;
    constexpr int kLineBytes = 256;
    const QDateTime start(QDate(2024, 5, 1), QTime(0, 0));
    int lines = 0;
    // After the header and the 4194304 blank bytes about 55.8 million bytes are left, which at 256
    // bytes a line makes the 218 000 lines.
    for (; file.size() < kFileBytes; ++lines) {
        QByteArray line = start.addSecs(lines).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")).toLatin1() + ",1.5";
        // Spaces fill the line up to its fixed length, less the two bytes of the line end: 23
        // characters of time and value, 231 spaces, then CR and LF.
        line += QByteArray(kLineBytes - 2 - line.size(), ' ') + "\r\n";
        // A short write, as on a full disk, gives -1, so that a test does not go on with half a
        // file.
        if (file.write(line) != kLineBytes)
            return -1;
    }
    return lines;
}

// What the window did with the file of ORDOVA_CSV_FILE with the address
// space limited to ORDOVA_CSV_MEMORY_MB more than it uses at the start.
class CsvGraphWindowHelper : public CsvGraphWindowTest
{
};

TEST_F(CsvGraphWindowHelper, ReadsTheFileInLimitedMemory)
{
    const QString path = qEnvironmentVariable("ORDOVA_CSV_FILE");
    // The shift turns MiB into bytes. A variable that is not set reads as 0, which means no limit.
    const qint64 extraBytes = qEnvironmentVariable("ORDOVA_CSV_MEMORY_MB").toLongLong() << 20;
    // In an ordinary run of all tests there is no file to read, and the test steps aside.
    if (path.isEmpty())
        GTEST_SKIP() << "runs as a child of the tests of mostly blank files";
    if (extraBytes > 0) {
        // Measured after SetUp, so the libraries and the window are already in the sum and the
        // extra amount is left for reading the file.
        const rlim_t limit = rlim_t(MappedBytes() + extraBytes);
        // The soft and the hard limit are both set, and an ordinary process cannot raise the hard
        // one again. That is why this runs in a process of its own, which ends after this test.
        const rlimit addressSpace{limit, limit};
        ASSERT_EQ(::setrlimit(RLIMIT_AS, &addressSpace), 0);
    }
    ChooseKind(kCsvProgramLog);
    // MessageOf gives the text of the message box, or an empty text when the file was read without
    // one.
    const QString message = DialogDriver::MessageOf([&] { Window().ReadCsvFile(path); });
    // One marked line carries the outcome to the parent process, which looks for the mark in the
    // output and compares the rest as text; a change here has to be made in the tests as well.
    std::printf("CSV-HELPER rows=%d message=%s\n", Window().Table().RowCount(), message.toUtf8().constData());
}

// Runs the helper above on path with the address space limited to extraMiB
// more than it starts with (no limit for 0); what it printed.
QString ReadInHelper(const QString& path, int extraMiB)
{
    // The child gets the environment of this process with the two variables added, so it finds the
    // same libraries and display settings.
    QProcess helper;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORDOVA_CSV_FILE"), path);
    env.insert(QStringLiteral("ORDOVA_CSV_MEMORY_MB"), QString::number(extraMiB));
    helper.setProcessEnvironment(env);
    // The child is this same test program with a filter for the one helper test. The helper's
    // class has its own name, so the filter matches nothing else.
    helper.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=CsvGraphWindowHelper.ReadsTheFileInLimitedMemory")});
    EXPECT_TRUE(helper.waitForFinished(120000));
    // A crash has to be told from a failed test, since the exit code alone means little after a
    // crash.
    EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(helper.exitCode(), 0) << helper.readAllStandardError().right(2000).toStdString();
    const QByteArray output = helper.readAllStandardOutput();
    // The output also has the test framework's own lines. The wanted part starts at the mark and
    // ends before the next line that begins with a bracket, or at the end of the output; without
    // the mark the result is empty and the caller's comparison fails.
    const qsizetype at = output.indexOf("CSV-HELPER ");
    // The message may run over several lines; the test's own report follows it.
    const qsizetype end = output.indexOf("\n[", at);
    return at < 0 ? QString() : QString::fromUtf8(output.mid(at, end < 0 ? -1 : end - at)).trimmed();
}

TEST_F(CsvGraphWindowTest, AMostlyBlankFileTakesTheMemoryOfItsLinesOnly)
{
    const QString path = m_folder.file(QStringLiteral("No01_blank.csv"));
    const int lines = WriteMostlyBlankLog(path);
    ASSERT_GT(lines, 0);
    // Without a limit under AddressSanitizer, whose own allocator ends the
    // process when it is asked for more than the machine has. The limit
    // leaves room for the threads that Qt starts to paint.
    const QString read = ReadInHelper(path, kAllocationFailuresThrow ? 768 : 0);
    // The rows are the data lines alone, so blank lines make none, and nothing follows the equals
    // sign as no message was shown.
    EXPECT_EQ(read, QStringLiteral("CSV-HELPER rows=%1 message=").arg(lines));
}

TEST_F(CsvGraphWindowTest, MemoryThatRunsOutWhileReadingSaysTheFileIsTooLarge)
{
    if (!kAllocationFailuresThrow)
        GTEST_SKIP() << "an allocation that fails ends a process under AddressSanitizer";
    const QString path = m_folder.file(QStringLiteral("No01_blank.csv"));
    ASSERT_GT(WriteMostlyBlankLog(path), 0);
    // 64 MiB are less than the numbers need, so an allocation fails while the file is being read.
    const QString outOfMemory = ReadInHelper(path, 64);
    // No rows are left from a file that was read in part, and the window lives on to show the
    // message with the path.
    EXPECT_EQ(outOfMemory, QStringLiteral("CSV-HELPER rows=0 message=") + LoadResString(21111).arg(path));
}

TEST_F(CsvGraphWindowTest, FilesThatCannotBeReadSayWhy)
{
    ChooseKind(kCsvProgramLog);
    const QString missing = m_folder.file(QStringLiteral("none.csv"));
    EXPECT_EQ(DialogDriver::MessageOf([&] { Window().ReadCsvFile(missing); }), QStringLiteral("File open error!"));
    EXPECT_TRUE(Window().FilePath().isEmpty());
    // The length is given because the content has a zero byte, at which a plain C string would
    // end: four characters of text and three bytes of binary data.
    const QString binary = m_folder.write(QStringLiteral("binary.csv"), QByteArray("a,b\n\0\x01\x02", 7));
    EXPECT_TRUE(DialogDriver::MessageOf([&] { Window().ReadCsvFile(binary); }).contains(binary));
    // A good file, but of another kind than the one chosen.
    const QString rqx = Path("RQX01_20121231_235900_001.csv");
    const QString wrongKind = DialogDriver::MessageOf([&] { Window().ReadCsvFile(rqx); });
    EXPECT_TRUE(wrongKind.contains(rqx)) << wrongKind.toStdString();
    EXPECT_EQ(Window().ItemList()->count(), 0);
}

TEST_F(CsvGraphWindowTest, AFailedOpenAfterAGoodFileLeavesNothingToGraphPrintOrSave)
{
    ASSERT_TRUE(Read("No05_20240301003000.csv", kCsvProgramLog));
    ChooseItem(QStringLiteral("積算有効電力量[kWh]"));
    Window().OnShowGraph();
    ASSERT_EQ(Window().m_itemKind, kCsvEnergy);
    // Kept to show later that the failed file has not touched the chart's rows.
    const int rows = Chart(CPlotrix::kRowCount).toInt();

    const QString missing = m_folder.file(QStringLiteral("none.csv"));
    EXPECT_FALSE(DialogDriver::MessageOf([&] { Window().ReadCsvFile(missing); }).isEmpty());
    // The lists and fields are emptied although the new file was never opened, so what they show
    // cannot be taken for the content of the missing file.
    EXPECT_EQ(Window().ItemList()->count(), 0);
    EXPECT_EQ(Window().RowList()->model()->rowCount(), 0);
    for (int id : {CGraphCsvDlg::kDataStartEdit, CGraphCsvDlg::kDataEndEdit})
        EXPECT_TRUE(Text(id).isEmpty()) << id;
    for (int id : {CGraphCsvDlg::kShowGraphButton, CGraphCsvDlg::kPrintButton, CGraphCsvDlg::kSaveButton})
        EXPECT_FALSE(Control(id)->isEnabled()) << id;
    // Nothing is graphed from the old list or saved from the old slots.
    Window().OnShowGraph();
    EXPECT_EQ(Window().m_itemKind, kCsvEnergy);
    EXPECT_EQ(Chart(CPlotrix::kRowCount).toInt(), rows);
    // Has to return without asking for a file name: nothing here would answer the dialog.
    Window().OnSave();

    // A good file after it is read as ever.
    ASSERT_TRUE(Read("No05_20240301003000.csv", kCsvProgramLog));
    EXPECT_GT(Window().ItemList()->count(), 0);
    EXPECT_TRUE(Control(CGraphCsvDlg::kShowGraphButton)->isEnabled());
}

TEST_F(CsvGraphWindowTest, AGraphWithoutSlotsLeavesTheShownGraphAsTheOneSaved)
{
    SetCsvGraphReportWriter(&WriteCsvGraphReport);
    ASSERT_TRUE(Read("No05_20240301003000.csv", kCsvProgramLog));
    ChooseItem(QStringLiteral("積算有効電力量[kWh]"));
    ChooseUnit(kCsvHour);
    SetRange(QDateTime(QDate(2024, 1, 31), QTime(23, 0)), QDateTime(QDate(2024, 2, 1), QTime(1, 0)));
    Window().OnShowGraph();
    // Kept for comparison, as the range in the controls is about to change.
    const QString title = Chart(CPlotrix::kTitle).toString();

    // Voltages over a start after the end, by days: no slots, so nothing changes.
    ChooseItem(QStringLiteral("電圧L1[V]"));
    ChooseUnit(kCsvDay);
    SetRange(QDateTime(QDate(2024, 2, 2), QTime(0, 0)), QDateTime(QDate(2024, 2, 1), QTime(0, 0)));
    Window().OnShowGraph();
    // Item, unit and range have been changed in the controls, but what is saved belongs to the
    // graph on the screen: still energy, in three slots of an hour.
    EXPECT_EQ(Window().m_itemKind, kCsvEnergy);
    EXPECT_EQ(Window().Slots().Count(), 3);
    EXPECT_TRUE(Control(CGraphCsvDlg::kSaveButton)->isEnabled());
    const CsvGraphReport report = Window().WorkbookReport();
    EXPECT_TRUE(report.withRunningTotal);
    EXPECT_EQ(report.sheetName, QStringLiteral("積算有効電力量[kWh]"));
    // The format of the hours; the unit chosen in the controls is the day by now.
    EXPECT_EQ(report.timeFormat, QStringLiteral("%H:%M"));
    EXPECT_EQ(report.chartTitle, title);

    QString path = m_folder.file(QStringLiteral("energy.xlsx"));
    ASSERT_EQ(Window().SaveWorkbook(path), QString());
    const WorkbookReadBack book = WorkbookReadBack::Read(path);
    ASSERT_TRUE(book.Ok()) << book.errors.toStdString();
    const QString sheet = book.SheetNames().value(0);
    // Excel allows no square brackets in the name of a sheet, so the writer puts round ones in
    // their place, while the report itself keeps the item's name.
    EXPECT_EQ(sheet, QStringLiteral("積算有効電力量(kWh)"));
    EXPECT_EQ(CellValue(book.Cell(sheet, "A5")).toString(), QStringLiteral("23:00"));
    // The running total is the second series and is on the second axis in the workbook as well.
    EXPECT_TRUE(ChartSeriesAt(book.Chart(sheet), 1).value("secondary").toBool());
    EXPECT_EQ(book.Chart(sheet).value("title").toString(), title);
}

TEST_F(CsvGraphWindowTest, AGraphOfFourSeriesIsSavedWholeWhileTheProgressShows)
{
    QString text = QStringLiteral("'測定日時");
    for (int i = 1; i <= 4; ++i)
        text += QStringLiteral(",電流L%1[A]").arg(i);
    text += QStringLiteral("\r\n");
    // Three minutes with the first three currents constant and the fourth going 4, 5, 6, so a row
    // or column out of place shows in the last cell.
    for (int minute = 0; minute < 3; ++minute)
        text += QStringLiteral("2024/05/01 10:%1:00,1.5,2.5,3.5,%2\r\n")
                    .arg(minute, 2, 10, QLatin1Char('0'))
                    .arg(4 + minute);
    const QString file = m_folder.write(QStringLiteral("NO7.csv"), EncodeCodePage(text, kCodePageJapanese));
    ChooseKind(kCsvProgramLog);
    ASSERT_TRUE(Window().ReadCsvFile(file));
    ChooseItem(QStringLiteral("電流L1[A]"));
    Window().OnShowGraph();
    // All four are drawn although there are only three pens.
    ASSERT_EQ(Chart(CPlotrix::kColumnCount).toInt(), 4);

    bool progressShown = false;
    // Stands in front of the real writer: while the window is saving it looks for a visible
    // progress dialog and then writes the workbook as usual.
    SetCsvGraphReportWriter([&](CExcelReport* excel, const CsvGraphReport& report, QString& path) {
        for (const QProgressDialog* progress : Window().findChildren<QProgressDialog*>())
            progressShown = progressShown || progress->isVisible();
        return WriteCsvGraphReport(excel, report, path);
    });
    const QString path = m_folder.file(QStringLiteral("four.xlsx"));
    // Set up before OnSave, because the file dialog is modal and OnSave does not come back until
    // it is closed.
    DialogDriver::WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();   // through the base, where it is public
    });
    Window().OnSave();
    EXPECT_TRUE(progressShown);
    // The window can be used again once the save is over.
    EXPECT_TRUE(Window().isEnabled());
    for (const QProgressDialog* progress : Window().findChildren<QProgressDialog*>())
        EXPECT_FALSE(progress->isVisible());

    const WorkbookReadBack book = WorkbookReadBack::Read(path);
    ASSERT_TRUE(book.Ok()) << book.errors.toStdString();
    const QString sheet = book.SheetNames().value(0);
    const QJsonObject chart = book.Chart(sheet);
    ASSERT_EQ(ChartSeriesCount(chart), 4);
    for (int j = 0; j < 4; ++j) {
        // Row and column count from 0 here, so (3, 1) is B4: the headings are in row 4, directly
        // above the data, and column A has the times.
        EXPECT_EQ(CellValue(book.Cell(sheet, CellAddress(3, 1 + j))).toString(), QStringLiteral("L%1A").arg(j + 1));
        EXPECT_EQ(SeriesName(ChartSeriesAt(chart, j)), QStringLiteral("L%1A").arg(j + 1));
    }
    // Column E is the fourth series and row 7 the third minute, whose value is 4 + 2.
    EXPECT_DOUBLE_EQ(CellValue(book.Cell(sheet, "E7")).toDouble(), 6);
}

TEST_F(CsvGraphWindowTest, ThePrintIsTheChartOnALandscapeA4Page)
{
    ASSERT_TRUE(Read("No05_20240301003000.csv", kCsvProgramLog));
    ChooseItem(QStringLiteral("電流L2[A]"));
    ChooseUnit(kCsvHour);
    SetRange(QDateTime(QDate(2024, 1, 31), QTime(23, 0)), QDateTime(QDate(2024, 2, 1), QTime(1, 0)));
    Window().OnShowGraph();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = m_folder.file(QStringLiteral("print.pdf"));
    printer.setOutputFileName(pdf);
    // Set the wrong way round on purpose, so that landscape in the end can only come from
    // PrintChart.
    printer.setPageOrientation(QPageLayout::Portrait);
    ASSERT_TRUE(Window().PrintChart(printer));
    EXPECT_EQ(printer.docName(), QStringLiteral("Ordova Graph print"));
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);

    QProcess text;
    // Reads the text back out of the PDF with an external tool that has to be installed, as has
    // pdfinfo below; without it the wait fails and ends the test.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    // The title, the axis, the first and the last row label and a number of the scale: each comes
    // from another part of the chart.
    for (const QString& word : {QStringLiteral("2024/01/31 23:00:00 - 2024/02/01 01:00:00"), QStringLiteral("電流"),
                                QStringLiteral("23:00"), QStringLiteral("01:00"), QStringLiteral("80.00")})
        EXPECT_TRUE(printed.contains(word)) << word.toStdString() << " in " << printed.toStdString();
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(60000));
    const QString pages = QString::fromUtf8(info.readAllStandardOutput());
    // A4 across is 297 by 210 mm, or about 841.9 by 595.3 points of 1/72 inch; the pattern takes
    // the width rounded either way.
    EXPECT_TRUE(pages.contains(QRegularExpression(QStringLiteral("Page size:\\s+84[12](\\.\\d+)? x 595(\\.\\d+)? pts \\(A4\\)"))))
        << pages.toStdString();
    // The word boundary keeps 10 or more pages from passing as 1.
    EXPECT_TRUE(pages.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\b")))) << pages.toStdString();
}

// A print to a PDF file that cannot be written says so, with the path, in
// place of a bare error; no file is left behind.
TEST_F(CsvGraphWindowTest, APrintToAFileThatCannotBeWrittenSaysWhy)
{
    ASSERT_TRUE(Read("No05_20240301003000.csv", kCsvProgramLog));
    ChooseItem(QStringLiteral("電流L2[A]"));
    Window().OnShowGraph();
    const QString cases[] = {
        m_folder.file(QStringLiteral("missing/print.pdf")), // in a folder that does not exist
        m_folder.file(QStringLiteral("work")),              // a folder, no file
    };
    for (const QString& path : cases) {
        // Two dialogs follow each other here: the inner handler fills in and accepts the print
        // dialog, then the outer call picks up the message about the failure.
        const QString message = DialogDriver::MessageOf([&] {
            // The dialog's last printer entry is the PDF file.
            DialogDriver::WhenShown<QPrintDialog>([&](QPrintDialog* dialog) {
                // The printer is chosen before the file name is typed, since the name belongs to
                // the entry for the PDF file. Both fields are found by the object names that Qt's
                // own dialog gives them.
                if (auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers")))
                    printers->setCurrentIndex(printers->count() - 1);
                if (auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename")))
                    file->setText(path);
                dialog->accept();
            });
            Window().OnPrint();
        });
        EXPECT_EQ(message, QStringLiteral("PRINT ERROR!\n") + LoadResString(21302).arg(QDir::toNativeSeparators(path)))
            << path.toStdString();
        // Asks for a file and not just for existence, because in the second case a folder of that
        // name is there before and after.
        EXPECT_FALSE(QFileInfo(path).isFile()) << path.toStdString();
    }
}

TEST_F(CsvGraphWindowTest, SavingWritesTheShownSlotsAsAWorkbook)
{
    SetCsvGraphReportWriter(&WriteCsvGraphReport);
    ASSERT_TRUE(Read("RQX02_20240501_100000_001.csv", kCsvRqxLog));
    ChooseItem(QStringLiteral("Energy"));
    ChooseUnit(kCsvMinute);
    Window().OnShowGraph();
    // This kind of file has no station number, so the name has No00, although the file name has a
    // 02 in it. The time is passed in, which gives the test a fixed name to expect.
    EXPECT_EQ(Window().DefaultWorkbookName(QDateTime(QDate(2012, 12, 31), QTime(23, 59, 59))),
              QStringLiteral("GraphNo00_20121231235959.xlsx"));
    QString path = m_folder.file(QStringLiteral("graph.xlsx"));
    // An empty text means that the workbook was written; otherwise it is the message for the user.
    EXPECT_EQ(Window().SaveWorkbook(path), QString());
    const WorkbookReadBack book = WorkbookReadBack::Read(path);
    ASSERT_TRUE(book.Ok()) << book.errors.toStdString();
    ASSERT_EQ(book.SheetNames().size(), 1);
    const CsvGraphReport report = Window().WorkbookReport();
    EXPECT_TRUE(report.withRunningTotal);
    EXPECT_EQ(report.axisTitles[0], QStringLiteral("時間積算(kWh)"));
    EXPECT_EQ(report.timeFormat, QStringLiteral("%H:%M"));
    EXPECT_EQ(report.sheetName, QStringLiteral("Energy"));

    ChooseItem(QStringLiteral("V1"));
    Window().OnShowGraph();
    const CsvGraphReport voltages = Window().WorkbookReport();
    EXPECT_FALSE(voltages.withRunningTotal);
    // Choosing V1 brings in the voltages of the file as a group, of which this one has two.
    EXPECT_EQ(voltages.seriesTitles, (QStringList{QStringLiteral("L1V"), QStringLiteral("L2V")}));
    EXPECT_EQ(voltages.axisTitles[0], QStringLiteral("電圧"));
    EXPECT_EQ(voltages.powerFlag, 0);

    // A folder that does not exist: the writer's own message.
    QString nowhere = m_folder.file(QStringLiteral("missing/graph.xlsx"));
    // The missing folder is not created, and the failure comes back as text, without a message box
    // that would hold up the test.
    EXPECT_FALSE(Window().SaveWorkbook(nowhere).isEmpty());
}

TEST_F(CsvGraphWindowTest, ANewPenColourRedrawsTheGraphWithIt)
{
    ASSERT_TRUE(Read("No05_20240301003000.csv", kCsvProgramLog));
    ChooseItem(QStringLiteral("電圧L1[V]"));
    // The three colour bytes all differ, so swapping red and blue would give 0x00FF8000 and be
    // noticed.
    Window().SetPenColor(2, 0x000080FF);
    Window().OnShowGraph();
    // The third and last series written has the third pen.
    EXPECT_EQ(Chart(CPlotrix::kColumnColor).toUInt(), 0x000080FFu);
}

TEST_F(CsvGraphWindowTest, TheListAndChartFollowTheWindowsSize)
{
    // The left edge of the chart serves as the margin on the other sides too, so the test needs no
    // number of its own for it.
    const QRect chart = Window().Chart().Control()->geometry();
    Window().resize(1500, 900);
    // The right edge of a QRect is left + width - 1, hence the 1 taken off the window's width, and
    // likewise for the bottom edge.
    EXPECT_EQ(Window().Chart().Control()->geometry().right(), 1500 - 1 - chart.left());
    EXPECT_EQ(Window().Chart().Control()->geometry().bottom(), 900 - 1 - chart.left());
    EXPECT_EQ(Window().RowList()->width(), 1500 - 2 * chart.left());
    // Narrower than the chart's corner and 50 pixels: the layout stays.
    const QRect before = Window().Chart().Control()->geometry();
    // Ten pixels short of the limit, so the control keeps the place it had in the larger window.
    Window().resize(chart.left() + 40, 900);
    EXPECT_EQ(Window().Chart().Control()->geometry(), before);
}

TEST_F(CsvGraphWindowTest, CloseEndsTheFrameAndTheWindow)
{
    QMdiArea area;
    // Both are made with new, because closing the frame deletes it together with the window
    // inside; on the stack they would be deleted twice.
    auto* frame = new QMdiSubWindow;
    frame->setAttribute(Qt::WA_DeleteOnClose);
    auto* window = new CGraphCsvDlg(&m_app);
    frame->setWidget(window);
    area.addSubWindow(frame);
    frame->show();
    // A QPointer turns null when its object is deleted, so it can be asked afterwards where a
    // plain pointer would dangle.
    QPointer<QMdiSubWindow> framePointer(frame);
    QPointer<CGraphCsvDlg> windowPointer(window);
    window->OnCloseWindow();
    // Deferred deletions wait for an event loop, and none is running in the test, so they are
    // delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(framePointer.isNull());
    EXPECT_TRUE(windowPointer.isNull());
}

// --- The channel settings dialog ---------------------------------------------------

class CsvGraphSetupTest : public CsvGraphWindowTest
{
protected:
    // Types the two prescales and presses OK; the message it shows, if any.
    QString PressOk(const QString& ch0, const QString& ch1, CGraphCsvSetupDlg& dialog)
    {
        // 2119 is the field of channel 0 and 2131 that of channel 1.
        SetDlgItemText(&dialog, 2119, ch0);
        SetDlgItemText(&dialog, 2131, ch1);
        // An accepted entry shows no message and gives an empty text.
        return DialogDriver::MessageOf(
            [&] { DialogDriver::Click(qobject_cast<QAbstractButton*>(GetDlgItem(&dialog, IDOK))); });
    }
};

TEST_F(CsvGraphSetupTest, PrescalesAreCheckedOnTheirTextBeforeAnythingIsStored)
{
    m_config->m_csvChannels[0].m_prescale = 1.23456;
    m_config->m_csvChannels[1].m_countUnit = QStringLiteral("m3");
    CGraphCsvSetupDlg dialog(m_config.get(), m_window.get());
    dialog.show();
    // The field shows a stored value rounded to three decimals, so 1.23456 appears as 1.235,
    // whereas the same number typed in would be cut to 1.234.
    EXPECT_EQ(GetDlgItemText(&dialog, 2119), QStringLiteral("1.235"));
    EXPECT_EQ(GetDlgItemText(&dialog, 2132), QStringLiteral("m3"));
    EXPECT_TRUE(IsDlgButtonChecked(&dialog, 2115));
    EXPECT_TRUE(IsDlgButtonChecked(&dialog, 2121));

    struct Case {
        const char* ch0;
        const char* ch1;
        const char* message;
    };
    // Each row has one bad field. In the last one channel 0 is fine and only channel 1 is refused.
    const Case refused[] = {
        {"0.0005", "1", "\"CH0プリスケール値\"設定が正しくありません！"},
        {"   ", "1", "\"CH0プリスケール値\"が未入力です。"},
        {"1", "100.001", "\"CH1プリスケール値\"設定が正しくありません！"},
    };
    for (const Case& c : refused) {
        EXPECT_EQ(PressOk(QLatin1String(c.ch0), QLatin1String(c.ch1), dialog), QString::fromUtf8(c.message));
        EXPECT_TRUE(dialog.isVisible());
        // Nothing is stored until both fields have passed: in the last row the good 1 for channel
        // 0 is not taken over either.
        EXPECT_DOUBLE_EQ(m_config->m_csvChannels[0].m_prescale, 1.23456);
    }

    CheckDlgButton(&dialog, 2116, true);
    CheckDlgButton(&dialog, 2124, true);
    SetDlgItemText(&dialog, 2133, QStringLiteral(" kPa "));
    // The cut is made on the way to the store: 100.0009 is accepted and kept as 100.
    EXPECT_EQ(PressOk(QStringLiteral("1.001"), QStringLiteral("100.0009"), dialog), QString());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_DOUBLE_EQ(m_config->m_csvChannels[0].m_prescale, 1.001);
    EXPECT_DOUBLE_EQ(m_config->m_csvChannels[1].m_prescale, 100.0);
    EXPECT_EQ(m_config->m_csvChannels[0].m_cumulative, 1);
    EXPECT_EQ(m_config->m_csvChannels[0].m_decimals, 3);
    // The scale follows from the decimals chosen: three of them make 10 * 10 * 10.
    EXPECT_DOUBLE_EQ(m_config->m_csvChannels[0].m_analogScale, 1000.0);
    // The spaces typed around the unit are removed.
    EXPECT_EQ(m_config->m_csvChannels[0].m_analogUnit, QStringLiteral("kPa"));
    // Written to the settings file: a new store reads the same.
    CGraphConfig reread(m_app);
    // The second store shares only the application with the first, so what it has must have come
    // from the file.
    reread.LoadCsvGraph();
    EXPECT_DOUBLE_EQ(reread.m_csvChannels[0].m_prescale, 1.001);
    // The unit was not changed in the dialog, so this shows that the settings left alone are
    // written along with the others.
    EXPECT_EQ(reread.m_csvChannels[1].m_countUnit, QStringLiteral("m3"));
}

} // namespace
