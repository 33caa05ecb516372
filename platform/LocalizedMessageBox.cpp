#include "platform/LocalizedMessageBox.h"

#include "platform/AppFont.h"
#include "platform/CBusyWindow.h"
#include "platform/CResources.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <vector>

int g_msgBoxButtonSet = 0;

namespace {

constexpr int kNoButtonSet = -1;
constexpr unsigned kDefButtonShift = 8;

// The captions a box without localization shows, as Qt itself labels them.
struct SystemCaption { int buttonId; const char* text; };
constexpr std::array<SystemCaption, 9> kSystemCaptions{{
    {IDOK, "OK"}, {IDCANCEL, "Cancel"}, {IDABORT, "&Abort"}, {IDRETRY, "&Retry"},
    {IDIGNORE, "&Ignore"}, {IDYES, "&Yes"}, {IDNO, "&No"}, {IDTRYAGAIN, "&Try Again"},
    {IDCONTINUE, "&Continue"},
}};

struct IconStyle { unsigned flag; QMessageBox::Icon icon; };
constexpr std::array<IconStyle, 4> kIcons{{
    {MB_ICONHAND, QMessageBox::Critical},
    {MB_ICONQUESTION, QMessageBox::Question},
    {MB_ICONEXCLAMATION, QMessageBox::Warning},
    {MB_ICONASTERISK, QMessageBox::Information},
}};

QPointer<QWidget> g_owner;

QString SystemCaptionOf(int buttonId)
{
    for (const auto& caption : kSystemCaptions)
        if (caption.buttonId == buttonId)
            return QString::fromLatin1(caption.text);
    return {};
}

QMessageBox::Icon IconOf(unsigned flags)
{
    for (const auto& style : kIcons)
        if ((flags & MB_ICONMASK) == style.flag)
            return style.icon;
    return QMessageBox::NoIcon;
}

bool SetHolds(int set, int buttonId)
{
    if (set < 0 || set >= kMsgBoxButtonSetCount)
        return false;
    for (int id : kMsgBoxButtonSets[set])
        if (id == buttonId)
            return true;
    return false;
}

QString AppTitle()
{
    const QString title = LoadResString(kAppTitleString);
    return title.isEmpty() ? CResources::BuiltIn()->String(kAppTitleString) : title;
}

// The buttons of box type (flags & MB_TYPEMASK); the types above 6 are no
// valid box and get the OK box.
const std::array<int, kMsgBoxMaxButtons>& ButtonsOf(unsigned flags)
{
    const unsigned type = flags & MB_TYPEMASK;
    return kMsgBoxButtonSets[type < kMsgBoxButtonSetCount ? type : MB_OK];
}

// The window in front when a box is asked for owns it, so that the window
// manager keeps the box over it and gives it the front back afterwards;
// without one (the program in the background, or starting) the set owner.
QWidget* BoxOwner()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return g_owner ? g_owner.data() : nullptr;
}

// Builds the box's buttons directly with the captions that the set asks for;
// a button the set does not list keeps the system caption.
int ShowMessageBox(const QString& text, unsigned flags, int captionSet)
{
    // The owner may go while the box is up (an alarm window that a check
    // closes), and takes the box with it.
    const QPointer<QWidget> owner = BoxOwner();
    const QPointer<QMessageBox> box = new QMessageBox(owner);
    box->setWindowTitle(AppTitle());
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    box->setIcon(IconOf(flags));
    if (captionSet != kNoButtonSet)
        box->setFont(AppFont());
    if ((flags & MB_MODEMASK) == MB_SYSTEMMODAL)
        box->setWindowFlag(Qt::WindowStaysOnTopHint);

    std::vector<std::pair<QPushButton*, int>> buttons;
    for (int id : ButtonsOf(flags)) {
        if (id == 0)
            break;
        const QString caption = SetHolds(captionSet, id) ? LoadMsgBoxButtonText(id) : SystemCaptionOf(id);
        // One role for all keeps the buttons in the order of the box type.
        QPushButton* button = box->addButton(caption, QMessageBox::ActionRole);
        button->setProperty("msgBoxId", id);
        buttons.emplace_back(button, id);
    }
    const std::size_t index = (flags & MB_DEFMASK) >> kDefButtonShift;
    box->setDefaultButton(buttons[index < buttons.size() ? index : 0].first);
    // Escape means Cancel; a box without one closes on Escape only when OK is
    // its single button.
    for (const auto& [button, id] : buttons)
        if (id == IDCANCEL || (buttons.size() == 1 && id == IDOK))
            box->setEscapeButton(button);

    box->exec();
    if (!box)
        return 0;
    int result = 0;
    for (const auto& [button, id] : buttons)
        if (box->clickedButton() == button)
            result = id;
    delete box.data();
    // Whatever the window manager does next, the owner has the front again.
    BringWindowToFront(owner);
    return result;
}

} // namespace

int MsgBoxButtonSet(unsigned flags)
{
    if ((flags & 6) == 6)
        return 6;
    if ((flags & 5) == 5)
        return 5;
    if ((flags & 4) != 0)
        return 4;
    if ((flags & 3) == 3)
        return 3;
    if ((flags & 2) != 0)
        return 2;
    if ((flags & 1) == 1)
        return 1;
    return 0;
}

QString LoadMsgBoxButtonText(int buttonId)
{
    for (const auto& caption : kMsgBoxButtonCaptions)
        if (caption.buttonId == buttonId)
            return LoadResString(caption.stringId);
    return {};
}

int LocalizedMessageBox(unsigned flags, const QString& text)
{
    g_msgBoxButtonSet = MsgBoxButtonSet(flags);
    return ShowMessageBox(text, flags, g_msgBoxButtonSet);
}

int LocalizedMessageBoxId(unsigned flags, int stringId)
{
    return LocalizedMessageBox(flags, LoadResString(stringId));
}

int AppMessageBox(const QString& text, unsigned flags)
{
    return ShowMessageBox(text, flags, kNoButtonSet);
}

void SetMessageBoxOwner(QWidget* owner)
{
    g_owner = owner;
}
