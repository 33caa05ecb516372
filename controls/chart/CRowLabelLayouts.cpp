/*
 * Keeps measured label layouts by their text, for one setting at a time. Begin has to run before
 * the Measure calls of a paint, with the painter's font already set, because Measure takes the row
 * width and box size from the stored setting.
 */
#include "controls/chart/CRowLabelLayouts.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

bool CRowLabelLayouts::Setting::operator==(const Setting& other) const
{
    return font == other.font && dpiX == other.dpiX && dpiY == other.dpiY
           && direction == other.direction && rowWidth == other.rowWidth && boxSize == other.boxSize;
}

void CRowLabelLayouts::Begin(QPainter& painter, int rowWidth, QSize boxSize)
{
    const QPaintDevice* device = painter.device();
    Setting setting;
    setting.font = painter.font();
    setting.dpiX = device ? device->logicalDpiX() : 0;
    setting.dpiY = device ? device->logicalDpiY() : 0;
    setting.direction = painter.layoutDirection();
    setting.rowWidth = rowWidth;
    setting.boxSize = boxSize;
    if (setting == m_setting)
        return;
    m_setting = setting;
    m_kept.clear();
}

CRowLabelLayouts::Layout CRowLabelLayouts::Measure(QPainter& painter, const QString& label)
{
    const auto kept = m_kept.constFind(label);
    if (kept != m_kept.constEnd())
        return *kept;
    // At the limit the whole store is emptied: the 16385th distinct label becomes its only entry.
    if (m_kept.size() >= kMaxKept)
        m_kept.clear();
    Layout layout;
    const QFontMetrics metrics(painter.font(), painter.device());
    // The row must be strictly wider: a label 40 wide is centred in a row of 41 but wraps in one
    // of 40.
    layout.flags = m_setting.rowWidth > metrics.horizontalAdvance(label) ? kCentred : kWrapped;
    layout.laidOut = painter.boundingRect(QRect(QPoint(0, 0), m_setting.boxSize), layout.flags, label);
    m_kept.insert(label, layout);
    return layout;
}
