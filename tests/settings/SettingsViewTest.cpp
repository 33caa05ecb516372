/*
 * Works the view through its buttons and edits, then compares three places: the registers and
 * frames of the simulated meters, the view's value table and the controls on the form. A test
 * builds its rig and adds its meters before it opens the view, because the view lays itself out
 * for the registered stations. Tests that need traffic also call UsePty and Start; without Start,
 * requests stay in the queue. A BoxAnswer has to exist before the message box it answers appears,
 * and its text and count are checked afterwards.
 */
#include "../monitor/MonitorTestKit.h"
#include "SettingsRig.h"
#include "app/BoxAnswer.h"

#include "model/CodeSpaces.h"
#include "model/NumberFormat.h"
#include "model/SettingItem.h"
#include "platform/CResources.h"
#include "platform/DialogResources.h"
#include "platform/MsgBoxTypes.h"
#include "settings/CFrmSetTermView.h"
#include "settings/SetTermIds.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QImage>
#include <QLineEdit>
#include <QSet>
#include <QTabBar>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>

// The terminal settings view offscreen, against the polling engine and the
// meter simulator.

namespace {

using metersim::Model;
using SI = SettingItem::Code;
namespace Id = SetTermId;
const QSize kViewSize(1300, 1000);

class SettingsViewRig : public SettingsRig
{
public:
    // The view keeps a pointer to the rig's registry and a callback into the rig, so it must be
    // destroyed first. Tests get that order by declaring the rig before the view.
    std::unique_ptr<CFrmSetTermView> Open()
    {
        auto view = std::make_unique<CFrmSetTermView>(
            SetTermViewContext{app, &registry, [this](const QString& text) { statusNotes.append(text); }});
        view->resize(kViewSize);
        view->show();
        return view;
    }

    // Presses a button of the view and waits until what it queued is served.
    void Press(CFrmSetTermView& view, int id)
    {
        auto* button = GetDlgItemAs<QAbstractButton>(&view, id);
        // A failed assertion here returns from Press only. The calling test is marked as failed
        // but carries on with its next statement.
        ASSERT_TRUE(button && button->isEnabled()) << id;
        button->click();
        // The end of the view's transfer is not enough, since callers go on to check registers and
        // frames that the engine may still be working on.
        ASSERT_TRUE(SpinUntil([&] { return !view.IsTransferring() && Idle(); }));
        Settle();
    }

    // A QZ3T meter served by the engine, its view in setting mode.
    std::unique_ptr<CFrmSetTermView> OpenQZ3TInSettingMode(int station)
    {
        AddMeter(station, Model::QZ3T);
        UsePty();
        Start();
        auto view = Open();
        // Clicked directly instead of through Press, because the change of mode sends the meter
        // nothing. AnAnsweredNoWritesNothing depends on that when it expects an empty list of
        // frames.
        GetDlgItemAs<QAbstractButton>(view.get(), SetTermId::kSettingMode)->click();
        return view;
    }

    QStringList statusNotes;
    ControlFactoryScope factory;
};

// Pads a register number with zeros to the five digits a read frame uses: 66 becomes "00066".
QString Five(int number)
{
    return QStringLiteral("%1").arg(number, 5, 10, QLatin1Char('0'));
}

// Whether the meters received the read of an item of a unit.
bool WasRead(const SettingsRig& rig, int station, int type, int unit, int code)
{
    const SettingItem::Info* row = SettingItem::Find(code);
    if (!row)
        return false;
    const RegisterSpan span = SettingItem::RegistersFor(*row, type, unit);
    const int first = span.FirstFor(unit);
    const QString number = QStringLiteral("%1").arg(station, 2, 10, QLatin1Char('0'));
    // A read names its first and last register, both included. For a one-register item at 66 of
    // station 4 the frame is "%04#RDD0006600066". The whole text is compared, so a longer read
    // that merely covers the item does not count.
    const std::string frame =
        (QStringLiteral("%") + number + QStringLiteral("#RDD") + Five(first) + Five(first + span.count - 1))
            .toStdString();
    const std::vector<std::string> frames = rig.Frames(station);
    return std::ranges::find(frames, frame) != frames.end();
}

// Returns the rendered image itself, so the checks made on it do not depend on the file, which is
// there to be looked at.
QImage Screenshot(QWidget& view, const QString& name)
{
    const QImage image = view.grab().toImage();
    QDir().mkpath(QStringLiteral(ORDOVA_SETTINGS_SCREENS_DIR));
    image.save(QDir(QStringLiteral(ORDOVA_SETTINGS_SCREENS_DIR)).filePath(name));
    return image;
}

// Counts the different pixel values in an area, which must lie within the image. A QRect's bottom
// and right belong to it, hence the inclusive loops. An evenly filled area gives 1, so a higher
// count shows that something was drawn.
int ColoursIn(const QImage& image, const QRect& area)
{
    QSet<QRgb> colours;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

// Setting an edit's text does not by itself bring the value into the table; the view takes it when
// the edit loses focus. The event is sent straight to the control, so the edit needs no real
// focus, and the view has handled it when this returns.
void LeaveEdit(CFrmSetTermView& view, int id)
{
    QFocusEvent focusOut(QEvent::FocusOut);
    QCoreApplication::sendEvent(GetDlgItem(&view, id), &focusOut);
}

struct ModelCase {
    const char* name;
    Model model;
    // One letter for each unit beyond unit 0: "BCDE" makes a meter of five units, an empty text a
    // meter with unit 0 only.
    QByteArray units;
    // What the panel's GetVeltraType must return for the model. It is not the row's index: the
    // sixth row has 6, not 5.
    int face;
};

// Lets the test framework print a case by its name instead of dumping the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const ModelCase& c)
{
    return out << c.name;
}

const ModelCase kModels[] = {
    {"QZ6C", Model::QZ6C, {}, 0}, {"QZ6D", Model::QZ6D, {}, 1}, {"QZ9H", Model::QZ9H, {}, 2},
    {"QZ2E", Model::QZ2E, {}, 3}, {"QZ3T", Model::QZ3T, {}, 4}, {"QZ5P", Model::QZ5P, "BCDE", 6},
};

class SettingsViewOfModel : public ::testing::TestWithParam<ModelCase>
{
};

} // namespace

TEST_P(SettingsViewOfModel, ReadsEveryItemOfTheMeterIntoTheValueTableAndTheForm)
{
    const ModelCase& c = GetParam();
    SettingsViewRig rig;
    rig.AddMeter(3, c.model, c.units);
    rig.UsePty();
    rig.Start();
    auto view = rig.Open();
    ASSERT_EQ(view->m_station, 3);
    EXPECT_EQ(view->property("station").toInt(), 3) << "the frame reads it";
    ASSERT_EQ(view->Panel().GetVeltraType(), c.face);
    rig.Press(*view, Id::kTransferAll);

    // Looks at every frame the meter has received so far, including those from before the button
    // was pressed.
    for (const std::string& frame : rig.Frames(3))
        EXPECT_NE(frame.find("#RDD"), std::string::npos) << "reading writes nothing: " << frame;
    // The simulator's model number also serves as the station type by which SettingItem picks
    // scales and registers.
    const int type = static_cast<int>(c.model);
    int shown = 0;
    for (int unit = 0; unit < (c.model == Model::QZ5P ? 5 : 1); ++unit) {
        for (int code = 0; code < SettingItem::kValueSlots; ++code) {
            // What the form's own choices put there is no answer of the meter,
            // and the QZ6D keeps its CT ratio where the others keep the CT type.
            const std::optional<QString> meter = MeterText(rig, 3, type, unit, code);
            const bool sharedRegister = c.model == Model::QZ6D && code == SI::CT_Type;
            // The comparison covers only items that have a text form and whose exact read reached
            // the meter. An item that was never asked for would otherwise be compared with
            // whatever the form had put in the table.
            if (!meter || sharedRegister || !WasRead(rig, 3, type, unit, code))
                continue;
            const QString text = view->m_itemText.At(unit, code);
            ++shown;
            EXPECT_EQ(text, *meter) << "unit " << unit << " item " << code;
        }
    }
    // Without this floor the test would also pass if the loop had skipped every item.
    EXPECT_GE(shown, 6) << "items read";
    // Ties the form to the table: the edit must show the value of the unit now selected.
    EXPECT_EQ(GetDlgItemText(view.get(), 1639), view->m_itemText.At(view->m_unit, SI::Current_of_CT));
    const QImage image = Screenshot(*view, QStringLiteral("terminal-settings-%1.png").arg(QLatin1String(c.name)));
    EXPECT_GT(ColoursIn(image, view->Panel().GetControl()->geometry()), 8) << "the panel shows its face";
}

// Names each instance after its model, so a failure reads QZ6C or QZ5P instead of an index.
INSTANTIATE_TEST_SUITE_P(EveryModel, SettingsViewOfModel, ::testing::ValuesIn(kModels),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsView, AChangedItemIsWrittenToTheMeterAndShownAsItNowHoldsIt)
{
    SettingsViewRig rig;
    auto view = rig.OpenQZ3TInSettingMode(4);
    ASSERT_EQ(view->m_settingMode, 1);
    EXPECT_EQ(GetDlgItemText(view.get(), 1613), LoadResString(3039));

    // A value typed with fewer decimals than the item has.
    SetDlgItemText(view.get(), 1641, QStringLiteral("12.3"));
    LeaveEdit(*view, 1641);
    // Stays in scope to the end of the test, so it can also answer a question raised by the second
    // write below.
    BoxAnswer yes(IDYES);
    rig.Press(*view, 1613);
    EXPECT_EQ(yes.Text(), LoadResString(3607));
    // The item has two decimals, so 12.3 is held as 1230; 123 would mean that the missing digit
    // was not filled in. The edit and the table then show "12.30", the form the meter's value has,
    // instead of the text as typed.
    EXPECT_EQ(rig.W(4, 66), 1230);
    EXPECT_EQ(GetDlgItemText(view.get(), 1641), "12.30");
    EXPECT_EQ(view->m_itemText.At(0, SI::VT_Ratio), "12.30");

    // A radio choice: the log period "10 minutes" is the QZ3T's third period.
    GetDlgItemAs<QAbstractButton>(view.get(), 1694)->click();
    // A radio button brings its choice into the table on the click itself, with no loss of focus
    // needed.
    EXPECT_EQ(view->m_itemText.At(0, SI::Log), "3");
    rig.Press(*view, 1626);
    EXPECT_EQ(rig.W(4, 76), 3);
    EXPECT_TRUE(IsDlgButtonChecked(view.get(), 1694));
}

TEST(SettingsView, AnAnsweredNoWritesNothing)
{
    SettingsViewRig rig;
    auto view = rig.OpenQZ3TInSettingMode(4);
    SetDlgItemText(view.get(), 1641, QStringLiteral("50"));
    LeaveEdit(*view, 1641);
    BoxAnswer no(IDNO);
    rig.Press(*view, 1613);
    // The question was asked once, so the empty list below comes from the answer and not from a
    // press that had no effect.
    EXPECT_EQ(no.Count(), 1);
    // Not even a read goes out after a No: the write and the read that follows it are both
    // dropped.
    EXPECT_TRUE(rig.Frames(4).empty());
}

TEST(SettingsView, WhileAReadWaitsItsButtonsStayDisabledAndTheLimitEndsTheWait)
{
    SettingsViewRig rig;
    rig.app.m_timeoutSec = 1;
    rig.app.m_retryMax = 0;
    rig.AddMeter(7, Model::QZ5P, "B");
    rig.UsePty();  // no engine serves the queue
    auto view = rig.Open();
    // The wait allows for the engine's longest try: here its clock runs a
    // thousand times fast.
    const auto start = std::chrono::steady_clock::now();
    // Measured from a fixed start, so the clock never runs backwards: 5 ms of real time count as 5
    // s. The limit then passes quickly without a change to the limit itself.
    view->Transfer().SetClock([start] { return start + (std::chrono::steady_clock::now() - start) * 1000; });
    auto* read = GetDlgItemAs<QAbstractButton>(view.get(), 1620);  // the prescale
    // Press would not do here, as it returns only when the transfer is over, and the disabled
    // buttons have to be seen while it still waits.
    read->click();
    ASSERT_TRUE(view->IsTransferring());
    EXPECT_FALSE(read->isEnabled());
    EXPECT_FALSE(GetDlgItem(view.get(), Id::kTransferAll)->isEnabled());
    view->TransferItem(10);  // a second press does nothing
    // The count stays at the one request of the first press; a second entry would mean that the
    // running transfer did not block a new one.
    EXPECT_EQ(rig.app.m_settingQueue.Count(), 1);

    BoxAnswer ok(IDOK);
    // Waits for the box as well as for the end of the transfer, so the test does not depend on
    // which comes first.
    ASSERT_TRUE(SpinUntil([&] { return !view->IsTransferring() && ok.Count() == 1; }));
    EXPECT_EQ(ok.Text(), LoadResString(20500));
    EXPECT_TRUE(read->isEnabled());
    EXPECT_TRUE(GetDlgItem(view.get(), Id::kTransferAll)->isEnabled());
}

// A write that the meter refuses ends the transfer with a message that
// names the item, by the title of its group, and the station; the read
// after it, dropped with the refused write, is named as not read.
TEST(SettingsView, AWriteTheMeterRefusesIsNamedWhenTheTransferEnds)
{
    SettingsViewRig rig;
    auto view = rig.OpenQZ3TInSettingMode(4);
    metersim::Fault refuse(metersim::FaultKind::ErrorAnswer);
    // Limits the fault to write commands.
    refuse.command = "WD";
    refuse.value = 10;
    rig.sim.addFault(4, refuse);
    SetDlgItemText(view.get(), 1641, QStringLiteral("12.3"));
    LeaveEdit(*view, 1641);
    BoxAnswer yes(IDYES);
    rig.Press(*view, 1613);
    // The first box is the question before the write, the second the report at the end. Text then
    // gives the report.
    ASSERT_TRUE(SpinUntil([&] { return yes.Count() == 2; }));
    const QString station = LoadResString(20503).arg(QStringLiteral("04"), GetDlgItemText(view.get(), 1585).trimmed());
    // The report has two parts with a blank line between them: the write that was not confirmed,
    // then the item that was not read. Both name the same station and group, so the same text is
    // put into each.
    EXPECT_EQ(yes.Text(), LoadResString(20502).arg(station) + QStringLiteral("\n\n") + LoadResString(20506).arg(station));
    // The register must not have taken the value, so the report matches what the meter holds.
    EXPECT_NE(rig.W(4, 66), 1230);
}

TEST(SettingsView, AReadThatTheMeterRefusesEndsTheWaitAndSaysSo)
{
    SettingsViewRig rig;
    rig.AddMeter(7, Model::QZ5P, "B");
    rig.sim.addFault(7, metersim::Fault(metersim::FaultKind::ErrorAnswer));
    rig.UsePty();
    rig.Start();
    auto view = rig.Open();
    BoxAnswer ok(IDOK);
    rig.Press(*view, 1620);
    ASSERT_TRUE(SpinUntil([&] { return ok.Count() == 1; }));
    // The same message as when the wait runs out: the one item asked for was not read, whether the
    // meter refused or stayed silent.
    EXPECT_EQ(ok.Text(), LoadResString(20500));
    EXPECT_TRUE(GetDlgItem(view.get(), 1620)->isEnabled());
}

// A transfer that ends with items not read names them, station by station,
// as it names writes not confirmed; one that read nothing at all says that
// the meter did not answer.
TEST(SettingsView, EveryItemThatAReadAllDidNotReadIsNamed)
{
    // Each fault is built by a lambda called on the spot, since its fields are set after
    // construction. Silence has to last forever, or the retry would be answered. The refusal skips
    // two reads, so the first two items arrive and the third fails.
    const struct {
        const char* what;
        metersim::Fault fault;
        bool readNothing;
    } cases[] = {
        {"a silent meter", [] {
             metersim::Fault f(metersim::FaultKind::Silence);
             f.count = metersim::kForever;
             return f;
         }(), true},
        {"one read refused", [] {
             metersim::Fault f(metersim::FaultKind::ErrorAnswer);
             f.command = "RD";
             f.skip = 2;
             return f;
         }(), false},
    };
    for (const auto& c : cases) {
        SettingsViewRig rig;
        // Short limits keep the silent case brief, as each of its tries runs to the timeout.
        rig.app.m_timeoutSec = 1;
        rig.app.m_retryMax = 1;
        rig.AddMeter(5, Model::QZ3T);
        rig.sim.addFault(5, c.fault);
        rig.UsePty();
        rig.Start();
        auto view = rig.Open();
        BoxAnswer ok(IDOK);
        rig.Press(*view, Id::kTransferAll);
        ASSERT_TRUE(SpinUntil([&] { return ok.Count() == 1; })) << c.what;
        if (c.readNothing) {
            EXPECT_EQ(ok.Text(), LoadResString(20500)) << c.what;
            continue;
        }
        // The third read asked for is the one refused: its group names it.
        const QString prefix = LoadResString(20506).arg(LoadResString(20503).arg(QStringLiteral("05"), QString()));
        EXPECT_TRUE(ok.Text().startsWith(prefix)) << c.what << ": " << ok.Text().toStdString();
        // Longer than the prefix means that a name does follow.
        EXPECT_GT(ok.Text().size(), prefix.size()) << c.what;
        // Further items start on a line of their own, so the search begins with a line break. The
        // group read first must not appear there.
        EXPECT_FALSE(ok.Text().contains(u'\n' + LoadResString(20503).arg(QStringLiteral("05"), QString())
                                         + GetDlgItemText(view.get(), 1582).trimmed()))
            << c.what << ": the first item was read";
    }
}

TEST(SettingsView, TheUnitSelectorShowsTheUnitsOwnValues)
{
    SettingsViewRig rig;
    // Two letters add units 1 and 2 to unit 0.
    rig.AddMeter(6, Model::QZ5P, "BB");
    rig.sim.setRegister(6, 22, 100);  // unit 2: a 100 A transformer
    rig.UsePty();
    rig.Start();
    auto view = rig.Open();
    // The CT type is set per unit on the page of power measurement.
    auto* pages = GetDlgItemAs<QTabBar>(view.get(), Id::kTabs);
    pages->setCurrentIndex(1);
    // The handler is called by name here and for the unit below, so the test does not rely on how
    // a selector's change reaches the view.
    view->OnTabSelChange();
    // One press reads the CT type of all the units. The table is therefore checked for units 0 and
    // 2 before another unit is selected.
    rig.Press(*view, 1610);
    EXPECT_EQ(view->m_itemText.At(0, SI::CT_Type), QString::number(rig.W(6, 20)));
    EXPECT_EQ(view->m_itemText.At(2, SI::CT_Type), "100");
    auto* units = GetDlgItemAs<QComboBox>(view.get(), Id::kUnitCombo);
    units->setCurrentIndex(2);
    // Nothing is transferred from here on: the edit, the radio button and the panel take unit 2's
    // values from what the table already holds.
    view->OnUnitSelChange();
    EXPECT_EQ(GetDlgItemText(view.get(), 1638), "100");
    EXPECT_TRUE(IsDlgButtonChecked(view.get(), 1670));
    EXPECT_EQ(view->Panel().GetControl()->property("UnitNo").toInt(), 2);
}

TEST(SettingsView, AllStationsAndGroupsWriteWithoutThePanelAndOneStationShowsItAgain)
{
    SettingsViewRig rig;
    // The last argument puts each meter in a group of its own, 0 and 1, to match the two group
    // converters.
    rig.AddMeter(2, Model::QZ6C, {}, 0);
    rig.AddMeter(5, Model::QZ6C, {}, 1);
    rig.UseGroupConverters(2);
    auto view = rig.Open();
    // The same pointer is used through both changes, so the panel has to be hidden and shown
    // again, not built anew.
    QWidget* panel = view->Panel().GetControl();
    EXPECT_TRUE(panel->isVisible());

    GetDlgItemAs<QAbstractButton>(view.get(), Id::kApplyGroup)->click();
    EXPECT_EQ(view->m_applyMode, ApplyMode::Group);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(GetDlgItem(view.get(), Id::kDisplayMode)->isEnabled());
    // Choosing a group also brings the view into setting mode, while the button for display mode
    // is greyed.
    EXPECT_TRUE(IsDlgButtonChecked(view.get(), Id::kSettingMode));
    auto* selector = GetDlgItemAs<QComboBox>(view.get(), Id::kStationCombo);
    ASSERT_EQ(selector->count(), 2);
    // There are two groups and also two stations, so the count alone proves nothing. The text
    // shows that the list now holds groups.
    EXPECT_EQ(selector->currentText(), "G1");
    EXPECT_FALSE(GetDlgItem(view.get(), 1591)->isVisible());
    EXPECT_TRUE(GetDlgItem(view.get(), 1603)->isVisible());

    GetDlgItemAs<QAbstractButton>(view.get(), Id::kApplyOne)->click();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(GetDlgItem(view.get(), Id::kDisplayMode)->isEnabled());
    // Back at a single station the list holds station numbers again and starts with the first one.
    EXPECT_EQ(selector->currentText(), "02");
    EXPECT_TRUE(GetDlgItem(view.get(), 1591)->isVisible());
}

TEST(SettingsView, WithoutARegisteredStationATransferSaysSoAndQueuesNothing)
{
    SettingsViewRig rig;
    auto view = rig.Open();
    BoxAnswer ok(IDOK);
    // Called directly, so the box has been answered by the time the call returns and its text can
    // be checked at once.
    view->OnTransferAll();
    EXPECT_EQ(ok.Text(), LoadResString(3604));
    EXPECT_EQ(rig.app.m_settingQueue.Count(), 0);
}

TEST(SettingsView, AClosedViewIsToldNothingMoreAndForgetsTheProjectFile)
{
    SettingsViewRig rig;
    rig.AddMeter(1, Model::QZ2E);
    rig.UsePty();
    auto view = rig.Open();
    EXPECT_TRUE(rig.registry.IsRegistered(ViewRole::SetTerm));
    {
        // The block releases the lock before the view is closed, because closing changes these
        // same fields.
        const auto lock = rig.app.LockModel();
        rig.app.m_projectLoaded = true;
        rig.app.m_projectPath = QStringLiteral("/tmp/unit.odv");
        rig.app.m_projectStationType = StationType::QZ5P;
    }
    view.reset();
    EXPECT_FALSE(rig.registry.IsRegistered(ViewRole::SetTerm));
    EXPECT_FALSE(rig.app.m_projectLoaded);
    EXPECT_TRUE(rig.app.m_projectPath.isEmpty());
    // 0 stands for no station type.
    EXPECT_EQ(rig.app.m_projectStationType, 0);
}

TEST(SettingsView, ALeftEditHoldsItsValueInRangeAndTheTableTakesIt)
{
    SettingsViewRig rig;
    rig.AddMeter(4, Model::QZ3T);
    auto view = rig.Open();
    // The rows run in order on one form and build on each other. 123 is held to the upper limit
    // 99.99, "inf" is no number and gives the lower limit 1.00, and 12.345 is cut, not rounded.
    // Day 31 is kept while no month is set, and entering month 02 leaves it alone. When the day is
    // left again, it becomes 28.
    const struct {
        int edit;
        const char* typed;
        const char* kept;
    } cases[] = {{1641, "123", "99.99"}, {1641, "inf", "1.00"}, {1643, "0.5", "1.0"}, {1747, "12.345", "12.34"},
                 {1774, "31", "31"},     {1773, "02", "02"},   {1774, "31", "28"}};
    // The year decides the last row: 23 is no leap year, so February ends on day 28.
    SetDlgItemText(view.get(), 1772, QStringLiteral("23"));
    for (const auto& c : cases) {
        SetDlgItemText(view.get(), c.edit, QString::fromLatin1(c.typed));
        LeaveEdit(*view, c.edit);
        EXPECT_EQ(GetDlgItemText(view.get(), c.edit), QString::fromLatin1(c.kept)) << c.edit << " " << c.typed;
    }
    // The value belongs to the whole station, so it is stored for every unit and not just for the
    // one selected. It is 1.00 because the "inf" row came last for this edit.
    for (int unit = 0; unit < 8; ++unit)
        EXPECT_EQ(view->m_itemText.At(unit, SI::VT_Ratio), "1.00") << "a station-wide item, unit " << unit;
    EXPECT_EQ(view->m_itemText.At(0, SI::Cutoff_current), "1.0");
    EXPECT_EQ(view->m_itemText.At(0, SI::Rate_CHG), "12.34");
}

namespace {

enum class Seen { Shown, Greyed, Hidden };

// A control that does not exist counts as hidden. isHidden is true only for a control that was
// itself hidden, whereas isVisible would also be false for one whose parent is not shown.
// isEnabled, in contrast, also follows a disabled parent.
Seen StateOf(const CFrmSetTermView& view, int id)
{
    const QWidget* item = GetDlgItem(&view, id);
    if (!item || item->isHidden())
        return Seen::Hidden;
    return item->isEnabled() ? Seen::Shown : Seen::Greyed;
}

struct LayoutCase {
    Model model;
    int id;
    Seen seen;
};

constexpr Seen Sh = Seen::Shown, Gr = Seen::Greyed, Hi = Seen::Hidden;

}  // namespace

TEST(SettingsViewLayout, EachModelShowsGreysAndHidesItsGroupsAndOptions)
{
    // Group boxes by view index, and the single options a model lacks.
    const LayoutCase cases[] = {
        {Model::QZ6C, 1582, Sh}, {Model::QZ6C, 1667, Gr}, {Model::QZ6C, 1668, Sh}, {Model::QZ6C, 1673, Gr},
        {Model::QZ6C, 1584, Gr}, {Model::QZ6C, 1590, Hi}, {Model::QZ6C, 1683, Gr}, {Model::QZ6C, 1682, Sh},
        {Model::QZ6C, 2314, Gr}, {Model::QZ6C, 1748, Sh}, {Model::QZ6C, 1597, Hi}, {Model::QZ6C, 2284, Hi},
        {Model::QZ6D, 1582, Gr}, {Model::QZ6D, 1583, Sh}, {Model::QZ6D, 1585, Gr}, {Model::QZ6D, 1682, Gr},
        {Model::QZ6D, 1681, Sh}, {Model::QZ6D, 1745, Sh}, {Model::QZ6D, 1746, Gr}, {Model::QZ6D, 1600, Hi},
        {Model::QZ9H, 1667, Gr}, {Model::QZ9H, 1672, Sh}, {Model::QZ9H, 1586, Gr}, {Model::QZ9H, 1684, Sh},
        {Model::QZ9H, 1685, Gr}, {Model::QZ9H, 1743, Sh}, {Model::QZ9H, 1749, Hi}, {Model::QZ9H, 1744, Hi},
        {Model::QZ9H, 1600, Sh}, {Model::QZ9H, 1598, Hi},
        {Model::QZ2E, 1667, Sh}, {Model::QZ2E, 1590, Sh}, {Model::QZ2E, 2314, Sh}, {Model::QZ2E, 1594, Gr},
        {Model::QZ2E, 1599, Hi}, {Model::QZ2E, 1602, Gr}, {Model::QZ2E, 2284, Sh}, {Model::QZ2E, 1749, Hi},
        {Model::QZ3T, 1667, Gr}, {Model::QZ3T, 1673, Sh}, {Model::QZ3T, 1743, Gr}, {Model::QZ3T, 1747, Sh},
        {Model::QZ3T, 1599, Sh}, {Model::QZ3T, 2286, Sh}, {Model::QZ3T, 1605, Hi}, {Model::QZ3T, 2105, Hi},
    };
    for (const Model model : {Model::QZ6C, Model::QZ6D, Model::QZ9H, Model::QZ2E, Model::QZ3T}) {
        // A new rig for each model, so no control keeps a state from the model before. The layout
        // needs only the registered meter, hence no port and no engine.
        SettingsViewRig rig;
        rig.AddMeter(1, model);
        auto view = rig.Open();
        for (const LayoutCase& c : cases) {
            // The rows of all the models share one table, and each pass takes its own.
            if (c.model == model) {
                EXPECT_EQ(StateOf(*view, c.id), c.seen) << "model " << static_cast<int>(model) << " control " << c.id;
            }
        }
    }
}

TEST(SettingsViewLayout, CaptionsRangesLimitsFollowTheModelAndGreyedChoicesAreReplaced)
{
    SettingsViewRig rig;
    // The stations appear in the selector by number, so index 0 is the QZ2E, 1 the QZ6D and 2 the
    // QZ6C.
    rig.AddMeter(1, Model::QZ2E);
    rig.AddMeter(2, Model::QZ6D);
    rig.AddMeter(3, Model::QZ6C);
    auto view = rig.Open();
    const QString mark = LoadResString(1423);
    EXPECT_EQ(GetDlgItemText(view.get(), 1583), LoadResString(1421));
    EXPECT_EQ(GetDlgItemText(view.get(), 1739), "(0" + mark + "99999999)");
    // Eight characters, just enough for the upper limit 99999999.
    EXPECT_EQ(GetDlgItemAs<QLineEdit>(view.get(), 1651)->maxLength(), 8);
    // The QZ2E takes a 1 A transformer and the demand output.
    GetDlgItemAs<QAbstractButton>(view.get(), 1667)->click();
    // Both choices are ones the QZ6C greys out, so they would be noticed if they survived the
    // change of station.
    GetDlgItemAs<QAbstractButton>(view.get(), 2314)->click();
    EXPECT_EQ(view->m_itemText.At(0, SI::CT_Type), "1");

    auto* selector = GetDlgItemAs<QComboBox>(view.get(), Id::kStationCombo);
    selector->setCurrentIndex(2);  // the QZ6C
    view->OnStationSelChange();
    EXPECT_FALSE(IsDlgButtonChecked(view.get(), 1667)) << "another meter starts with an empty form";
    EXPECT_FALSE(IsDlgButtonChecked(view.get(), 2314));
    EXPECT_TRUE(view->m_itemText.At(0, SI::CT_Type).isEmpty());
    // Choices that the layout greys out, as a read back shows them, are
    // replaced when the form is laid out again.
    view->m_itemText.Store(0, SI::CT_Type, QStringLiteral("1"));
    view->m_itemText.Store(0, SI::Unit_for_pulse_output, QStringLiteral("111"));
    // Store fills only the table. ShowItemValue then brings the value to the form, where "1"
    // checks the 1 A button and "111" the demand output.
    view->ShowItemValue(SI::CT_Type);
    view->ShowItemValue(SI::Unit_for_pulse_output);
    ASSERT_TRUE(IsDlgButtonChecked(view.get(), 1667));
    ASSERT_TRUE(IsDlgButtonChecked(view.get(), 2314));
    // The change of mode lays the form out again, which is when the greyed choices are replaced.
    GetDlgItemAs<QAbstractButton>(view.get(), Id::kSettingMode)->click();
    EXPECT_TRUE(IsDlgButtonChecked(view.get(), 1668)) << "5 A replaces 1 A";
    // The replacement must reach the table too, or the form would show 5 A while the table still
    // held 1.
    EXPECT_EQ(view->m_itemText.At(0, SI::CT_Type), "5");
    EXPECT_TRUE(IsDlgButtonChecked(view.get(), 1676)) << "0.001 kWh replaces the demand output";
    EXPECT_FALSE(IsDlgButtonChecked(view.get(), 2314));
    EXPECT_EQ(GetDlgItemText(view.get(), 1591), LoadResString(1424));
    EXPECT_EQ(GetDlgItemText(view.get(), 1736), "kW (0" + mark + "9999.99)");
    EXPECT_EQ(view->m_ct1Maximum, 4000);

    selector->setCurrentIndex(1);  // the QZ6D keeps the QZ6C's alarm range
    view->OnStationSelChange();
    EXPECT_EQ(GetDlgItemText(view.get(), 1583), LoadResString(1422));
    EXPECT_EQ(GetDlgItemText(view.get(), 1732), "A (100" + mark + "950)");
    EXPECT_EQ(GetDlgItemText(view.get(), 1736), "kW (0" + mark + "9999.99)");
    // The same limit that the caption above gives to the user.
    EXPECT_EQ(view->m_ct1Maximum, 950);
    // The 5 A chosen for the QZ6C does not carry over to the next station.
    EXPECT_FALSE(IsDlgButtonChecked(view.get(), 1668));
}

TEST(SettingsView, TheMeterNameOfAnEditStandsAMomentWithoutHoldingUpTheView)
{
    SettingsViewRig rig;
    rig.AddMeter(1, Model::QZ2E);
    auto view = rig.Open();
    SetDlgItemText(view.get(), 1651, QStringLiteral("123"));
    QFocusEvent focusIn(QEvent::FocusIn);
    QCoreApplication::sendEvent(GetDlgItem(view.get(), 1651), &focusIn);
    // Checked right after the event returns: the name, padded to eight characters, is already up,
    // and the view did not wait for its time to pass.
    EXPECT_EQ(PanelValue(view->Panel()), " Cnt    ");
    EXPECT_EQ(view->Panel().GetQZ2EMode(), 28);
    // A second focus during the moment starts it again.
    QCoreApplication::sendEvent(GetDlgItem(view.get(), 1651), &focusIn);
    EXPECT_EQ(PanelValue(view->Panel()), " Cnt    ");
    // The value can appear only if the event loop runs, so the name has to be taken down by the
    // loop and not by a wait inside the focus handler.
    ASSERT_TRUE(SpinUntil([&] { return PanelValue(view->Panel()) == "123"; }));
    EXPECT_EQ(view->m_lastEditId, 1651);
}
