#pragma once

#include "controls/chart/CChartModel.h"
#include "controls/chart/CRowLabelLayouts.h"
#include "controls/chart/CSavedChartState.h"

#include <QByteArray>
#include <QFont>
#include <QPoint>
#include <QList>
#include <QRect>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QWidget>

#include <functional>

class QPainter;

// The chart control: line, bar and stacked-bar charts over up to 16 columns
// with two value axes, row labels, legend, title and comment.
//
// A host creates it by class id, fills it cell by cell with SetData1 and
// styles it through its properties, by name or by dispatch id through
// dispatchGet/dispatchPut/dispatchCall. Per-column, per-row and per-axis
// properties write the element chosen with Column, Row or Axis; a read
// returns the last value written. Every write repaints and sets the
// modified flag, but Row and Axis only set the flag and SetData1 does
// neither: write every cell, then cause one repaint. Hosts of our own that
// fill a whole chart at once hand it its rows in one call (SetRows).
//
// Colours are OLE colours (0x00BBGGRR, or 0x80000000 + a system colour
// index). Font properties hold a QFont, or no value while they hold no font;
// a write of anything but a QFont gives the element the default chart font.
// A left click on the chart is reported to the parent as Command.
class CPlotrixCtrl : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(uint ForeColor READ GetForeColor WRITE SetForeColor)
    Q_PROPERTY(uint BackColor READ GetBackColor WRITE SetBackColor)
    Q_PROPERTY(QFont Font READ GetFont WRITE SetFont)
    Q_PROPERTY(int Column READ GetColumn WRITE SetColumn)
    Q_PROPERTY(int ColumnCount READ GetColumnCount WRITE SetColumnCount)
    Q_PROPERTY(uint ColumnColor READ GetColumnColor WRITE SetColumnColor)
    Q_PROPERTY(int ColumnLineStyle READ GetColumnLineStyle WRITE SetColumnLineStyle)
    Q_PROPERTY(int ColumnLineWidth READ GetColumnLineWidth WRITE SetColumnLineWidth)
    Q_PROPERTY(int ColumnMarker READ GetColumnMarker WRITE SetColumnMarker)
    Q_PROPERTY(int ColumnAxis READ GetColumnAxis WRITE SetColumnAxis)
    Q_PROPERTY(QString ColumnTitle READ GetColumnTitle WRITE SetColumnTitle)
    Q_PROPERTY(int ColumnType READ GetColumnType WRITE SetColumnType)
    Q_PROPERTY(QVariant ColumnFont READ GetColumnFont WRITE SetColumnFont)
    Q_PROPERTY(uint ColumnFontColor READ GetColumnFontColor WRITE SetColumnFontColor)
    Q_PROPERTY(int Row READ GetRow WRITE SetRow)
    Q_PROPERTY(int RowCount READ GetRowCount WRITE SetRowCount)
    Q_PROPERTY(QString RowLabel READ GetRowLabel WRITE SetRowLabel)
    Q_PROPERTY(int RowType READ GetRowType WRITE SetRowType)
    Q_PROPERTY(int Axis READ GetAxis WRITE SetAxis)
    Q_PROPERTY(int AxisDisp READ GetAxisDisp WRITE SetAxisDisp)
    Q_PROPERTY(uint AxisColor READ GetAxisColor WRITE SetAxisColor)
    Q_PROPERTY(int AxisLineStyle READ GetAxisLineStyle WRITE SetAxisLineStyle)
    Q_PROPERTY(int AxisLineWidth READ GetAxisLineWidth WRITE SetAxisLineWidth)
    Q_PROPERTY(double AxisMax READ GetAxisMax WRITE SetAxisMax)
    Q_PROPERTY(double AxisMin READ GetAxisMin WRITE SetAxisMin)
    Q_PROPERTY(double AxisInterval READ GetAxisInterval WRITE SetAxisInterval)
    Q_PROPERTY(uint AxisScaleColor READ GetAxisScaleColor WRITE SetAxisScaleColor)
    Q_PROPERTY(int AxisScaleStyle READ GetAxisScaleStyle WRITE SetAxisScaleStyle)
    Q_PROPERTY(int AxisScaleWidth READ GetAxisScaleWidth WRITE SetAxisScaleWidth)
    Q_PROPERTY(QVariant AxisLabelFont READ GetAxisLabelFont WRITE SetAxisLabelFont)
    Q_PROPERTY(uint AxisLabelFontColor READ GetAxisLabelFontColor WRITE SetAxisLabelFontColor)
    Q_PROPERTY(QString AxisTitle READ GetAxisTitle WRITE SetAxisTitle)
    Q_PROPERTY(QVariant AxisTitleFont READ GetAxisTitleFont WRITE SetAxisTitleFont)
    Q_PROPERTY(uint AxisTitleFontColor READ GetAxisTitleFontColor WRITE SetAxisTitleFontColor)
    Q_PROPERTY(uint ChartColor READ GetChartColor WRITE SetChartColor)
    Q_PROPERTY(QString Title READ GetTitle WRITE SetTitle)
    Q_PROPERTY(QVariant TitleFont READ GetTitleFont WRITE SetTitleFont)
    Q_PROPERTY(uint TitleFontColor READ GetTitleFontColor WRITE SetTitleFontColor)
    Q_PROPERTY(int ChartOfsX READ GetChartOfsX WRITE SetChartOfsX)
    Q_PROPERTY(int ChartOfsY READ GetChartOfsY WRITE SetChartOfsY)
    Q_PROPERTY(int ExpOfsX READ GetExpOfsX WRITE SetExpOfsX)
    Q_PROPERTY(int ExpOfsY READ GetExpOfsY WRITE SetExpOfsY)
    Q_PROPERTY(QString Comment READ GetComment WRITE SetComment)
    Q_PROPERTY(QVariant CommentFont READ GetCommentFont WRITE SetCommentFont)
    Q_PROPERTY(uint CommentFontColor READ GetCommentFontColor WRITE SetCommentFontColor)
    Q_PROPERTY(uint CommentBackColor READ GetCommentBackColor WRITE SetCommentBackColor)

public:
    static constexpr double kHimetricPerInch = 2540.0;
    static constexpr int kDefaultDpi = 96;

    explicit CPlotrixCtrl(QWidget* parent = nullptr);
    ~CPlotrixCtrl() override;

    const CChartModel& Model() const { return m_model; }

    // ---- methods ----

    // Stores dVal in cell (Col, Row) and returns 0; a cell outside the table
    // (Col not 0..15, Row not below RowCount) is left alone. No repaint.
    Q_INVOKABLE int SetData1(int Col, int Row, double dVal);
    // Our own write beside SetData1 and RowLabel, for a host that fills a
    // whole chart at once (a chart of tens of thousands of rows would take
    // hundreds of thousands of calls): rows 0 to labels.size() - 1 get their
    // labels, and their cells in columns 0 to columnCount - 1 from cells,
    // row by row. The chart ends as SetRow, RowLabel and SetData1 row by row
    // would leave it (Row and RowLabel read the last row's), repainted once
    // with the modified flag set. Refused (false, nothing changed) when
    // there are more rows than RowCount, columnCount is not 0 to 16, or
    // cells does not hold columnCount values for every row.
    Q_INVOKABLE bool SetRows(int columnCount, const QList<double>& cells, const QStringList& labels);
    // As SetRows for rows 0 to rows - 1, whose labels labels makes when the
    // chart needs them (it draws a hundred or so of a day of seconds); a
    // label written by row later keeps the others. Refused as well without
    // a source.
    Q_INVOKABLE bool SetRowsLabelledBy(int columnCount, const QList<double>& cells, int rows,
                                       const std::function<QString(int)>& labels);
    // Shows the About box modally.
    Q_INVOKABLE void AboutBox();
    // The properties verb: shows the property page modally.
    Q_INVOKABLE void OnProperties();

    // Paints the whole chart into bounds, on any device: the screen's paint,
    // a printer's page or a PDF use this same routine.
    Q_INVOKABLE void OnDraw(QPainter* painter, const QRect& bounds) const;

    // ---- generic access by dispatch id ----

    // A get of a method or an unknown id is an invalid variant.
    Q_INVOKABLE QVariant dispatchGet(int dispId) const;
    // False for an unknown id, a method, a value that does not convert to
    // the member's type (the property is then left alone) or a write the
    // control refuses (a RowCount above 100 000).
    Q_INVOKABLE bool dispatchPut(int dispId, const QVariant& value);
    // SetData1 (Col, Row, dVal) and AboutBox; an invalid variant for another
    // id or arguments that do not convert.
    Q_INVOKABLE QVariant dispatchCall(int dispId, const QVariantList& args);

    // ---- saved properties ----

    // Applies a saved state (see CSavedChartState) and repaints; keys that
    // are missing or bad take their defaults.
    Q_INVOKABLE void loadProperties(const QVariantMap& saved);
    Q_INVOKABLE QVariantMap saveProperties() const;
    // The same in the stream form of CChartStream.
    Q_INVOKABLE void loadStream(const QByteArray& stream);
    Q_INVOKABLE QByteArray saveStream() const;
    // A chart made without saved properties: the stock properties take the
    // container's ambient values, the title font the default chart font.
    Q_INVOKABLE void OnResetState();

    Q_INVOKABLE bool IsModified() const { return m_modified; }
    Q_INVOKABLE void SetModifiedFlag(bool modified = true) { m_modified = modified; }

    // ---- properties ----

    uint GetForeColor() const { return m_model.StockProperties().foreColor; }
    uint GetBackColor() const { return m_model.StockProperties().backColor; }
    QFont GetFont() const { return m_model.StockProperties().font; }
    int GetColumn() const { return written().Column; }
    int GetColumnCount() const { return written().ColumnCount; }
    uint GetColumnColor() const { return written().ColumnColor; }
    int GetColumnLineStyle() const { return written().ColumnLineStyle; }
    int GetColumnLineWidth() const { return written().ColumnLineWidth; }
    int GetColumnMarker() const { return written().ColumnMarker; }
    int GetColumnAxis() const { return written().ColumnAxis; }
    QString GetColumnTitle() const { return written().ColumnTitle; }
    int GetColumnType() const { return written().ColumnType; }
    QVariant GetColumnFont() const { return fontValue(m_model.ColumnFont()); }
    uint GetColumnFontColor() const { return written().ColumnFontColor; }
    int GetRow() const { return written().Row; }
    int GetRowCount() const { return written().RowCount; }
    QString GetRowLabel() const { return written().RowLabel; }
    int GetRowType() const { return written().RowType; }
    int GetAxis() const { return written().Axis; }
    int GetAxisDisp() const { return written().AxisDisp; }
    uint GetAxisColor() const { return written().AxisColor; }
    int GetAxisLineStyle() const { return written().AxisLineStyle; }
    int GetAxisLineWidth() const { return written().AxisLineWidth; }
    double GetAxisMax() const { return written().AxisMax; }
    double GetAxisMin() const { return written().AxisMin; }
    double GetAxisInterval() const { return written().AxisInterval; }
    uint GetAxisScaleColor() const { return written().AxisScaleColor; }
    int GetAxisScaleStyle() const { return written().AxisScaleStyle; }
    int GetAxisScaleWidth() const { return written().AxisScaleWidth; }
    QVariant GetAxisLabelFont() const { return fontValue(m_model.AxisLabelFont()); }
    uint GetAxisLabelFontColor() const { return written().AxisLabelFontColor; }
    QString GetAxisTitle() const { return written().AxisTitle; }
    QVariant GetAxisTitleFont() const { return fontValue(m_model.AxisTitleFont()); }
    uint GetAxisTitleFontColor() const { return written().AxisTitleFontColor; }
    uint GetChartColor() const { return written().ChartColor; }
    QString GetTitle() const { return written().Title; }
    QVariant GetTitleFont() const { return fontValue(m_model.TitleFont()); }
    uint GetTitleFontColor() const { return written().TitleFontColor; }
    int GetChartOfsX() const { return written().ChartOfsX; }
    int GetChartOfsY() const { return written().ChartOfsY; }
    int GetExpOfsX() const { return written().ExpOfsX; }
    int GetExpOfsY() const { return written().ExpOfsY; }
    QString GetComment() const { return written().Comment; }
    QVariant GetCommentFont() const { return fontValue(m_model.CommentFont()); }
    uint GetCommentFontColor() const { return written().CommentFontColor; }
    uint GetCommentBackColor() const { return written().CommentBackColor; }

    void SetForeColor(uint color) { apply(m_model.SetForeColor(color)); }
    void SetBackColor(uint color) { apply(m_model.SetBackColor(color)); }
    void SetFont(const QFont& font) { apply(m_model.SetFont(font)); }
    void SetColumn(int column) { apply(m_model.SetColumn(column)); }
    void SetColumnCount(int count) { apply(m_model.SetColumnCount(count)); }
    void SetColumnColor(uint color) { apply(m_model.SetColumnColor(color)); }
    void SetColumnLineStyle(int style) { apply(m_model.SetColumnLineStyle(style)); }
    void SetColumnLineWidth(int width) { apply(m_model.SetColumnLineWidth(width)); }
    void SetColumnMarker(int marker) { apply(m_model.SetColumnMarker(marker)); }
    void SetColumnAxis(int axis) { apply(m_model.SetColumnAxis(axis)); }
    void SetColumnTitle(const QString& title) { apply(m_model.SetColumnTitle(title)); }
    void SetColumnType(int type) { apply(m_model.SetColumnType(type)); }
    void SetColumnFont(const QVariant& font) { apply(m_model.SetColumnFont(fontArgument(font))); }
    void SetColumnFontColor(uint color) { apply(m_model.SetColumnFontColor(color)); }
    void SetRow(int row) { apply(m_model.SetRow(row)); }
    void SetRowCount(int count) { apply(m_model.SetRowCount(count)); }
    void SetRowLabel(const QString& label) { apply(m_model.SetRowLabel(label)); }
    void SetRowType(int type) { apply(m_model.SetRowType(type)); }
    void SetAxis(int axis) { apply(m_model.SetAxis(axis)); }
    void SetAxisDisp(int flags) { apply(m_model.SetAxisDisp(flags)); }
    void SetAxisColor(uint color) { apply(m_model.SetAxisColor(color)); }
    void SetAxisLineStyle(int style) { apply(m_model.SetAxisLineStyle(style)); }
    void SetAxisLineWidth(int width) { apply(m_model.SetAxisLineWidth(width)); }
    void SetAxisMax(double maximum) { apply(m_model.SetAxisMax(maximum)); }
    void SetAxisMin(double minimum) { apply(m_model.SetAxisMin(minimum)); }
    void SetAxisInterval(double interval) { apply(m_model.SetAxisInterval(interval)); }
    void SetAxisScaleColor(uint color) { apply(m_model.SetAxisScaleColor(color)); }
    void SetAxisScaleStyle(int style) { apply(m_model.SetAxisScaleStyle(style)); }
    void SetAxisScaleWidth(int width) { apply(m_model.SetAxisScaleWidth(width)); }
    void SetAxisLabelFont(const QVariant& font) { apply(m_model.SetAxisLabelFont(fontArgument(font))); }
    void SetAxisLabelFontColor(uint color) { apply(m_model.SetAxisLabelFontColor(color)); }
    void SetAxisTitle(const QString& title) { apply(m_model.SetAxisTitle(title)); }
    void SetAxisTitleFont(const QVariant& font) { apply(m_model.SetAxisTitleFont(fontArgument(font))); }
    void SetAxisTitleFontColor(uint color) { apply(m_model.SetAxisTitleFontColor(color)); }
    void SetChartColor(uint color) { apply(m_model.SetChartColor(color)); }
    void SetTitle(const QString& title) { apply(m_model.SetTitle(title)); }
    void SetTitleFont(const QVariant& font) { apply(m_model.SetTitleFont(fontArgument(font))); }
    void SetTitleFontColor(uint color) { apply(m_model.SetTitleFontColor(color)); }
    void SetChartOfsX(int offset) { apply(m_model.SetChartOfsX(offset)); }
    void SetChartOfsY(int offset) { apply(m_model.SetChartOfsY(offset)); }
    void SetExpOfsX(int offset) { apply(m_model.SetExpOfsX(offset)); }
    void SetExpOfsY(int offset) { apply(m_model.SetExpOfsY(offset)); }
    void SetComment(const QString& comment) { apply(m_model.SetComment(comment)); }
    void SetCommentFont(const QVariant& font) { apply(m_model.SetCommentFont(fontArgument(font))); }
    void SetCommentFontColor(uint color) { apply(m_model.SetCommentFontColor(color)); }
    void SetCommentBackColor(uint color) { apply(m_model.SetCommentBackColor(color)); }

signals:
    // The click notification for the parent window, as it would come in a
    // command message: wParam holds the notification code in its high word
    // (kNotifyLButtonUp when the left button is released, kNotifyLButtonDblClk
    // on a double click) and 0 in its low word; chart tells several charts
    // apart; position is where the mouse was, in the chart's coordinates.
    // Sent only while the chart has a parent.
    void Command(quint32 wParam, QWidget* chart, const QPoint& position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    const WrittenValues& written() const { return m_model.Written(); }
    // Repaint and modified flag, as the write asks.
    void apply(CChartModel::Effect effect);
    void InvalidateControl();
    void notifyParent(uint16_t code, const QPoint& position);
    void applySavedState(const CSavedChartState::State& state);
    CSavedChartState::State savedState() const;
    OleColor ambientBackColor() const;
    OleColor ambientForeColor() const;
    QFont ambientFont() const;
    int toHimetric(int pixels, int dpi) const;
    int fromHimetric(int himetric, int dpi) const;

    static QVariant fontValue(const FontHolder& font);
    static std::optional<QFont> fontArgument(const QVariant& value);

    CChartModel m_model;
    // The row labels that paints measured, for the next paints.
    mutable CRowLabelLayouts m_labelLayouts;
    bool m_modified = false;
    uint32_t m_loadedVersion = CSavedChartState::kVersion;
};
