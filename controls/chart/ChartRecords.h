#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPen>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The records that a chart holds: its column slots, axis records and
// chart-wide fields, and the written values that property reads return.
// Pens, brushes and text pens are made when the property that defines them is
// written, so that a paint only selects them.

inline constexpr int kColumnSlots = 16;
inline constexpr int kAxisRecords = 3;
inline constexpr int kXAxis = 0;
inline constexpr int kLeftAxis = 1;
inline constexpr int kRightAxis = 2;
// More rows than this are refused: a year of quarter hours fits well below it,
// and the tables of a larger count would take hundreds of megabytes.
inline constexpr int kMaxRowCount = 100000;

// Column types, and the marker of a line column that draws square markers.
inline constexpr int kLineColumn = 0;
inline constexpr int kBarColumn = 1;
inline constexpr int kStackMember = 2;
inline constexpr int kSquareMarker = 1;

// Display flags of an axis record.
inline constexpr int kShowScaleNumbers = 0x1;
inline constexpr int kShowGrid = 0x2;

// Colours travel as OLE colours (0x00BBGGRR, or a system colour with the high
// byte 0x80) and are kept as COLORREF (0x00BBGGRR) once translated.
using ColorRef = uint32_t;
using OleColor = uint32_t;

constexpr ColorRef Rgb(int r, int g, int b) { return ColorRef(r) | (ColorRef(g) << 8) | (ColorRef(b) << 16); }

inline constexpr ColorRef kBlue = Rgb(0, 0, 255);
inline constexpr ColorRef kLightGrey = Rgb(200, 200, 200);

// The system's pen styles.
inline constexpr int kPenSolid = 0;
inline constexpr int kPenDot = 2;

// A pen as its three fields were last written.
struct PenSpec
{
    int style = kPenSolid;
    int width = 0;
    ColorRef color = 0;
};

struct MadePen
{
    PenSpec spec;
    QPen pen;
};

// A text colour with the pen that draws in it.
struct TextColour
{
    ColorRef color = 0;
    QPen pen;
};

// A font holder: empty while it holds no font.
using FontHolder = std::optional<QFont>;

struct ColumnSlot
{
    FontHolder font;
    TextColour fontColor;
    int axis = kLeftAxis;
    int type = kLineColumn;
    int marker = kSquareMarker;
    QString title;
    MadePen pen;
    ColorRef brushColor = kBlue;
    QBrush brush;
};

struct AxisRecord
{
    int display = kShowScaleNumbers | kShowGrid;
    MadePen axisPen;
    MadePen scalePen;
    double maximum = 10000.0;
    double minimum = 0.0;
    double interval = 1000.0;
    QString title;
    FontHolder labelFont;
    FontHolder titleFont;
    TextColour labelColor;
    TextColour titleColor;
};

struct ChartFields
{
    ColorRef plotColor = kLightGrey;
    QBrush plotBrush;
    FontHolder titleFont;
    TextColour titleColor;
    FontHolder commentFont;
    TextColour commentColor;
    // 0 until CommentBackColor is first written; the comment then stands on
    // the control's BackColor.
    ColorRef commentBack = 0;
    QBrush commentBackBrush;
    // The raised edges of the background, the bars and the boxes, in the
    // system's button highlight and shadow.
    QColor edgeLight;
    QColor edgeShadow;
};

// What each property read returns: the last value written (after its write
// rule), not the state of the element selected now.
struct WrittenValues
{
    int Column = 0;
    int ColumnCount = 1;
    OleColor ColumnColor = 0;
    int ColumnLineStyle = 0;
    int ColumnLineWidth = 0;
    int ColumnMarker = 1;
    int ColumnAxis = 1;
    QString ColumnTitle;
    int ColumnType = 0;
    OleColor ColumnFontColor = 0;
    int Row = 0;
    int RowCount = 4;
    QString RowLabel;
    int RowType = 0;
    int Axis = 0;
    int AxisDisp = 3;
    OleColor AxisColor = 0;
    int AxisLineStyle = 0;
    int AxisLineWidth = 0;
    double AxisMax = 10000.0;
    double AxisMin = 0.0;
    double AxisInterval = 1000.0;
    OleColor AxisScaleColor = 0;
    int AxisScaleStyle = kPenDot;
    int AxisScaleWidth = 0;
    OleColor AxisLabelFontColor = 0;
    QString AxisTitle;
    OleColor AxisTitleFontColor = 0;
    OleColor ChartColor = kLightGrey;
    QString Title = QStringLiteral("Title");
    OleColor TitleFontColor = 0;
    int ChartOfsX = 0;
    int ChartOfsY = 0;
    int ExpOfsX = 0;
    int ExpOfsY = 0;
    QString Comment;
    OleColor CommentFontColor = 0;
    OleColor CommentBackColor = kLightGrey;
};

// The value table: one run of RowCount cells per column slot. A cell that no
// SetData1 has written since the run was made holds no value (NaN) and is
// not drawn.
using ValueTable = std::array<std::vector<double>, kColumnSlots>;
