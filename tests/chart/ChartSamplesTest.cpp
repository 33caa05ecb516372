#include "ChartScenes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <functional>

namespace {

struct Sample
{
    const char* name;
    std::function<void(CPlotrixCtrl&)> fill;
};

const Sample kSamples[] = {
    {"line", ChartScenes::lineChart},
    {"bar", ChartScenes::barChart},
    {"stacked-bar", ChartScenes::stackedBarChart},
    {"two-axis", ChartScenes::twoAxisChart},
};

const QSize kSampleSize(800, 450);

QDir samplesDir()
{
    QDir dir(QStringLiteral(ORDOVA_CHART_SAMPLES_DIR));
    dir.mkpath(QStringLiteral("."));
    return dir;
}

// A chart as the graph windows show it: on the classic face colour.
void prepare(CPlotrixCtrl& chart, const Sample& sample)
{
    chart.SetBackColor(ChartScenes::kClassicFace);
    chart.resize(kSampleSize);
    sample.fill(chart);
}

int distinctColours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

} // namespace

// The pictures are written for people to look at; the test only makes sure
// that each one shows a chart.
TEST(ChartSamples, WritesAPictureOfEachKindOfChart)
{
    const QDir dir = samplesDir();
    for (const Sample& sample : kSamples) {
        CPlotrixCtrl chart;
        prepare(chart, sample);
        const QImage image = chart.grab().toImage();
        const QString path = dir.filePath(QStringLiteral("%1.png").arg(QLatin1String(sample.name)));
        ASSERT_TRUE(image.save(path)) << path.toStdString();
        EXPECT_EQ(image.size(), kSampleSize);
        EXPECT_GT(distinctColours(image), 6) << sample.name;
    }
}

TEST(ChartSamples, PrintsEveryKindOfChartIntoOnePdf)
{
    const QString path = samplesDir().filePath(QStringLiteral("charts.pdf"));
    // Positions, pens and markers are device pixels: a printer at screen
    // resolution gives the picture of the screen.
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    ASSERT_TRUE(painter.begin(&printer));
    bool first = true;
    for (const Sample& sample : kSamples) {
        if (!first)
            printer.newPage();
        first = false;
        CPlotrixCtrl chart;
        prepare(chart, sample);
        const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
        chart.OnDraw(&painter, QRect(QPoint(0, 0), QSize(page.width(), page.width() * 9 / 16)));
    }
    ASSERT_TRUE(painter.end());
    const QFileInfo pdf(path);
    ASSERT_TRUE(pdf.exists());
    EXPECT_GT(pdf.size(), 4000);
}
