#pragma once

#include <QFont>
#include <QString>

// A font of the chart control, as the chart hands it out (the legend font of
// a column, the label and title fonts of an axis, the title and comment
// fonts): the host changes its name, size and bold and puts it back into
// the same member or another one.
class CPlotrixFont
{
public:
    CPlotrixFont() = default;
    explicit CPlotrixFont(QFont font) : m_font(std::move(font)) {}

    QString GetName() const { return m_font.family(); }
    void SetName(const QString& name) { m_font.setFamily(name); }
    // Size in points.
    double GetSize() const { return m_font.pointSizeF(); }
    void SetSize(double points) { m_font.setPointSizeF(points); }
    bool GetBold() const { return m_font.bold(); }
    void SetBold(bool bold) { m_font.setBold(bold); }

    const QFont& Font() const { return m_font; }

private:
    QFont m_font;
};
