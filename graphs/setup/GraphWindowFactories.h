#pragma once

#include <functional>

class QWidget;

// The graph windows that the main frame hosts in MDI child frames are made
// by their own parts of the program, which register how. A kind without a
// factory cannot be opened: its buttons stay disabled.
enum class GraphWindowKind { Database, Csv };

// Makes the window as a child of its frame; nullptr when it cannot.
using GraphWindowFactory = std::function<QWidget*(QWidget* frame)>;

void RegisterGraphWindowFactory(GraphWindowKind kind, GraphWindowFactory factory);
const GraphWindowFactory* FindGraphWindowFactory(GraphWindowKind kind);
bool HasGraphWindowFactory(GraphWindowKind kind);
// Forgets every factory (tests).
void ClearGraphWindowFactories();
