#include "platform/CVeltrameter1.h"
#include "platform/CControlHost.h"
#include "platform/DialogResources.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <memory>

// The host's wrapper of the front-panel control: it makes the control by
// class id, binds to the controls of the dialog templates and reaches them
// through their dispatch interface only.

namespace {

constexpr int kDispIdValue = 1745027099;
constexpr int kMonitorDialog = 310;
constexpr int kFirstPanel = 1000;
constexpr int kFaceQZ3T = 4;
constexpr int kFaceQZ5P = 6;

class FrontPanelWrapper : public ::testing::Test
{
protected:
    void SetUp() override { RegisterCustomControlFactory(&CControlHost::CreateControl); }
    void TearDown() override { ClearCustomControlFactories(); }

    static QString ValueOf(const CVeltrameter1& panel)
    {
        return CControlHost::DispatchGet(panel.GetControl(), kDispIdValue).toString();
    }
};

} // namespace

TEST_F(FrontPanelWrapper, CreatesTheControlByClassIdAndReadsBackWhatItPut)
{
    QWidget host;
    CVeltrameter1 panel;
    ASSERT_TRUE(panel.Create(QStringLiteral("panel"), QRect(10, 20, 5, 5), &host));
    ASSERT_TRUE(panel.IsBound());
    EXPECT_EQ(panel.GetControl()->parentWidget(), &host);
    EXPECT_EQ(panel.GetControl()->pos(), QPoint(10, 20));

    panel.SetVeltraType(kFaceQZ5P);
    EXPECT_EQ(panel.GetVeltraType(), kFaceQZ5P);
    // The control sizes itself to its face.
    EXPECT_EQ(panel.GetControl()->size(), QSize(141, 176));
    panel.SetQZ5PMode(24);
    EXPECT_EQ(panel.GetQZ5PMode(), 24);
    EXPECT_EQ(panel.GetModeOfFace(kFaceQZ5P), 24);
    panel.SetModeOfFace(5, 1004);  // the small QZ2E face shares the QZ2E mode
    EXPECT_EQ(panel.GetQZ2EMode(), 1004);
    panel.SetQZ9HMode(2);
    panel.SetQZ6DMode(5);
    panel.SetQZ6CMode(22);
    panel.SetQZ3TMode(17);
    EXPECT_EQ(panel.GetQZ9HMode(), 2);
    EXPECT_EQ(panel.GetQZ6DMode(), 5);
    EXPECT_EQ(panel.GetQZ6CMode(), 22);
    EXPECT_EQ(panel.GetQZ3TMode(), 17);
    panel.SetValue(QStringLiteral("12.5"));
    EXPECT_EQ(ValueOf(panel), QStringLiteral("12.5"));
    // A text far longer than the display is taken as it is.
    const QString longText(40, QLatin1Char('8'));
    panel.SetValue(longText);
    EXPECT_EQ(ValueOf(panel), longText);
    panel.SetOnline(true);
    panel.SetButtonEnabled(5);
    panel.SetUnit(2);
    panel.SetUnitNo(3);
    panel.SetNotRedraw(false);
    EXPECT_EQ(panel.GetControl()->property("UnitNo").toInt(), 3);
    EXPECT_EQ(panel.GetControl()->property("ButtonEnabled").toInt(), 5);
    EXPECT_TRUE(panel.GetControl()->property("Online").toBool());
}

TEST_F(FrontPanelWrapper, BindsTheControlOfATemplateAndPassesItsKeyEventsOn)
{
    QWidget host;
    ASSERT_TRUE(CreateDialogControls(kMonitorDialog, &host));
    CVeltrameter1 panel;
    panel.Attach(GetDlgItem(&host, kFirstPanel));
    ASSERT_TRUE(panel.IsBound());
    panel.SetVeltraType(kFaceQZ5P);
    panel.SetButtonEnabled(7);
    panel.GetControl()->show();
    host.show();

    QSignalSpy clicks(&panel, &CVeltrameter1::BtnClick);
    QSignalSpy downs(&panel, &CVeltrameter1::BtnDown);
    QSignalSpy ups(&panel, &CVeltrameter1::BtnUp);
    // The ITEM key of the QZ5P face.
    QTest::mouseClick(panel.GetControl(), Qt::LeftButton, {}, QPoint(114, 135));
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 2);
    EXPECT_EQ(downs.size(), 1);
    EXPECT_EQ(ups.size(), 1);
}

TEST_F(FrontPanelWrapper, WithoutAControlIgnoresPutsAndReadsZero)
{
    CVeltrameter1 unbound;
    EXPECT_FALSE(unbound.IsBound());
    unbound.SetVeltraType(kFaceQZ3T);
    unbound.SetValue(QStringLiteral("1"));
    EXPECT_EQ(unbound.GetVeltraType(), 0);
    EXPECT_EQ(unbound.GetModeOfFace(kFaceQZ3T), 0);

    // A widget that is no front panel (a template whose control library is
    // missing gets an empty placeholder) is not bound either.
    QWidget placeholder;
    unbound.Attach(&placeholder);
    EXPECT_FALSE(unbound.IsBound());
    unbound.SetQZ3TMode(5);
    EXPECT_EQ(unbound.GetQZ3TMode(), 0);

    CVeltrameter1 panel;
    ASSERT_TRUE(panel.Create(QStringLiteral("panel"), QRect(), nullptr));
    delete panel.GetControl();
    EXPECT_EQ(panel.GetControl(), nullptr);
    panel.SetValue(QStringLiteral("2"));
    EXPECT_EQ(panel.GetVeltraType(), 0);
}

TEST_F(FrontPanelWrapper, TakesItsControlAlongWhenItGoes)
{
    QWidget host;
    QPointer<QWidget> control;
    {
        CVeltrameter1 panel;
        ASSERT_TRUE(panel.Create(QStringLiteral("panel"), QRect(), &host));
        control = panel.GetControl();
    }
    EXPECT_TRUE(control.isNull());
}
