/*
 * Walks the controls of a window and compares the room each text needs with the room its control
 * has. FindCutTexts starts CheckControls, which picks a check by widget type and descends into
 * plain panels. The checks measure with the control's own font and style and pass their numbers to
 * Add, which records just the texts that do not fit. DescribeCutTexts turns that list into
 * readable lines.
 */
#include "support/CaptionFit.h"

#include "graphs/csvwindow/CCsvRowList.h"
#include "platform/DialogResources.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>

#include <cmath>
#include <algorithm>
#include <climits>

namespace {

// Windows marks a mnemonic with "&"; it takes no room where it is drawn.
QString ShownText(const QString& text)
{
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The character after "&" is copied unseen, so "&Open" gives "Open" and "&&" gives one
        // "&". A "&" at the very end has nothing to mark and stays.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

QString Name(const QWidget* control)
{
    const int id = GetDlgCtrlID(control);
    const QString cls = QString::fromLatin1(control->metaObject()->className());
    // Controls without an id are told apart by class name alone.
    return id == kNoControlId ? cls : QStringLiteral("%1 %2").arg(id).arg(cls);
}

// Explicit line breaks split the text, and the longest line decides the width; the lines are not
// added up.
int WidestLine(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

void Add(std::vector<CutText>& cuts, const QString& control, const QString& text, int needed, int available)
{
    // An exact fit is not a cut. Both numbers must be in the same unit, whichever the caller uses.
    if (needed > available)
        cuts.push_back({control, text, needed, available});
}

void CheckLabel(const QLabel* label, std::vector<CutText>& cuts)
{
    // Rich text holds markup that is not drawn, so its plain width would mean nothing.
    if (label->text().isEmpty() || label->textFormat() == Qt::RichText)
        return;
    // QLabel treats "&" as a mnemonic only when it has a buddy; without one the character is drawn
    // and takes room.
    const QString text = label->buddy() ? ShownText(label->text()) : label->text();
    // contentsRect already leaves out the frame, but the label's margin must still be taken off
    // each side.
    const QRect room = label->contentsRect().marginsRemoved(QMargins(label->margin(), label->margin(),
                                                                     label->margin(), label->margin()));
    const QFontMetrics metrics(label->font());
    if (!label->wordWrap()) {
        Add(cuts, Name(label), text, WidestLine(metrics, text), room.width());
        return;
    }
    // Wrapped, a word that is wider than the label still runs past its edge,
    // and the lines must fit its height.
    const QRect wrapped = metrics.boundingRect(QRect(0, 0, room.width(), INT_MAX / 2),
                                               Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    Add(cuts, Name(label), text, wrapped.width(), room.width());
    // A label one font-height tall holds one line: the last line may end a
    // little below it by the line's rounding.
    const int lineHeight = metrics.lineSpacing();
    // Rounds to the nearest whole line: with a line height of 16, a wrapped height of 45 gives (45
    // + 8) / 16 = 3 lines.
    const int lines = (wrapped.height() + lineHeight / 2) / lineHeight;
    // A line counts as fitting when at most a quarter of it is missing. With a line height of 16,
    // a room of 28 gives 32 / 16 = 2 lines and a room of 27 gives 1. The floor of 1 lets a very
    // low label still hold a single line.
    const int roomLines = std::max(1, (room.height() + lineHeight / 4) / lineHeight);
    // The "(lines)" suffix tells that needed and available count lines here, not pixels.
    Add(cuts, Name(label) + QStringLiteral(" (lines)"), text, lines, roomLines);
}

// Buttons draw their text in the contents rectangle that the style gives
// them: inside a push button's frame, right of a check box's or radio
// button's indicator. A pixel is kept on either side of the text.
constexpr int kTextPadding = 2;

void CheckButton(const QAbstractButton* button, std::vector<CutText>& cuts)
{
    const QString text = ShownText(button->text());
    if (text.isEmpty())
        return;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    // The rectangle must match the button's kind, since a check box or radio button loses room to
    // its indicator; other buttons are measured as push buttons.
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(button))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(button))
        contents = QStyle::SE_RadioButtonContents;
    const QStyle* style = button->style();
    const QRect room = style->subElementRect(contents, &option, button);
    int needed = WidestLine(button->fontMetrics(), text) + kTextPadding;
    if (!button->icon().isNull())
        needed += button->iconSize().width() + style->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
    // Adds what the style takes on both sides and compares with the full width. QRect::right() is
    // the last pixel inside, hence the -1: in an 80 pixel button with contents from 4 to 75, the
    // right side takes 80 - 75 - 1 = 4, so a text needing 70 takes 78 and fits.
    Add(cuts, Name(button), text, room.left() + needed + (button->width() - room.right() - 1), button->width());
}

void CheckGroupBox(const QGroupBox* box, std::vector<CutText>& cuts)
{
    if (box->title().isEmpty())
        return;
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    option.textAlignment = box->alignment();
    option.lineWidth = 1;
    // The style places the title, so its indent counts as well: a title ending at pixel 107 needs
    // 108 pixels of the box.
    const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    Add(cuts, Name(box), ShownText(box->title()), label.right() + 1, box->width());
}

// Each shown column's header, and each cell, must fit the column; gridLine:
// the grid line's width, which a cell draws inside of.
void CheckTable(const QAbstractItemView* table, const QHeaderView* header, int gridLine, std::vector<CutText>& cuts)
{
    const QAbstractItemModel* model = table->model();
    if (!model || !header)
        return;
    const QFontMetrics metrics(table->font());
    const QFontMetricsF exact(table->font());
    // Item views keep the focus frame margin plus one pixel on both sides of a cell's text; a
    // margin of 2 gives 2 * (2 + 1) = 6.
    const int cellMargin = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
    for (int column = 0; column < model->columnCount(); ++column) {
        // A column that is hidden or has no width shows no text, so nothing in it can be cut.
        if (header->isSectionHidden(column) || header->sectionSize(column) == 0)
            continue;
        const int width = header->sectionSize(column);
        const QString title = model->headerData(column, Qt::Horizontal).toString();
        // sectionSizeHint includes the header's own margins, so no cell margin is added.
        if (header->isVisible() && !title.isEmpty())
            Add(cuts, QStringLiteral("%1 header %2").arg(Name(table)).arg(column), title,
                header->sectionSizeHint(column), width);
        // Goes through the model and not the visible area, so rows scrolled out of view are
        // measured too.
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, column);
            const QString text = model->data(index).toString();
            if (text.isEmpty())
                continue;
            // The view elides by the text's exact width, not a rounded one.
            int needed = static_cast<int>(std::ceil(exact.horizontalAdvance(text))) + cellMargin + gridLine;
            // An icon shares the cell with the text. Where the view sets no icon size, the font
            // height is used for its width.
            if (!model->data(index, Qt::DecorationRole).isNull())
                needed += table->iconSize().isValid() ? table->iconSize().width() : metrics.height();
            Add(cuts, QStringLiteral("%1 row %2 column %3").arg(Name(table)).arg(row).arg(column), text, needed,
                width);
        }
    }
}

} // namespace

namespace {

// Widgets whose insides are their own business.
bool IsComposite(const QWidget* widget)
{
    // Table views and CCsvRowList must be tested before this is asked, because item views are
    // scroll areas too and would be skipped.
    return widget->inherits("QAbstractScrollArea") || widget->inherits("QComboBox")
        || widget->inherits("QAbstractSpinBox") || widget->inherits("QTabWidget") || widget->inherits("QTabBar")
        || widget->inherits("QLineEdit") || widget->inherits("QProgressBar");
}

// The window stays the same through the recursion while host moves down, so visibility is judged
// against the whole chain of parents. isVisibleTo also works for a window that has not been shown
// itself. A group box has its title measured, but its children are not entered.
void CheckControls(const QWidget* window, const QWidget* host, std::vector<CutText>& cuts)
{
    for (QObject* child : host->children()) {
        const auto* control = qobject_cast<const QWidget*>(child);
        if (!control || control->isWindow() || !control->isVisibleTo(window))
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(control))
            CheckLabel(label, cuts);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(control))
            CheckButton(button, cuts);
        else if (const auto* box = qobject_cast<const QGroupBox*>(control))
            CheckGroupBox(box, cuts);
        else if (const auto* table = qobject_cast<const QTableView*>(control))
            CheckTable(table, table->horizontalHeader(), table->showGrid() ? 1 : 0, cuts);
        else if (const auto* rows = qobject_cast<const CCsvRowList*>(control))
            CheckTable(rows, rows->Header(), 1, cuts);
        else if (!IsComposite(control))
            // A page or panel of the window holds controls of its own.
            CheckControls(window, control, cuts);
    }
}

} // namespace

std::vector<CutText> FindCutTexts(const QWidget* window)
{
    std::vector<CutText> cuts;
    if (window)
        CheckControls(window, window, cuts);
    return cuts;
}

QString DescribeCutTexts(const std::vector<CutText>& cuts)
{
    QString out;
    for (const CutText& cut : cuts)
        out += QStringLiteral("  %1 \"%2\": needs %3 px, has %4\n")
                   .arg(cut.control, cut.text)
                   .arg(cut.needed)
                   .arg(cut.available);
    return out;
}
