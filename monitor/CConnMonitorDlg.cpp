/*
 * Shows stations 1..99 as coloured cells and resets their poll and connection state on a double
 * click or a button. OnInitDialog labels the cells and makes this dialog their event filter, so
 * paints and double clicks arrive in eventFilter, which turns the control id into a station. The
 * cells keep no state of their own: a paint reads the station's record under the model's lock, so
 * an engine message or a reset only has to ask for a repaint. Link troubles go into a label below
 * the cells, and the window is resized around it.
 */
#include "monitor/CConnMonitorDlg.h"

#include "comm/FailedLinks.h"
#include "comm/LateStations.h"
#include "model/WindowMessages.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "monitor/MonitorViewHelpers.h"
#include "platform/CResources.h"
#include "platform/DialogResources.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QPainter>

namespace {

constexpr int kFrameBox = 1470;
constexpr int kCellCount = 100;
constexpr int kFirstSwatch = 1910;
constexpr int kSwatches = 3;
constexpr int kFirstLegend = 1913;
constexpr int kTitleString = 3009;
constexpr int kClearAllString = 3713;
constexpr int kFirstLegendString = 3035;

// Around the names of the links that cannot be opened, in pixels.
constexpr int kFailedLinksMargin = 8;

const QColor kConnectedColour(0, 255, 0);
const QColor kFailedColour(255, 0, 0);
const QColor kNoConnectionColour(64, 64, 64);
constexpr int kSwatchColourCount = 3;
// Indexed by the swatch's offset from kFirstSwatch: 1910 connected, 1911 failed, 1912 no
// connection. The order has to match the legend strings beside them.
const QColor* const kSwatchColours[kSwatchColourCount] = {&kConnectedColour, &kFailedColour, &kNoConnectionColour};

int StationOfCell(int id)
{
    // Cell 1471 gives station 1, cell 1569 gives station 99.
    return id - CConnMonitorDlg::kFirstCell + 1;
}

} // namespace

CConnMonitorDlg::CConnMonitorDlg(COrdovaApp& app, QWidget* parent, CViewRegistry* views)
    : CTemplateDialog(kDialogId, parent), m_app(app), m_registration(ViewRole::ConnStatus, views, *this)
{
    // Modeless: OK, Escape and the close box end it, and it goes.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    m_registration.Register({});
}

CConnMonitorDlg::~CConnMonitorDlg() = default;

void CConnMonitorDlg::OnEngineMessage(unsigned message, quintptr /*wParam*/)
{
    if (message != WM_CONNSTATE_UPDATE)
        return;
    RepaintCells();
    ShowFailedLinks();
}

void CConnMonitorDlg::OnLanguageChange()
{
    ShowFailedLinks();
}

void CConnMonitorDlg::ShowFailedLinks()
{
    if (!m_failedLinks)
        return;
    const QString text = (FailedLinkLines(m_app) + LateStationLines(m_app)).join(u'\n');
    // Connection messages may come often while the text stays the same; leaving here spares the
    // label and the window a new layout.
    if (text == m_failedLinks->text())
        return;
    m_failedLinks->setText(text);
    const int width = m_templateSize.width() - 2 * kFailedLinksMargin;
    // The text wraps at the template's width less a margin on both sides, so its height depends on
    // that width. Empty text counts as height 0, which brings the window back to its template size
    // below.
    const int height = text.isEmpty() ? 0 : m_failedLinks->heightForWidth(width) + kFailedLinksMargin;
    m_failedLinks->setGeometry(kFailedLinksMargin, m_templateSize.height(), width, height);
    m_failedLinks->setVisible(!text.isEmpty());
    setFixedSize(m_templateSize.width(), m_templateSize.height() + height);
}

void CConnMonitorDlg::RepaintCells()
{
    update();
    // The cells are child widgets that draw their own area, so they are asked for a repaint one by
    // one.
    for (QLabel* cell : findChildren<QLabel*>())
        cell->update();
}

bool CConnMonitorDlg::Create()
{
    if (!HasTemplate())
        return false;
    if (const QWidget* owner = parentWidget())
        move(owner->geometry().center() - rect().center());
    show();
    return true;
}

void CConnMonitorDlg::OnInitDialog()
{
    SetWindowTitleString(this, kTitleString);
    SetDlgItemString(this, kFrameBox, kTitleString);
    SetDlgItemString(this, kClearAllButton, kClearAllString);
    if (const QWidget* first = GetDlgItem(kFirstCell))
        m_boldFont = first->font();
    m_boldFont.setBold(true);
    // The loop also covers k = 100, control 1570. It gets a text and the filter, but it lies past
    // kLastStationCell, so eventFilter leaves its painting to QLabel.
    for (int k = 1; k <= kCellCount; ++k) {
        auto* cell = Item<QLabel>(kFirstCell + k - 1);
        if (!cell)
            continue;
        cell->setText(StationNumberText(k));
        cell->setFont(m_boldFont);
        cell->installEventFilter(this);
    }
    for (int i = 0; i < kSwatches; ++i)
        if (auto* swatch = Item<QLabel>(kFirstSwatch + i))
            swatch->installEventFilter(this);
    for (int i = 0; i < kSwatches; ++i)
        SetDlgItemString(this, kFirstLegend + i, kFirstLegendString + i);
    if (auto* clearAll = Item<QAbstractButton>(kClearAllButton))
        connect(clearAll, &QAbstractButton::clicked, this, [this] { OnClearAll(); });
    // Taken before ShowFailedLinks can grow the window, since every later size is computed from
    // this one. Taking it afterwards would add the label's height twice.
    m_templateSize = size();
    m_failedLinks = new QLabel(this);
    m_failedLinks->setWordWrap(true);
    m_failedLinks->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = m_failedLinks->palette();
    palette.setColor(QPalette::WindowText, kFailedColour.darker());
    m_failedLinks->setPalette(palette);
    m_failedLinks->hide();
    ShowFailedLinks();
}

CConnMonitorDlg::CellLook CConnMonitorDlg::LookOfStation(int station) const
{
    const CellLook dark{kNoConnectionColour, Qt::white};
    if (!StationTable::IsStation(station))
        return dark;
    // Held only while the record is read; the colours are returned by value, so PaintCell draws
    // without the lock.
    const auto lock = m_app.LockModel();
    const StationRecord& record = m_app.m_stationTable.Record(station, 0);
    if (!record.registered)
        return dark;
    if (record.connState == ConnState::Connected)
        return {kConnectedColour, Qt::black};
    if (record.connState == ConnState::Failed)
        return {kFailedColour, Qt::black};
    return dark;
}

bool CConnMonitorDlg::eventFilter(QObject* watched, QEvent* event)
{
    auto* label = qobject_cast<QLabel*>(watched);
    const int id = GetDlgCtrlID(label);
    const bool stationCell = id >= kFirstCell && id <= kLastStationCell;
    if (stationCell && event->type() == QEvent::MouseButtonDblClick) {
        OnCellDblClk(id);
        return true;
    }
    if (event->type() != QEvent::Paint)
        return CTemplateDialog::eventFilter(watched, event);
    if (stationCell) {
        PaintCell(label, StationOfCell(id));
        // Returning true ends the paint event here; otherwise QLabel would go on to draw itself
        // over the coloured cell.
        return true;
    }
    if (id >= kFirstSwatch && id < kFirstSwatch + kSwatches) {
        PaintSwatch(label, *kSwatchColours[id - kFirstSwatch]);
        return true;
    }
    return CTemplateDialog::eventFilter(watched, event);
}

// Each paint takes the station's state of that moment.
void CConnMonitorDlg::PaintCell(QLabel* cell, int station)
{
    const CellLook look = LookOfStation(station);
    QPainter painter(cell);
    painter.fillRect(cell->rect(), look.background);
    painter.setPen(palette().color(QPalette::Mid));
    // A one-pixel pen draws the right and bottom edges one pixel outside the rectangle, so it is
    // shrunk by one to keep the border inside the cell.
    painter.drawRect(cell->rect().adjusted(0, 0, -1, -1));
    painter.setPen(look.text);
    painter.setFont(cell->font());
    painter.drawText(cell->rect(), Qt::AlignCenter, cell->text());
}

void CConnMonitorDlg::PaintSwatch(QLabel* swatch, const QColor& colour)
{
    QPainter painter(swatch);
    painter.fillRect(swatch->rect(), colour);
}

// The caller holds the model's lock, so the three fields change together for other holders of it.
// Only the unit-0 record is touched, as that is where the station's connection state lives.
void CConnMonitorDlg::ResetStation(int station)
{
    StationRecord& record = m_app.m_stationTable.Record(station, 0);
    record.pollState = PollState::ClearMonitorSet;
    record.connState = ConnState::NotConnected;
    record.errorFlag = false;
}

void CConnMonitorDlg::OnCellDblClk(int id)
{
    if (id < kFirstCell || id > kLastStationCell)
        return;
    {
        const auto lock = m_app.LockModel();
        ResetStation(StationOfCell(id));
    }
    // Comes after the lock's block, so the model is free again before the window is asked to
    // repaint.
    RepaintCells();
}

void CConnMonitorDlg::OnClearAll()
{
    {
        // One lock spans the whole loop, so nobody else who takes it finds the table half cleared.
        const auto lock = m_app.LockModel();
        for (int station = StationTable::kFirstStation; station <= StationTable::kLastStation; ++station)
            ResetStation(station);
    }
    RepaintCells();
}
