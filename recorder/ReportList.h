#pragma once

class QAbstractItemModel;
class QTableView;
class QWidget;

// The recorder's lists hold thousands of rows that change as a whole, so
// each is a table view over a model of its own rather than the template's
// list of items: it takes the place, size and font of the template's list
// view of that id, which it replaces, with grid lines, whole-row selection
// and no editing. pixelHeight: the list's own font size.
QTableView* ReplaceReportList(QWidget* host, int id, QAbstractItemModel* model, int pixelHeight);

// Stretches the list to the host's right and bottom edges less margin.
void StretchReportList(QTableView* list, const QWidget* host, int margin);
