// The row labels under the X axis: only the labels that have room are drawn.
// Where every label fits, every one is drawn where it always was; where they
// crowd, a label that would overlap the one drawn before it gives way, the
// first and the last stay. The layouts that paints keep never show through.

#include "RecordingDevice.h"

#include "controls/chart/CChartPainter.h"
#include "controls/chart/CGdiMapping.h"
#include "controls/chart/CPlotrixCtrl.h"
#include "controls/chart/CRowLabelLayouts.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <functional>
#include <map>
#include <memory>

namespace {

constexpr uint kXAxisColour = 0x00C00000;
constexpr uint kBackColour = 0x00C8D0D4;
constexpr int kLabelGap = 8; // between the X axis and the labels, and added to a row's width for its box

QColor qcolour(uint ole) { return CGdiMapping::ToQColor(ole); }

// A chart whose row labels are the only texts that begin with their prefix;
// the legend stands far enough right that the right axis never moves the plot.
void prepare(CPlotrixCtrl& chart)
{
    chart.SetBackColor(kBackColour);
    chart.SetAxis(0);
    chart.SetAxisColor(kXAxisColour);
    chart.SetExpOfsX(100);
}

void label(CPlotrixCtrl& chart, int rows, const std::function<QString(int)>& text)
{
    chart.SetRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        chart.SetRow(r);
        chart.SetRowLabel(text(r));
    }
}

QImage picture(const CPlotrixCtrl& chart, QSize size, int dotsPerMetre = 0)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (dotsPerMetre > 0) {
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
    }
    image.fill(Qt::white);
    QPainter painter(&image);
    chart.OnDraw(&painter, image.rect());
    return image;
}

// The plot as a paint laid it out, read back from the X axis line.
struct Plot
{
    int left = 0;
    int right = 0;
    int bottom = 0;
    int rows = 1;
    int Width() const { return right - left; }
    int RowWidth() const { return Width() / rows; }
    int RowStart(int row) const { return left + int(static_cast<long long>(row) * Width() / rows); }
};

Plot plotOf(const RecordingDevice& device, int rows)
{
    const std::vector<QLine> axis = device.LinesOf(qcolour(kXAxisColour));
    EXPECT_EQ(axis.size(), 1u);
    Plot plot;
    plot.rows = rows;
    if (!axis.empty()) {
        plot.left = axis[0].x1();
        plot.right = axis[0].x2();
        plot.bottom = axis[0].y1();
    }
    return plot;
}

std::unique_ptr<RecordingDevice> record(const CPlotrixCtrl& chart, QSize size)
{
    auto device = std::make_unique<RecordingDevice>(size);
    QPainter painter(device.get());
    chart.OnDraw(&painter, QRect(QPoint(0, 0), size));
    return device;
}

QFontMetrics labelMetrics(CPlotrixCtrl& chart, const RecordingDevice& device)
{
    chart.SetAxis(0);
    return QFontMetrics(chart.GetAxisLabelFont().value<QFont>(), &device);
}

// The first line of each label drawn, by the row its text names ("r12" is
// row 12): the labels of these charts are "r" and the row's digits, with
// more after them where a label is to be wide or to wrap.
std::map<int, const RecordedText*> drawnLabels(const RecordingDevice& device, int labelTop)
{
    std::map<int, const RecordedText*> drawn;
    for (const RecordedText& t : device.texts) {
        if (t.topLeft.y() != labelTop || !t.text.startsWith(QLatin1Char('r')))
            continue;
        qsizetype digits = 1;
        while (digits < t.text.size() && t.text[digits].isDigit())
            ++digits;
        drawn.emplace(t.text.mid(1, digits - 1).toInt(), &t);
    }
    return drawn;
}

struct FitCase
{
    const char* name;
    QSize size;
    int rows;
    int labelEvery;       // rows between labelled rows
    const char* words;    // after "r<row>"; a space lets the label wrap
};

// Labels that fit: centred ones in wide rows, every other row labelled,
// labels wrapped onto two lines within their box, and labels wider than
// their box (cut off at its edge) that stand rows apart.
const FitCase kFitCases[] = {
    {"CentredInWideRows", {900, 400}, 24, 1, ""},
    {"EveryOtherRow", {900, 400}, 48, 2, ""},
    {"WrappedOntoTwoLines", {900, 400}, 6, 1, " 12:00:00 2024/05/01"},
    {"CutOffAtTheirBoxesRowsApart", {900, 400}, 60, 6, "WWWWWWWWWW"},
};

class LabelsThatFit : public ::testing::TestWithParam<FitCase>
{
};

TEST_P(LabelsThatFit, AreAllDrawnInTheirBoxesAsAlways)
{
    const FitCase& c = GetParam();
    CPlotrixCtrl chart;
    prepare(chart);
    label(chart, c.rows, [&](int r) {
        return r % c.labelEvery == 0 ? QStringLiteral("r%1%2").arg(r).arg(QLatin1String(c.words)) : QString();
    });
    const auto device = record(chart, c.size);
    const Plot plot = plotOf(*device, c.rows);
    ASSERT_GT(plot.RowWidth(), 0);
    const QFontMetrics metrics = labelMetrics(chart, *device);
    const std::map<int, const RecordedText*> drawn = drawnLabels(*device, plot.bottom + kLabelGap);
    EXPECT_EQ(int(drawn.size()), (c.rows + c.labelEvery - 1) / c.labelEvery);
    for (const auto& [row, text] : drawn) {
        const QString whole = QStringLiteral("r%1%2").arg(row).arg(QLatin1String(c.words));
        const int advance = metrics.horizontalAdvance(whole);
        // Centred in a box a row and the gap wide, or wrapped in it.
        const double centred = plot.RowStart(row) + (plot.RowWidth() + kLabelGap - advance) / 2.0;
        if (plot.RowWidth() > advance) {
            EXPECT_NEAR(text->topLeft.x(), centred, 1.0) << row;
        } else {
            EXPECT_EQ(text->topLeft.x(), plot.RowStart(row)) << row;
        }
    }
    if (QLatin1String(c.words).startsWith(QLatin1Char(' '))) {
        EXPECT_EQ(device->TextsStartingWith(QStringLiteral("2024/")).size(), size_t(c.rows)) << "the second lines";
    }
}

INSTANTIATE_TEST_SUITE_P(RowLabels, LabelsThatFit, ::testing::ValuesIn(kFitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every row labelled, with labels wider than their rows: the labels are cut
// off at their boxes, a row and the gap wide, and only those that stand
// clear of the one drawn before them are drawn. A year of hours has fewer
// units than rows; the shorter charts have rows a few units wide.
TEST(RowLabels, CrowdedLabelsGiveWayToTheOneBeforeThemAndTheFirstAndLastStay)
{
    for (int rows : {8760, 200, 60}) {
        CPlotrixCtrl chart;
        prepare(chart);
        label(chart, rows, [](int r) { return QStringLiteral("r%1").arg(r); });
        const auto device = record(chart, {1200, 800});
        const Plot plot = plotOf(*device, rows);
        const std::map<int, const RecordedText*> drawn = drawnLabels(*device, plot.bottom + kLabelGap);
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(drawn.begin()->first, 0) << rows << " rows";
        EXPECT_EQ(drawn.rbegin()->first, rows - 1) << rows << " rows";
        // What shows of a label lies in its box; no two of them overlap, and
        // one is drawn about every box and row along the axis.
        const int boxWidth = plot.RowWidth() + kLabelGap;
        int shownTo = plot.left;
        for (const auto& [row, text] : drawn) {
            EXPECT_EQ(text->topLeft.x(), plot.RowStart(row)) << rows << " rows";
            EXPECT_GE(text->topLeft.x(), shownTo) << row << " of " << rows << " rows";
            shownTo = text->topLeft.x() + std::min(text->width, boxWidth);
        }
        EXPECT_GE(int(drawn.size()), plot.Width() / (boxWidth + plot.RowWidth() + 1)) << rows << " rows";
    }
}

// The last label stays although it overlaps the label before it, which
// gives way; the first stays even where the last overlaps it.
TEST(RowLabels, TheLastLabelReplacesTheLabelsBeforeItThatItOverlapsButNotTheFirst)
{
    struct Case
    {
        std::vector<QString> labels;
        std::vector<int> drawn;
    };
    const Case cases[] = {
        {{QStringLiteral("r0"), QStringLiteral("r1WWWWWWWWWW"), QStringLiteral("r2WWWWWWWWWW")}, {0, 2}},
        {{QStringLiteral("r0WWWWWWWWWW"), QStringLiteral("r1WWWWWWWWWW")}, {0, 1}},
    };
    for (const Case& c : cases) {
        CPlotrixCtrl chart;
        prepare(chart);
        label(chart, int(c.labels.size()), [&](int r) { return c.labels[size_t(r)]; });
        chart.SetChartOfsX(-350 + 50 * int(c.labels.size())); // rows 50 wide, boxes 58
        const auto device = record(chart, {500, 300});
        const Plot plot = plotOf(*device, int(c.labels.size()));
        ASSERT_EQ(plot.RowWidth(), 50);
        std::vector<int> drawn;
        for (const auto& [row, text] : drawnLabels(*device, plot.bottom + kLabelGap))
            drawn.push_back(row);
        EXPECT_EQ(drawn, c.drawn) << c.labels.size() << " rows";
    }
}

// A crowded chart lays out only the labels it draws: those it leaves out
// are never measured.
TEST(RowLabels, LabelsLeftOutAreNeverLaidOut)
{
    constexpr int kRows = 86400;
    CPlotrixCtrl chart;
    prepare(chart);
    label(chart, kRows, [](int r) { return QStringLiteral("r%1").arg(r); });
    RecordingDevice device({1200, 800});
    CRowLabelLayouts layouts;
    {
        QPainter painter(&device);
        CChartPainter(painter, chart.Model(), &layouts).Paint(QRect(0, 0, 1200, 800));
    }
    const Plot plot = plotOf(device, kRows);
    const size_t drawn = drawnLabels(device, plot.bottom + kLabelGap).size();
    ASSERT_GT(drawn, 50u);
    EXPECT_LE(size_t(layouts.KeptCount()), drawn + 1) << "the last label may give way to none";
}

// What paints keep of the labels' layouts never shows: after a change, a
// chart paints what a chart that never painted before paints.
TEST(RowLabels, APaintAfterAChangeShowsWhatAChartPaintedForTheFirstTimeShows)
{
    const auto fill = [](CPlotrixCtrl& chart) {
        prepare(chart);
        // Many rows that share a few texts, and some that wrap.
        label(chart, 600, [](int r) {
            return r % 10 == 0 ? QStringLiteral("%1:00").arg(r / 10 % 24, 2, 10, QLatin1Char('0'))
                               : r % 5 == 0 ? QStringLiteral("05/01 %1:30").arg(r / 10 % 24) : QString();
        });
    };
    struct Change
    {
        const char* name;
        std::function<void(CPlotrixCtrl&)> apply;
        QSize size = {1000, 500};
        int dotsPerMetre = 0;
    };
    const QFont larger(QStringLiteral("DejaVu Sans"), 14);
    const Change changes[] = {
        {"other labels", [](CPlotrixCtrl& c) { label(c, 600, [](int r) { return QStringLiteral("%1").arg(r); }); }},
        {"a larger label font", [&](CPlotrixCtrl& c) {
             c.SetAxis(0);
             c.SetAxisLabelFont(QVariant::fromValue(larger));
         }},
        {"fewer rows", [](CPlotrixCtrl& c) { c.SetRowCount(60); }},
        {"another size", [](CPlotrixCtrl&) {}, {700, 420}},
        {"another resolution", [](CPlotrixCtrl&) {}, {1000, 500}, 11811},
    };
    for (const Change& change : changes) {
        CPlotrixCtrl painted;
        fill(painted);
        picture(painted, {1000, 500});
        change.apply(painted);
        CPlotrixCtrl fresh;
        fill(fresh);
        change.apply(fresh);
        EXPECT_EQ(picture(painted, change.size, change.dotsPerMetre), picture(fresh, change.size, change.dotsPerMetre))
            << change.name;
    }
}

} // namespace
