#pragma once

#include <QFont>
#include <QHash>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;

// Where each row label lies in its box under the X axis, measured once for a
// label and kept from one paint to the next. A chart of tens of thousands of
// labelled rows shows only the few labels that have room; laying out every
// label at every paint would cost more than all the rest of the chart.
//
// What is kept holds for one font, one device resolution, one row width and
// one box size: a paint with any other (a new font, a printer, a resized
// chart) drops it and measures afresh the labels it needs.
class CRowLabelLayouts
{
public:
    // A chart with more distinct labels than this measures again those it
    // shows, rather than keep them all.
    static constexpr qsizetype kMaxKept = 16384;
    // How a label is drawn in its box: centred when it is narrower than its
    // row, else wrapped at the box's width.
    static constexpr int kCentred = Qt::AlignHCenter | Qt::AlignTop;
    static constexpr int kWrapped = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

    struct Layout
    {
        int flags = kWrapped;
        // Where the text lies, relative to its box's top-left corner; it may
        // reach beyond the box, where the drawing cuts it off.
        QRect laidOut;
    };

    // The labels of this paint: in the painter's font, on its device, in
    // rows rowWidth wide and boxes of boxSize.
    void Begin(QPainter& painter, int rowWidth, QSize boxSize);
    // The label's layout, laid out by the painter as its drawing will lay it
    // out, the first time it is asked for in this setting. A copy: what is
    // kept moves as more is kept.
    Layout Measure(QPainter& painter, const QString& label);

    qsizetype KeptCount() const { return m_kept.size(); }

private:
    struct Setting
    {
        QFont font;
        int dpiX = 0;
        int dpiY = 0;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        int rowWidth = -1;
        QSize boxSize;
        bool operator==(const Setting& other) const;
    };

    Setting m_setting;
    QHash<QString, Layout> m_kept;
};
