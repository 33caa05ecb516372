#pragma once

#include "controls/frontpanel/CFaceGeometry.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

// Draws the unlit lamps of the faces into display windows filled with their
// border colour: legend plates (a plate that lights with its legend left dark),
// the QZ5P unit boxes, LEDs and plain plates.
class CLampArt
{
public:
    // A plate for the lamp areas whose bits are in lampBits, with the legend
    // cut out where it covers none of their seed points. The parts of the plate
    // that hold no seed (the counters of letters) are added to extraAreas, so
    // that the whole plate lights.
    static void DrawLegendPlate(QImage& image, const QRect& plate, const QString& legend, uint64_t lampBits,
                                std::span<const LampArea> faceLamps, const DisplayColours& colours,
                                std::vector<LampArea>& extraAreas);

    // The QZ5P unit box u: a frame and its digit (M for the main unit).
    static void DrawUnitBox(QImage& image, int unit, std::span<const LampArea> faceLamps,
                            const DisplayColours& colours, std::vector<LampArea>& extraAreas);

    static void DrawLed(QImage& image, PixelPoint centre, const DisplayColours& colours);

    static void DrawPlate(QImage& image, const QRect& plate, const DisplayColours& colours);

    // Where each character of the legend goes in the plate: covering as few
    // seed points as possible, then as evenly spaced and as central as it can.
    static std::vector<QPoint> PlaceLegend(const QRect& plate, const QString& legend, const std::vector<QPoint>& seeds);

private:
    static void anchorUnseededParts(const QImage& image, const QRect& area, const std::vector<QPoint>& seeds,
                                    int bit, QRgb border, std::vector<LampArea>& extraAreas);
};
