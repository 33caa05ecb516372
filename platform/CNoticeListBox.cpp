#include "platform/CNoticeListBox.h"

#include "platform/AppFont.h"
#include "platform/LocalizedMessageBox.h"
#include "platform/MsgBoxTypes.h"

#include <QAbstractTextDocumentLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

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
// list scrolls, and only then shows the bar to scroll it by.
void FitList(QPlainTextEdit& list, const QStringList& items, const QRect& area)
{
    const QFontMetrics metrics(list.font());
    int widest = 0;
    for (const QString& item : items)
        widest = std::max(widest, metrics.horizontalAdvance(item));
    const int chrome = 2 * list.frameWidth() + 2 * static_cast<int>(list.document()->documentMargin());
    const int lines = std::max(kMinListLines, static_cast<int>(items.size()));
    const int scrollBar = list.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list);
    // A character to spare: the editor keeps room for its cursor at a line's end.
    const int width = widest + chrome + metrics.averageCharWidth();
    // A line of the list as the editor lays it out, which may be more than
    // the font's line spacing; the editor scrolls unless the last line has
    // room to spare, so half a line more.
    const QTextBlock first = list.document()->firstBlock();
    const qreal lineHeight = std::max(QFontMetricsF(list.font()).lineSpacing(),
                                      list.document()->documentLayout()->blockBoundingRect(first).height());
    const int height = static_cast<int>(std::ceil((lines + 0.5) * lineHeight)) + chrome;
    const int maxWidth = static_cast<int>(area.width() * kListShareOfWidth);
    const int maxHeight = static_cast<int>(area.height() * kListShareOfHeight);
    const bool across = width + scrollBar > maxWidth;
    const bool down = height + scrollBar > maxHeight;
    list.setHorizontalScrollBarPolicy(across ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    list.setVerticalScrollBarPolicy(down ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    list.setFixedSize(std::min(width + (down ? scrollBar : 0), maxWidth),
                      std::min(height + (across ? scrollBar : 0), maxHeight));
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
    FitList(*list, items, WorkArea(window));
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
