#pragma once

#include "graphs/setup/IGraphFrame.h"

#include <QPointer>
#include <QSize>
#include <QString>

#include <functional>

class CChildFrmDlg;
class QMdiArea;
class QMdiSubWindow;
class QStatusBar;
enum class GraphWindowKind;

// The main frame as the graph side sees it: the database and the CSV graph
// window, each in an MDI child frame that is made when the window is first
// wanted, and notes in the status bar. The frame says where the windows go
// and what it does when one comes or goes; the graph side reaches the frame
// through this part of it alone.
class CGraphWindowHost : public IGraphFrame
{
public:
    // The graph windows' frames: titles, and how long a note stays in the status bar.
    static constexpr int kGraphWindowTitle = 10275;
    static constexpr int kCsvGraphWindowTitle = 10276;
    static constexpr int kGraphFrameMargin = 4;
    static constexpr int kStatusNoteMs = 15000;

    QWidget* ShowGraphWindow() override;
    QWidget* ShowCsvGraphWindow() override;
    QWidget* GraphWindow() const override { return m_pGraphDlg; }
    QWidget* CsvGraphWindow() const override { return m_pCsvGraphDlg; }
    void CloseGraphWindows() override;
    void ShowStatusNote(const QString& text) override;

    // Draws a database graph window once where no one sees it, at the size
    // its frame would give it, unless one is there: the page the user opens
    // next is drawn without the process's first-drawing costs.
    void DrawGraphWindowAhead() const;

    // The title string of a graph window's frame; 0 for any other.
    int GraphTitleOf(const QMdiSubWindow* frame) const;
    // The frame of the graph window with that title, or nullptr.
    QMdiSubWindow* GraphFrameOf(int titleString) const;

    // The graph windows with their frames, or none.
    QPointer<CChildFrmDlg> m_pGraphFrame;
    QPointer<QWidget> m_pGraphDlg;
    QPointer<CChildFrmDlg> m_pCsvGraphFrame;
    QPointer<QWidget> m_pCsvGraphDlg;

protected:
    // Where the windows go, and what the frame does when a window's frame
    // comes (listed) or goes (unlisted, while the frame still exists).
    struct Place {
        QMdiArea* area = nullptr;
        QStatusBar* statusBar = nullptr;
        std::function<void(int titleString)> listed;
        std::function<void(int titleString, const QMdiSubWindow* leaving)> unlisted;
    };
    void HostGraphWindows(Place place);

private:
    // The size a graph window's frame is given in the work area.
    QSize GraphFrameSize() const;
    QWidget* ShowGraphChild(GraphWindowKind kind, int titleString, const QString& icon, QPointer<CChildFrmDlg>& frame,
                            QPointer<QWidget>& dialog);

    Place m_place;
};
