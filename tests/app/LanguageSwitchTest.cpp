#include "DemoProgram.h"

#include "app/CChildFrame.h"
#include "model/ViewKinds.h"
#include "platform/CResources.h"
#include "platform/DialogResources.h"
#include "settings/SetTermIds.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTabBar>

// A language switch while views are open: each open view speaks the new
// language as a view opened after the switch does, every text of it, and
// nothing is left in the language before.

namespace {

constexpr int kJapaneseCommand = 32833;

struct Language {
    const char* name;
    int index;
};
constexpr Language kSwitchLanguages[] = {{"Japanese", 0}, {"English", 1}, {"Chinese", 2}, {"Korean", 3}};

// Every text a view shows the user, in the order of its widgets: its title,
// captions of labels, buttons and group boxes, page names, the entries of
// its choices and the titles of its lists. What the user typed or the
// meters hold is the same in every language and is left out.
QStringList TextsOf(const QWidget* view)
{
    QStringList texts{view->windowTitle()};
    for (const QWidget* widget : view->findChildren<QWidget*>()) {
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            texts << label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            texts << button->text();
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
    }
    return texts;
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
};

struct ViewCommand {
    const char* name;
    ViewKind kind;
    int command;
};
constexpr ViewCommand kViews[] = {
    {"terminal settings", ViewKind::SetTerm, 32797}, {"log", ViewKind::Log, 32800},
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
        const QStringList expected = TextsOf(fresh);
        EXPECT_NE(before[view.kind], expected) << view.name << ": the two languages read alike";
        ASSERT_EQ(switched[view.kind].size(), expected.size()) << view.name;
        for (qsizetype i = 0; i < expected.size(); ++i)
            EXPECT_EQ(switched[view.kind][i].toStdString(), expected[i].toStdString())
                << view.name << " in " << target.name << ", text " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(FourLanguages, LanguageSwitch, ::testing::ValuesIn(kSwitchLanguages),
                         [](const auto& info) { return std::string(info.param.name); });
