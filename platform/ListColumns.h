#pragma once

#include <QString>

class QHeaderView;
class QTableView;

// The columns of the report lists. The windows give each column the width
// their design names, in pixels; a title or a text of the program that is
// wider in the language in use gets the room it needs instead, so that
// nothing is cut.

// Sets the width of a column, widened to what its title needs.
void SetListColumnWidth(QTableView* list, int column, int width);
// The same for the title bar of a list that is no table view.
void SetListColumnWidth(QHeaderView* header, int column, int width);

// Sets the width of a column, widened to what its title and a cell holding
// sample need: a column of dates and times whose cells come later. A digit
// of the sample stands for any digit.
void SetListColumnWidth(QTableView* list, int column, int width, const QString& sample);

// Widens each column whose cells need more than it has to its widest cell.
void WidenListColumnsToCells(QTableView* list);
