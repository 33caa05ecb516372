/*
 * Checks that a numbered dialog template becomes a set of Qt widgets that can be found by control
 * id and behave as Windows controls do. The fixture puts sample resources in place and registers a
 * factory for one custom control; most tests then fill a bare host widget with
 * CreateDialogControls and examine it through the GetDlgItem family. The last tests cover a
 * template that does not exist and a modal dialog run to its end.
 */
#include "SampleResources.h"

#include "platform/CIPAddressCtrl.h"
#include "platform/CSpinButtonCtrl.h"
#include "platform/CTemplateDialog.h"
#include "platform/DialogResources.h"
#include "platform/MsgBoxTypes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

constexpr int kSampleDialog = 9001;

// A custom control as the front panel or chart would register it.
class TestPanel : public QWidget
{
public:
    using QWidget::QWidget;
};

// The sample resources are a member, so they are in place before SetUp() runs and stay until after
// TearDown().
class DialogResources : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Returning null tells the caller that this factory does not know the class id.
        RegisterCustomControlFactory([](const QString& classId, QWidget* parent) -> QWidget* {
            return classId == QLatin1String("{TEST-PANEL}") ? new TestPanel(parent) : nullptr;
        });
    }
    // The registration is not tied to the fixture object, so it has to be cleared for the next
    // test to start without it.
    void TearDown() override { ClearCustomControlFactories(); }

    ScopedSampleResources m_resources{SampleLanguage::Japanese};
};

struct KindCase { int id; const char* className; };

} // namespace

TEST_F(DialogResources, TemplateBuildsEveryKindOfControlFoundById)
{
    QWidget host;
    ASSERT_TRUE(CreateDialogControls(kSampleDialog, &host));
    const KindCase kinds[] = {
        {1001, "QGroupBox"},   {1002, "QLineEdit"},     {1004, "CSpinButtonCtrl"},
        {1006, "QComboBox"},   {1007, "QRadioButton"},  {1009, "QCheckBox"},
        {1011, "QTabWidget"},  {1012, "CIPAddressCtrl"}, {1013, "QTableWidget"},
        {1014, "QListWidget"}, {1015, "QProgressBar"},  {1016, "QTimeEdit"},
        {1, "QPushButton"},    {2, "QPushButton"},
    };
    // Each id is checked both ways: the id finds the control, and the control gives back the same
    // id.
    for (const auto& k : kinds) {
        QWidget* control = GetDlgItem(&host, k.id);
        ASSERT_NE(control, nullptr) << k.id;
        EXPECT_STREQ(control->metaObject()->className(), k.className) << k.id;
        EXPECT_EQ(GetDlgCtrlID(control), k.id);
    }
    // TestPanel has no Q_OBJECT, so its meta object reports "QWidget" and the class name check
    // above could not tell it apart; the cast can.
    EXPECT_NE(dynamic_cast<TestPanel*>(GetDlgItem(&host, 1017)), nullptr);
    EXPECT_EQ(GetDlgItem(&host, 4242), nullptr);
    EXPECT_EQ(GetDlgItem(&host, kNoControlId), nullptr);
    EXPECT_EQ(host.windowTitle(), QStringLiteral("サンプル"));
    // Dialog units depend on the font, so the expected size is computed with the host's own font
    // instead of fixed pixels.
    EXPECT_EQ(host.size(), DialogUnitsToPixels(QSize(200, 150), host.font()));
}

TEST_F(DialogResources, ControlsTakeTheirTextsStylesAndItemsFromTheTemplate)
{
    QWidget host;
    ASSERT_TRUE(CreateDialogControls(kSampleDialog, &host));
    EXPECT_EQ(GetDlgItemText(&host, 1001), QStringLiteral("接続"));   // text given as @9100
    EXPECT_EQ(GetDlgItemAs<QLineEdit>(&host, 1002)->maxLength(), 8);
    EXPECT_TRUE(GetDlgItemAs<QLineEdit>(&host, 1005)->isReadOnly());
    EXPECT_EQ(GetDlgItemText(&host, 1005), QStringLiteral("固定"));

    auto* combo = GetDlgItemAs<QComboBox>(&host, 1006);
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("なし"));
    // Qt selects the first item added to an empty combo box by itself, so -1 shows that the
    // selection was taken back after filling.
    EXPECT_EQ(combo->currentIndex(), -1);

    auto* tabs = GetDlgItemAs<QTabWidget>(&host, 1011);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("端末"));
    auto* list = GetDlgItemAs<QTableWidget>(&host, 1013);
    ASSERT_EQ(list->columnCount(), 2);
    EXPECT_EQ(list->horizontalHeaderItem(0)->text(), QStringLiteral("局番"));
    EXPECT_TRUE(list->showGrid());
    EXPECT_EQ(GetDlgItemAs<QProgressBar>(&host, 1015)->maximum(), 50);

    EXPECT_TRUE(GetDlgItemAs<QPushButton>(&host, 1)->isDefault());
    EXPECT_FALSE(GetDlgItem(&host, 2)->isEnabled());
    // isHidden() asks whether the control itself was hidden. isVisible() would be false for every
    // control here, because the host is not shown.
    EXPECT_TRUE(GetDlgItem(&host, 1019)->isHidden());
    EXPECT_TRUE(IsDlgButtonChecked(&host, 1009));
}

TEST_F(DialogResources, NumberEditRefusesLettersAndSpinWritesItsBuddy)
{
    QWidget host;
    ASSERT_TRUE(CreateDialogControls(kSampleDialog, &host));
    auto* edit = GetDlgItemAs<QLineEdit>(&host, 1003);
    auto* spin = GetDlgItemAs<CSpinButtonCtrl>(&host, 1004);
    QString typed = QStringLiteral("12a");
    int position = 0;
    // validate() takes both arguments by reference, hence the local variables. Invalid, unlike
    // Intermediate, makes the line edit refuse the key.
    EXPECT_EQ(edit->validator()->validate(typed, position), QValidator::Invalid);

    EXPECT_EQ(spin->GetBuddy(), edit);
    // The position is held within the control's range: 150 becomes 99, and that is the text the
    // buddy gets.
    spin->SetPos(150);
    EXPECT_EQ(edit->text(), QStringLiteral("99"));
    // The link works the other way too: a text set in the buddy becomes the position of the spin
    // control.
    edit->setText(QStringLiteral("5"));
    EXPECT_EQ(spin->GetPos(), 5);
    // Snapped to the buddy's right edge.
    EXPECT_EQ(spin->geometry().left(), edit->geometry().right() + 1);
    // QRect::right() is left + width - 1, so the + 1 above means that the two controls touch
    // without a gap.
    EXPECT_EQ(spin->geometry().top(), edit->geometry().top());
}

TEST_F(DialogResources, RadioButtonsFormGroupsAsOnWindows)
{
    QWidget host;
    ASSERT_TRUE(CreateDialogControls(kSampleDialog, &host));
    // 1007 and 1008 form a group; the check box 1009 ends it, so 1010 is alone.
    EXPECT_TRUE(IsDlgButtonChecked(&host, 1007));
    CheckDlgButton(&host, 1008, true);
    EXPECT_FALSE(IsDlgButtonChecked(&host, 1007));
    // 1010 is outside the group, so checking it must leave 1008 checked.
    CheckDlgButton(&host, 1010, true);
    EXPECT_TRUE(IsDlgButtonChecked(&host, 1008));
    // The program may clear every button of a group.
    CheckDlgButton(&host, 1008, false);
    // A plain exclusive group in Qt ignores setChecked(false) on its checked button, so clearing
    // the last one needs more than that call.
    EXPECT_FALSE(IsDlgButtonChecked(&host, 1008));
    EXPECT_FALSE(IsDlgButtonChecked(&host, 1007));
}

TEST_F(DialogResources, CustomControlGetsItsSavedPropertiesOrAPlaceholder)
{
    QWidget host;
    ASSERT_TRUE(CreateDialogControls(kSampleDialog, &host));
    QWidget* panel = GetDlgItem(&host, 1017);
    EXPECT_EQ(panel->property("Caption").toString(), QStringLiteral("panel"));
    EXPECT_EQ(panel->property("Level").toInt(), 3);
    EXPECT_EQ(panel->parentWidget(), &host);

    QWidget* missing = GetDlgItem(&host, 1018);
    ASSERT_NE(missing, nullptr);
    EXPECT_STREQ(missing->metaObject()->className(), "QWidget");
}

TEST_F(DialogResources, TextsFollowTheCurrentLanguage)
{
    // Must come before the controls are created, since they take their texts at that moment. It
    // overrides the fixture's Japanese set.
    ScopedSampleResources english(SampleLanguage::English);
    QWidget host;
    ASSERT_TRUE(CreateDialogControls(kSampleDialog, &host));
    EXPECT_EQ(host.windowTitle(), QStringLiteral("Sample"));
    EXPECT_EQ(GetDlgItemText(&host, 1001), QStringLiteral("Connection"));
    EXPECT_EQ(GetDlgItemAs<QComboBox>(&host, 1006)->itemText(0), QStringLiteral("None"));
}

TEST_F(DialogResources, IpAddressControlKeepsFieldsInRange)
{
    CIPAddressCtrl address;
    EXPECT_TRUE(address.IsBlank());
    EXPECT_TRUE(address.text().isEmpty());
    address.setText(QStringLiteral("192.168.300.7"));
    uint32_t value = 0;
    // 300 does not fit a field, so that field counts as blank: three fields are filled, and the
    // blank one enters the value as 0, giving C0 A8 00 07.
    EXPECT_EQ(address.GetAddress(value), 3);
    EXPECT_EQ(value, 0xC0A80007u);
    address.SetAddress(0x0A000001u);
    EXPECT_EQ(address.text(), QStringLiteral("10.0.0.1"));
    // Narrowing the range also corrects the present value: the first field holds 10, below the new
    // minimum of 20, and is raised to 20.
    address.SetFieldRange(0, 20, 30);
    EXPECT_EQ(address.text(), QStringLiteral("20.0.0.1"));
    address.ClearAddress();
    EXPECT_TRUE(address.IsBlank());
}

// As a Windows date-time picker: a click into a field selects it, and the
// digits typed then replace it, in any field.
TEST_F(DialogResources, ATimePickerTakesTheDigitsTypedAfterAClickIntoAField)
{
    QWidget host;
    ASSERT_TRUE(CreateDialogControls(kSampleDialog, &host));
    // The mouse and key events need a window that is laid out and on screen.
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    auto* picker = GetDlgItemAs<QTimeEdit>(&host, 1016);
    ASSERT_NE(picker, nullptr);
    // The picker's text is shown by an inner line edit, and that is the widget a click on the
    // digits reaches.
    auto* field = picker->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    struct FieldCase { int character; const char* typed; QTime expected; };
    const FieldCase cases[] = {
        {0, "09", QTime(9, 34, 56)},   // the hours, clicked on their first digit
        {4, "07", QTime(12, 7, 56)},   // the minutes, clicked on their last digit
        {7, "30", QTime(12, 34, 30)},  // the seconds
    };
    for (const FieldCase& c : cases) {
        // Starting from the same time on every pass shows that only the clicked field changes.
        picker->setTime(QTime(12, 34, 56));
        const QFontMetrics metrics(field->font());
        const QString shown = field->text();
        // Aims at the middle of one character: the width of the text before it plus half its own
        // width. In 12:34:56, character 4 is the last digit of the minutes.
        const int x = metrics.horizontalAdvance(shown.left(c.character)) + metrics.horizontalAdvance(shown[c.character]) / 2
                    + field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 2;
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(x, field->height() / 2));
        QTest::keyClicks(field, QLatin1String(c.typed));
        EXPECT_EQ(picker->time(), c.expected) << c.typed;
    }
}

TEST_F(DialogResources, MissingTemplateLeavesTheHostEmpty)
{
    QWidget host;
    EXPECT_FALSE(CreateDialogControls(4242, &host));
    EXPECT_TRUE(host.children().isEmpty());
    // Construction succeeds without a template; HasTemplate() and the -1 from DoModal() report it.
    CTemplateDialog dialog(4242);
    EXPECT_FALSE(dialog.HasTemplate());
    EXPECT_EQ(dialog.DoModal(), -1);
}

TEST_F(DialogResources, TemplateDialogEndsWithTheIdOfItsButtonOrCancelOnEscape)
{
    struct EndCase { const char* how; int result; };
    for (const EndCase c : {EndCase{"ok", IDOK}, EndCase{"escape", IDCANCEL}}) {
        CTemplateDialog dialog(kSampleDialog);
        // DoModal() blocks, so the action is queued beforehand and runs once the dialog's event
        // loop has started.
        QTimer::singleShot(0, &dialog, [&dialog, c] {
            if (QByteArray(c.how) == "ok")
                dialog.Item<QPushButton>(IDOK)->click();
            else
                QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        EXPECT_EQ(dialog.DoModal(), c.result) << c.how;
    }
}
