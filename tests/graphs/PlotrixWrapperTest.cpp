// The host's chart wrapper over the chart control, as the graph windows use it.

#include "graphs/plot/CPlotrix.h"
#include "platform/CControlHost.h"
#include "platform/DialogResources.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QStringList>

#include <map>
#include <utility>

namespace {

// Labels the chart makes from a list when it asks for them.
CPlotrix::RowLabelSource Labels(QStringList labels)
{
    // The list moves into the closure, so the source stays valid after the caller's list is gone.
    // QStringList::value gives an empty string for a row outside the list instead of asserting.
    return [labels = std::move(labels)](int row) { return labels.value(row); };
}

constexpr int kChartId = 2618;

// Builds the chart as a dialog does, from a template, and attaches the wrapper to the control
// found by its id. m_host is declared before m_chart, so the wrapper is destroyed before the
// widget that owns the control.
class PlotrixWrapperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registered before CreateDialogControls, which needs a factory to turn the template's
        // Custom entry into a control.
        RegisterCustomControlFactory(&CControlHost::CreateControl);
        DialogTemplate dialog;
        dialog.id = 1;
        dialog.size = QSize(300, 200);
        ControlTemplate chart;
        chart.kind = ControlKind::Custom;
        chart.id = kChartId;
        chart.rect = QRect(4, 4, 280, 180);
        chart.props = {{QStringLiteral("class"), QString::fromLatin1(CPlotrix::kClassId)},
                       {QStringLiteral("BackColor"), QStringLiteral("0x00FFFFFF")}};
        dialog.controls.push_back(chart);
        CreateDialogControls(dialog, &m_host);
        // A fatal failure in SetUp keeps the test body from running on an unattached wrapper.
        ASSERT_TRUE(m_chart.Attach(GetDlgItem(&m_host, kChartId)));
    }
    // Factories are registered outside the fixture object, so they would otherwise carry over into
    // the next test.
    void TearDown() override { ClearCustomControlFactories(); }

    QWidget m_host;
    CPlotrix m_chart;
};

TEST_F(PlotrixWrapperTest, FillsTheChartThroughItsSelectors)
{
    m_chart.SetRowCount(3);
    m_chart.SetColumnCount(2);
    EXPECT_EQ(m_chart.GetColumnCount(), 2);
    // Selects the column that the SetColumn... calls below apply to; SetRow and SetAxis do the
    // same for the row label and the axis settings.
    m_chart.SetColumn(1);
    m_chart.SetColumnTitle(QStringLiteral("累計積算"));
    m_chart.SetColumnType(CPlotrix::kLineType);
    m_chart.SetColumnAxis(CPlotrix::kRightAxis);
    m_chart.SetColumnColor(0x0000FF00);
    m_chart.SetColumnMarker(1);
    m_chart.SetRow(2);
    m_chart.SetRowLabel(QStringLiteral("12:00"));
    m_chart.SetAxis(CPlotrix::kLeftAxis);
    m_chart.SetAxisMax(200);
    m_chart.SetAxisMin(-50);
    m_chart.SetAxisInterval(50);
    m_chart.SetAxisTitle(QStringLiteral("電流"));
    m_chart.SetTitle(QStringLiteral("2024/05/01 10:00:00 - 2024/05/01 12:00:00"));
    m_chart.SetComment(QStringLiteral("a\nb"));
    // The cell is named by its arguments, column then row, both from 0: this is the last cell of 2
    // columns and 3 rows.
    m_chart.SetData1(1, 2, 12.5);
    // Properties are read through the same selectors, so these reads depend on column 1, row 2 and
    // the left axis still being selected.
    EXPECT_EQ(m_chart.GetProperty(CPlotrix::kColumnTitle).toString(), QStringLiteral("累計積算"));
    EXPECT_EQ(m_chart.GetProperty(CPlotrix::kColumnAxis).toInt(), 2);
    EXPECT_EQ(m_chart.GetProperty(CPlotrix::kColumnColor).toUInt(), 0x0000FF00u);
    EXPECT_EQ(m_chart.GetProperty(CPlotrix::kRowLabel).toString(), QStringLiteral("12:00"));
    EXPECT_DOUBLE_EQ(m_chart.GetProperty(CPlotrix::kAxisMin).toDouble(), -50);
    EXPECT_EQ(m_chart.GetProperty(CPlotrix::kTitle).toString(),
              QStringLiteral("2024/05/01 10:00:00 - 2024/05/01 12:00:00"));
    EXPECT_EQ(m_chart.GetProperty(CPlotrix::kComment).toString(), QStringLiteral("a\nb"));
}

TEST_F(PlotrixWrapperTest, AFontTakenFromOneMemberGoesBackChangedIntoTwo)
{
    CPlotrixFont font = m_chart.GetTitleFont();
    font.SetName(QStringLiteral("MS UI Gothic"));
    font.SetSize(10);
    font.SetBold(true);
    m_chart.SetTitleFont(font);
    m_chart.SetCommentFont(font);
    // Fetched again, so that the checks see what the chart holds and not the local font.
    const CPlotrixFont title = m_chart.GetTitleFont();
    EXPECT_EQ(title.GetName(), QStringLiteral("MS UI Gothic"));
    EXPECT_DOUBLE_EQ(title.GetSize(), 10);
    EXPECT_TRUE(title.GetBold());
    EXPECT_EQ(m_chart.GetProperty(CPlotrix::kCommentFont).value<QFont>().family(), QStringLiteral("MS UI Gothic"));

    // The label font belongs to the selected axis, so the axis is chosen before the font is taken
    // and put back.
    m_chart.SetAxis(CPlotrix::kXAxis);
    CPlotrixFont labels = m_chart.GetAxisLabelFont();
    labels.SetSize(6);
    labels.SetBold(false);
    m_chart.SetAxisLabelFont(labels);
    EXPECT_DOUBLE_EQ(m_chart.GetAxisLabelFont().GetSize(), 6);
}

TEST_F(PlotrixWrapperTest, DrawsWithTheChartsOwnPaintOnAnyPainter)
{
    m_chart.SetRowCount(2);
    m_chart.SetColumnCount(1);
    m_chart.SetData1(0, 0, 1);
    m_chart.SetData1(0, 1, 2);
    m_chart.SetTitle(QStringLiteral("Title"));
    // Larger than the 280 by 180 control, so the chart is drawn to the rectangle it is given.
    QImage page(600, 400, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    EXPECT_TRUE(m_chart.Draw(&painter, page.rect()));
    painter.end();
    int inked = 0;
    // Every fourth pixel each way gives 150 by 100 samples, of which more than 100 must differ
    // from the white fill.
    for (int y = 0; y < page.height(); y += 4)
        for (int x = 0; x < page.width(); x += 4)
            inked += page.pixel(x, y) != QColor(Qt::white).rgb();
    EXPECT_GT(inked, 100);
}

// The chart takes whole rows in one call; rows it refuses are not written
// cell by cell either.
TEST_F(PlotrixWrapperTest, HandsTheChartItsRowsInOneCall)
{
    m_chart.SetRowCount(3);
    m_chart.SetColumnCount(2);
    // Values run row by row: 1, 2 are row 0's two columns, 5, 6 are row 2's. The last row stays
    // selected, so kRowLabel then reads its label.
    EXPECT_TRUE(m_chart.SetRows(2, {1, 2, 3, 4, 5, 6}, 3, Labels({QStringLiteral("10:00"), QStringLiteral("11:00"), QStringLiteral("12:00")})));
    EXPECT_EQ(m_chart.GetProperty(CPlotrix::kRow).toInt(), 2);
    EXPECT_EQ(m_chart.GetProperty(CPlotrix::kRowLabel).toString(), QStringLiteral("12:00"));
    // Four values do fill 1 column by 4 rows, but the chart has 2 columns and 3 rows.
    EXPECT_FALSE(m_chart.SetRows(1, {1, 2, 3, 4}, 4, Labels(QStringList(4, QStringLiteral("13:00")))));
    // Two columns by two rows need four values, and three are given.
    EXPECT_FALSE(m_chart.SetRows(2, {1, 2, 3}, 2, Labels({QStringLiteral("13:00"), QStringLiteral("14:00")})));
    // Writing cell by cell would show here: the first refused call would relabel row 2 as 13:00,
    // the second would leave row 1 selected with 14:00.
    EXPECT_EQ(m_chart.GetProperty(CPlotrix::kRowLabel).toString(), QStringLiteral("12:00"));
}

// A chart that knows only the per-cell interface: it keeps what it is given.
class CellByCellChart : public QWidget
{
    Q_OBJECT
public:
    // Q_INVOKABLE lets the method be called by name through the meta-object. A label goes to the
    // row put last, so kRow has to come before kRowLabel; other ids are accepted and dropped.
    Q_INVOKABLE bool dispatchPut(int dispId, const QVariant& value)
    {
        if (dispId == CPlotrix::kRow)
            row = value.toInt();
        else if (dispId == CPlotrix::kRowLabel)
            labels[row] = value.toString();
        return true;
    }
    Q_INVOKABLE QVariant dispatchGet(int) const { return {}; }
    // Takes its row as an argument and leaves the selected row alone.
    Q_INVOKABLE int SetData1(int column, int row, double value)
    {
        cells[{column, row}] = value;
        return 0;
    }

    int row = 0;
    std::map<int, QString> labels;
    std::map<std::pair<int, int>, double> cells;
};

TEST(PlotrixWrapper, FillsAChartWithoutTheOneCallRowByRow)
{
    CellByCellChart control;
    CPlotrix chart;
    ASSERT_TRUE(chart.Attach(&control));
    // SetRows still succeeds, by falling back to single puts. Value 2 is row 0's second column and
    // so lands at {1, 0}, as the keys are column first.
    EXPECT_TRUE(chart.SetRows(2, {1, 2, 3, 4}, 2, Labels({QStringLiteral("a"), QStringLiteral("b")})));
    EXPECT_EQ(control.labels, (std::map<int, QString>{{0, QStringLiteral("a")}, {1, QStringLiteral("b")}}));
    EXPECT_EQ(control.cells,
              (std::map<std::pair<int, int>, double>{{{0, 0}, 1}, {{1, 0}, 2}, {{0, 1}, 3}, {{1, 1}, 4}}));
    // The same end state as after the one call: the last row written stays selected.
    EXPECT_EQ(control.row, 1);
}

TEST(PlotrixWrapper, WithoutAChartEveryCallDoesNothing)
{
    CPlotrix chart;
    // A real widget, but without the chart's interface, so Attach refuses it and the wrapper stays
    // unbound for the calls below.
    QLineEdit notAChart;
    EXPECT_FALSE(chart.Attach(&notAChart));
    EXPECT_FALSE(chart.IsBound());
    chart.SetTitle(QStringLiteral("x"));
    chart.SetData1(0, 0, 1);
    EXPECT_FALSE(chart.SetRows(1, {1}, 1, Labels({QStringLiteral("a")})));
    // An invalid QVariant tells a missing chart from a title that is merely empty.
    EXPECT_FALSE(chart.GetProperty(CPlotrix::kTitle).isValid());
    QImage page(10, 10, QImage::Format_RGB32);
    QPainter painter(&page);
    EXPECT_FALSE(chart.Draw(&painter, page.rect()));
}

TEST(PlotrixWrapper, CreatesAChartByClassId)
{
    QWidget parent;
    CPlotrix chart;
    // Runs outside the fixture, with no factory registered here and no dialog template: the class
    // id is enough. The control becomes a child of parent, which deletes it.
    ASSERT_TRUE(chart.Create(&parent, QRect(0, 0, 200, 100)));
    EXPECT_EQ(chart.Control()->parentWidget(), &parent);
    EXPECT_EQ(chart.Control()->geometry(), QRect(0, 0, 200, 100));
    chart.SetRowCount(5);
    EXPECT_EQ(chart.GetProperty(CPlotrix::kRowCount).toInt(), 5);
}

} // namespace

#include "PlotrixWrapperTest.moc"
