#include "../monitor/MonitorTestKit.h"
#include "SettingsRig.h"
#include "app/BoxAnswer.h"

#include "model/CodeSpaces.h"
#include "model/SettingItem.h"
#include "platform/DialogResources.h"
#include "platform/MsgBoxTypes.h"
#include "settings/CFrmSetTermView.h"
#include "settings/ProjectFile.h"
#include "settings/SetTermIds.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>

// What a write of the terminal settings view sends: exactly the items that
// the form shows enabled, with the values it shows, whatever its hidden and
// greyed controls hold; and a new station or unit starts with an empty form.

namespace {

using metersim::Model;
using SI = SettingItem::Code;
namespace Id = SetTermId;

constexpr int kStation = 5;

constexpr unsigned Bit(Model model)
{
    return 1u << static_cast<int>(model);
}

// Models that an input serves; 0 for the model of the form, whatever it is.
constexpr unsigned kAnyModel = 0;
// The rows of the rates for all stations or a group: box 1387 of the QZ5P,
// QZ3T, QZ6C and QZ6D and box 1388 of the QZ9H and QZ2E, each row for the
// models that hold its rate.
constexpr unsigned kJpy = Bit(Model::QZ6C) | Bit(Model::QZ6D);
constexpr unsigned kDollar = Bit(Model::QZ6C) | Bit(Model::QZ6D);
constexpr unsigned kCny = Bit(Model::QZ6C);
constexpr unsigned kCharge = Bit(Model::QZ6C) | Bit(Model::QZ3T) | Bit(Model::QZ5P);
constexpr unsigned kSingleRate = Bit(Model::QZ9H) | Bit(Model::QZ2E);
// The presets for all stations or a group: the QZ6C, QZ3T and QZ5P edit and the QZ2E one.
constexpr unsigned kSixDigitPreset = Bit(Model::QZ6C) | Bit(Model::QZ3T) | Bit(Model::QZ5P);
constexpr unsigned kQZ2EPreset = Bit(Model::QZ2E);

// A value that the test works out from what the form shows.
constexpr int kShownDigits = -1;  // the text the edit shows after leaving it, without its point
constexpr int kCaptionHz = -2;    // the radio's caption without "Hz"
constexpr int kLogPeriod = -3;    // 10 minutes: the QZ5P's minutes, the third period of the others
constexpr int kPairCount = -4;    // a count of 4 in the unit's byte of its pair's register

// One input of the form: an edit to type into or a radio to click.
struct Input {
    int index;  // its setting group
    int control;
    const char* typed;  // nullptr for a radio
    int code;
    int value;
    unsigned models = kAnyModel;
};

// clang-format off
const Input kInputs[] = {
    {0, 1671, nullptr, SI::CT_Type, 250},
    {1, 1639, "120", SI::Current_of_CT, kShownDigits},
    {2, 1675, nullptr, SI::Voltage_range, 2},
    {3, 1641, "12.5", SI::VT_Ratio, kShownDigits},
    {4, 1642, "12.5", SI::Current_for_time_measurement, kShownDigits},
    {5, 1643, "2.5", SI::Cutoff_current, kShownDigits},
    {6, 1678, nullptr, SI::Unit_for_pulse_output, 100},
    {7, 1645, "123.45", SI::Alarm_value, kShownDigits},
    {8, 1646, "45.5", SI::Alarm_value_current, kShownDigits},
    {9, 1743, "12.3", SI::Rate_JPY, kShownDigits},
    {9, 1744, "1.234", SI::Rate_DOLLAR, kShownDigits},
    {9, 1745, "2.345", SI::Rate_EURO, kShownDigits},
    {9, 1746, "3.45", SI::Rate_CNY, kShownDigits},
    {9, 1747, "4.56", SI::Rate_CHG, kShownDigits},
    {9, 1748, "0.555", SI::Rate_CO2, kShownDigits},
    {10, 1648, "2.5", SI::Pre_scale, kShownDigits},
    {11, 1687, nullptr, SI::Max_counting_speed, kCaptionHz},
    {12, 1690, nullptr, SI::Unit, 2},
    {13, 1651, "1234", SI::Preset_value, kShownDigits},
    {14, 1652, "15", SI::Auto_off, kShownDigits},
    {16, 1694, nullptr, SI::Log, kLogPeriod},
    {17, 1699, nullptr, SI::File_Instantaneous_value, 1},
    {17, 1700, nullptr, SI::File_Difference_value, 0},
    {17, 1703, nullptr, SI::File_Instantaneous_detailed_value, 1},
    {18, 1656, "25.5", SI::Stand_by_current, kShownDigits},
    {19, 1657, "30", SI::Stand_by_time, kShownDigits},
    {20, 1705, nullptr, SI::Initialize_Unit_Memory, 1},
    {21, 2080, "11.1", SI::Rate_JPY, kShownDigits, kJpy},
    {21, 2081, "1.111", SI::Rate_DOLLAR, kShownDigits, kDollar},
    {21, 2082, "2.222", SI::Rate_EURO, kShownDigits, kDollar},
    {21, 2083, "33.33", SI::Rate_CNY, kShownDigits, kCny},
    {21, 2084, "44.44", SI::Rate_CHG, kShownDigits, kCharge},
    {21, 2085, "0.777", SI::Rate_CO2, kShownDigits, kCharge},
    {21, 2086, "22.22", SI::Rate_JPY, kShownDigits, kSingleRate},
    {22, 1719, "4321", SI::Preset_value, kShownDigits, kSixDigitPreset},
    {22, 1720, "12345678", SI::Preset_value, kShownDigits, kQZ2EPreset},
    {24, 1711, nullptr, SI::Number_to_average, kPairCount},
    {25, 1718, nullptr, SI::Simple_measurement, 1},
    {26, 1664, "123.4", SI::Simple_voltage, kShownDigits},
    {27, 1665, "0.85", SI::Simple_PF, kShownDigits},
    {28, 1666, "50", SI::Pulse_width, kShownDigits},
    {30, 2248, nullptr, SI::CH0_Input_range, 2},
    {31, 2251, nullptr, SI::CH1_Input_range, 1},
    {32, 2222, "1000", SI::CH0_Max_scaling_limit, kShownDigits},
    {33, 2223, "2000", SI::CH1_Max_scaling_limit, kShownDigits},
    {34, 2224, "-100", SI::CH0_Min_scaling_limit, kShownDigits},
    {35, 2225, "-200", SI::CH1_Min_scaling_limit, kShownDigits},
    {36, 2304, nullptr, SI::CH0_Point_position, 100},
    {37, 2310, nullptr, SI::CH1_Point_position, 100},
    {38, 2256, nullptr, SI::CH0_Number_to_average, 2},
    {39, 2262, nullptr, SI::CH1_Number_to_average, 3},
    {40, 2281, nullptr, SI::CH0_Max_counting_speed, 50000},
    {41, 2282, nullptr, SI::CH1_Max_counting_speed, 30},
    {42, 2274, "1.5", SI::CH0_Pre_scale, kShownDigits},
    {43, 2275, "2.5", SI::CH1_Pre_scale, kShownDigits},
    {44, 2293, "12.5", SI::Demand_Targeted_value, kShownDigits},
    {45, 2294, "10", SI::Demand_Hysteresis, kShownDigits},
    {46, 2295, "15", SI::Demand_Start_time, kShownDigits},
};
// clang-format on

// The calendar: 31 December 2024 13:45 as minute and second, day and hour,
// year and month, each a pair of BCD digits.
constexpr int kCalendarIndex = 15;
const std::pair<int, const char*> kCalendar[] = {{1772, "24"}, {1773, "12"}, {1774, "31"}, {1775, "13"}, {1776, "45"}};
const std::pair<int, int> kCalendarWords[] = {
    {SI::Calendar_MinuteSecond, 0x4500}, {SI::Calendar_DayHour, 0x3113}, {SI::Calendar_YearMonth, 0x2412}};

bool Usable(const CFrmSetTermView& view, int id)
{
    const QWidget* control = GetDlgItem(&view, id);
    return control && !control->isHidden() && control->isEnabled();
}

bool GroupUsable(const CFrmSetTermView& view, int index)
{
    return Usable(view, Id::ControlsOf(index).groupBox);
}

void Leave(CFrmSetTermView& view, int id)
{
    QFocusEvent focusOut(QEvent::FocusOut);
    QCoreApplication::sendEvent(GetDlgItem(&view, id), &focusOut);
}

void Type(CFrmSetTermView& view, int id, const char* text)
{
    QFocusEvent focusIn(QEvent::FocusIn);
    QCoreApplication::sendEvent(GetDlgItem(&view, id), &focusIn);
    SetDlgItemText(&view, id, QString::fromLatin1(text));
    Leave(view, id);
}

int ShownDigits(const CFrmSetTermView& view, int id)
{
    return GetDlgItemText(&view, id).remove(QLatin1Char('.')).toInt();
}

// Written items: (unit, code) to value.
using Writes = std::map<std::pair<int, int>, int>;

std::string Describe(const Writes& writes)
{
    std::string text;
    for (const auto& [place, value] : writes)
        text += " " + std::to_string(place.second) + "/u" + std::to_string(place.first) + "=" + std::to_string(value);
    return text;
}

enum class Mode { OneStation, Group, AllStations };

std::ostream& operator<<(std::ostream& out, Mode mode)
{
    static const char* const kNames[] = {"OneStation", "Group", "AllStations"};
    return out << kNames[static_cast<int>(mode)];
}

// What the form looks like: the model of the station shown, and for a QZ5P
// its page and the unit chosen.
struct FormCase {
    const char* name;
    Model model;
    int page = 0;
    int unit = 0;
};

std::ostream& operator<<(std::ostream& out, const FormCase& c)
{
    return out << c.name;
}

const FormCase kForms[] = {
    {"QZ6C", Model::QZ6C},
    {"QZ6D", Model::QZ6D},
    {"QZ9H", Model::QZ9H},
    {"QZ2E", Model::QZ2E},
    {"QZ3T", Model::QZ3T},
    {"QZ5PCommonMain", Model::QZ5P, 0, 0},
    {"QZ5PCommonUnit", Model::QZ5P, 0, 1},
    {"QZ5PPowerMain", Model::QZ5P, 1, 0},
    {"QZ5PPowerUnit", Model::QZ5P, 1, 2},
    {"QZ5PAnalogUnit", Model::QZ5P, 2, 2},
    {"QZ5PPulseUnit", Model::QZ5P, 3, 3},
};

// A station of each model can be shown; the meter behind it is never asked:
// what a press queues is what it sends.
class FormRig : public SettingsRig
{
public:
    explicit FormRig(std::initializer_list<std::pair<int, Model>> meters)
    {
        app.m_groups[0].name = QStringLiteral("G1");
        for (const auto& [station, model] : meters)
            AddMeter(station, model, model == Model::QZ5P ? QByteArray("BCDE") : QByteArray(), 0);
        UsePty();
    }

    std::unique_ptr<CFrmSetTermView> Open()
    {
        auto view = std::make_unique<CFrmSetTermView>(SetTermViewContext{app, &registry, {}});
        view->resize(1300, 1000);
        view->show();
        GetDlgItemAs<QAbstractButton>(view.get(), Id::kSettingMode)->click();
        return view;
    }

    static void ShowStation(CFrmSetTermView& view, int station)
    {
        auto* selector = GetDlgItemAs<QComboBox>(&view, Id::kStationCombo);
        selector->setCurrentIndex(selector->findText(QStringLiteral("%1").arg(station, 2, 10, QLatin1Char('0'))));
        view.OnStationSelChange();
    }

    static void ShowPageAndUnit(CFrmSetTermView& view, int page, int unit)
    {
        GetDlgItemAs<QTabBar>(&view, Id::kTabs)->setCurrentIndex(page);
        auto* units = GetDlgItemAs<QComboBox>(&view, Id::kUnitCombo);
        if (units->currentIndex() != unit) {
            units->setCurrentIndex(unit);
            view.OnUnitSelChange();
        }
    }

    // Presses a button, saying yes to the question, and takes the writes it
    // queued, of the station; the queue is empty again afterwards.
    Writes Press(CFrmSetTermView& view, int button, int station = kStation)
    {
        BoxAnswer yes(IDYES);
        GetDlgItemAs<QAbstractButton>(&view, button)->click();
        SpinUntil([&view] { return !view.IsTransferring(); });
        Writes writes;
        const auto lock = app.LockModel();
        for (int i = 0; i < app.m_settingQueue.Count(); ++i) {
            const SettingRequest& r = app.m_settingQueue.At(i);
            if (!r.read && r.station == station)
                writes[{r.unit, r.item}] = r.value;
        }
        app.m_settingQueue.Clear();
        return writes;
    }

    ControlFactoryScope factory;
};

// Puts a distinct value into every control of the form and every cell of
// its value table, as other layouts, pages and units would have left them;
// then enters each input that the form shows enabled as the user does.
void FillEveryControl(CFrmSetTermView& view)
{
    int leftover = 11;
    for (QObject* child : view.children()) {
        auto* edit = qobject_cast<QLineEdit*>(child);
        if (edit && !Usable(view, GetDlgCtrlID(edit)))
            edit->setText(QString::number(leftover++));
    }
    for (int unit = 0; unit < ItemTextTable::kRows; ++unit)
        for (int code = 0; code < ItemTextTable::kColumns; ++code)
            if (code != SI::Number_to_average)  // the pair's other count stays the meter's
                view.m_itemText.Set(unit, code, QString::number(leftover++ % 90 + 1));
    for (QObject* child : view.children()) {
        auto* radio = qobject_cast<QRadioButton*>(child);
        const int id = GetDlgCtrlID(radio);
        if (radio && id > Id::kSettingMode && !Usable(view, id))
            CheckDlgButton(&view, id, true);
    }
    for (const Input& in : kInputs) {
        if (!Usable(view, in.control))
            continue;
        if (in.typed)
            Type(view, in.control, in.typed);
        else
            GetDlgItemAs<QAbstractButton>(&view, in.control)->click();
    }
    if (GroupUsable(view, kCalendarIndex))
        for (const auto& [id, text] : kCalendar)
            Type(view, id, text);
}

bool IsChannel(int code)
{
    return code >= SI::CH0_Input_range && code <= SI::CH1_Pre_scale;
}

// The units a value goes to: the unit in hand of one station (a QZ5P main
// unit has no input channels); for many stations, every unit of a QZ5P
// that keeps the item, a station-wide item once.
std::vector<int> UnitsOf(Model model, Mode mode, int code, int unitInHand)
{
    if (model != Model::QZ5P)
        return {0};
    if (mode == Mode::OneStation)
        return IsChannel(code) && unitInHand == 0 ? std::vector<int>{} : std::vector<int>{unitInHand};
    if (!SettingItem::IsPerUnit(code))
        return {0};
    std::vector<int> units;
    for (int unit = IsChannel(code) ? 1 : 0; unit < StationRecord::kUnits; ++unit)
        units.push_back(unit);
    return units;
}

int ValueOf(const CFrmSetTermView& view, const Input& in, Model model, Mode mode, int unit)
{
    switch (in.value) {
    case kShownDigits: return ShownDigits(view, in.control);
    case kCaptionHz: return GetDlgItemText(&view, in.control).remove(QStringLiteral("Hz")).toInt();
    case kLogPeriod: return model == Model::QZ5P ? 10 : 3;
    case kPairCount: return mode == Mode::OneStation ? (unit % 2 == 0 ? 4 << 8 : 4) : 4 << 8 | 4;
    default: return in.value;
    }
}

// What the form shows enabled for a meter of its model: of the group given,
// or of every group (-1).
Writes Shown(const CFrmSetTermView& view, Model model, Mode mode, int unitInHand, int group)
{
    Writes writes;
    for (const Input& in : kInputs) {
        const bool forModel = in.models == kAnyModel || (in.models & Bit(model)) != 0;
        if ((group >= 0 && in.index != group) || !GroupUsable(view, in.index) || !Usable(view, in.control)
            || !forModel)
            continue;
        for (const int unit : UnitsOf(model, mode, in.code, unitInHand))
            writes[{unit, in.code}] = ValueOf(view, in, model, mode, unit);
    }
    if ((group < 0 || group == kCalendarIndex) && GroupUsable(view, kCalendarIndex))
        for (const auto& [code, word] : kCalendarWords)
            writes[{mode == Mode::OneStation ? unitInHand : 0, code}] = word;
    return writes;
}

class FormWrites : public ::testing::TestWithParam<std::tuple<FormCase, Mode>>
{
};

}  // namespace

TEST_P(FormWrites, EveryButtonWritesExactlyTheItemsTheFormShowsEnabled)
{
    const auto& [form, mode] = GetParam();
    FormRig rig({{kStation, form.model}});
    auto view = rig.Open();
    if (form.model == Model::QZ5P)
        FormRig::ShowPageAndUnit(*view, form.page, form.unit);
    const int modeRadio[] = {Id::kApplyOne, Id::kApplyGroup, Id::kApplyAll};
    GetDlgItemAs<QAbstractButton>(view.get(), modeRadio[static_cast<int>(mode)])->click();
    FillEveryControl(*view);

    int pressed = 0;
    for (int index = 0; index < Id::kViewIndices; ++index) {
        if (index == Id::kUnitKindIndex || !GroupUsable(*view, index))
            continue;
        const int button = Id::ControlsOf(index).button;
        ASSERT_TRUE(Usable(*view, button)) << "group " << index;
        EXPECT_EQ(Describe(rig.Press(*view, button)), Describe(Shown(*view, form.model, mode, form.unit, index)))
            << "group " << index;
        ++pressed;
    }
    EXPECT_GT(pressed, 0);
    const Writes all = rig.Press(*view, Id::kTransferAll);
    EXPECT_EQ(Describe(all), Describe(Shown(*view, form.model, mode, form.unit, -1)));
    EXPECT_FALSE(all.empty());
}

INSTANTIATE_TEST_SUITE_P(EveryFormAndMode, FormWrites,
                         ::testing::Combine(::testing::ValuesIn(kForms),
                                            ::testing::Values(Mode::OneStation, Mode::Group, Mode::AllStations)),
                         [](const auto& info) {
                             std::ostringstream name;
                             name << std::get<0>(info.param) << std::get<1>(info.param);
                             return name.str();
                         });

// --- A new station or unit ---------------------------------------------------------------------

namespace {

const std::pair<int, Model> kPlant[] = {{1, Model::QZ6C}, {2, Model::QZ6D}, {3, Model::QZ9H},
                                        {4, Model::QZ2E}, {5, Model::QZ3T}, {6, Model::QZ5P}};

// What the form holds besides its apply and mode radios: the texts of its
// edits and value holders, its checked choices and its value table.
QStringList HeldValues(const CFrmSetTermView& view)
{
    QStringList held;
    for (QObject* child : view.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        const int id = GetDlgCtrlID(widget);
        if (auto* edit = qobject_cast<QLineEdit*>(widget); edit && !edit->text().isEmpty())
            held << QStringLiteral("edit %1 = %2").arg(id).arg(edit->text());
        if (auto* radio = qobject_cast<QRadioButton*>(widget); radio && radio->isChecked() && id > Id::kSettingMode)
            held << QStringLiteral("radio %1").arg(id);
    }
    for (int id = 1383; id <= 1386; ++id)
        if (!GetDlgItemText(&view, id).isEmpty())
            held << QStringLiteral("holder %1 = %2").arg(id).arg(GetDlgItemText(&view, id));
    for (int unit = 0; unit < ItemTextTable::kRows; ++unit)
        for (int code = 0; code < ItemTextTable::kColumns; ++code)
            if (!view.m_itemText.At(unit, code).isEmpty())
                held << QStringLiteral("item %1 of unit %2 = %3").arg(code).arg(unit).arg(view.m_itemText.At(unit, code));
    return held;
}

}  // namespace

TEST(FormOfANewMeter, AStationChangeLeavesNoValueOfTheMeterBeforeInTheFormOrInALaterWrite)
{
    FormRig rig({kPlant[0], kPlant[1], kPlant[2], kPlant[3], kPlant[4], kPlant[5]});
    auto view = rig.Open();
    for (const auto& [from, fromModel] : kPlant) {
        for (const auto& [to, toModel] : kPlant) {
            if (from == to)
                continue;
            SCOPED_TRACE(testing::Message() << "from station " << from << " to " << to);
            FormRig::ShowStation(*view, from);
            FillEveryControl(*view);
            FormRig::ShowStation(*view, to);
            EXPECT_EQ(HeldValues(*view).join(QStringLiteral("; ")), QString());
            EXPECT_EQ(Describe(rig.Press(*view, Id::kTransferAll, to)), "");
            // What is entered now is all that a write sends: an alarm value,
            // which every model takes.
            Type(*view, 1645, "123.45");
            EXPECT_EQ(Describe(rig.Press(*view, Id::kTransferAll, to)), " 7/u0=12345");
        }
    }
}

TEST(FormOfANewMeter, AUnitChangeShowsTheUnitsOwnValuesAndTheStationsOnly)
{
    FormRig rig({kPlant[5]});
    auto view = rig.Open();
    FormRig::ShowPageAndUnit(*view, 1, 1);
    for (const auto& [id, text] : {std::pair{1639, "120"}, {1641, "12.5"}, {1643, "2.5"}})
        Type(*view, id, text);
    GetDlgItemAs<QAbstractButton>(view.get(), 1671)->click();  // CT type 250 A
    GetDlgItemAs<QAbstractButton>(view.get(), 1711)->click();  // moving average 4

    FormRig::ShowPageAndUnit(*view, 1, 3);
    // The VT ratio is the station's; the CT, cut-off and average were unit 1's.
    EXPECT_EQ(GetDlgItemText(view.get(), 1641), "12.50");
    for (const int edit : {1639, 1643})
        EXPECT_EQ(GetDlgItemText(view.get(), edit), QString()) << edit;
    for (const int radio : {1671, 1711})
        EXPECT_FALSE(IsDlgButtonChecked(view.get(), radio)) << radio;
    EXPECT_EQ(Describe(rig.Press(*view, Id::kTransferAll, 6)), " 3/u3=1250");

    FormRig::ShowPageAndUnit(*view, 1, 1);
    EXPECT_EQ(GetDlgItemText(view.get(), 1639), "120");
    EXPECT_TRUE(IsDlgButtonChecked(view.get(), 1671));
}

TEST(ProjectFileOfAQZ5P, HoldsOnlyTheItemsOfTheQZ5P)
{
    QTemporaryDir folder;
    const auto save = [&folder](CFrmSetTermView& view) {
        const QString path = folder.filePath(QStringLiteral("station.odv"));
        EXPECT_EQ(CFrmSetTermView::SaveProjectFile(&view, path), ProjectFile::Error::None);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        std::map<QString, QString> values;
        for (const QByteArray& line : file.readAll().split('\n').mid(1)) {
            const QList<QByteArray> fields = line.trimmed().split(',');
            if (fields.size() == 2 && !fields[1].isEmpty())
                values[QString::fromLatin1(fields[0])] = QString::fromLatin1(fields[1]);
        }
        return values;
    };
    const std::map<QString, QString> typedOnQZ5P = {{QStringLiteral("Auto_off"), QStringLiteral("15")},
                                                    {QStringLiteral("Simple_voltage"), QStringLiteral("123.4")},
                                                    {QStringLiteral("Rate_CHG"), QStringLiteral("4.56")}};
    {
        // After a QZ6C was shown with every control filled.
        FormRig rig({kPlant[0], kPlant[5]});
        auto view = rig.Open();
        FillEveryControl(*view);
        FormRig::ShowStation(*view, 6);
        Type(*view, 1652, "15");
        Type(*view, 1664, "123.4");
        Type(*view, 1747, "4.56");
        EXPECT_EQ(save(*view), typedOnQZ5P);
    }
    {
        // The QZ5P shown first, with the form's own first choices: the
        // voltage range, which the QZ5P has not got, stays out.
        FormRig rig({kPlant[5]});
        auto view = rig.Open();
        ASSERT_EQ(view->m_itemText.At(0, SI::Voltage_range), "1");
        const std::map<QString, QString> values = save(*view);
        EXPECT_FALSE(values.contains(QStringLiteral("Voltage_range")));
        EXPECT_EQ(values.at(QStringLiteral("Log")), "1");
    }
}

// --- The frames the meters receive -------------------------------------------------------------

namespace {

// Writes a meter received to the registers starting at `first`.
int WritesTo(const SettingsRig& rig, int station, int first)
{
    return rig.FrameCount(station, QStringLiteral("#WDD%1").arg(first, 5, 10, QLatin1Char('0')).toStdString());
}

constexpr int kJpyRegister = 50;
constexpr int kDollarRegister = 51;
constexpr int kPresetRegister = 158;
constexpr int kSimpleVoltageRegister = 57;

}  // namespace

TEST(FormWritesToTheMeter, ValuesLeftForAllStationsOrAnotherMeterNeverReachIt)
{
    FormRig rig({{1, Model::QZ6C}, {6, Model::QZ5P}});
    rig.Start();
    auto view = rig.Open();
    // A QZ5P's simple-measurement voltage, then the QZ6C.
    FormRig::ShowStation(*view, 6);
    Type(*view, 1664, "100.0");
    FormRig::ShowStation(*view, 1);
    // All stations: a rate and a preset for them.
    GetDlgItemAs<QAbstractButton>(view.get(), Id::kApplyAll)->click();
    Type(*view, 2080, "50.0");
    Type(*view, 1719, "999");
    // One station: its own rate and preset, then every item.
    GetDlgItemAs<QAbstractButton>(view.get(), Id::kApplyOne)->click();
    Type(*view, 1743, "12.3");
    Type(*view, 1651, "100");
    BoxAnswer yes(IDYES);
    GetDlgItemAs<QAbstractButton>(view.get(), Id::kTransferAll)->click();
    ASSERT_TRUE(SpinUntil([&] { return !view->IsTransferring() && rig.Idle(); }));
    rig.Settle();
    EXPECT_EQ(WritesTo(rig, 1, kJpyRegister), 1);
    EXPECT_EQ(rig.W(1, kJpyRegister), 123);
    EXPECT_EQ(WritesTo(rig, 1, kPresetRegister), 1);
    EXPECT_EQ(rig.W(1, kPresetRegister), 100);
    EXPECT_EQ(WritesTo(rig, 1, kSimpleVoltageRegister), 0);
    EXPECT_TRUE(rig.Frames(6).empty());
}

TEST(FormWritesToTheMeter, TheRateButtonOfAQZ2EWritesItsOneRateOnly)
{
    FormRig rig({{4, Model::QZ2E}});
    rig.Start();
    auto view = rig.Open();
    SetDlgItemText(view.get(), 1744, QStringLiteral("1.234"));  // hidden on a QZ2E
    Type(*view, 1743, "12.34");
    BoxAnswer yes(IDYES);
    GetDlgItemAs<QAbstractButton>(view.get(), 1619)->click();
    ASSERT_TRUE(SpinUntil([&] { return !view->IsTransferring() && rig.Idle(); }));
    EXPECT_EQ(rig.W(4, kJpyRegister), 1234);
    EXPECT_EQ(WritesTo(rig, 4, kDollarRegister), 0);
    EXPECT_EQ(rig.FrameCount(4, "#WDD"), 1);
}
