#pragma once

#include "graphs/csvwindow/ICsvGraphDisplay.h"
#include "graphs/dbwindow/IGraphDisplay.h"
#include "graphs/menu/IAlarmSound.h"
#include "graphs/setup/IGraphFrame.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

// Fakes of what the graph windows use around them, and the screenshots.
namespace GraphWindowsKit {

// The sound sink: what would have been played.
class FakeSound : public IAlarmSound
{
public:
    explicit FakeSound(QStringList* played) : m_played(played) {}
    void Play(const QString& wavePath) override { m_played->append(wavePath); }

private:
    QStringList* m_played;
};

// A database graph window that keeps what it is handed.
class FakeGraphDisplay : public QWidget, public IGraphDisplay
{
public:
    using QWidget::QWidget;
    void InitGraphs(CGraphConfig* config, CExcelReport* excel, const GraphRequest& request) override
    {
        m_config = config;
        m_excel = excel;
        m_requests.push_back(request);
    }
    CGraphConfig* m_config = nullptr;
    CExcelReport* m_excel = nullptr;
    std::vector<GraphRequest> m_requests;
};

class FakeCsvDisplay : public QWidget, public ICsvGraphDisplay
{
public:
    using QWidget::QWidget;
    void InitCsvGraph(CGraphConfig* config, CExcelReport* excel) override
    {
        m_config = config;
        m_excel = excel;
        ++m_calls;
    }
    CGraphConfig* m_config = nullptr;
    CExcelReport* m_excel = nullptr;
    int m_calls = 0;
};

// The main frame as the graph side sees it: windows made on request, at
// once, when the test allows them.
class FakeGraphFrame : public IGraphFrame
{
public:
    QWidget* ShowGraphWindow() override
    {
        if (!m_canShowGraph)
            return nullptr;
        if (!m_graph)
            m_graph = std::make_unique<FakeGraphDisplay>();
        m_graph->show();
        return m_graph.get();
    }
    QWidget* ShowCsvGraphWindow() override
    {
        if (!m_csv)
            m_csv = std::make_unique<FakeCsvDisplay>();
        m_csv->show();
        return m_csv.get();
    }
    QWidget* GraphWindow() const override { return m_graph.get(); }
    QWidget* CsvGraphWindow() const override { return m_csv.get(); }
    void CloseGraphWindows() override
    {
        m_graph.reset();
        m_csv.reset();
        ++m_closes;
    }
    void ShowStatusNote(const QString& text) override { m_notes.append(text); }

    bool m_canShowGraph = true;
    std::unique_ptr<FakeGraphDisplay> m_graph;
    std::unique_ptr<FakeCsvDisplay> m_csv;
    QStringList m_notes;
    int m_closes = 0;
};

// Saves what a window shows into the build folder, for people to look at.
inline QImage SaveScreenshot(QWidget* window, const QString& name)
{
    QApplication::processEvents();
    const QImage image = window->grab().toImage();
    const QString folder = QStringLiteral(ORDOVA_GRAPH_SCREENS_DIR);
    QDir().mkpath(folder);
    image.save(QDir(folder).filePath(name + QStringLiteral(".png")));
    return image;
}

} // namespace GraphWindowsKit
