/*
 * Builds Qt menus, tool bars and shortcuts from the tables of the current resources. Menu and tool
 * bar commands carry their id on the QAction, where CommandId and FindCommandAction read it back;
 * shortcuts pass theirs straight to a callback. Reloading a bar or an accelerator table removes
 * the old content before the new table is looked up, so a missing table leaves none of the old
 * entries or keys in place.
 */
#include "platform/MenuResources.h"

#include "platform/CResources.h"

#include <QAction>
#include <QFile>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QToolBar>

namespace {

// CommandId reads this property and not data(), so an action made elsewhere that uses data() for
// its own purpose does not pass for a command.
constexpr const char* kCommandProperty = "commandId";

void TagCommand(QAction* action, int id)
{
    action->setData(id);
    action->setProperty(kCommandProperty, id);
}

// The string with a command's id holds its status text, and after "\n" its
// tool tip.
QString StatusTextOf(const QString& prompt)
{
    return prompt.section(QLatin1Char('\n'), 0, 0);
}

QString ToolTipOf(const QString& prompt)
{
    // A prompt without "\n" has no second section, which gives an empty tool tip.
    return prompt.section(QLatin1Char('\n'), 1, 1);
}

QAction* MakeCommand(const MenuItemResource& item, QObject* parent)
{
    auto* action = new QAction(item.text, parent);
    TagCommand(action, item.id);
    // The main window's status bar shows it while the entry is highlighted.
    action->setStatusTip(StatusTextOf(CResources::Current()->String(item.id)));
    action->setEnabled(!item.grayed);
    if (item.checked)
        SetCommandChecked(action, true);
    // Windows keeps a check mark where the program put it; Qt would toggle a
    // checkable action on every click, so the mark is put back at once.
    QObject::connect(action, &QAction::triggered, action, [action](bool checked) {
        // Qt has already toggled the action when triggered arrives, so the negated value is the
        // mark from before the click. setChecked does not emit triggered, so this cannot call
        // itself. Slots run in the order of connection, so handlers connected later see the
        // restored mark.
        if (action->isCheckable())
            action->setChecked(!checked);
    });
    return action;
}

void FillMenu(QWidget* menu, const std::vector<MenuItemResource>& items)
{
    // Takes a plain QWidget so that the same code fills a menu bar, a menu and, by recursion, each
    // popup. What it creates gets that widget as parent, which ClearActions relies on.
    for (const MenuItemResource& item : items) {
        switch (item.kind) {
        case MenuItemResource::Kind::Separator: {
            auto* separator = new QAction(menu);
            separator->setSeparator(true);
            menu->addAction(separator);
            break;
        }
        case MenuItemResource::Kind::Popup: {
            auto* popup = new QMenu(item.text, menu);
            FillMenu(popup, item.items);
            // The popup's entry in its parent is its menuAction, so graying that grays the entry.
            popup->menuAction()->setEnabled(!item.grayed);
            menu->addAction(popup->menuAction());
            break;
        }
        case MenuItemResource::Kind::Command:
            menu->addAction(MakeCommand(item, menu));
            break;
        }
    }
}

// The entries go once control is back in the event loop: the command that
// reloads a menu may have been chosen in it, and the menu is still busy with
// that click until the command returns.
void ClearActions(QWidget* container)
{
    // A copy of the list, so removing actions inside the loop does not disturb the iteration.
    const auto actions = container->actions();
    for (QAction* action : actions) {
        container->removeAction(action);
        // A popup owns its menuAction, so the popup is deleted and the action goes with it.
        // Actions and menus with another parent are only taken out, not deleted.
        if (QMenu* sub = action->menu(); sub && sub->parent() == container)
            sub->deleteLater();
        else if (action->parent() == container)
            action->deleteLater();
    }
}

QIcon ToolBarIcon(const QString& name)
{
    // The SVG wins when both files exist.
    for (const char* suffix : {".svg", ".png"}) {
        const QString path = QStringLiteral(":/icons/") + name + QLatin1String(suffix);
        if (QFile::exists(path))
            return QIcon(path);
    }
    return {};
}

QString AcceleratorName(int tableId)
{
    return QStringLiteral("accelerators%1").arg(tableId);
}

} // namespace

bool LoadMenuBar(QMenuBar* bar, int menuId)
{
    if (!bar)
        return false;
    ClearActions(bar);
    const auto resources = CResources::Current();
    const auto* items = resources->Menu(menuId);
    if (!items)
        return false;
    FillMenu(bar, *items);
    return true;
}

QMenu* LoadMenu(int menuId, QWidget* parent)
{
    const auto resources = CResources::Current();
    // Looked up before the QMenu is made, so a missing menu leaves nothing to delete.
    const auto* items = resources->Menu(menuId);
    if (!items)
        return nullptr;
    auto* menu = new QMenu(parent);
    FillMenu(menu, *items);
    return menu;
}

QAction* FindCommandAction(const QWidget* container, int commandId)
{
    if (!container)
        return nullptr;
    for (QAction* action : container->actions()) {
        // Separators and popup entries have id 0, so a search for 0 must not match them.
        if (CommandId(action) == commandId && commandId != 0)
            return action;
        // For an action without a sub-menu this passes null, which the test at the top answers;
        // that ends the recursion.
        if (QAction* found = FindCommandAction(action->menu(), commandId))
            return found;
    }
    return nullptr;
}

int CommandId(const QAction* action)
{
    return action ? action->property(kCommandProperty).toInt() : 0;
}

void SetCommandChecked(QAction* action, bool checked)
{
    if (!action)
        return;
    // Must come first: setChecked has no effect on an action that is not checkable.
    action->setCheckable(true);
    action->setChecked(checked);
}

bool LoadToolBar(QToolBar* bar, int toolBarId)
{
    if (!bar)
        return false;
    ClearActions(bar);
    const auto resources = CResources::Current();
    const ToolBarResource* toolBar = resources->ToolBar(toolBarId);
    if (!toolBar)
        return false;
    bar->setIconSize(QSize(toolBar->buttonWidth, toolBar->buttonHeight));
    for (const ToolBarButtonResource& button : toolBar->buttons) {
        if (button.id == 0) {
            bar->addSeparator();
            continue;
        }
        const QString prompt = resources->String(button.id);
        const QString tip = ToolTipOf(prompt);
        // The tip serves as the action's text as well.
        auto* action = new QAction(ToolBarIcon(button.icon), tip, bar);
        TagCommand(action, button.id);
        action->setToolTip(tip);
        action->setStatusTip(StatusTextOf(prompt));
        bar->addAction(action);
    }
    return true;
}

bool InstallAccelerators(QWidget* window, int tableId, std::function<void(int commandId)> onCommand)
{
    if (!window)
        return false;
    const QString name = AcceleratorName(tableId);
    const auto earlier = window->findChildren<QShortcut*>(name, Qt::FindDirectChildrenOnly);
    // Deleted at once, not later: two live shortcuts with the same keys in one window would be
    // ambiguous, and Qt then does not emit activated. The name holds the table id, so keys of
    // other tables stay.
    qDeleteAll(earlier);
    const auto resources = CResources::Current();
    const auto* keys = resources->Accelerators(tableId);
    if (!keys)
        return false;
    for (const AcceleratorResource& key : *keys) {
        const QKeySequence sequence = QKeySequence::fromString(key.keys, QKeySequence::PortableText);
        // Key text that Qt cannot read as a sequence is passed over; the rest of the table still
        // works.
        if (sequence.isEmpty())
            continue;
        auto* shortcut = new QShortcut(sequence, window);
        shortcut->setObjectName(name);
        // Copied, so the shortcut does not refer to the table entry after this call.
        const int id = key.id;
        QObject::connect(shortcut, &QShortcut::activated, window, [onCommand, id] {
            if (onCommand)
                onCommand(id);
        });
    }
    return true;
}
