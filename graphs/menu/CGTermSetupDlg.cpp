/*
 * Shows the save options and the settings of stations or groups in one list, and edits them in
 * place. UpdateMode works out the mode from the tab and the radio buttons, then lays out the
 * controls and refills the list; m_rows mirrors the cells shown. A click toggles a flag or lays a
 * line edit over the cell, and StoreCellEdit must take in that edit before the mode or the clicked
 * cell changes. Edits go straight into the shared CGraphConfig: OK writes them to storage, Cancel
 * reloads over them.
 */
#include "graphs/menu/CGTermSetupDlg.h"

#include "graphs/data/CGraphConfig.h"
#include "platform/BrowseSaveFolder.h"
#include "platform/CResources.h"
#include "platform/DialogData.h"
#include "platform/DialogResources.h"
#include "platform/ListColumns.h"
#include "platform/LocalizedMessageBox.h"
#include "platform/MenuResources.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <memory>

namespace {

using Edit = CGraphSettingsTable::Edit;

constexpr int kSaveTabString = 10109;       // "保存"
constexpr int kTerminalTabString = 10110;   // "端末"
constexpr int kPfRangeString = 10217;       // "数値　0～1を入力して下さい。"
constexpr int kFileNotWrittenString = 3650;
const QString kNumberHeader = QStringLiteral("No.");

// The controls of the save options and their help, shown on tab "保存" only.
constexpr std::array<int, 12> kSaveTabControls{2509, 2510, 2511, 2512, 2513, 2514, 2515, 2518, 2527, 2528, 2529, 2530};

constexpr int kLineTypeMenu = 415;
constexpr int kFourWireCommand = 32857;
struct LineTypeCommand {
    int command;
    int lineType;
};
constexpr std::array<LineTypeCommand, 4> kLineTypeCommands{{{32851, 0}, {32853, 1}, {32855, 2}, {kFourWireCommand, 3}}};

// The cell editor lies this far right of and below the cell.
constexpr QPoint kEditorOffset(2, 1);
constexpr int kImagePixels = 16;
constexpr QRgb kGreyOverlay = 0x80A0A0A0;
constexpr int kRowPadding = 6;
constexpr int kMaxTypedLength = 64;

// A set value as it can be typed: a power factor outside 0..1 is refused
// with a word when the cell is left, not cut short while it is typed.
const QString kValuePattern = QStringLiteral(R"(\d{0,9}(\.\d*)?)");

// Flag images in the middle of their cells, which the list's own drawing
// puts at the left.
class CenteredImageDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Cells with text keep the normal drawing. With the image placed on top and no text below
        // it, the centre alignment applies to the whole cell.
        if (option->text.isEmpty() && !option->icon.isNull()) {
            option->decorationPosition = QStyleOptionViewItem::Top;
            option->decorationAlignment = Qt::AlignCenter;
        }
    }
};

QPixmap CheckImage(const QWidget* widget, bool ticked, bool grey)
{
    QPixmap image(kImagePixels, kImagePixels);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QStyleOptionButton option;
    option.rect = image.rect();
    option.palette = widget->palette();
    option.state = ticked ? QStyle::State_On : QStyle::State_Off;
    if (grey)
        option.palette.setCurrentColorGroup(QPalette::Disabled);
    else
        option.state |= QStyle::State_Enabled;
    widget->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, widget);
    // Grey for sure, whatever the style makes of a disabled box.
    if (grey) {
        // SourceAtop tints only what the style has already painted, so the transparent
        // surroundings of the box stay transparent.
        painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        painter.fillRect(image.rect(), QColor::fromRgba(kGreyOverlay));
    }
    return image;
}

// Gives -1 for a command that is no line type, which OnLineTypeMenu takes as nothing chosen.
int LineTypeOf(int command)
{
    for (const LineTypeCommand& entry : kLineTypeCommands)
        if (entry.command == command)
            return entry.lineType;
    return -1;
}

} // namespace

CGTermSetupDlg::CGTermSetupDlg(CGraphConfig& config, QWidget* parent)
    : CTemplateDialog(kTemplate, parent)
    , m_pConfig(&config)
    , m_browseFolder(BrowseSaveFolder)
{
}

QTableWidget* CGTermSetupDlg::List() const
{
    return Item<QTableWidget>(kList);
}

QLineEdit* CGTermSetupDlg::CellEditor() const
{
    return Item<QLineEdit>(kCellEditor);
}

// Built anew on each call, so that it works with the mode of that moment; do not keep one across a
// mode change.
CGraphSettingsTable CGTermSetupDlg::Table() const
{
    return CGraphSettingsTable(*m_pConfig, m_listMode);
}

void CGTermSetupDlg::OnInitDialog()
{
    if (auto* tab = Item<QTabWidget>(kTab)) {
        // The tabs are added before the signal is connected: the first addTab already changes the
        // current index, and UpdateMode would then run before the rectangles below are known.
        tab->addTab(new QWidget, QString());
        tab->addTab(new QWidget, QString());
        connect(tab, &QTabWidget::currentChanged, this, &CGTermSetupDlg::UpdateMode);
    }
    NameTabs();
    // Both rectangles are taken before the first ApplyLayout, which moves the list and computes
    // every later layout from them.
    if (QWidget* list = List())
        m_listRect = list->geometry();
    if (QWidget* options = GetDlgItem(kOptionsBox))
        m_optionsRect = options->geometry();
    // The order is the image number of a cell: 0 empty, 1 ticked, 2 grey empty, 3 grey ticked.
    // SetCell uses that number as the index.
    m_images = {QIcon(CheckImage(this, false, false)), QIcon(CheckImage(this, true, false)),
                QIcon(CheckImage(this, false, true)), QIcon(CheckImage(this, true, true))};
    if (QTableWidget* list = List()) {
        list->setItemDelegate(new CenteredImageDelegate(list));
        list->setIconSize(QSize(kImagePixels, kImagePixels));
        list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + kRowPadding);
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QTableWidget::cellClicked, this, &CGTermSetupDlg::OnListClick);
        connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& pos) {
            // The position is in viewport coordinates, which is what indexAt expects and why the
            // viewport maps it to the screen.
            const QModelIndex index = list->indexAt(pos);
            if (index.isValid())
                OnLineTypeMenu(index.row(), index.column(), list->viewport()->mapToGlobal(pos));
        });
    }
    for (const int radio : {kStationsRadio, kStationsRadio + 1})
        if (auto* button = Item<QAbstractButton>(radio))
            connect(button, &QAbstractButton::clicked, this, &CGTermSetupDlg::UpdateMode);
    if (auto* fileName = Item<QLineEdit>(kFileNameEdit))
        connect(fileName, &QLineEdit::editingFinished, this, &CGTermSetupDlg::OnFileNameEdited);
    if (auto* browse = Item<QAbstractButton>(kBrowseButton))
        connect(browse, &QAbstractButton::clicked, this, &CGTermSetupDlg::OnBrowse);
    if (auto* subfolders = Item<QAbstractButton>(kSubfoldersCheck))
        connect(subfolders, &QAbstractButton::clicked, this, &CGTermSetupDlg::OnSubfolders);
    if (QLineEdit* editor = CellEditor())
        editor->installEventFilter(this);
    // Enter moves on to the next control, which also ends a cell edit,
    // instead of pressing OK.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    SetRadioValue(this, kStationsRadio, 2, 0);
    UpdateMode();
}

void CGTermSetupDlg::NameTabs()
{
    // Does nothing until both tabs have been added.
    if (auto* tab = Item<QTabWidget>(kTab); tab && tab->count() == 2) {
        tab->setTabText(0, LoadResString(kSaveTabString));
        tab->setTabText(1, LoadResString(kTerminalTabString));
    }
}

void CGTermSetupDlg::OnLanguageChange()
{
    NameTabs();
    // Headers and cell texts are loaded while the list is filled, so a refill is what brings them
    // into the new language.
    UpdateMode();
}

void CGTermSetupDlg::UpdateMode()
{
    // By now the tab or radio button has already changed. When the open edit is refused, ShowMode
    // sets them back to the mode still in m_listMode, and the list stays as it was.
    if (!StoreCellEdit()) {
        ShowMode(m_listMode);
        return;
    }
    const auto* tab = Item<QTabWidget>(kTab);
    m_groupMode = GetRadioValue(this, kStationsRadio, 2) == 1 ? 1 : 0;
    m_listMode = GraphSettingsMode::Of(tab ? tab->currentIndex() : 0, m_groupMode == 1);
    ApplyLayout();
    FillList();
}

void CGTermSetupDlg::ApplyLayout()
{
    const bool saveTab = GraphSettingsMode::IsSaveMode(m_listMode);
    // On the terminal tab the save options are hidden and the list starts at their top left
    // corner, as tall as both together: options of 120 and a list of 200 give 320.
    if (QTableWidget* list = List())
        list->setGeometry(saveTab ? m_listRect
                                  : QRect(m_optionsRect.topLeft(),
                                          QSize(m_optionsRect.width(), m_optionsRect.height() + m_listRect.height())));
    for (const int id : kSaveTabControls)
        if (QWidget* control = GetDlgItem(id))
            control->setVisible(saveTab);
    // Set after the loop above, since the subfolder choice belongs to groups and stays hidden for
    // stations.
    if (QWidget* subfolders = GetDlgItem(kSubfoldersCheck))
        subfolders->setVisible(saveTab && m_groupMode == 1);
    if (saveTab)
        ShowFileOptions();
}

void CGTermSetupDlg::ShowFileOptions()
{
    const bool groups = m_groupMode == 1;
    SetDlgItemText(this, kFileNameEdit, groups ? m_pConfig->m_groupFileName : m_pConfig->m_stationFileName);
    SetDlgItemText(this, kFolderEdit, groups ? m_pConfig->m_groupFolder : m_pConfig->m_stationFolder);
    CheckDlgButton(this, kSubfoldersCheck, m_pConfig->m_groupSubfolders != 0);
}

void CGTermSetupDlg::FillList()
{
    QTableWidget* list = List();
    if (!list)
        return;
    list->setUpdatesEnabled(false);
    list->clear();
    const auto columns = CGraphSettingsTable::Columns(m_listMode);
    list->setColumnCount(static_cast<int>(columns.size()));
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        const GraphSettingsColumn& column = columns[static_cast<size_t>(c)];
        // A column without a header string is the number column, whose "No." is the same in all
        // languages.
        auto* header = new QTableWidgetItem(column.headerString ? LoadResString(column.headerString) : kNumberHeader);
        header->setTextAlignment(column.alignment | Qt::AlignVCenter);
        list->setHorizontalHeaderItem(c, header);
        SetListColumnWidth(list, c, column.width);
    }
    // m_rows is filled before the cells are set, because SetCell writes into it and needs the row
    // and column to exist.
    m_rows = Table().Rows();
    list->setRowCount(static_cast<int>(m_rows.size()));
    for (int r = 0; r < static_cast<int>(m_rows.size()); ++r)
        for (int c = 0; c < static_cast<int>(m_rows[static_cast<size_t>(r)].cells.size()); ++c)
            SetCell(r, c, m_rows[static_cast<size_t>(r)].cells[static_cast<size_t>(c)]);
    // Wiring texts and comments run longer than the columns in some languages.
    WidenListColumnsToCells(list);
    list->setUpdatesEnabled(true);
    // The old click position may mean another terminal or setting in the new rows, so it is
    // dropped.
    m_clickRow = -1;
    m_clickColumn = -1;
}

void CGTermSetupDlg::SetCell(int row, int column, const GraphSettingsCell& cell)
{
    QTableWidget* list = List();
    const auto columns = CGraphSettingsTable::Columns(m_listMode);
    auto* item = new QTableWidgetItem(cell.text);
    // Without the editable flag the table never opens its own editor; typing goes through the
    // dialog's line edit.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (column < static_cast<int>(columns.size()))
        item->setTextAlignment(columns[static_cast<size_t>(column)].alignment | Qt::AlignVCenter);
    if (cell.image >= 0 && cell.image < static_cast<int>(m_images.size()))
        item->setIcon(m_images[static_cast<size_t>(cell.image)]);
    // The table owns the item and deletes the one it replaces, so hold no item pointer across this
    // call.
    list->setItem(row, column, item);
    // Keeps the mirror in step after an edit, as the editor takes its starting text from m_rows.
    // When called from FillList, cell is this same element and the assignment changes nothing.
    m_rows[static_cast<size_t>(row)].cells[static_cast<size_t>(column)] = cell;
}

void CGTermSetupDlg::OnListClick(int row, int column)
{
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return;
    // Must come before the click position moves on: StoreCellEdit writes to the cell that
    // m_clickRow and m_clickColumn still name.
    if (!StoreCellEdit())
        return;
    m_clickRow = row;
    m_clickColumn = column;
    CGraphSettingsTable table = Table();
    const GraphSettingsRow& shown = m_rows[static_cast<size_t>(row)];
    // A result means that the column was a flag and has been toggled in the settings; it is the
    // image to show now.
    if (const auto image = table.ToggleFlag(shown, column))
        SetCell(row, column, {QString(), *image});
    const Edit edit = table.EditOf(shown, column);
    if (edit != Edit::None && List()->isEnabled())
        OpenCellEditor(row, column, edit);
    else
        HideCellEditor();
}

void CGTermSetupDlg::OpenCellEditor(int row, int column, Edit edit)
{
    QLineEdit* editor = CellEditor();
    QTableWidget* list = List();
    if (!editor || !list)
        return;
    m_clickRow = row;
    m_clickColumn = column;
    const bool value = edit == Edit::PowerFactorLimit || edit == Edit::DemandLimit;
    // A line edit does not delete its old validator when it gets another, so without this they
    // would pile up as its children.
    delete editor->validator();
    // While typing, a value may have up to nine digits before the point: "0.95", ".5" and an empty
    // field pass, a minus sign does not. Other columns take free text.
    editor->setValidator(value ? new QRegularExpressionValidator(QRegularExpression(kValuePattern), editor) : nullptr);
    editor->setMaxLength(kMaxTypedLength);
    editor->setText(m_rows[static_cast<size_t>(row)].cells[static_cast<size_t>(column)].text);
    // Scrolling comes first, as it moves the cell whose rectangle is read next.
    list->scrollToItem(list->item(row, column));
    const QRect cell = list->visualItemRect(list->item(row, column));
    // The rectangle is relative to the list's viewport, but the editor is placed in the dialog's
    // coordinates, hence the mapping.
    editor->setGeometry(QRect(list->viewport()->mapTo(this, cell.topLeft()) + kEditorOffset, cell.size()));
    editor->show();
    editor->raise();
    editor->selectAll();
    editor->setFocus(Qt::OtherFocusReason);
}

void CGTermSetupDlg::HideCellEditor()
{
    if (QLineEdit* editor = CellEditor())
        editor->hide();
}

// Returns true when no edit is open or the open one has been dealt with. False means the edit is
// refused and the caller must stop, leaving mode, selection and settings as they are.
bool CGTermSetupDlg::StoreCellEdit()
{
    QLineEdit* editor = CellEditor();
    if (!editor || !editor->isVisible())
        return true;
    // Applies once the refused edit has been reopened: until the queued call in RefusePowerFactor
    // has run, further attempts are turned away, so one mistake does not bring up a second
    // message.
    if (m_refusing)
        return false;
    const QString text = editor->text();
    editor->hide();  // before the store: hiding takes the focus away, which calls here again
    if (m_clickRow < 0 || m_clickRow >= static_cast<int>(m_rows.size()))
        return true;
    CGraphSettingsTable table = Table();
    const GraphSettingsRow& row = m_rows[static_cast<size_t>(m_clickRow)];
    // Checked before StoreEdit, so a typed 1.2 never reaches the settings, while 0.95 goes on to
    // be stored.
    if (table.EditOf(row, m_clickColumn) == Edit::PowerFactorLimit && !CGraphSettingsTable::IsPowerFactorInRange(text)) {
        RefusePowerFactor(text);
        return false;
    }
    // The cell shows the text that StoreEdit returns, which need not be the text as typed; without
    // a result the cell stays as it was.
    if (const auto shown = table.StoreEdit(row, m_clickColumn, text))
        SetCell(m_clickRow, m_clickColumn, {*shown});
    return true;
}

// A power factor outside 0..1 is said so, and the editor comes back with
// what was typed, selected, so that it can be put right; nothing is stored.
void CGTermSetupDlg::RefusePowerFactor(const QString& text)
{
    m_refusing = true;
    LocalizedMessageBoxId(MB_OK | MB_ICONEXCLAMATION, kPfRangeString);
    // This fills the editor with the stored value from m_rows, so the refused text has to be put
    // in afterwards.
    OpenCellEditor(m_clickRow, m_clickColumn, Edit::PowerFactorLimit);
    if (QLineEdit* editor = CellEditor())
        editor->setText(text);
    // What the same click or key does once the message is answered goes by,
    // and so does the focus that the closing message hands back elsewhere.
    QTimer::singleShot(0, this, [this] {
        // Runs from the event loop, after the events of the closing message. As this is the
        // timer's context object, the call is dropped if the dialog is destroyed first.
        m_refusing = false;
        if (QLineEdit* editor = CellEditor(); editor && editor->isVisible()) {
            editor->setFocus(Qt::OtherFocusReason);
            editor->selectAll();
        }
    });
}

// The tab and the stations or groups choice of a mode, without acting on them.
void CGTermSetupDlg::ShowMode(int listMode)
{
    if (auto* tab = Item<QTabWidget>(kTab)) {
        // Without the blocker, changing the tab would call UpdateMode, which is itself the caller
        // here.
        const QSignalBlocker blocker(tab);
        tab->setCurrentIndex(GraphSettingsMode::IsSaveMode(listMode) ? 0 : 1);
    }
    SetRadioValue(this, kStationsRadio, 2, GraphSettingsMode::IsGroupMode(listMode) ? 1 : 0);
}

void CGTermSetupDlg::OnLineTypeMenu(int row, int column, const QPoint& globalPos)
{
    CGraphSettingsTable table = Table();
    if (!table.HasLineTypeMenu(column) || row < 0 || row >= static_cast<int>(m_rows.size()))
        return;
    if (!StoreCellEdit())
        return;
    // The loaded menu bar is owned here and deleted on return; popup is a submenu inside it and
    // must not be deleted separately.
    const std::unique_ptr<QMenu> menu(LoadMenu(kLineTypeMenu));
    QMenu* popup = menu && !menu->actions().isEmpty() ? menu->actions().first()->menu() : nullptr;
    if (!popup)
        return;
    // A copy, not a reference: the menu runs its own event loop, in which an activation of the
    // dialog can refill m_rows.
    const GraphSettingsRow shown = m_rows[static_cast<size_t>(row)];
    if (!table.OffersFourWire(shown))
        if (QAction* fourWire = FindCommandAction(popup, kFourWireCommand))
            popup->removeAction(fourWire);
    // The dialog can also be destroyed while the menu is open, so self is tested before any member
    // is used again.
    const QPointer<CGTermSetupDlg> self(this);
    const QAction* chosen = popup->exec(globalPos);
    if (!self || !chosen || LineTypeOf(CommandId(chosen)) < 0)
        return;
    table.SetLineType(shown, LineTypeOf(CommandId(chosen)));
    FillList();
}

void CGTermSetupDlg::OnFileNameEdited()
{
    // OnOK calls this on either tab; on the terminal tab the name field is hidden and not read.
    if (!GraphSettingsMode::IsSaveMode(m_listMode))
        return;
    const QString clean = CleanFileNamePattern(GetDlgItemText(this, kFileNameEdit));
    (m_groupMode == 1 ? m_pConfig->m_groupFileName : m_pConfig->m_stationFileName) = clean;
    // The field is written back so that it shows the name as stored, after cleaning.
    SetDlgItemText(this, kFileNameEdit, clean);
}

void CGTermSetupDlg::OnBrowse()
{
    const QString folder = m_browseFolder ? m_browseFolder(this) : QString();
    // An empty result means that no folder was chosen, and the old one stays.
    if (folder.isEmpty())
        return;
    SetDlgItemText(this, kFolderEdit, folder);
    (m_groupMode == 1 ? m_pConfig->m_groupFolder : m_pConfig->m_stationFolder) = folder;
}

void CGTermSetupDlg::OnSubfolders()
{
    m_pConfig->m_groupSubfolders = IsDlgButtonChecked(this, kSubfoldersCheck) ? 1 : 0;
}

// Opens the editor on a power-factor set value that the file brought in
// out of range, so that it is put right before anything is written.
void CGTermSetupDlg::OpenPowerFactorLimit(int terminal)
{
    // If the tab changes, UpdateMode already runs here with the old radio choice. The explicit
    // call below is still needed, as setting the radio buttons does not count as a click.
    if (auto* tab = Item<QTabWidget>(kTab))
        tab->setCurrentIndex(1);
    SetRadioValue(this, kStationsRadio, 2, 0);
    UpdateMode();
    constexpr int kPfLimitColumn = 7;
    // The rows are those that UpdateMode has just filled for the stations list. A terminal that is
    // not among them opens no editor.
    for (int r = 0; r < static_cast<int>(m_rows.size()); ++r)
        if (m_rows[static_cast<size_t>(r)].terminal == terminal)
            OpenCellEditor(r, kPfLimitColumn, Edit::PowerFactorLimit);
}

// The checks run from the open cell to the whole configuration, and each failure returns with the
// dialog still open. Nothing is written until all of them have passed.
void CGTermSetupDlg::OnOK()
{
    if (!StoreCellEdit())
        return;
    // Takes over a file name still being typed, for which editingFinished may not have been sent.
    OnFileNameEdited();
    const QString missing = MissingGraphSetting(*m_pConfig);
    if (!missing.isEmpty()) {
        AppMessageBox(missing, MB_OK);
        return;
    }
    if (const auto terminal = PowerFactorLimitOutOfRange(*m_pConfig)) {
        LocalizedMessageBoxId(MB_OK | MB_ICONEXCLAMATION, kPfRangeString);
        OpenPowerFactorLimit(*terminal);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The saves run in this order and stop at the first failure; the later ones are then not
    // tried, and what an earlier one wrote is not taken back.
    const bool saved = m_pConfig->SaveFileOptions() && m_pConfig->SaveTerminals() && m_pConfig->SaveGroups();
    QApplication::restoreOverrideCursor();
    if (!saved) {
        // The edits stay in the dialog, so that OK can be pressed again.
        AppMessageBox(LoadResString(kFileNotWrittenString), MB_OK | MB_ICONHAND);
        return;
    }
    hide();
    // The dialog deletes itself once control is back in the event loop, so it must have been
    // created with new, and the caller must not delete it as well.
    deleteLater();
}

void CGTermSetupDlg::OnCancel()
{
    // Hidden first, so that the loss of focus finds no visible editor and stores nothing. The
    // reload is needed because earlier edits are already in the configuration.
    HideCellEditor();
    ReloadGraphSettings(*m_pConfig);
    hide();
    deleteLater();
}

bool CGTermSetupDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == CellEditor() && event->type() == QEvent::FocusOut) {
        // The result can be ignored, as a refused edit reopens its editor by itself. Returning
        // false lets the line edit handle the loss of focus too.
        StoreCellEdit();
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The Tab passes through this filter as well, but is no Enter and so goes on to the
            // control. Returning true keeps the original key from the default button.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, key->modifiers());
            QApplication::sendEvent(watched, &tab);
            return true;
        }
    }
    return CTemplateDialog::eventFilter(watched, event);
}

// Each activation shows the settings as they are now; an open cell edit is
// left alone.
void CGTermSetupDlg::changeEvent(QEvent* event)
{
    CTemplateDialog::changeEvent(event);
    // The event also comes when the window loses activation, so the state is tested and the list
    // is refilled on gaining it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible()) {
        const QLineEdit* editor = CellEditor();
        if (!editor || !editor->isVisible())
            UpdateMode();
    }
}
