#pragma once

#include <QString>
#include <QWidget>

// A pane of the main frame's status bar: its text keeps within the pane,
// whatever room the bar has. The pane asks for its own width and gives way
// when the window is narrower, first down to its text, and where the bar
// cannot hold every text, further, down to nothing; a text it cannot show
// whole is cut with an ellipsis, and its tip then shows it whole. A new text
// as wide as the one before repaints the pane alone, so the bar is not laid
// out again at every tick of the clock.
class CStatusPane : public QWidget
{
    Q_OBJECT
public:
    // width: the room the pane asks for.
    explicit CStatusPane(int width, QWidget* parent = nullptr);

    void SetText(const QString& text, Qt::Alignment alignment);
    // The room the pane asks for from now on; it asks at least for its
    // text's room.
    void SetAskedWidth(int width);
    // A pane that gives way first: where the bar cannot hold every text, its
    // text is cut before any other pane's.
    void SetGivesWayFirst(bool first);
    const QString& Text() const { return m_text; }
    Qt::Alignment Alignment() const { return m_alignment; }
    // The text as the pane draws it: whole, or cut with an ellipsis.
    QString ShownText() const;
    // The pane's tip: the whole text while it is cut, else nothing.
    QString Tip() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The text's width in the pane's font; the bar is laid out again when
    // it changes.
    void MeasureText();

    int m_width;
    int m_textWidth = 0;
    bool m_givesWayFirst = false;
    QString m_text;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
};
