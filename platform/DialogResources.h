#pragma once

#include "platform/ResourceTemplates.h"

#include <QFont>
#include <QString>
#include <QWidget>
#include <functional>

// Windows built from the dialog templates of the current resources. The
// controls of a template become children of a host widget (a QDialog, or the
// QWidget of a form view or page) and are found again by their template id,
// as the rest of the program addresses them.

// Makes the widget of a CUSTOM control for its class id, or returns nullptr
// when the class is not its own. The front-panel and chart controls plug in
// here; their saved properties in the template are then set on the widget as
// Qt properties.
using CustomControlFactory = std::function<QWidget*(const QString& classId, QWidget* parent)>;
void RegisterCustomControlFactory(CustomControlFactory factory);
void ClearCustomControlFactories();

// Dialog units to pixels, by the average character width and the height of font.
QRect DialogUnitsToPixels(const QRect& rect, const QFont& font);
QSize DialogUnitsToPixels(const QSize& size, const QFont& font);

// Gives host the application font, the template's size and caption, and
// the template's controls. False, with host untouched, when the current
// resources lack the template.
bool CreateDialogControls(int templateId, QWidget* host);
void CreateDialogControls(const DialogTemplate& dialog, QWidget* host);

// The control of host with that id; nullptr when there is none.
QWidget* GetDlgItem(const QWidget* host, int id);
template <class T>
T* GetDlgItemAs(const QWidget* host, int id)
{
    return qobject_cast<T*>(GetDlgItem(host, id));
}
// The id of a control built from a template; kNoControlId for any other widget.
int GetDlgCtrlID(const QWidget* control);
// Gives a control the id by which GetDlgItem finds it: a window that
// puts a control of its own in place of one of its template's.
void SetDlgCtrlID(QWidget* control, int id);

// Texts and check marks by id, for any kind of control that has them; a
// missing id does nothing (reads give an empty text or false).
void SetDlgItemText(const QWidget* host, int id, const QString& text);
QString GetDlgItemText(const QWidget* host, int id);
void CheckDlgButton(const QWidget* host, int id, bool checked);

// Texts that follow the language. The control (or window) shows what make
// gives now, and what it gives again after each change of the current
// resources (RenewFollowedTexts), as long as nothing has set another text
// on it meanwhile. The captions of a template's controls and its window
// title follow the language from the start. SetDlgItemText sets a text
// that stays as it is.
void SetDlgItemTextFrom(const QWidget* host, int id, std::function<QString()> make);
void SetDlgItemString(const QWidget* host, int id, int stringId);
void SetWindowTitleFrom(QWidget* window, std::function<QString()> make);
void SetWindowTitleString(QWidget* window, int stringId);
// Every text of every window that follows the language is made anew from
// the current resources.
void RenewFollowedTexts();
bool IsDlgButtonChecked(const QWidget* host, int id);
