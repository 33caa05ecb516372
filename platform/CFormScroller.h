#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>

class QScrollBar;
class QWidget;

// Scrolls a form whose controls are the form's own children, as a form view
// of a dialog template scrolls: when the form is smaller than what its shown
// controls cover, scroll bars at its right and bottom edges move every
// control together, so that the controls keep their dialog ids, their parent
// and their places relative to each other. The extent follows the controls
// that are shown, as layouts show and hide them; a control that takes the
// focus is scrolled into view.
//
// Code that places a control at a fixed place of the form adds Offset().
class CFormScroller : public QObject
{
    Q_OBJECT
public:
    explicit CFormScroller(QWidget* form);

    // How far the controls are moved from their places at scroll position 0.
    QPoint Offset() const { return -m_scrolled; }
    // The part of the form that the scroll bars leave free, in the form's coordinates.
    QRect VisibleArea() const;
    // Scrolls so that the control lies inside the visible part, as far as it fits.
    void EnsureVisible(const QWidget* control);
    // Works the extent out again (the form follows its size and shown controls itself).
    void UpdateExtent();

    QScrollBar* Horizontal() const { return m_horizontal; }
    QScrollBar* Vertical() const { return m_vertical; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRect Extent() const;
    void ScrollTo();
    void PlaceBars();
    void OnFocusChanged(QWidget* now);

    QWidget* m_form;
    QScrollBar* m_horizontal;
    QScrollBar* m_vertical;
    QPoint m_scrolled;  // the scroll bars' values as the controls now stand
};
