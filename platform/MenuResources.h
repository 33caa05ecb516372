#pragma once

#include <QString>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

// Menus, tool bars and accelerator tables of the current resources. Every
// command becomes a QAction whose data is its command id; a window handles
// the commands through QMenuBar::triggered, QMenu::triggered or
// QToolBar::actionTriggered and CommandId(action). A command's status text,
// shown in the main window's status bar while its entry or button is under
// the mouse, is the part before "\n" of the string with its id.

// Replaces the entries of bar by menu menuId; the old entries are deleted
// once control is back in the event loop. False, leaving bar empty, when the
// current resources lack the menu.
bool LoadMenuBar(QMenuBar* bar, int menuId);

// Menu menuId as a popup whose entries are the menu's top-level entries
// (usually one popup per entry, as for a context menu); nullptr when the
// current resources lack it. The caller owns the menu (parent may own it).
QMenu* LoadMenu(int menuId, QWidget* parent = nullptr);

// The action of a command anywhere in a menu bar, menu or tool bar and its
// sub-menus; nullptr when there is none.
QAction* FindCommandAction(const QWidget* container, int commandId);
// The command id of an action built here; 0 for any other action.
int CommandId(const QAction* action);
// Check marks as Windows menus have them: any command can carry one, and
// choosing the command does not toggle it.
void SetCommandChecked(QAction* action, bool checked);

// Replaces the buttons of bar by tool bar toolBarId (the old ones are deleted
// later, as the entries of a menu bar). A button's tool tip is
// the part after "\n" of the string with its command id, and its status tip
// the part before. False, leaving bar empty, when the resources lack it.
bool LoadToolBar(QToolBar* bar, int toolBarId);

// Makes the keys of accelerator table tableId work anywhere in window,
// calling onCommand with the command id; replaces the keys of an earlier call
// for the same table. False when the resources lack the table.
bool InstallAccelerators(QWidget* window, int tableId, std::function<void(int commandId)> onCommand);
