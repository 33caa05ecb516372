#pragma once

#include <QColor>
#include <QFont>
#include <QLine>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

// A paint device that draws nothing and records what a paint asks of it:
// filled rectangles with their brush colour, lines with their pen, texts with
// their top-left corner, colour, font and (for opaque text) background. All
// coordinates are device units after the painter's transformation.
struct RecordedRect
{
    QRect rect;
    QColor colour;
};

struct RecordedLine
{
    QLine line;
    QColor colour;
    Qt::PenStyle style = Qt::SolidLine;
    int width = 0;
    QColor background; // of a dashed line drawn on an opaque background
};

struct RecordedText
{
    QString text;
    QPoint topLeft;
    int width = 0;
    QColor colour;
    QFont font;
    bool opaque = false;
    QColor background;
};

class RecordingEngine;

class RecordingDevice : public QPaintDevice
{
public:
    static constexpr int kDpi = 96;

    explicit RecordingDevice(QSize size);
    ~RecordingDevice() override;

    QPaintEngine* paintEngine() const override;

    std::vector<RecordedRect> rects;
    std::vector<RecordedLine> lines;
    std::vector<RecordedText> texts;

    void clear();
    // Records of one colour (or one text).
    std::vector<QRect> RectsOf(const QColor& colour) const;
    std::vector<QLine> LinesOf(const QColor& colour) const;
    const RecordedText* Text(const QString& text) const;
    std::vector<const RecordedText*> TextsStartingWith(const QString& prefix) const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize m_size;
    std::unique_ptr<RecordingEngine> m_engine;
};
