#pragma once

#include <QImage>
#include <QPoint>

#include <cstdint>
#include <vector>

// Fills the area around a seed point that the border colour encloses, as a
// lamp or segment of a face picture lights: every pixel reachable from the
// seed through its four neighbours without crossing a border-coloured pixel.
class CFloodFill
{
public:
    // Paints the area; returns how many pixels it holds (0 when the seed lies
    // outside the picture or on the border colour).
    int Fill(QImage& image, QPoint seed, QRgb fill, QRgb border);

    // The pixels of the area, without painting.
    std::vector<QPoint> Region(const QImage& image, QPoint seed, QRgb border);

private:
    template <typename Visit>
    int walk(const QImage& image, QPoint seed, QRgb border, Visit visit);

    std::vector<uint32_t> m_stamp;
    uint32_t m_generation = 0;
    std::vector<QPoint> m_stack;
};
