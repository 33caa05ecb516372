#pragma once

#include "platform/MsgBoxTypes.h"

#include <QString>
#include <array>

class QWidget;

// Message boxes whose buttons follow the program's language and font: the
// captions come from strings 2900-2908 of the current resources, the box has
// the application font, the application title (string 128) as caption and
// the window in front as owner, which has the front again when the box closes
// (without a window in front, the owner set below). They return the id of the button that closed
// them (IDOK ... IDCONTINUE), or 0 when no button did.

inline constexpr int kMsgBoxButtonSetCount = 7;
inline constexpr int kMsgBoxMaxButtons = 3;

// The buttons of each button set (= box type 0..6) from left to right; 0 ends
// a shorter set.
inline constexpr std::array<std::array<int, kMsgBoxMaxButtons>, kMsgBoxButtonSetCount> kMsgBoxButtonSets{{
    {IDOK, 0, 0},
    {IDOK, IDCANCEL, 0},
    {IDABORT, IDRETRY, IDIGNORE},
    {IDYES, IDNO, IDCANCEL},
    {IDYES, IDNO, 0},
    {IDRETRY, IDCANCEL, 0},
    {IDCANCEL, IDTRYAGAIN, IDCONTINUE},
}};

struct MsgBoxButtonCaption { int buttonId; int stringId; };
inline constexpr std::array<MsgBoxButtonCaption, 9> kMsgBoxButtonCaptions{{
    {IDOK, 2900}, {IDCANCEL, 2901}, {IDABORT, 2902}, {IDRETRY, 2903}, {IDIGNORE, 2904},
    {IDYES, 2905}, {IDNO, 2906}, {IDTRYAGAIN, 2907}, {IDCONTINUE, 2908},
}};

// The button set of the next localized box: its buttons get the captions of
// the current resources. The localized boxes set it from their flags just
// before they are shown; it keeps its last value.
extern int g_msgBoxButtonSet;

// The button set 0..6 of a box style; only the three lowest bits count.
int MsgBoxButtonSet(unsigned flags);
// The caption of a button in the current resources; empty for an id without one.
QString LoadMsgBoxButtonText(int buttonId);

int LocalizedMessageBox(unsigned flags, const QString& text);
int LocalizedMessageBoxId(unsigned flags, int stringId);

// The plain box with Qt's own button captions and font, for the messages that
// are not localized (the communication errors, the station and group dialogs).
int AppMessageBox(const QString& text, unsigned flags = MB_OK);

// The owner of the boxes that come while no window of the program is in
// front (the main window).
void SetMessageBoxOwner(QWidget* owner);
