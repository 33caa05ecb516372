#pragma once

#include <QString>
#include <QWidget>
#include <vector>

// Finds the texts of a window that a person would see cut: a caption,
// radio, check box, button, group box title, label, list column header or
// list cell whose text is wider (or, wrapped, taller) than its control, as
// the control's font and its style's margins draw it. Only the window's own
// controls are looked at (its direct children that are shown), not the
// insides of composite widgets.
struct CutText
{
    QString control;   // "1840 QLabel", or "2516 header 3" for a column
    QString text;
    int needed = 0;    // pixels the text takes, margins included
    int available = 0; // pixels the control gives it
};

std::vector<CutText> FindCutTexts(const QWidget* window);

// One line per cut text, for a test's failure message.
QString DescribeCutTexts(const std::vector<CutText>& cuts);
