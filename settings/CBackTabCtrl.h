#pragma once

#include <QColor>
#include <QTabBar>

// The tab strip of the QZ5P pages. Every tab is drawn by the strip itself
// as a flat field: the selected tab in the highlight colour, the others in
// the button colour, each with its caption 4 pixels in from its top-left
// corner. The tabs are all as wide as the widest caption.
class CBackTabCtrl : public QTabBar
{
    Q_OBJECT
public:
    explicit CBackTabCtrl(QWidget* parent = nullptr);

    // The fill of a tab: m_selectedColor for the selected one.
    QColor TabColor(int index) const;

    QColor m_normalColor;    // the button face
    QColor m_selectedColor;  // the button highlight

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawItem(QPainter& painter, int index) const;
};
