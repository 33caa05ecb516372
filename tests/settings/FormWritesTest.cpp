#include "../monitor/MonitorTestKit.h"
#include "FormInputs.h"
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

using namespace FormInputs;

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

// Meters of the models given, each station in group "G1". Until the engine
// is started, a press only queues its requests: what it queues is what the
// engine then sends, one frame each. The transfer then waits for them to
// end, which without an engine they never do.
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
    // queued, of the station; the transfer is ended and the queue is empty
    // again afterwards.
    Writes Press(CFrmSetTermView& view, int button, int station = kStation)
    {
        BoxAnswer yes(IDYES);
        GetDlgItemAs<QAbstractButton>(&view, button)->click();
        SpinUntil([&view] { return !view.IsTransferring() || view.Transfer().AwaitsEnds(); });
        view.Transfer().Cancel();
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
    if (Usable(view, kMemoryInitOn))
        GetDlgItemAs<QAbstractButton>(&view, kMemoryInitOn)->click();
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
    switch (in.written) {
    case kShownDigits: return ShownDigits(view, in.control);
    case kCaptionHz: return GetDlgItemText(&view, in.control).remove(QStringLiteral("Hz")).toInt();
    case kLogPeriod: return model == Model::QZ5P ? 10 : 3;
    case kPairCount: return mode == Mode::OneStation ? (unit % 2 == 0 ? 4 << 8 : 4) : 4 << 8 | 4;
    default: return in.written;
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
    const int stationUnit = mode == Mode::OneStation ? unitInHand : 0;
    if ((group < 0 || group == kCalendarIndex) && GroupUsable(view, kCalendarIndex))
        for (const auto& [code, word] : kCalendarWords)
            writes[{stationUnit, code}] = static_cast<int>(word);
    if ((group < 0 || group == kMemoryInitIndex) && GroupUsable(view, kMemoryInitIndex))
        writes[{stationUnit, SI::Initialize_Unit_Memory}] = 1;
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
