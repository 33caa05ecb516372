#include "platform/CControlHost.h"
#include "platform/DialogResources.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QSettings>
#include <QApplication>
#include <QWidget>

#include <dlfcn.h>

#include <memory>

namespace {

// What the graph windows know of the chart: its class id, programmatic
// identifier, dispatch ids and click notification.
const QString kClassId = QStringLiteral("{BD05B02A-BDC1-4738-A775-6E0418A4F7D0}");
const QString kProgId = QStringLiteral("PLOTRIX.PlotrixCtrl.1");
const QString kPageClassId = QStringLiteral("{C5DF2363-6154-42C9-AE2C-4A971CAB0F48}");
constexpr int kDispColumnCount = 2;
constexpr int kDispRowCount = 15;
constexpr int kDispTitle = 38;
constexpr int kDispBackColor = -501;

QString libraryPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libPlotrix.so"));
}

QString registeredProgId(const QString& classId)
{
    return QSettings(QStringLiteral("Halvorn Control"), QStringLiteral("Ordova"))
        .value(QStringLiteral("CLSID/%1/ProgID").arg(classId))
        .toString();
}

// Each test program has a configuration folder of its own, in which no
// control is registered until a test registers one.
} // namespace

TEST(ChartHost, RegistersBothClassesAndCreatesTheChartByClassIdOrProgrammaticIdentifier)
{
    QString reason;
    ASSERT_TRUE(CControlHost::RegisterLibrary(libraryPath(), &reason)) << reason.toStdString();
    EXPECT_EQ(CControlHost::RegisteredLibrary(kClassId), libraryPath());
    EXPECT_EQ(CControlHost::RegisteredLibrary(kPageClassId), libraryPath());
    EXPECT_EQ(registeredProgId(kClassId), kProgId);
    EXPECT_EQ(registeredProgId(kPageClassId), QStringLiteral("PLOTRIX.PlotrixPropPage.1"));
    for (const QString& id : {kClassId, kClassId.toLower(), kProgId}) {
        QWidget parent;
        QWidget* chart = CControlHost::TryCreateControl(id, &parent, &reason);
        ASSERT_NE(chart, nullptr) << reason.toStdString();
        EXPECT_EQ(chart->parentWidget(), &parent);
        EXPECT_STREQ(chart->metaObject()->className(), "CPlotrixCtrl");
        EXPECT_GE(chart->metaObject()->indexOfSignal("Command(quint32,QWidget*,QPoint)"), 0);
    }
    std::unique_ptr<QWidget> page(CControlHost::CreateControl(kPageClassId, nullptr));
    ASSERT_NE(page, nullptr);
    EXPECT_STREQ(page->metaObject()->className(), "CPlotrixPropPage");

    // The library's own unregistration removes both classes.
    void* library = dlopen(QFile::encodeName(libraryPath()).constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr);
    auto unregister = reinterpret_cast<int (*)()>(dlsym(library, "OrdovaUnregisterServer"));
    ASSERT_NE(unregister, nullptr);
    EXPECT_EQ(unregister(), 0);
    EXPECT_TRUE(CControlHost::RegisteredLibrary(kClassId).isEmpty());
    EXPECT_TRUE(CControlHost::RegisteredLibrary(kPageClassId).isEmpty());
    dlclose(library);
}

TEST(ChartHost, FindsTheLibraryBesideTheProgramWithoutARegistration)
{
    ASSERT_TRUE(CControlHost::RegisteredLibrary(kClassId).isEmpty());
    std::unique_ptr<QWidget> chart(CControlHost::CreateControl(kClassId, nullptr));
    ASSERT_NE(chart, nullptr);
    EXPECT_STREQ(chart->metaObject()->className(), "CPlotrixCtrl");
}

// A graph window fills the chart cell by cell, prints it and learns of clicks.
TEST(ChartHost, DrivesTheChartByDispatchIdPaintsItAndHearsItsClicks)
{
    QWidget window;
    QWidget* chart = CControlHost::CreateControl(kClassId, &window);
    ASSERT_NE(chart, nullptr);
    chart->resize(400, 250);
    EXPECT_TRUE(CControlHost::DispatchPut(chart, kDispColumnCount, 2));
    EXPECT_TRUE(CControlHost::DispatchPut(chart, kDispRowCount, 3));
    EXPECT_TRUE(CControlHost::DispatchPut(chart, kDispTitle, QStringLiteral("日報")));
    EXPECT_EQ(CControlHost::DispatchGet(chart, kDispColumnCount), QVariant(2));
    int stored = -1;
    ASSERT_TRUE(QMetaObject::invokeMethod(chart, "SetData1", Q_RETURN_ARG(int, stored), Q_ARG(int, 1), Q_ARG(int, 2),
                                          Q_ARG(double, 12.5)));
    EXPECT_EQ(stored, 0);
    QVariant called;
    ASSERT_TRUE(QMetaObject::invokeMethod(chart, "dispatchCall", Q_RETURN_ARG(QVariant, called), Q_ARG(int, 46),
                                          Q_ARG(QVariantList, (QVariantList{0, 1, 99.0}))));
    EXPECT_EQ(called, QVariant(0));

    // Printing: the same paint routine on any painter.
    QImage page(400, 250, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    ASSERT_TRUE(QMetaObject::invokeMethod(chart, "OnDraw", Q_ARG(QPainter*, &painter), Q_ARG(QRect, page.rect())));
    painter.end();
    EXPECT_NE(page.pixel(200, 5), QColor(Qt::white).rgb());

    // The host hears clicks by the signal's signature, as its command handler.
    QSignalSpy heard(chart, SIGNAL(Command(quint32, QWidget*, QPoint)));
    ASSERT_TRUE(heard.isValid());
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 12), QPointF(10, 12), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(chart, &release);
    ASSERT_EQ(heard.count(), 1);
    EXPECT_EQ(heard[0][0].toUInt(), 0x02020000u);
    EXPECT_EQ(heard[0][1].value<QWidget*>(), chart);
    EXPECT_EQ(heard[0][2].toPoint(), QPoint(10, 12));

    const QVariantMap saved = CControlHost::SaveProperties(chart);
    EXPECT_EQ(saved.value(QStringLiteral("_ExtentX")).toInt(), 10583);
}

// The dialog builder makes the chart of a template through the host and
// hands it the template's saved properties.
TEST(ChartHost, DialogTemplatesCreateTheChartWithItsSavedProperties)
{
    RegisterCustomControlFactory(&CControlHost::CreateControl);
    DialogTemplate dialog;
    dialog.id = 408;
    dialog.size = QSize(400, 200);
    ControlTemplate chart;
    chart.kind = ControlKind::Custom;
    chart.id = 2618;
    chart.rect = QRect(7, 7, 300, 150);
    // As a resource script line gives them:
    //   CUSTOM 2618 7 7 300 150 class="{BD05B02A-...}" ExtentX=17357 ExtentY=7303
    //     StockProps=13 ForeColor=0 BackColor=0x00C8D0D4 Font="Tahoma,8.25,400"
    //     TitleFont="MS Sans Serif,9.75,700"
    chart.props = {{QStringLiteral("class"), kClassId},
                   {QStringLiteral("ExtentX"), 17357},
                   {QStringLiteral("ExtentY"), 7303},
                   {QStringLiteral("StockProps"), 13},
                   {QStringLiteral("ForeColor"), 0},
                   {QStringLiteral("BackColor"), QStringLiteral("0x00C8D0D4")},
                   {QStringLiteral("Font"), QStringLiteral("Tahoma,8.25,400")},
                   {QStringLiteral("TitleFont"), QStringLiteral("MS Sans Serif,9.75,700")}};
    dialog.controls.push_back(chart);
    QWidget host;
    CreateDialogControls(dialog, &host);
    QWidget* control = GetDlgItem(&host, 2618);
    ASSERT_NE(control, nullptr);
    EXPECT_STREQ(control->metaObject()->className(), "CPlotrixCtrl");
    EXPECT_EQ(CControlHost::DispatchGet(control, kDispBackColor).toUInt(), 0x00C8D0D4u);
    EXPECT_EQ(control->property("Font").value<QFont>().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(control->property("TitleFont").value<QFont>().pointSizeF(), 9.75);
    ClearCustomControlFactories();
}
