#include "BoxAnswer.h"
#include "DemoProgram.h"

#include "app/CChildFrame.h"
#include "controls/chart/CPlotrixCtrl.h"
#include "graphs/csvwindow/CGraphCsvDlg.h"
#include "graphs/csvwindow/CsvGraphCodes.h"
#include "graphs/data/GraphCodes.h"
#include "graphs/dbwindow/CGraphDispDlg.h"
#include "graphs/menu/CGTermSetupDlg.h"
#include "graphs/menu/CGraphAlarm.h"
#include "graphs/menu/CGraphMenuDlg.h"
#include "graphs/plot/CPlotrix.h"
#include "graphs/setup/CGraphSetupDlg.h"
#include "model/ViewKinds.h"
#include "platform/CAsyncMsgBox.h"
#include "platform/CResources.h"
#include "platform/DialogResources.h"
#include "platform/MsgBoxTypes.h"
#include "recorder/CFrmLogView.h"
#include "settings/SetTermIds.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

// A language switch while views are open: each open view speaks the new
// language as a view opened after the switch does, every text of it, and
// nothing is left in the language before.

namespace {

constexpr int kJapaneseCommand = 32833;
constexpr int kLogCommand = 32800;
constexpr int kLogSecondsRadio = 1844;
constexpr int kLogNoticeCaption = 3614;
constexpr int kLogNoticeText = 3615;

struct Language {
    const char* name;
    int index;
};
constexpr Language kSwitchLanguages[] = {{"Japanese", 0}, {"English", 1}, {"Chinese", 2}, {"Korean", 3}};

// What a chart shows in words: its title and comment, the titles of its
// axes, the names of its series and the labels of its rows; nothing for a
// widget that is no chart.
QStringList ChartTexts(const QWidget* widget)
{
    const auto* chart = qobject_cast<const CPlotrixCtrl*>(widget);
    if (!chart)
        return {};
    const CChartModel& model = chart->Model();
    QStringList texts{model.Written().Title, model.Written().Comment};
    for (int axis : {CPlotrix::kXAxis, CPlotrix::kLeftAxis, CPlotrix::kRightAxis})
        texts << model.AxisAt(axis).title;
    for (int column = 0; column < model.ColumnCount(); ++column)
        texts << model.Slot(column).title;
    for (const QString& label : model.RowLabels())
        texts << label;
    return texts;
}

// Every text a view shows the user, in the order of its widgets: its title
// (and its frame's), captions of labels, buttons and group boxes and the
// buttons' tips, page names, the entries of its choices, the titles and
// cells of its lists, what its charts and an alarm say. What the user typed
// or the meters hold is the same in every language and is left out.
QStringList TextsOf(const QWidget* view)
{
    QStringList texts{view->windowTitle()};
    if (const auto* frame = qobject_cast<const QMdiSubWindow*>(view->parentWidget()))
        texts << frame->windowTitle();
    if (const auto* alarm = qobject_cast<const CGraphAlarm*>(view))
        texts << alarm->m_text;
    for (QWidget* widget : view->findChildren<QWidget*>()) {
        // The windows it owns (a graph menu's alarms) are windows of their own.
        if (widget->window() != view->window())
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            texts << label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            texts << button->text() << button->toolTip();
        else if (const auto* box = qobject_cast<const QGroupBox*>(widget))
            texts << box->title();
        else if (const auto* tabs = qobject_cast<const QTabBar*>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i);
        else if (const auto* combo = qobject_cast<const QComboBox*>(widget); combo && !combo->isEditable())
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        else if (const auto* header = qobject_cast<const QHeaderView*>(widget); header && header->model())
            for (int i = 0; i < header->count(); ++i)
                texts << header->model()->headerData(i, header->orientation()).toString();
        else if (const auto* table = qobject_cast<const QTableWidget*>(widget))
            for (int row = 0; row < table->rowCount(); ++row)
                for (int column = 0; column < table->columnCount(); ++column)
                    texts << (table->item(row, column) ? table->item(row, column)->text() : QString());
        else
            texts << ChartTexts(widget);
    }
    return texts;
}

// The texts of a window after the switch are those of one opened after it,
// which differ from those before.
void ExpectReadsAsFresh(const char* window, const char* language, const QStringList& before,
                        const QStringList& switched, const QStringList& fresh)
{
    EXPECT_NE(before, fresh) << window << ": the two languages read alike";
    ASSERT_EQ(switched.size(), fresh.size()) << window;
    for (qsizetype i = 0; i < fresh.size(); ++i)
        EXPECT_EQ(switched[i].toStdString(), fresh[i].toStdString()) << window << " in " << language << ", text " << i;
}

class LanguageSwitch : public ::testing::TestWithParam<Language>, public DemoProgram
{
protected:
    void TearDown() override
    {
        EndDemoProgram();
        CResources::UseBuiltIn();
    }

    // The views in the state the test compares them in: the terminal
    // settings in setting mode for a group, so that the texts of a mode
    // and of an apply mode are among them.
    QWidget* Open(ViewKind kind, int command)
    {
        m_frame->OnCommand(command);
        QMdiSubWindow* frame = m_frame->ViewFrame(kind);
        if (!frame || !frame->widget())
            return nullptr;
        QWidget* view = frame->widget();
        if (kind == ViewKind::SetTerm) {
            for (const int id : {SetTermId::kSettingMode, SetTermId::kApplyGroup})
                if (auto* radio = GetDlgItemAs<QAbstractButton>(view, id))
                    radio->click();
        }
        return view;
    }

public:
    CGraphMenuDlg* GraphMenu()
    {
        m_frame->ShowGraphMenu();
        return m_frame->m_pGraphMenuDlg;
    }

    // The graph windows, each in a state that shows the texts it makes of
    // the language's strings itself.
    QWidget* OpenGraphMenu() { return GraphMenu(); }

    // On the stations' wiring and alarm settings.
    QWidget* OpenGraphSettings()
    {
        GraphMenu()->OnSettingsButton();
        CGTermSetupDlg* dialog = GraphMenu()->m_pTermSetupDlg;
        if (auto* tabs = dialog ? GetDlgItemAs<QTabWidget>(dialog, CGTermSetupDlg::kTab) : nullptr)
            tabs->setCurrentIndex(1);
        return dialog;
    }

    // Monthly graphs chosen.
    QWidget* OpenGraphSetup()
    {
        GraphMenu()->OnGraphButton();
        CGraphSetupDlg* dialog = GraphMenu()->m_pSetupDlg;
        if (auto* monthly = dialog ? GetDlgItemAs<QAbstractButton>(dialog, CGraphSetupDlg::kFirstKindRadio + GraphKind::Monthly)
                                   : nullptr)
            monthly->click();
        return dialog;
    }

    // Daily graphs of two stations' active energy.
    QWidget* OpenDatabaseGraph()
    {
        CGraphMenuDlg* menu = GraphMenu();
        auto* window = dynamic_cast<CGraphDispDlg*>(m_frame->ShowGraphWindow());
        if (!window)
            return nullptr;
        GraphRequest request;
        request.terminals = {1, 2};
        request.kind = GraphKind::Daily;
        request.item = GraphItem::ActiveEnergy;
        request.firstDate = QDate(2024, 5, 1);
        request.secondDate = request.firstDate;
        window->InitGraphs(menu->m_pConfig.get(), menu->m_pExcel.get(), request);
        return window;
    }

    // A logger file, whose cells it could not read it notes, with the graph
    // of its energy shown.
    QWidget* OpenCsvGraph()
    {
        GraphMenu()->OnCsvGraphButton();
        auto* window = dynamic_cast<CGraphCsvDlg*>(m_frame->CsvGraphWindow());
        if (!window)
            return nullptr;
        GetDlgItemAs<QAbstractButton>(window, CGraphCsvDlg::kFileKindRadios[kCsvRqxLog])->click();
        window->ReadCsvFile(QStringLiteral(ORDOVA_CSV_TEST_DATA "/RQX02_20240501_100000_001.csv"));
        const QList<QListWidgetItem*> energy = window->ItemList()->findItems(QStringLiteral("Energy"), Qt::MatchExactly);
        if (energy.isEmpty())
            return nullptr;
        window->ItemList()->setCurrentItem(energy.front());
        window->OnShowGraph();
        return window;
    }

    QWidget* OpenDemandAlarm()
    {
        GraphMenu()->ShowDemandAlarm(1);
        return GraphMenu()->m_demandAlarms[1];
    }

    QWidget* OpenGroupAlarm()
    {
        GraphMenu()->ShowGroupDemandAlarm(0);
        return GraphMenu()->m_groupAlarms[0];
    }
};

struct ViewCommand {
    const char* name;
    ViewKind kind;
    int command;
};
constexpr ViewCommand kViews[] = {
    {"terminal settings", ViewKind::SetTerm, 32797}, {"log", ViewKind::Log, kLogCommand},
    {"value reset", ViewKind::SetValue, 32796},      {"monitor", ViewKind::Monitor, 32798},
    {"group monitor", ViewKind::GMonitor, 32799},    {"QZ2E read-out", ViewKind::Log2E, 32791},
};

}  // namespace

TEST_P(LanguageSwitch, EveryOpenViewSpeaksTheNewLanguageAsAViewOpenedAfterTheSwitch)
{
    const Language& target = GetParam();
    // Opened in another language than the one switched to.
    ASSERT_NO_FATAL_FAILURE(StartDemoProgram(target.index == 0 ? 1 : 0));
    m_frame->show();
    for (const ViewCommand& view : kViews)
        ASSERT_NE(Open(view.kind, view.command), nullptr) << view.name;
    std::map<ViewKind, QStringList> before;
    for (const ViewCommand& view : kViews)
        before[view.kind] = TextsOf(m_frame->ViewFrame(view.kind)->widget());

    m_frame->OnCommand(kJapaneseCommand + target.index);
    ASSERT_EQ(m_app.m_language, target.index);
    std::map<ViewKind, QStringList> switched;
    for (const ViewCommand& view : kViews) {
        switched[view.kind] = TextsOf(m_frame->ViewFrame(view.kind)->widget());
        delete m_frame->ViewFrame(view.kind);
    }
    for (const ViewCommand& view : kViews) {
        const QWidget* fresh = Open(view.kind, view.command);
        ASSERT_NE(fresh, nullptr) << view.name;
        ExpectReadsAsFresh(view.name, target.name, before[view.kind], switched[view.kind], TextsOf(fresh));
    }
}

// The notice that an interval in seconds may not be kept does not make the
// user wait, so it may still be shown at a switch: it then reads as one
// shown after it.
TEST_P(LanguageSwitch, TheLoggingViewsNoticeStillShownSpeaksTheNewLanguage)
{
    const Language& target = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartDemoProgram(target.index == 0 ? 1 : 0));
    m_frame->show();
    auto* logView = qobject_cast<CFrmLogView*>(Open(ViewKind::Log, kLogCommand));
    ASSERT_NE(logView, nullptr);
    logView->OnCycleUnit(kLogSecondsRadio);
    ASSERT_NE(logView->Notice(), nullptr);
    const QString before = logView->Notice()->Text();

    m_frame->OnCommand(kJapaneseCommand + target.index);
    ASSERT_EQ(m_app.m_language, target.index);
    ASSERT_NE(logView->Notice(), nullptr);
    const QMessageBox* box = logView->Notice()->Box();
    ASSERT_NE(box, nullptr) << "the notice went at the switch";
    EXPECT_NE(box->text().toStdString(), before.toStdString());
    EXPECT_EQ(box->text().toStdString(), LoadResString(kLogNoticeText).toStdString());
    EXPECT_EQ(box->windowTitle().toStdString(), LoadResString(kLogNoticeCaption).toStdString());
}

namespace {

struct GraphWindow {
    const char* name;
    QWidget* (LanguageSwitch::*open)();
};
constexpr GraphWindow kGraphWindows[] = {
    {"graph menu", &LanguageSwitch::OpenGraphMenu},
    {"graph settings", &LanguageSwitch::OpenGraphSettings},
    {"graph display setup", &LanguageSwitch::OpenGraphSetup},
    {"database graph", &LanguageSwitch::OpenDatabaseGraph},
    {"CSV graph", &LanguageSwitch::OpenCsvGraph},
    {"station's demand alarm", &LanguageSwitch::OpenDemandAlarm},
    {"group's demand alarm", &LanguageSwitch::OpenGroupAlarm},
};

}  // namespace

// The graph windows make many of their texts themselves (a frame's title of
// the graph kind and item, a chart's titles and legend, a list's cells, the
// notes of a file, an alarm's words): after a switch each reads as one
// opened in the new language.
TEST_P(LanguageSwitch, EveryOpenGraphWindowSpeaksTheNewLanguageAsOneOpenedAfterTheSwitch)
{
    const Language& target = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartDemoProgram(target.index == 0 ? 1 : 0));
    m_frame->show();
    const BoxAnswer anyMessage(IDOK);
    std::map<std::string, QPointer<QWidget>> open;
    std::map<std::string, QStringList> before;
    for (const GraphWindow& window : kGraphWindows) {
        open[window.name] = (this->*window.open)();
        ASSERT_TRUE(open[window.name]) << window.name;
        before[window.name] = TextsOf(open[window.name]);
    }

    m_frame->OnCommand(kJapaneseCommand + target.index);
    ASSERT_EQ(m_app.m_language, target.index);
    std::map<std::string, QStringList> switched;
    for (const GraphWindow& window : kGraphWindows) {
        ASSERT_TRUE(open[window.name]) << window.name << " went at the switch";
        switched[window.name] = TextsOf(open[window.name]);
    }
    // The menu takes its windows and the graph windows with it.
    delete m_frame->m_pGraphMenuDlg.data();
    for (const GraphWindow& window : kGraphWindows) {
        const QWidget* fresh = (this->*window.open)();
        ASSERT_NE(fresh, nullptr) << window.name;
        ExpectReadsAsFresh(window.name, target.name, before[window.name], switched[window.name], TextsOf(fresh));
    }
}

INSTANTIATE_TEST_SUITE_P(FourLanguages, LanguageSwitch, ::testing::ValuesIn(kSwitchLanguages),
                         [](const auto& info) { return std::string(info.param.name); });
