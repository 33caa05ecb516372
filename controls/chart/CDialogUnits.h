#pragma once

#include <QFont>
#include <QRect>

// The control's two dialogs are laid out in dialog units of their font: x
// and widths in quarters of its average character width, y and heights in
// eighths of its height.
class CDialogUnits
{
public:
    explicit CDialogUnits(const QFont& font);

    QRect ToPixels(int x, int y, int width, int height) const;
    QSize ToPixels(int width, int height) const;

private:
    int m_baseX = 1;
    int m_baseY = 1;
};
