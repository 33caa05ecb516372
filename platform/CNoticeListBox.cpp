#include "platform/CNoticeListBox.h"

#include "platform/AppFont.h"
#include "platform/LocalizedMessageBox.h"
#include "platform/MsgBoxTypes.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Of the screen's work area the list takes at most this part, the rest
// being the text, the button and the frame.
constexpr double kListShareOfHeight = 0.6;
constexpr double kListShareOfWidth = 0.8;
constexpr int kMinListLines = 3;

QRect WorkArea(const QWidget* window)
{
    const QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// Room for every line, up to the share of the work area; beyond it the
// list scrolls.
QSize ListSize(const QPlainTextEdit& list, const QStringList& items, const QRect& area)
{
    const QFontMetrics metrics(list.font());
    int widest = 0;
    for (const QString& item : items)
        widest = std::max(widest, metrics.horizontalAdvance(item));
    const int chrome = 2 * list.frameWidth() + 2 * static_cast<int>(list.document()->documentMargin());
    const int lines = std::max(kMinListLines, static_cast<int>(items.size()));
    const int width = widest + chrome + list.verticalScrollBar()->sizeHint().width();
    const int height = lines * metrics.lineSpacing() + chrome + list.horizontalScrollBar()->sizeHint().height();
    return {std::min(width, static_cast<int>(area.width() * kListShareOfWidth)),
            std::min(height, static_cast<int>(area.height() * kListShareOfHeight))};
}

} // namespace

CNoticeListBox::~CNoticeListBox()
{
    Close();
}

void CNoticeListBox::Show(const QString& text, const QStringList& items, const QString& caption, QWidget* window)
{
    Close();
    auto* box = new QDialog(window);
    box->setWindowTitle(caption);
    box->setWindowModality(Qt::NonModal);
    box->setFont(AppFont());
    auto* layout = new QVBoxLayout(box);
    auto* label = new QLabel(text, box);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* list = new QPlainTextEdit(box);
    list->setReadOnly(true);
    list->setLineWrapMode(QPlainTextEdit::NoWrap);
    list->setPlainText(items.join(u'\n'));
    list->setFixedSize(ListSize(*list, items, WorkArea(window)));
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(box);
    QPushButton* ok = buttons->addButton(LoadMsgBoxButtonText(IDOK), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, box, &QDialog::accept);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    QObject::connect(box, &QDialog::finished, box, &QObject::deleteLater);
    m_box = box;
    m_list = list;
    box->show();
}

void CNoticeListBox::Close()
{
    delete m_box.data();
}

bool CNoticeListBox::IsShown() const
{
    return m_box && m_box->isVisible();
}

QDialog* CNoticeListBox::Box() const
{
    return IsShown() ? m_box.data() : nullptr;
}

QPlainTextEdit* CNoticeListBox::List() const
{
    return IsShown() ? m_list.data() : nullptr;
}
