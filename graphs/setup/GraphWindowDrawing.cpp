#include "graphs/setup/GraphWindowDrawing.h"

#include "graphs/setup/GraphWindowFactories.h"

#include <QImage>
#include <QWidget>

#include <memory>

bool DrawGraphWindowOnce(GraphWindowKind kind, const QSize& size)
{
    const GraphWindowFactory* factory = FindGraphWindowFactory(kind);
    if (!factory || size.isEmpty())
        return false;
    const std::unique_ptr<QWidget> window((*factory)(nullptr));
    if (!window)
        return false;
    // Never shown: drawing into an image lays the window out at its size
    // without a window of the system's.
    window->setAttribute(Qt::WA_DontShowOnScreen);
    window->resize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    window->render(&image);
    return true;
}
