/*
 * Wraps a chart model in a widget and connects it to painting, numbered dispatch access, saved
 * state and click notices. Model changes made through apply() become a repaint request, a modified
 * mark or both, depending on the effect the model reports. Dispatch calls convert their variants
 * first and then mostly go through Qt properties found by name in the dispatch table. Both storage
 * forms, map and stream, share one state structure, so loading and saving each have a single path.
 */
#include "controls/chart/CPlotrixCtrl.h"

#include "controls/chart/CChartFonts.h"
#include "controls/chart/CChartPainter.h"
#include "controls/chart/CChartStream.h"
#include "controls/chart/CDispatchValue.h"
#include "controls/chart/CGdiMapping.h"
#include "controls/chart/CPlotrixAboutBox.h"
#include "controls/chart/CPlotrixPropPage.h"
#include "controls/chart/PlotrixIdentity.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

#include <cmath>

namespace {

constexpr int kSetData1Arguments = 3;

} // namespace

CPlotrixCtrl::CPlotrixCtrl(QWidget* parent) : QWidget(parent)
{
    // Qt no longer clears the background before a paint, so the painter has to fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    OnResetState();
}

CPlotrixCtrl::~CPlotrixCtrl() = default;

// Repaint implies modified, so a visible change is also one the container should save;
// ModifiedOnly leaves the screen alone.
void CPlotrixCtrl::apply(CChartModel::Effect effect)
{
    switch (effect) {
    case CChartModel::Effect::Repaint:
        InvalidateControl();
        SetModifiedFlag();
        break;
    case CChartModel::Effect::ModifiedOnly:
        SetModifiedFlag();
        break;
    case CChartModel::Effect::None:
        break;
    }
}

void CPlotrixCtrl::InvalidateControl() { update(); }

// ---- methods ----

int CPlotrixCtrl::SetData1(int Col, int Row, double dVal)
{
    // Unlike SetRows, nothing is passed to apply(), so this method itself neither requests a
    // repaint nor sets the modified flag.
    m_model.SetData1(Col, Row, dVal);
    return 0;
}

bool CPlotrixCtrl::SetRows(int columnCount, const QList<double>& cells, const QStringList& labels)
{
    const std::optional<CChartModel::Effect> effect = m_model.SetRows(columnCount, cells, labels);
    // An empty optional means the model refused the rows; that is reported as false, whereas
    // Effect::None still counts as success.
    if (effect)
        apply(*effect);
    return effect.has_value();
}

bool CPlotrixCtrl::SetRowsLabelledBy(int columnCount, const QList<double>& cells, int rows,
                                     const std::function<QString(int)>& labels)
{
    const std::optional<CChartModel::Effect> effect = m_model.SetRows(columnCount, cells, rows, labels);
    if (effect)
        apply(*effect);
    return effect.has_value();
}

void CPlotrixCtrl::AboutBox()
{
    CPlotrixAboutBox box;
    box.exec();
}

void CPlotrixCtrl::OnProperties()
{
    CPlotrixPropPage page(this);
    page.exec();
}

void CPlotrixCtrl::OnDraw(QPainter* painter, const QRect& bounds) const
{
    if (!painter || !painter->isActive())
        return;
    // The painter object lives for one paint only, while m_labelLayouts belongs to the control and
    // is there again for the next one.
    CChartPainter(*painter, m_model, &m_labelLayouts).Paint(bounds);
}

void CPlotrixCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    OnDraw(&painter, rect());
}

// ---- generic access ----

QVariant CPlotrixCtrl::dispatchGet(int dispId) const
{
    // Unknown ids and methods give an invalid variant; everything else is read by the property
    // name in the table.
    const PlotrixDispatchEntry* entry = FindPlotrixDispatch(dispId);
    if (!entry || entry->type == DispType::Method)
        return {};
    return property(entry->name);
}

bool CPlotrixCtrl::dispatchPut(int dispId, const QVariant& value)
{
    const PlotrixDispatchEntry* entry = FindPlotrixDispatch(dispId);
    if (!entry)
        return false;
    switch (entry->type) {
    case DispType::Method:
        return false;
    case DispType::I4: {
        const std::optional<int32_t> n = CDispatchValue::ToI4(value);
        if (!n)
            return false;
        // The row count goes straight to the model because its effect decides the result: a put
        // that changes nothing returns false, just like one that does not convert.
        if (dispId == DISPID_RowCount) {
            const CChartModel::Effect effect = m_model.SetRowCount(*n);
            apply(effect);
            return effect != CChartModel::Effect::None;
        }
        return setProperty(entry->name, int(*n));
    }
    case DispType::R8: {
        const std::optional<double> d = CDispatchValue::ToR8(value);
        return d && setProperty(entry->name, *d);
    }
    case DispType::Text: {
        const std::optional<QString> text = CDispatchValue::ToText(value);
        return text && setProperty(entry->name, *text);
    }
    case DispType::Color: {
        const std::optional<uint32_t> color = CDispatchValue::ToColor(value);
        return color && setProperty(entry->name, uint(*color));
    }
    case DispType::Font:
        break;
    }
    // The stock font has no "none" state, so a value that is not a font is refused here and the
    // current font stays.
    if (dispId == DISPID_Font) {
        const std::optional<QFont> font = CDispatchValue::ToFont(value);
        if (font)
            SetFont(*font);
        return font.has_value();
    }
    // Any value is taken: what is no font gives the default chart font.
    switch (dispId) {
    case DISPID_ColumnFont: SetColumnFont(value); break;
    case DISPID_AxisLabelFont: SetAxisLabelFont(value); break;
    case DISPID_AxisTitleFont: SetAxisTitleFont(value); break;
    case DISPID_TitleFont: SetTitleFont(value); break;
    case DISPID_CommentFont: SetCommentFont(value); break;
    default: return false;
    }
    return true;
}

QVariant CPlotrixCtrl::dispatchCall(int dispId, const QVariantList& args)
{
    if (dispId == DISPID_AboutBox && args.isEmpty()) {
        // Blocks until the box is closed; the 0 returned afterwards is a valid variant, which
        // tells success from the empty one of a rejected call.
        AboutBox();
        return 0;
    }
    if (dispId != DISPID_SetData1 || args.size() != kSetData1Arguments)
        return {};
    const std::optional<int32_t> column = CDispatchValue::ToI4(args[0]);
    const std::optional<int32_t> row = CDispatchValue::ToI4(args[1]);
    const std::optional<double> value = CDispatchValue::ToR8(args[2]);
    // All three arguments must convert before the model is touched. Texts are accepted too, so
    // "2", 1, "3.5" sets column 2, row 1 to 3.5.
    if (!column || !row || !value)
        return {};
    return SetData1(*column, *row, *value);
}

// No font becomes an invalid variant, which fontArgument turns back into no font, so a value read
// can be put back unchanged.
QVariant CPlotrixCtrl::fontValue(const FontHolder& font) { return font ? QVariant(*font) : QVariant(); }

std::optional<QFont> CPlotrixCtrl::fontArgument(const QVariant& value) { return CDispatchValue::ToFont(value); }

// ---- saved properties ----

void CPlotrixCtrl::loadProperties(const QVariantMap& saved) { applySavedState(CSavedChartState::Read(saved)); }

QVariantMap CPlotrixCtrl::saveProperties() const { return CSavedChartState::Write(savedState()); }

void CPlotrixCtrl::loadStream(const QByteArray& stream) { applySavedState(CChartStream::Read(stream)); }

QByteArray CPlotrixCtrl::saveStream() const { return CChartStream::Write(savedState()); }

// Gives every absent field its fallback: the current size for the extents, the ambient values for
// colours and font, and none for the title font. It writes to the model directly and not through
// apply(), so loading does not mark the control as modified.
void CPlotrixCtrl::applySavedState(const CSavedChartState::State& state)
{
    m_loadedVersion = state.version;
    // A negative extent is treated like a missing one; each direction falls back separately.
    const int width = state.extentX && *state.extentX >= 0 ? fromHimetric(*state.extentX, logicalDpiX()) : this->width();
    const int height =
        state.extentY && *state.extentY >= 0 ? fromHimetric(*state.extentY, logicalDpiY()) : this->height();
    if (QSize(width, height) != size())
        resize(width, height);
    m_model.SetForeColor(state.foreColor.value_or(ambientForeColor()));
    m_model.SetBackColor(state.backColor.value_or(ambientBackColor()));
    m_model.SetFont(state.font.value_or(ambientFont()));
    m_model.SetTitleFont(state.titleFont);
    InvalidateControl();
    // What was loaded is what the container holds.
    SetModifiedFlag(false);
}

// Collects the current state for both storage forms. A font equal to the ambient one is left out,
// so after loading the chart takes the font of the window it then stands in, which may differ from
// the one it was saved in.
CSavedChartState::State CPlotrixCtrl::savedState() const
{
    CSavedChartState::State state;
    state.version = CSavedChartState::kVersion;
    state.extentX = toHimetric(width(), logicalDpiX());
    state.extentY = toHimetric(height(), logicalDpiY());
    state.stockProps = CSavedChartState::kAllStockProps;
    const CChartModel::Stock& stock = m_model.StockProperties();
    state.foreColor = stock.foreColor;
    state.backColor = stock.backColor;
    // A font that its default gives back is not written.
    if (!CChartFonts::SameFont(stock.font, ambientFont()))
        state.font = stock.font;
    const FontHolder& title = m_model.TitleFont();
    // Leaving out the default loses nothing, because a title font of none already draws with it.
    if (title && !CChartFonts::SameFont(*title, CChartFonts::DefaultChartFont()))
        state.titleFont = title;
    return state;
}

// Returns colours and fonts to their defaults but keeps the size, the data and the modified flag
// as they are. The constructor relies on it for the initial state.
void CPlotrixCtrl::OnResetState()
{
    m_model.SetForeColor(ambientForeColor());
    m_model.SetBackColor(ambientBackColor());
    m_model.SetFont(ambientFont());
    m_model.SetTitleFont(std::nullopt);
    InvalidateControl();
}

// The container's ambient properties: those the chart inherits from the
// window it stands in, or the application's while it has none.
OleColor CPlotrixCtrl::ambientBackColor() const { return CGdiMapping::ToOleColor(palette().color(QPalette::Window)); }

OleColor CPlotrixCtrl::ambientForeColor() const
{
    return CGdiMapping::ToOleColor(palette().color(QPalette::WindowText));
}

QFont CPlotrixCtrl::ambientFont() const { return font(); }

int CPlotrixCtrl::toHimetric(int pixels, int dpi) const
{
    return int(std::lround(pixels * kHimetricPerInch / (dpi > 0 ? dpi : kDefaultDpi)));
}

// Inverse of toHimetric, rounded to the nearest pixel: an extent of kHimetricPerInch at 96 dpi
// gives 96. A resolution of zero or less is replaced by kDefaultDpi, which in toHimetric also
// prevents a division by zero.
int CPlotrixCtrl::fromHimetric(int himetric, int dpi) const
{
    return int(std::lround(himetric * double(dpi > 0 ? dpi : kDefaultDpi) / kHimetricPerInch));
}

// ---- clicks ----

void CPlotrixCtrl::notifyParent(uint16_t code, const QPoint& position)
{
    // A control without a parent has nobody to notify, so nothing is emitted. The position is in
    // the control's own coordinates.
    if (parentWidget())
        emit Command(CommandWParam(code), this, position);
}

// The parent hears of the click first; the mouse message then goes on as
// usual.
void CPlotrixCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        notifyParent(kNotifyLButtonUp, event->position().toPoint());
    QWidget::mouseReleaseEvent(event);
}

// Qt delivers a double click as press, release, double click, release, so the parent receives the
// button-up code, then this one, then button-up again.
void CPlotrixCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        notifyParent(kNotifyLButtonDblClk, event->position().toPoint());
    QWidget::mouseDoubleClickEvent(event);
}
