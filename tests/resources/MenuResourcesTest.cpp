/*
 * Checks that menus, tool bars and accelerator keys are built from numbered resources and that
 * each command keeps its id. A test loads a resource into a Qt widget, finds actions with
 * FindCommandAction and reads the ids back with CommandId. Loading again must replace what an
 * earlier load left, and an unknown id must make the load fail. The sample resources last as long
 * as the fixture object, unless a test puts another set over them.
 */
#include "SampleResources.h"

#include "platform/MenuResources.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

constexpr int kSampleMenu = 9002;
constexpr int kSampleToolBar = 9003;
constexpr int kSampleAccelerators = 9004;

class MenuResources : public ::testing::Test
{
protected:
    ScopedSampleResources m_resources{SampleLanguage::Japanese};
};

struct CommandCase { int id; const char* text; bool enabled; bool checked; };

} // namespace

TEST_F(MenuResources, MenuBarCarriesEveryCommandWithItsId)
{
    QMenuBar bar;
    ASSERT_TRUE(LoadMenuBar(&bar, kSampleMenu));
    ASSERT_EQ(bar.actions().size(), 2);
    EXPECT_EQ(bar.actions()[0]->text(), QStringLiteral("ファイル(&F)"));
    const QList<QAction*> file = bar.actions()[0]->menu()->actions();
    ASSERT_EQ(file.size(), 3);
    EXPECT_TRUE(file[1]->isSeparator());

    const CommandCase commands[] = {
        {32786, "開く", true, false},
        {57665, "終了(&X)", false, false},
        {32833, "日本語(&J)", true, true},
        {32834, "英語(&E)", true, false},
    };
    for (const auto& c : commands) {
        // The commands sit in the menus below the bar, so the search has to go down into them.
        QAction* action = FindCommandAction(&bar, c.id);
        ASSERT_NE(action, nullptr) << c.id;
        EXPECT_EQ(CommandId(action), c.id);
        EXPECT_EQ(action->data().toInt(), c.id);
        EXPECT_EQ(action->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(action->isEnabled(), c.enabled) << c.id;
        EXPECT_EQ(action->isChecked(), c.checked) << c.id;
    }
    EXPECT_EQ(FindCommandAction(&bar, 1), nullptr);
}

TEST_F(MenuResources, ChoosingACommandLeavesItsCheckMarkAlone)
{
    QMenuBar bar;
    ASSERT_TRUE(LoadMenuBar(&bar, kSampleMenu));
    int chosen = 0;
    QObject::connect(&bar, &QMenuBar::triggered, [&](QAction* action) { chosen = CommandId(action); });
    QAction* japanese = FindCommandAction(&bar, 32833);
    // Qt toggles a checkable action when it is triggered. Here the mark must stay, because it
    // shows the program's state and changes through SetCommandChecked().
    japanese->trigger();
    EXPECT_EQ(chosen, 32833);
    EXPECT_TRUE(japanese->isChecked());

    QAction* english = FindCommandAction(&bar, 32834);
    SetCommandChecked(english, true);
    SetCommandChecked(japanese, false);
    english->trigger();
    EXPECT_TRUE(english->isChecked());
    EXPECT_FALSE(japanese->isChecked());
}

TEST_F(MenuResources, ReloadingInAnotherLanguageReplacesTheEntries)
{
    QMenuBar bar;
    ASSERT_TRUE(LoadMenuBar(&bar, kSampleMenu));
    {
        ScopedSampleResources english(SampleLanguage::English);
        ASSERT_TRUE(LoadMenuBar(&bar, kSampleMenu));
        // Still two entries, not four: the second load replaced those of the first.
        ASSERT_EQ(bar.actions().size(), 2);
        EXPECT_EQ(FindCommandAction(&bar, 32786)->text(), QStringLiteral("Open"));
    }
    // The end of the inner scope brings back the built-in set, not the fixture's Japanese one. The
    // failed load still empties the bar.
    EXPECT_FALSE(LoadMenuBar(&bar, kSampleMenu));   // the built-in set lacks the sample menu
    EXPECT_TRUE(bar.actions().isEmpty());
}

TEST_F(MenuResources, PopupMenuHoldsTheTopLevelEntries)
{
    // The caller owns the returned menu, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(LoadMenu(kSampleMenu));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    QMenu* tools = menu->actions()[1]->menu();
    ASSERT_NE(tools, nullptr);
    EXPECT_NE(FindCommandAction(tools, 32834), nullptr);
    EXPECT_EQ(LoadMenu(4242), nullptr);
}

TEST_F(MenuResources, ToolBarHasItsButtonsSeparatorsAndTips)
{
    QToolBar bar;
    ASSERT_TRUE(LoadToolBar(&bar, kSampleToolBar));
    const QList<QAction*> actions = bar.actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(CommandId(actions[0]), 9101);
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(CommandId(actions[2]), 32786);
    EXPECT_EQ(actions[0]->toolTip(), QStringLiteral("通信設定"));
    EXPECT_FALSE(actions[0]->icon().isNull());
    EXPECT_TRUE(actions[2]->icon().isNull());   // no such picture: the button still works
    EXPECT_EQ(bar.iconSize(), QSize(24, 24));
    EXPECT_FALSE(LoadToolBar(&bar, 4242));
    // As with the menu bar, a failed load removes the buttons that were there.
    EXPECT_TRUE(bar.actions().isEmpty());
}

TEST_F(MenuResources, AcceleratorsCallTheirCommandsAndReplaceEarlierKeys)
{
    QWidget window;
    std::vector<int> commands;
    const auto record = [&](int id) { commands.push_back(id); };
    ASSERT_TRUE(InstallAccelerators(&window, kSampleAccelerators, record));
    // Installed twice on purpose: without replacement there would be four shortcuts. No event loop
    // runs before they are counted, so the old ones must be gone at once, not merely marked for
    // later deletion.
    ASSERT_TRUE(InstallAccelerators(&window, kSampleAccelerators, record));
    const QList<QShortcut*> shortcuts = window.findChildren<QShortcut*>();
    ASSERT_EQ(shortcuts.size(), 2);
    EXPECT_EQ(shortcuts[0]->key(), QKeySequence(QStringLiteral("Ctrl+O")));
    // Emits the signal directly, because the window is not shown and could not receive real key
    // presses.
    for (QShortcut* shortcut : shortcuts)
        emit shortcut->activated();
    EXPECT_EQ(commands, (std::vector<int>{32786, 32834}));
    EXPECT_FALSE(InstallAccelerators(&window, 4242, record));
}
