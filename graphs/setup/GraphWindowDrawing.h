#pragma once

class QSize;
enum class GraphWindowKind;

// Makes a graph window of the kind where no one sees it, draws it once at
// this size and deletes it. A process draws its first window far slower
// than the next: the fonts and their glyphs, the style's pictures and the
// widgets' first layout are all loaded then. Drawn once while the user
// still chooses a graph, the window the user opens is drawn as the next
// one would be. False when the kind cannot be made.
bool DrawGraphWindowOnce(GraphWindowKind kind, const QSize& size);
