#include "BoxAnswer.h"
#include "DemoProgram.h"
#include "config/DialogDriver.h"
#include "support/CaptionFit.h"

#include "app/CAboutDlg.h"
#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CreateAppFont.h"
#include "app/MonitorViews.h"
#include "config/CInpCommentDlg.h"
#include "config/CSetCommDlg.h"
#include "config/CSetGroupDlg.h"
#include "config/CSetSTNoDlg.h"
#include "graphs/menu/CGTermSetupDlg.h"
#include "graphs/menu/CGraphAlarm.h"
#include "graphs/csvwindow/CGraphCsvDlg.h"
#include "graphs/csvwindow/CGraphCsvSetupDlg.h"
#include "graphs/dbwindow/CGraphDispDlg.h"
#include "graphs/setup/CGraphGroupDlg.h"
#include "graphs/menu/CGraphMenuDlg.h"
#include "graphs/setup/CGraphProgressDlg.h"
#include "graphs/setup/CGraphSTNoDlg.h"
#include "graphs/setup/CGraphSetupDlg.h"
#include "model/COrdovaApp.h"
#include "model/ViewKinds.h"
#include "platform/AppFont.h"
#include "platform/CResources.h"
#include "platform/DialogResources.h"
#include "platform/MsgBoxTypes.h"
#include "platform/FontSubstitutions.h"
#include "recorder/CFrmLog2EView.h"
#include "recorder/CSaveOptionDlg.h"
#include "recorder/LogViewContext.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>

#include <functional>
#include <map>
#include <memory>
#include <set>

// Every dialog template in every language, as the program shows it: the
// windows that set their captions, columns and layouts at run time are
// opened as the program opens them (in each of their states), the others
// are built from the template. No text may be wider than its control.

namespace {

struct ShownLanguage { const char* name; int index; };
constexpr ShownLanguage kShownLanguages[] = {{"Japanese", 0}, {"English", 1}, {"Chinese", 2}, {"Korean", 3}};

bool UseLanguage(int index)
{
    if (index == 0) {
        CResources::UseBuiltIn();
        return true;
    }
    return CResources::LoadLanguageLibrary(QLatin1String(CResources::kLanguageLibraries[index]));
}

class CaptionFit;
// Records what one window shows in one of its states.
using Check = std::function<void(const QWidget* window, const QString& state)>;
using Opener = void (*)(CaptionFit& fit, const Check& check);

class CaptionFit : public ::testing::TestWithParam<ShownLanguage>, public DemoProgram
{
protected:
    void SetUp() override
    {
        InstallFontSubstitutions();
        QFont font;
        CreateAppFont(&font, kAppFontPointSize, GetAppFontName());
        SetAppFont(font);
        ASSERT_TRUE(UseLanguage(GetParam().index));
        ASSERT_NO_FATAL_FAILURE(StartDemoProgram(GetParam().index));
        m_frame->resize(1280, 1024);
        m_frame->show();
    }
    void TearDown() override
    {
        EndDemoProgram();
        CResources::UseBuiltIn();
    }

public:
    // The view of a kind, opened in the main frame.
    QWidget* OpenView(ViewKind kind)
    {
        m_frame->OpenView(kind);
        QApplication::processEvents();
        return m_frame->ViewPointer(kind);
    }
    void CloseView(ViewKind kind) { delete m_frame->ViewFrame(kind); }

    CGraphMenuDlg* GraphMenu()
    {
        m_frame->ShowGraphMenu();
        return m_frame->m_pGraphMenuDlg;
    }

};

// Chooses an entry of a combo box as a person does.
void Choose(QComboBox* combo, int index)
{
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    QApplication::processEvents();
}

// Checks the window in each entry of one of its combo boxes and, where a
// QZ5P's unit list shows, in each of its units.
void ForEachEntry(QWidget* window, int comboId, const Check& check, const QString& what)
{
    auto* combo = GetDlgItemAs<QComboBox>(window, comboId);
    if (!combo)
        return;
    constexpr int kUnitCombo = 2137;
    auto* units = GetDlgItemAs<QComboBox>(window, kUnitCombo);
    for (int i = 0; i < combo->count(); ++i) {
        Choose(combo, i);
        const QString state = QStringLiteral("%1 %2").arg(what, combo->itemText(i));
        check(window, state);
        for (int unit = 1; units && units->isVisibleTo(window) && units->isEnabled() && unit < units->count(); ++unit) {
            Choose(units, unit);
            check(window, state + QStringLiteral(" unit ") + units->itemText(unit));
        }
    }
}

void ClickRadio(QWidget* window, int id)
{
    if (auto* radio = GetDlgItemAs<QRadioButton>(window, id))
        radio->click();
    QApplication::processEvents();
}

template <class Dialog>
void ShowDialog(Dialog& dialog, const Check& check, const QString& state = QString())
{
    dialog.show();
    QApplication::processEvents();
    check(&dialog, state);
}

// The monitor: every station's layout, and the QZ2E's two sizes.
void OpenMonitor(CaptionFit& fit, const Check& check)
{
    QWidget* view = fit.OpenView(ViewKind::Monitor);
    ASSERT_NE(view, nullptr);
    ForEachEntry(view, 1010, check, QStringLiteral("station"));
    auto* combo = GetDlgItemAs<QComboBox>(view, 1010);
    for (int i = 0; combo && i < combo->count(); ++i) {
        Choose(combo, i);
        if (!GetDlgItem(view, 2115)->isEnabled())
            continue;
        ClickRadio(view, 2115);
        check(view, QStringLiteral("station %1 large").arg(combo->itemText(i)));
        ClickRadio(view, 2116);
    }
    fit.CloseView(ViewKind::Monitor);
}

// A view in each entry of its station or group list. A settings view opens
// the links for some meters (a QZ5P is asked for its units): no meter
// answers here, and the link error it says is answered.
template <ViewKind kind, int comboId>
void OpenViewOverEntries(CaptionFit& fit, const Check& check)
{
    BoxAnswer linkErrors(IDOK);
    QWidget* view = fit.OpenView(kind);
    ASSERT_NE(view, nullptr);
    ForEachEntry(view, comboId, check, QStringLiteral("entry"));
    fit.CloseView(kind);
}

// The logging view: each station (its currency label and columns) in
// seconds and in minutes.
void OpenLogView(CaptionFit& fit, const Check& check)
{
    QWidget* view = fit.OpenView(ViewKind::Log);
    ASSERT_NE(view, nullptr);
    for (int unitRadio : {1844, 1845}) {
        ClickRadio(view, unitRadio);
        ForEachEntry(view, 1579, check, unitRadio == 1844 ? QStringLiteral("seconds, station")
                                                          : QStringLiteral("minutes, station"));
    }
    fit.CloseView(ViewKind::Log);
}

// The read-out view with records, whose dates and times show whole: with
// proportional digits a column that fits one date may cut another, so the
// records hold each digit in every place.
void OpenReadoutView(CaptionFit& fit, const Check& check)
{
    auto* view = dynamic_cast<CFrmLog2EView*>(fit.OpenView(ViewKind::Log2E));
    ASSERT_NE(view, nullptr);
    view->AppendRecord(QStringLiteral("26/12/14 07:00:00,12345.67,2345.67,3456.78,10.1,10.2,10.3,100.1,100.2,100.3,42"));
    for (char digit = '0'; digit <= '9'; ++digit) {
        const QString d(2, QLatin1Char(digit));
        view->AppendRecord(QStringLiteral("%1/%1/%1 %1:%1:%1,1,2,3,4,5,6,7,8,9,10").arg(d));
    }
    QApplication::processEvents();
    check(view, QString());
    fit.CloseView(ViewKind::Log2E);
}

void OpenSaveOptions(CaptionFit& fit, const Check& check)
{
    LogViewContext context(fit.m_app);
    CSaveOptionDlg dialog(context, fit.m_frame.get());
    ShowDialog(dialog, check);
}

void OpenGraphMenu(CaptionFit& fit, const Check& check)
{
    CGraphMenuDlg* menu = fit.GraphMenu();
    ASSERT_NE(menu, nullptr);
    check(menu, QString());
}

// The graph settings: both tabs with stations and with groups.
void OpenGraphSettings(CaptionFit& fit, const Check& check)
{
    CGraphMenuDlg* menu = fit.GraphMenu();
    ASSERT_NE(menu, nullptr);
    menu->OnSettingsButton();
    QPointer<CGTermSetupDlg> dialog = menu->m_pTermSetupDlg;
    ASSERT_TRUE(dialog);
    auto* tabs = GetDlgItemAs<QTabWidget>(dialog, CGTermSetupDlg::kTab);
    for (int tab = 0; tab < 2; ++tab) {
        tabs->setCurrentIndex(tab);
        for (int radio : {2507, 2508}) {
            ClickRadio(dialog, radio);
            check(dialog, QStringLiteral("tab %1, %2").arg(tab).arg(radio == 2507 ? "stations" : "groups"));
        }
    }
    delete dialog.data();
}

void OpenGraphSetup(CaptionFit& fit, const Check& check)
{
    CGraphMenuDlg* menu = fit.GraphMenu();
    ASSERT_NE(menu, nullptr);
    menu->OnGraphButton();
    QPointer<CGraphSetupDlg> dialog = menu->m_pSetupDlg;
    ASSERT_TRUE(dialog);
    for (int kind = 2520; kind <= 2524; ++kind) {
        ClickRadio(dialog, kind);
        check(dialog, QStringLiteral("kind %1").arg(kind));
    }
    delete dialog.data();
}

void OpenStationPicker(CaptionFit& fit, const Check& check)
{
    CGraphSTNoDlg dialog(fit.m_app, fit.m_frame.get());
    ShowDialog(dialog, check);
}

void OpenGroupPicker(CaptionFit& fit, const Check& check)
{
    CGraphMenuDlg* menu = fit.GraphMenu();
    ASSERT_NE(menu, nullptr);
    CGraphGroupDlg dialog(fit.m_app, *menu->m_pConfig, fit.m_frame.get());
    ShowDialog(dialog, check);
}

// The database graph window with a graph of every kind.
void OpenDatabaseGraph(CaptionFit& fit, const Check& check)
{
    CGraphMenuDlg* menu = fit.GraphMenu();
    ASSERT_NE(menu, nullptr);
    auto* window = dynamic_cast<CGraphDispDlg*>(fit.m_frame->ShowGraphWindow());
    ASSERT_NE(window, nullptr);
    for (int kind = 0; kind <= 4; ++kind) {
        GraphRequest request;
        request.terminals = {1};
        request.kind = kind;
        request.firstDate = QDate::currentDate();
        request.secondDate = QDate::currentDate();
        window->InitGraphs(menu->m_pConfig.get(), menu->m_pExcel.get(), request);
        QApplication::processEvents();
        check(window, QStringLiteral("kind %1").arg(kind));
    }
    fit.m_frame->CloseGraphWindows();
}

void OpenCsvGraph(CaptionFit& fit, const Check& check)
{
    CGraphMenuDlg* menu = fit.GraphMenu();
    ASSERT_NE(menu, nullptr);
    menu->OnCsvGraphButton();
    QApplication::processEvents();
    auto* window = dynamic_cast<CGraphCsvDlg*>(fit.m_frame->CsvGraphWindow());
    ASSERT_NE(window, nullptr);
    check(window, QString());
    // A log read: its column titles in the list (a file of another
    // language's code page reads garbled, and then names no item).
    DialogDriver::MessageOf(
        [window] { window->ReadCsvFile(QStringLiteral(ORDOVA_CSV_TEST_DATA "/No05_20240301003000.csv")); });
    QApplication::processEvents();
    check(window, QStringLiteral("with a log"));
    fit.m_frame->CloseGraphWindows();
}

void OpenCsvGraphSettings(CaptionFit& fit, const Check& check)
{
    CGraphMenuDlg* menu = fit.GraphMenu();
    ASSERT_NE(menu, nullptr);
    CGraphCsvSetupDlg dialog(menu->m_pConfig.get(), fit.m_frame.get());
    ShowDialog(dialog, check);
}

// An alarm window paints its text from its margin on; a label of the same
// font and place stands in for it.
void CheckAlarm(const CGraphAlarm* alarm, const Check& check)
{
    QWidget standIn;
    standIn.resize(alarm->size());
    auto* text = new QLabel(alarm->m_text, &standIn);
    text->setFont(alarm->m_font);
    text->setGeometry(alarm->rect().adjusted(CGraphAlarm::kTextMargin, CGraphAlarm::kTextMargin, 0, 0));
    check(&standIn, alarm->m_text);
}

// The alarm windows: a station, a QZ5P's main unit and expansion unit, a
// group, for demand and power factor.
void OpenAlarms(CaptionFit& fit, const Check& check)
{
    CGraphMenuDlg* menu = fit.GraphMenu();
    ASSERT_NE(menu, nullptr);
    menu->ShowDemandAlarm(1);
    menu->ShowPowerFactorAlarm(3);
    menu->ShowPowerFactorAlarm(7);
    menu->ShowDemandAlarm(307);
    menu->ShowGroupDemandAlarm(1);
    QApplication::processEvents();
    for (const auto* alarms : {&menu->m_demandAlarms, &menu->m_pfAlarms})
        for (const QPointer<CGraphAlarm>& alarm : *alarms)
            if (alarm)
                CheckAlarm(alarm, check);
    for (const QPointer<CGraphAlarm>& alarm : menu->m_groupAlarms)
        if (alarm)
            CheckAlarm(alarm, check);
    delete menu;
}

void OpenProgress(CaptionFit& fit, const Check& check)
{
    CGraphProgressDlg dialog(fit.m_frame.get());
    ShowDialog(dialog, check);
}

void OpenStationNumbers(CaptionFit& fit, const Check& check)
{
    CSetSTNoDlg dialog(fit.m_app, fit.m_frame.get());
    ShowDialog(dialog, check);
}

void OpenGroupSettings(CaptionFit& fit, const Check& check)
{
    CSetGroupDlg dialog(fit.m_app, fit.m_frame.get());
    ShowDialog(dialog, check);
}

void OpenComment(CaptionFit& fit, const Check& check)
{
    CInpCommentDlg dialog(fit.m_frame.get());
    ShowDialog(dialog, check);
}

// The communication settings with each network's page.
void OpenCommSettings(CaptionFit& fit, const Check& check)
{
    CSetCommDlg dialog(fit.m_app, fit.m_frame.get());
    dialog.show();
    QApplication::processEvents();
    ForEachEntry(&dialog, 1368, check, QStringLiteral("network"));
}

void OpenConnectionStatus(CaptionFit& fit, const Check& check)
{
    ShowConnectionStatus(*fit.m_frame, fit.m_app);
    QApplication::processEvents();
    ASSERT_TRUE(fit.m_frame->m_pConnMonitorDlg);
    check(fit.m_frame->m_pConnMonitorDlg, QString());
    delete fit.m_frame->m_pConnMonitorDlg.data();
}

void OpenAbout(CaptionFit& fit, const Check& check)
{
    CAboutDlg dialog(fit.m_frame.get());
    ShowDialog(dialog, check);
}

// The windows of each template; the pages of the communication settings
// (344, 346, 363) and the group settings' page (318) open with their dialogs.
const std::map<int, Opener>& Openers()
{
    static const std::map<int, Opener> openers{
        {100, OpenAbout},
        {310, OpenMonitor},
        {314, OpenStationNumbers},
        {315, OpenGroupSettings},
        {316, OpenCommSettings},
        {318, OpenGroupSettings},
        {334, OpenConnectionStatus},
        {335, OpenViewOverEntries<ViewKind::SetTerm, 1579>},
        {337, OpenViewOverEntries<ViewKind::SetValue, 1579>},
        {339, OpenLogView},
        {341, OpenViewOverEntries<ViewKind::GMonitor, 1579>},
        {343, OpenReadoutView},
        {344, OpenCommSettings},
        {346, OpenCommSettings},
        {357, OpenComment},
        {358, OpenSaveOptions},
        {363, OpenCommSettings},
        {366, OpenCsvGraphSettings},
        {400, OpenGraphMenu},
        {406, OpenGraphSettings},
        {407, OpenGraphSetup},
        {408, OpenDatabaseGraph},
        {409, OpenCsvGraph},
        {410, OpenAlarms},
        {417, OpenProgress},
        {420, OpenStationPicker},
        {421, OpenGroupPicker},
    };
    return openers;
}

} // namespace

TEST_P(CaptionFit, EveryWindowShowsItsTextsWholeInEveryLanguage)
{
    QString report;
    const auto describe = [&report](int templateId) {
        return [&report, templateId](const QWidget* window, const QString& state) {
            const auto cuts = FindCutTexts(window);
            if (cuts.empty())
                return;
            report += QStringLiteral("template %1%2:\n").arg(templateId).arg(state.isEmpty() ? QString()
                                                                                              : QStringLiteral(", ") + state);
            report += DescribeCutTexts(cuts);
        };
    };
    std::set<Opener> opened;
    for (int id : CResources::Current()->DialogIds()) {
        const auto it = Openers().find(id);
        if (it != Openers().end() && it->second) {
            // A window that holds several templates is opened once.
            if (!opened.insert(it->second).second)
                continue;
            it->second(*this, describe(id));
            continue;
        }
        QWidget host;
        ASSERT_TRUE(CreateDialogControls(id, &host));
        describe(id)(&host, QStringLiteral("as built from its template"));
    }
    EXPECT_TRUE(report.isEmpty()) << GetParam().name << ":\n" << report.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, CaptionFit, ::testing::ValuesIn(kShownLanguages),
                         [](const ::testing::TestParamInfo<ShownLanguage>& info) { return std::string(info.param.name); });
