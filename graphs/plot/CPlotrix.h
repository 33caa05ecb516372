#pragma once

#include "graphs/plot/CPlotrixFont.h"

#include <QList>
#include <QMetaMethod>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>

class QPainter;

// The host's wrapper of a Plotrix chart control, shared by the graph
// windows. The control is a library of its own, created by its class id
// (from a dialog template, or by Create); the wrapper reaches it only
// through its dispatch interface: members by dispatch id, the cell method
// SetData1 and the paint routine that screen, printer and PDF share.
//
// Column, Row and Axis select the series, row and axis that the Column...,
// RowLabel and Axis... members act on; the selection persists in the chart,
// and so does every member a later build does not set again. Colours are
// COLORREF values 0x00BBGGRR. Without a control (the library missing) every
// call does nothing and every get gives an empty value.
class CPlotrix
{
public:
    // The class id of the chart control.
    static constexpr const char* kClassId = "{BD05B02A-BDC1-4738-A775-6E0418A4F7D0}";

    // Dispatch ids of the members the graph windows use.
    enum DispId : int {
        kColumn = 1,
        kColumnCount = 2,
        kColumnColor = 3,
        kColumnMarker = 6,
        kColumnAxis = 7,
        kColumnTitle = 8,
        kColumnType = 9,
        kColumnFont = 10,
        kColumnFontColor = 13,
        kRow = 14,
        kRowCount = 15,
        kRowLabel = 16,
        kAxis = 18,
        kAxisDisp = 19,
        kAxisMax = 23,
        kAxisMin = 24,
        kAxisInterval = 25,
        kAxisLabelFont = 29,
        kAxisTitle = 32,
        kAxisTitleFont = 33,
        kTitle = 38,
        kTitleFont = 39,
        kChartOfsX = 42,
        kChartOfsY = 43,
        kExpOfsX = 44,
        kSetData1 = 46,
        kComment = 47,
        kCommentFont = 48,
    };

    // Values of the selectors and types.
    static constexpr int kXAxis = 0;
    static constexpr int kLeftAxis = 1;
    static constexpr int kRightAxis = 2;
    static constexpr int kLineType = 0;
    static constexpr int kBarType = 1;
    static constexpr int kStackedType = 2;
    // AxisDisp bits.
    static constexpr int kShowLabels = 1;
    static constexpr int kShowGrid = 2;
    // The click notifications that the chart sends its parent (high word of wParam).
    static constexpr quint32 kNotifyClick = 0x0202;
    static constexpr quint32 kNotifyDoubleClick = 0x0203;

    CPlotrix() = default;
    CPlotrix(const CPlotrix&) = delete;
    CPlotrix& operator=(const CPlotrix&) = delete;

    // Binds the wrapper to a chart made from a dialog template (GetDlgItem).
    // False, leaving the wrapper unbound, for a widget that is no chart.
    bool Attach(QWidget* control);
    // Makes a chart by class id inside parent (with no saved state); false
    // when the chart's library cannot be found.
    bool Create(QWidget* parent, const QRect& rect, int controlId = 0);
    QWidget* Control() const { return m_control; }
    bool IsBound() const { return !m_control.isNull(); }

    // --- Generic access by dispatch id ------------------------------------
    bool SetProperty(int dispId, const QVariant& value);
    QVariant GetProperty(int dispId) const;

    // --- Selectors ----------------------------------------------------------
    void SetColumn(int column) { SetProperty(kColumn, column); }
    void SetRow(int row) { SetProperty(kRow, row); }
    void SetAxis(int axis) { SetProperty(kAxis, axis); }

    // --- Table ----------------------------------------------------------------
    void SetColumnCount(int count) { SetProperty(kColumnCount, count); }
    int GetColumnCount() const { return GetProperty(kColumnCount).toInt(); }
    void SetRowCount(int count) { SetProperty(kRowCount, count); }
    // Stores one cell; column 0..15 and row below RowCount (the chart checks
    // nothing more). No repaint: call Repaint after the last cell.
    void SetData1(int column, int row, double value);
    // Makes a row's label when the chart needs it.
    using RowLabelSource = std::function<QString(int row)>;
    // The cells of rows 0 to rows - 1 (row by row, columnCount of them a
    // row) in one call, their labels made by labels when the chart draws
    // them; the chart ends as SetRow, SetRowLabel and SetData1 row by row
    // would leave it, and a chart without that call is filled row by row.
    // False, and nothing written, when cells does not hold columnCount
    // values a row or the chart refuses the rows (more than its RowCount,
    // more columns than it has).
    bool SetRows(int columnCount, const QList<double>& cells, int rows, const RowLabelSource& labels);

    // --- The selected column --------------------------------------------------
    void SetColumnColor(unsigned colorRef) { SetProperty(kColumnColor, colorRef); }
    void SetColumnMarker(int marker) { SetProperty(kColumnMarker, marker); }
    void SetColumnAxis(int axis) { SetProperty(kColumnAxis, axis); }
    void SetColumnTitle(const QString& title) { SetProperty(kColumnTitle, title); }
    void SetColumnType(int type) { SetProperty(kColumnType, type); }
    void SetColumnFontColor(unsigned colorRef) { SetProperty(kColumnFontColor, colorRef); }
    CPlotrixFont GetColumnFont() const { return GetFont(kColumnFont); }
    void SetColumnFont(const CPlotrixFont& font) { SetFont(kColumnFont, font); }

    // --- The selected row -------------------------------------------------------
    void SetRowLabel(const QString& label) { SetProperty(kRowLabel, label); }

    // --- The selected axis ------------------------------------------------------
    void SetAxisDisp(int bits) { SetProperty(kAxisDisp, bits); }
    void SetAxisMax(double value) { SetProperty(kAxisMax, value); }
    void SetAxisMin(double value) { SetProperty(kAxisMin, value); }
    // Keep it positive.
    void SetAxisInterval(double value) { SetProperty(kAxisInterval, value); }
    void SetAxisTitle(const QString& title) { SetProperty(kAxisTitle, title); }
    CPlotrixFont GetAxisLabelFont() const { return GetFont(kAxisLabelFont); }
    void SetAxisLabelFont(const CPlotrixFont& font) { SetFont(kAxisLabelFont, font); }
    CPlotrixFont GetAxisTitleFont() const { return GetFont(kAxisTitleFont); }
    void SetAxisTitleFont(const CPlotrixFont& font) { SetFont(kAxisTitleFont, font); }

    // --- The whole chart -------------------------------------------------------
    void SetTitle(const QString& title) { SetProperty(kTitle, title); }
    CPlotrixFont GetTitleFont() const { return GetFont(kTitleFont); }
    void SetTitleFont(const CPlotrixFont& font) { SetFont(kTitleFont, font); }
    // Lines separated by "\n", top left.
    void SetComment(const QString& comment) { SetProperty(kComment, comment); }
    void SetCommentFont(const CPlotrixFont& font) { SetFont(kCommentFont, font); }
    // Pixel offsets of the plot area's right edge (negative: left) and top,
    // and of the legend from the plot area's right edge.
    void SetChartOfsX(int offset) { SetProperty(kChartOfsX, offset); }
    void SetChartOfsY(int offset) { SetProperty(kChartOfsY, offset); }
    void SetExpOfsX(int offset) { SetProperty(kExpOfsX, offset); }

    // Connects the chart's click notifications to a slot of receiver, given
    // with SLOT() and taking (quint32 wParam, QWidget* chart, QPoint
    // position); the notification code is the high word of wParam.
    bool ConnectCommand(QObject* receiver, const char* slot) const;

    // --- Drawing ---------------------------------------------------------------
    void Repaint();
    // The chart's own paint routine into bounds of any painter (a printer's
    // page, a PDF, an image); false without a chart.
    bool Draw(QPainter* painter, const QRect& bounds) const;

private:
    CPlotrixFont GetFont(int dispId) const;
    void SetFont(int dispId, const CPlotrixFont& font) { SetProperty(dispId, QVariant::fromValue(font.Font())); }

    QPointer<QWidget> m_control;
    QMetaMethod m_setData;
    QMetaMethod m_setRowsLabelled;
};
