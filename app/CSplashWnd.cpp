/*
 * Shows a picture while start-up waits on a flag in the application object. ShowSplashScreen makes
 * the window on the heap, and Create loads the picture before it starts the timer. Click, key and
 * time-out all meet in HideSplashScreen, whose close also deletes the window.
 */
#include "app/CSplashWnd.h"

#include "app/SplashBitmap.h"
#include "model/COrdovaApp.h"
#include "platform/WorkFolder.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimerEvent>

CSplashWnd* CSplashWnd::s_pInstance = nullptr;

namespace {

QImage ToImage(const SplashBitmap& bitmap)
{
    QImage image(bitmap.width, bitmap.height, QImage::Format_RGB32);
    for (int y = 0; y < bitmap.height; ++y) {
        const std::uint32_t* row = bitmap.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap.width);
        std::copy(row, row + bitmap.width, reinterpret_cast<QRgb*>(image.scanLine(y)));
    }
    return image;
}

} // namespace

CSplashWnd::CSplashWnd(COrdovaApp& app)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_app(app)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_OpaquePaintEvent);
    s_pInstance = this;
}

CSplashWnd::~CSplashWnd()
{
    if (s_pInstance == this)
        s_pInstance = nullptr;
    // Ends the wait even when the window goes by another way than HideSplashScreen.
    m_app.m_splashWait = false;
}

bool CSplashWnd::ShowSplashScreen(COrdovaApp& app, bool allowed)
{
    if (!allowed || s_pInstance)
        return false;
    auto* splash = new CSplashWnd(app);
    // A window without a picture was never shown or closed, so it is deleted here, which also
    // clears s_pInstance.
    if (!splash->Create(FindProgramFile(app.m_workFolder, QLatin1String(kSplashFileName)))) {
        delete splash;
        return false;
    }
    return true;
}

bool CSplashWnd::Create(const QString& path)
{
    const auto bitmap = LoadSplashBitmap(path);
    if (!bitmap)
        return false;
    m_image = ToImage(*bitmap);
    setFixedSize(m_image.size());
    // On a 1920 by 1080 screen at the origin, a 400 by 300 picture goes to 959 - 199 = 760 and 539
    // - 149 = 390.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    m_timer.start(m_nTimeout, this);
    show();
    raise();
    repaint();
    return true;
}

void CSplashWnd::HideSplashScreen()
{
    // A second click or key before the deletion finds the splash ended.
    if (m_ended)
        return;
    m_ended = true;
    m_timer.stop();
    m_app.m_splashWait = false;
    close();
}

void CSplashWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
}

void CSplashWnd::mousePressEvent(QMouseEvent*)
{
    HideSplashScreen();
}

void CSplashWnd::keyPressEvent(QKeyEvent*)
{
    HideSplashScreen();
}

void CSplashWnd::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer.timerId())
        HideSplashScreen();
    else
        QWidget::timerEvent(event);
}
