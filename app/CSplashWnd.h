#pragma once

#include <QBasicTimer>
#include <QImage>
#include <QWidget>

class COrdovaApp;

// The splash window: the picture of Splash.Opn in the working folder,
// borderless and centred on the screen, for three seconds or until a click
// or a key. Start-up waits while it is shown (COrdovaApp::m_splashWait).
class CSplashWnd : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDefaultTimeoutMs = 3000;

    // Shows the splash when allowed and none is shown; returns whether a splash
    // window is shown (only then does start-up wait for it). A missing or
    // unusable picture shows no window.
    static bool ShowSplashScreen(COrdovaApp& app, bool allowed);

    // The splash window while it exists, else nullptr.
    static CSplashWnd* Instance() { return s_pInstance; }

    // Ends the splash: the window goes and start-up stops waiting.
    void HideSplashScreen();

    const QImage& Image() const { return m_image; }

    int m_nTimeout = kDefaultTimeoutMs;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    explicit CSplashWnd(COrdovaApp& app);
    ~CSplashWnd() override;
    // Reads the picture and shows the window; false when there is none.
    bool Create(const QString& path);

    static CSplashWnd* s_pInstance;

    COrdovaApp& m_app;
    QImage m_image;
    QBasicTimer m_timer;
    bool m_ended = false;
};
