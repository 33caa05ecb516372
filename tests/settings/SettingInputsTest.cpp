/*
 * Enters values into the terminal settings form by click, key and focus event, and follows each
 * value to where it has to arrive. InputsRig puts one meter of each model on the line and opens
 * the view in setting mode; Show then moves the same view from model to model. The table-driven
 * tests compare hidden holders, rows of m_itemText and the panel text with the columns of a case.
 * The last test goes on to the meter: it fills in the form, transfers it, and then reads items
 * back or looks for the frames that arrived.
 */
#include "../monitor/MonitorTestKit.h"
#include "FormInputs.h"
#include "SettingsRig.h"
#include "app/BoxAnswer.h"

#include "model/CodeSpaces.h"
#include "model/SettingItem.h"
#include "platform/DialogResources.h"
#include "platform/MsgBoxTypes.h"
#include "settings/CFrmSetTermView.h"
#include "settings/ItemRequests.h"
#include "settings/SetTermIds.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <map>
#include <memory>
#include <ostream>
#include <string>

// Stands outside the unnamed namespace because the test framework finds it by the namespace of its
// argument, and QString lives in the global one. Without it a failed comparison would not print
// the plain text.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// The inputs of the terminal settings form as a user meets them: the radio
// groups with their hidden value holders, the value, rate and calendar
// edits, and what the front panel shows meanwhile; and a whole plant set up
// through the form and written to its meters.

namespace {

using metersim::Model;
using SI = SettingItem::Code;
namespace Id = SetTermId;

// The demonstration plant: one meter of each model, a QZ5P with four units.
struct DemoMeter {
    const char* name;
    int station;
    Model model;
    QByteArray units;
    // The number of the face that the panel must show for this meter. It is no index into kPlant:
    // the QZ5P stands last, at index 5, and has face 6.
    int face;
};

std::ostream& operator<<(std::ostream& out, const DemoMeter& meter)
{
    return out << meter.name;
}

const DemoMeter kPlant[] = {
    {"QZ6C", 1, Model::QZ6C, {}, 0}, {"QZ6D", 2, Model::QZ6D, {}, 1}, {"QZ9H", 3, Model::QZ9H, {}, 2},
    {"QZ2E", 5, Model::QZ2E, {}, 3}, {"QZ3T", 6, Model::QZ3T, {}, 4}, {"QZ5P", 7, Model::QZ5P, "BCDE", 6},
};

// A model that is not in kPlant gives the first meter and no error.
const DemoMeter& MeterOf(Model model)
{
    for (const DemoMeter& meter : kPlant)
        if (meter.model == model)
            return meter;
    return kPlant[0];
}

class InputsRig : public SettingsRig
{
public:
    InputsRig()
    {
        for (const DemoMeter& meter : kPlant)
            AddMeter(meter.station, meter.model, meter.units);
    }

    // The view in setting mode, showing the station of the model.
    std::unique_ptr<CFrmSetTermView> OpenInSettingMode(Model model)
    {
        // The view is given a pointer to the registry of this rig, so a test has to declare the
        // rig before the view, which then is destroyed first.
        auto view = std::make_unique<CFrmSetTermView>(SetTermViewContext{app, &registry, {}});
        view->resize(QSize(1300, 1000));
        view->show();
        GetDlgItemAs<QAbstractButton>(view.get(), Id::kSettingMode)->click();
        Show(*view, model, 0);
        return view;
    }

    // Chooses the model's station in the selector as the user does, and the
    // QZ5P page.
    static void Show(CFrmSetTermView& view, Model model, int page)
    {
        auto* selector = GetDlgItemAs<QComboBox>(&view, Id::kStationCombo);
        // The selector lists stations with two digits, so station 7 is looked up as "07".
        const QString station = QStringLiteral("%1").arg(MeterOf(model).station, 2, 10, QLatin1Char('0'));
        if (selector->currentText() != station) {
            selector->setCurrentIndex(selector->findText(station));
            view.OnStationSelChange();
        }
        if (model != Model::QZ5P || view.m_currentTab == page)
            return;
        QWidget* tabs = GetDlgItem(&view, Id::kTabs);
        // The strip may be a whole tab widget or a bare tab bar, and both take the page by index.
        // The handler is called by hand afterwards, whatever the control has signalled.
        if (auto* pages = qobject_cast<QTabWidget*>(tabs))
            pages->setCurrentIndex(page);
        else if (auto* bar = qobject_cast<QTabBar*>(tabs))
            bar->setCurrentIndex(page);
        view.OnTabSelChange();
    }

    ControlFactoryScope factory;
};

bool Usable(const CFrmSetTermView& view, int id)
{
    const QWidget* control = GetDlgItem(&view, id);
    return control && !control->isHidden() && control->isEnabled();
}

void Focus(CFrmSetTermView& view, int id, QEvent::Type type)
{
    QFocusEvent event(type);
    QCoreApplication::sendEvent(GetDlgItem(&view, id), &event);
}

// Types into an edit as the user does: focus, the keys, and leaving it
// unless told otherwise.
void Type(CFrmSetTermView& view, int id, const char* text, bool leave = true)
{
    // The order matters: focus comes first, since the view then sets the panel's screen, and the
    // keys go in one by one so that the edit's own limits on input apply. With leave false the
    // text stays as typed, because the cut to the kept form happens on FocusOut.
    auto* edit = GetDlgItemAs<QLineEdit>(&view, id);
    Focus(view, id, QEvent::FocusIn);
    edit->clear();
    QTest::keyClicks(edit, QString::fromLatin1(text));
    if (leave)
        Focus(view, id, QEvent::FocusOut);
}

enum class Rows { Unit, All, UnitPair };

// A text that no case expects, and no number either, so a row that still holds it was not written.
constexpr const char* kUntouched = "x";

void FillColumn(CFrmSetTermView& view, int code)
{
    for (int row = 0; row < ItemTextTable::kRows; ++row)
        view.m_itemText.Set(row, code, QString::fromLatin1(kUntouched));
}

}  // namespace

// --- The radio groups ------------------------------------------------------------------------------------

namespace {

// One click and the traces it must leave. Holder and table can spell the same choice differently:
// the smallest pulse unit is shown as 0.001 and stored as 1, which is the value times 1000, and an
// average of 2 goes into the table as 512, which is 2 * 256.
struct RadioCase {
    Model model;      // whose form offers the choice
    int page;         // the QZ5P page
    int radio;
    int holder;       // the hidden control that keeps it
    const char* held; // and its text
    int code;
    const char* value;
    Rows rows;
    const char* panel;  // the panel's value afterwards
};

// clang-format off
const RadioCase kRadioCases[] = {
    // CT-T: the selected unit's row.
    {Model::QZ2E, 0, 1667, 1638, "1",   SI::CT_Type, "1",   Rows::Unit, "CT-T   1"},
    {Model::QZ2E, 0, 1668, 1638, "5",   SI::CT_Type, "5",   Rows::Unit, "CT-T   5"},
    {Model::QZ2E, 0, 1669, 1638, "50",  SI::CT_Type, "50",  Rows::Unit, "CT-T  50"},
    {Model::QZ2E, 0, 1670, 1638, "100", SI::CT_Type, "100", Rows::Unit, "CT-T 100"},
    {Model::QZ3T, 0, 1671, 1638, "250", SI::CT_Type, "250", Rows::Unit, "250"},
    {Model::QZ9H, 0, 1672, 1638, "400", SI::CT_Type, "400", Rows::Unit, "CT-T 400"},
    {Model::QZ3T, 0, 1673, 1638, "600", SI::CT_Type, "600", Rows::Unit, "600"},
    // VOLT: the holder keeps the volts, the table the range's number.
    {Model::QZ3T, 0, 1674, 1640, "400", SI::Voltage_range, "1", Rows::Unit, "400"},
    {Model::QZ2E, 0, 1675, 1640, "200", SI::Voltage_range, "2", Rows::Unit, "VOLT 200"},
    // PL-P: the value, and the shown text (static 1383) that the panel names.
    {Model::QZ2E, 0, 1676, 1383, "0.001",  SI::Unit_for_pulse_output, "1",      Rows::Unit, "PL-P0.001"},
    {Model::QZ2E, 0, 1677, 1644, "10",     SI::Unit_for_pulse_output, "10",     Rows::Unit, "PL-P 0.01"},
    {Model::QZ6C, 0, 1678, 1383, "0.1",    SI::Unit_for_pulse_output, "100",    Rows::Unit, "0.1"},
    {Model::QZ9H, 0, 1679, 1644, "1000",   SI::Unit_for_pulse_output, "1000",   Rows::Unit, "PL-P   1"},
    {Model::QZ3T, 0, 1680, 1383, "10",     SI::Unit_for_pulse_output, "10000",  Rows::Unit, "10"},
    {Model::QZ5P, 0, 1681, 1383, "100",    SI::Unit_for_pulse_output, "100000", Rows::Unit, "100"},
    {Model::QZ9H, 0, 1682, 1383, "999",    SI::Unit_for_pulse_output, "999",    Rows::Unit, "PL-PAL-P"},
    {Model::QZ3T, 0, 1683, 1383, "777",    SI::Unit_for_pulse_output, "777",    Rows::Unit, "AL-C"},
    {Model::QZ2E, 0, 1684, 1383, "333",    SI::Unit_for_pulse_output, "333",    Rows::Unit, "PL-PAL-S"},
    {Model::QZ2E, 0, 1685, 1383, "555",    SI::Unit_for_pulse_output, "555",    Rows::Unit, "PL-P Cnt"},
    {Model::QZ5P, 0, 1685, 1644, "555",    SI::Unit_for_pulse_output, "555",    Rows::Unit, "Cnt"},
    {Model::QZ2E, 0, 2314, 1383, "111",    SI::Unit_for_pulse_output, "111",    Rows::Unit, "PL-P DEM"},
    {Model::QZ3T, 0, 2314, 1644, "222",    SI::Unit_for_pulse_output, "222",    Rows::Unit, " DEM"},
    // Hz: every row, the caption's number.
    {Model::QZ6C, 0, 1686, 1649, "30",   SI::Max_counting_speed, "30",   Rows::All, "30"},
    {Model::QZ2E, 0, 1687, 1649, "2000", SI::Max_counting_speed, "2000", Rows::All, "Hz2000"},
    // UNIT.
    {Model::QZ6C, 0, 1688, 1650, "0", SI::Unit, "0", Rows::Unit, "0"},
    {Model::QZ6C, 0, 1689, 1650, "1", SI::Unit, "1", Rows::Unit, "1"},
    {Model::QZ6C, 0, 1690, 1650, "2", SI::Unit, "2", Rows::Unit, "2"},
    {Model::QZ6C, 0, 1691, 1650, "3", SI::Unit, "3", Rows::Unit, "3"},
    // LOG: the period's number, on a QZ5P its minutes; every row.
    {Model::QZ2E, 0, 1692, 1654, "1",  SI::Log, "1",  Rows::All, "LOG   1"},
    {Model::QZ3T, 0, 1693, 1654, "2",  SI::Log, "2",  Rows::All, "2"},
    {Model::QZ2E, 0, 1694, 1654, "3",  SI::Log, "3",  Rows::All, "LOG   3"},
    {Model::QZ5P, 0, 1695, 1654, "15", SI::Log, "15", Rows::All, "15"},
    {Model::QZ3T, 0, 1696, 1654, "5",  SI::Log, "5",  Rows::All, "5"},
    {Model::QZ5P, 0, 1697, 1654, "60", SI::Log, "60", Rows::All, "60"},
    // FILE: each switch on its own static and item.
    {Model::QZ3T, 0, 1698, 1384, "0", SI::File_Instantaneous_value,          "0", Rows::All, "t1 oFF"},
    {Model::QZ3T, 0, 1699, 1384, "1", SI::File_Instantaneous_value,          "1", Rows::All, "t1  on"},
    {Model::QZ3T, 0, 1700, 1385, "0", SI::File_Difference_value,             "0", Rows::All, "t2 oFF"},
    {Model::QZ3T, 0, 1701, 1385, "1", SI::File_Difference_value,             "1", Rows::All, "t2  on"},
    {Model::QZ3T, 0, 1702, 1386, "0", SI::File_Instantaneous_detailed_value, "0", Rows::All, "t3 oFF"},
    {Model::QZ5P, 0, 1703, 1386, "1", SI::File_Instantaneous_detailed_value, "1", Rows::All, "t3  on"},
    // S.FMT: the holder keeps the meter's word for it.
    {Model::QZ2E, 0, 1704, 1658, "OFF", SI::Initialize_Unit_Memory, "0", Rows::All, "SFMT OFF"},
    {Model::QZ3T, 0, 1705, 1658, " ON", SI::Initialize_Unit_Memory, "1", Rows::All, "  ON"},
    // SYST: no layout shows it; the view sets it as it sets its defaults.
    {Model::QZ5P, 0, 1706, 1661, "1P2W", SI::Phase_wire_system, "0", Rows::Unit, "1P2W"},
    {Model::QZ5P, 0, 1707, 1661, "1P3W", SI::Phase_wire_system, "1", Rows::Unit, "1P3W"},
    {Model::QZ5P, 0, 1708, 1661, "3P3W", SI::Phase_wire_system, "2", Rows::Unit, "3P3W"},
    // AVG: one register holds the counts of a pair of units.
    {Model::QZ5P, 1, 1709, 1662, "0",  SI::Number_to_average, "0",    Rows::UnitPair, "0"},
    {Model::QZ5P, 1, 1710, 1662, "2",  SI::Number_to_average, "512",  Rows::UnitPair, "2"},
    {Model::QZ5P, 1, 1711, 1662, "4",  SI::Number_to_average, "1024", Rows::UnitPair, "4"},
    {Model::QZ5P, 1, 1712, 1662, "8",  SI::Number_to_average, "2048", Rows::UnitPair, "8"},
    {Model::QZ5P, 1, 1713, 1662, "16", SI::Number_to_average, "4096", Rows::UnitPair, "16"},
    // SIMP.
    {Model::QZ5P, 0, 1717, 1663, "OFF", SI::Simple_measurement, "0", Rows::All, "OFF"},
    {Model::QZ5P, 0, 1718, 1663, "ON",  SI::Simple_measurement, "1", Rows::All, "ON"},
};
// clang-format on

bool InRows(Rows rows, int row)
{
    // The cases run with the main unit selected, so Unit means row 0 and UnitPair rows 0 and 1.
    // The count of unit 0 is the high byte of the pair's word, and the "x" in the partner's row
    // gives a low byte of 0: 16 becomes 4096.
    switch (rows) {
    case Rows::Unit: return row == 0;
    case Rows::UnitPair: return row <= 1;
    default: return true;
    }
}

}  // namespace

TEST(SettingInputs, EachRadioKeepsItsValueInItsHolderAndTheTableAndThePanelShowsIt)
{
    InputsRig rig;
    auto view = rig.OpenInSettingMode(Model::QZ6C);
    QSet<int> groupsSeen;
    for (const RadioCase& c : kRadioCases) {
        SCOPED_TRACE(testing::Message() << "radio " << c.radio << " on station " << MeterOf(c.model).station);
        InputsRig::Show(*view, c.model, c.page);
        // After Show and directly before the click, so that each changed row is the work of the
        // click and not of a change of station.
        FillColumn(*view, c.code);
        if (c.radio >= Id::kWiringRadios && c.radio < Id::kAverageRadios) {
            CheckDlgButton(view.get(), c.radio, true);
            view->OnRadioClicked(c.radio);
        } else {
            // click has no effect on a disabled button, and the holder could still carry the
            // expected text from before.
            ASSERT_TRUE(Usable(*view, c.radio));
            GetDlgItemAs<QAbstractButton>(view.get(), c.radio)->click();
        }
        EXPECT_EQ(GetDlgItemText(view.get(), c.holder), QString::fromLatin1(c.held));
        for (int row = 0; row < ItemTextTable::kRows; ++row)
            EXPECT_EQ(view->m_itemText.At(row, c.code), QString::fromLatin1(InRows(c.rows, row) ? c.value : kUntouched))
                << "row " << row;
        EXPECT_EQ(PanelValue(view->Panel()), QString::fromLatin1(c.panel));
        EXPECT_TRUE(view->Panel().GetControl()->property("Online").toBool());
        groupsSeen.insert(c.code);
    }
    // Counted by item code, so the three file switches make three of the thirteen.
    EXPECT_EQ(groupsSeen.size(), 13) << "the items of the thirteen groups";
}

// --- Rates and calendar while they are edited -----------------------------------------------------------

namespace {

// Focus and Leave put the whole text in at once and send one event; Type goes through the keys,
// after a FocusIn and without a FocusOut.
enum class Act { Focus, Type, Leave };

// Keeps the edit's own text apart from what is shown of it. While 1.2345 is typed, the hidden edit
// and the panel have 1.234, cut and not rounded, and the edit keeps all its digits; once a rate is
// left, as with 12.345, the edit itself becomes 12.34.
struct EditCase {
    Model model;
    int edit;
    Act act;
    const char* text;     // put into the edit first (Focus, Leave) or typed (Type)
    // Not always the face on show: a rate edited on the QZ6C also sets the mode of face 1, and a
    // row can check that one instead.
    int face;             // a mode the panel then shows: the face's property
    int mode;
    int holder;           // the hidden edit the panel shows, with its text
    // Calendar texts depend on the model and on neighbouring edits. For 31 December the day edit
    // gives 1231 on a QZ2E, and the year 24 is shown as 24 there but as 2024 on a QZ3T; a missing
    // day becomes 00.
    const char* held;
    const char* panel;
    const char* kept;     // the edit's own text afterwards
};

// clang-format off
const EditCase kEditCases[] = {
    {Model::QZ6C, 1743, Act::Focus, "9.87",  0, 30, 1647, "9.87",  "9.87",  "9.87"},
    {Model::QZ6C, 1743, Act::Type,  "9.87",  1, 1,  1647, "9.8",   "9.8",   "9.87"},
    {Model::QZ6D, 1744, Act::Type,  "1.2345", 1, 2, 1647, "1.234", "1.234", "1.2345"},
    {Model::QZ2E, 1743, Act::Type,  "5.5",   3, 29, 1647, "5.50",  "RATE 5.50", "5.5"},
    {Model::QZ9H, 1743, Act::Focus, "7",     2, 15, 1647, "7",     "RATE   7", "7"},
    {Model::QZ3T, 1747, Act::Type,  "3.456", 4, 33, 1647, "3.45",  "3.45",  "3.456"},
    {Model::QZ5P, 1748, Act::Type,  "0.5",   6, 67, 1647, "0.500", "0.500", "0.5"},
    // Leaving a rate keeps the screen and shows the value as it is kept.
    {Model::QZ3T, 1747, Act::Leave, "12.345", 4, 0, 1647, "12.34", "12.34", "12.34"},
    // The calendar of 31 December 2024, 13:45, one field at a time.
    {Model::QZ2E, 1774, Act::Focus, "31", 3, 35, 1653, "1231", " CAL1231", "31"},
    {Model::QZ2E, 1772, Act::Type,  "24", 3, 33, 1653, "24",   " CAL  24", "24"},
    {Model::QZ2E, 1776, Act::Type,  "45", 3, 37, 1653, "1345", " CAL1345", "45"},
    {Model::QZ3T, 1773, Act::Type,  "12", 4, 39, 1653, "12  ", "12  ",     "12"},
    {Model::QZ3T, 1772, Act::Focus, "24", 4, 38, 1653, "2024", "2024",     "24"},
    {Model::QZ5P, 1776, Act::Type,  "7",  6, 89, 1653, "07",   "07",       "7"},
    {Model::QZ5P, 1775, Act::Focus, "13", 6, 88, 1653, "13  ", "13  ",     "13"},
    {Model::QZ3T, 1774, Act::Leave, "",   4, 40, 1653, "00",   "00",       "00"},
};
// clang-format on

}  // namespace

TEST(SettingInputs, RatesAndCalendarShowTheirScreenAndTheValueAsTheMeterWould)
{
    InputsRig rig;
    auto view = rig.OpenInSettingMode(Model::QZ6C);
    for (const EditCase& c : kEditCases) {
        SCOPED_TRACE(testing::Message() << "edit " << c.edit << " on station " << MeterOf(c.model).station);
        InputsRig::Show(*view, c.model, 0);
        // All five fields are set for each case, since a screen can join two of them: hour 13 and
        // minute 45 give 1345 while the minute is edited.
        for (const auto& [id, text] : {std::pair{1772, "24"}, {1773, "12"}, {1774, "31"}, {1775, "13"}, {1776, "45"}})
            SetDlgItemText(view.get(), id, QString::fromLatin1(text));
        // Mode 0 first, or a mode left by the case before could pass for the result. The row that
        // leaves a rate expects this 0 again, as leaving it sets no mode.
        view->Panel().SetModeOfFace(c.face, 0);
        if (c.act == Act::Type) {
            Type(*view, c.edit, c.text, false);
        } else {
            SetDlgItemText(view.get(), c.edit, QString::fromLatin1(c.text));
            Focus(*view, c.edit, c.act == Act::Focus ? QEvent::FocusIn : QEvent::FocusOut);
        }
        EXPECT_EQ(view->Panel().GetModeOfFace(c.face), c.mode);
        EXPECT_EQ(GetDlgItemText(view.get(), c.holder), QString::fromLatin1(c.held));
        EXPECT_EQ(PanelValue(view->Panel()), QString::fromLatin1(c.panel));
        EXPECT_EQ(GetDlgItemText(view.get(), c.edit), QString::fromLatin1(c.kept));
        if (c.act != Act::Leave) {
            EXPECT_EQ(view->m_lastEditId, c.edit);
        }
    }
}

// --- Values typed into the general edits -------------------------------------------------------------

namespace {

// The panel text checks name and alignment at once. On a QZ3T the value has five digit places
// after the 1 or 2, on a QZ9H four after ALS1, and the point takes no place of its own: "1  12.5"
// and "1   50" both fill five.
struct PreviewCase {
    Model model;
    int edit;
    const char* typed;
    const char* panel;
};

// clang-format off
const PreviewCase kPreviewCases[] = {
    {Model::QZ3T, 1656, "12.5",   "1  12.5"},
    {Model::QZ3T, 1656, "50",     "1   50"},
    {Model::QZ3T, 1657, "30",     "2   30"},
    {Model::QZ5P, 1656, "0.5",    "1   0.5"},
    {Model::QZ5P, 1657, "1200",   "2 1200"},
    {Model::QZ9H, 1656, "12.5",   "ALS1 12.5"},
    {Model::QZ9H, 1657, "30",     "ALS2  30"},
    {Model::QZ2E, 1656, "100",    "ALS1 100"},
    {Model::QZ9H, 1641, "12.5",   "VT   12.5"},
    {Model::QZ2E, 1645, "123.45", "123.45"},
    {Model::QZ2E, 1646, "45.5",   "AL-C 45.5"},
    {Model::QZ3T, 1646, "45.5",   "45.5"},
    {Model::QZ2E, 1648, "2.5",    "2.5"},
    {Model::QZ3T, 1648, "2.5",    "2.5"},
    {Model::QZ2E, 1651, "1234",   "1234"},
    {Model::QZ6C, 1652, "15",     "15"},
    {Model::QZ2E, 1652, "15",     "OFF   15"},
    {Model::QZ6D, 1639, "120",    "120"},
    {Model::QZ2E, 1639, "120",    "CT-1 120"},
    {Model::QZ5P, 1664, "123.4",  "123.4"},
    {Model::QZ5P, 1666, "50",     "50"},
};
// clang-format on

}  // namespace

TEST(SettingInputs, ATypedValueShowsOnThePanelInTheMetersFormat)
{
    InputsRig rig;
    auto view = rig.OpenInSettingMode(Model::QZ6C);
    for (const PreviewCase& c : kPreviewCases) {
        SCOPED_TRACE(testing::Message() << "edit " << c.edit << " on station " << MeterOf(c.model).station);
        InputsRig::Show(*view, c.model, 0);
        ASSERT_EQ(view->Panel().GetVeltraType(), MeterOf(c.model).face);
        Type(*view, c.edit, c.typed, false);
        EXPECT_EQ(PanelValue(view->Panel()), QString::fromLatin1(c.panel));
        Focus(*view, c.edit, QEvent::FocusOut);
    }
}

// --- A plant set up through the form -------------------------------------------------------------------

namespace {

using namespace FormInputs;

bool Received(const SettingsRig& rig, const DemoMeter& meter, int code, unsigned word)
{
    const SettingItem::Info* row = SettingItem::Find(code);
    const int reg = SettingItem::RegistersFor(*row, static_cast<int>(meter.model), 0).FirstFor(0);
    // The low byte goes first: the word 1 becomes "0100" and 0x1234 becomes "3412".
    const QString data = QStringLiteral("%1%2").arg(word & 0xFF, 2, 16, QLatin1Char('0')).arg(word >> 8, 2, 16, QLatin1Char('0'));
    // One arg call fills both %1, so the register appears twice. Register 12 with the word 1 gives
    // "#WDD00012000120100".
    const QString frame = QStringLiteral("#WDD%1%1").arg(reg, 5, 10, QLatin1Char('0')) + data.toUpper();
    // More than one such frame is fine, as a QZ5P transfers twice, once for each page.
    return rig.FrameCount(meter.station, frame.toStdString()) > 0;
}

class NewUserOfTheDemoPlant : public ::testing::TestWithParam<DemoMeter>
{
};

}  // namespace

TEST_P(NewUserOfTheDemoPlant, PreparesAndWritesEverySettingItemOfTheMeter)
{
    const DemoMeter& meter = GetParam();
    InputsRig rig;
    rig.UseTcp();
    rig.Start();
    auto view = rig.OpenInSettingMode(meter.model);
    const int type = static_cast<int>(meter.model);

    // The text each item must have in the meter at the end. It is filled over all pages before the
    // check, and it also keeps an item that both QZ5P pages offer from being entered twice.
    std::map<int, QString> expected;  // by item code
    QSet<int> entered;                // setting groups
    // Compared with entered at the end: a group that the form offers and no input enters fails the
    // test, so a new group cannot go unnoticed.
    QSet<int> offered;
    bool calendar = false;
    bool format = false;
    // A QZ5P offers its main unit's items on the common page and on that of
    // power measurement; each page writes what it shows.
    for (const int page : meter.model == Model::QZ5P ? std::vector<int>{0, 1} : std::vector<int>{0}) {
        InputsRig::Show(*view, meter.model, page);
        for (int index = 0; index < Id::kViewIndices; ++index)
            if (index != Id::kUnitKindIndex && Usable(*view, Id::ControlsOf(index).groupBox))
                offered.insert(index);
        for (const Input& e : kInputs) {
            // A rate row that the model lacks is not written.
            const std::vector<int> codes = CodesOfViewIndex(view->TakeFormState(), e.index);
            // Three reasons to pass over an input: its item has been entered already, its control
            // cannot be used on this form, or the model does not write the item. Where several
            // inputs share an item, the first usable one therefore decides.
            if (expected.contains(e.code) || !Usable(*view, e.control) || std::ranges::find(codes, e.code) == codes.end())
                continue;
            if (e.typed)
                Type(*view, e.control, e.typed);
            else
                GetDlgItemAs<QAbstractButton>(view.get(), e.control)->click();
            // Without a given text the expectation is what the form has just put into the main
            // unit's row, so the comparison with the meter then covers the transfer alone.
            expected[e.code] = e.held ? QString::fromLatin1(e.held) : view->m_itemText.At(0, e.code);
            entered.insert(e.index);
        }
        if (!calendar && Usable(*view, 1772)) {
            for (const auto& [id, text] : kCalendar)
                Type(*view, id, text);
            calendar = true;
            entered.insert(kCalendarIndex);
        }
        if (!format && Usable(*view, kMemoryInitOn)) {
            GetDlgItemAs<QAbstractButton>(view.get(), kMemoryInitOn)->click();
            format = true;
            entered.insert(kMemoryInitIndex);
        }
        // Has to exist before the click, because the confirmation comes up while click is still
        // running; it covers this page's transfer and goes at the end of the round.
        BoxAnswer yes(IDYES);
        auto* all = GetDlgItemAs<QAbstractButton>(view.get(), Id::kTransferAll);
        ASSERT_TRUE(all->isEnabled());
        all->click();
        // The view being done is not enough, the line must be idle too, before the next page or
        // the final comparison starts.
        ASSERT_TRUE(SpinUntil([&] { return !view->IsTransferring() && rig.Idle(); }));
        rig.Settle();
    }
    for (const int index : offered)
        EXPECT_TRUE(entered.contains(index)) << "group " << index << " was offered but not entered";

    for (const auto& [code, text] : expected) {
        // An empty expectation could match an empty answer and prove nothing.
        EXPECT_FALSE(text.isEmpty()) << "item " << code;
        // An item that cannot be read comes out as "?", so it fails the comparison and the
        // remaining items are still checked.
        EXPECT_EQ(MeterText(rig, meter.station, type, 0, code).value_or(QStringLiteral("?")), text) << "item " << code;
    }
    if (calendar) {
        for (const auto& [code, word] : kCalendarWords)
            EXPECT_TRUE(Received(rig, meter, code, word)) << "calendar item " << code;
    }
    if (format) {
        EXPECT_TRUE(Received(rig, meter, SI::Initialize_Unit_Memory, 1));
    }
}

// One test for each meter of kPlant, named after it. The names must keep to letters and digits, as
// the framework does not accept a blank or a hyphen in them.
INSTANTIATE_TEST_SUITE_P(EveryModel, NewUserOfTheDemoPlant, ::testing::ValuesIn(kPlant),
                         [](const auto& info) { return std::string(info.param.name); });
