/*
 * Renders the meter in a list of scenes and writes the results as PNG files for viewing. Each
 * scene names a face and a small function that sets mode and value through the public setters. The
 * test creates a new meter for each scene, applies the type, the online state and then the scene,
 * and grabs the widget. The shots are saved in their own size and enlarged four times, then
 * collected on one sheet. Nothing compares the pixels, so a wrong picture does not fail here.
 */
#include "controls/frontpanel/VeltraEnums.h"
#include "controls/frontpanel/VeltraMeter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

#include <functional>
#include <vector>

namespace {

struct Scene
{
    // Also the base of the file names, so two scenes with the same name would overwrite each
    // other's pictures.
    const char* name;
    int face;
    // Runs after the face and the online state are set, so it can rely on both and override them.
    std::function<void(VeltraMeter&)> setUp;
};

// Pictures of every face in a few modes, for people to look at; the test only
// checks that they were written.
const std::vector<Scene>& scenes()
{
    static const std::vector<Scene> list = {
        {"qz6c-offline", QZ6C, [](VeltraMeter&) {}},
        {"qz6c-kwh", QZ6C, [](VeltraMeter& m) { m.setQZ6CMode(QZ6C_KWH); m.setValue("1234.5"); }},
        {"qz6c-mwh", QZ6C, [](VeltraMeter& m) { m.setQZ6CMode(QZ6C_KWH); m.setValue("123456.78"); }},
        {"qz6c-setting-off", QZ6C, [](VeltraMeter& m) { m.setQZ6CMode(QZ6C_OFF); m.setValue("0"); }},
        {"qz6c-pulse-unit", QZ6C, [](VeltraMeter& m) { m.setQZ6CMode(QZ6C_UNIT); m.setValue("3"); }},
        {"qz6d-kwh", QZ6D, [](VeltraMeter& m) { m.setQZ6DMode(QZ6D_KWH); m.setValue("8765.4"); }},
        {"qz6d-rate", QZ6D, [](VeltraMeter& m) { m.setQZ6DMode(QZ6D_RATE); m.setValue("24.50"); }},
        {"qz9h-l2v", QZ9H, [](VeltraMeter& m) { m.setQZ9HMode(QZ9H_L2V); m.setValue("101.5"); }},
        {"qz9h-kwh", QZ9H, [](VeltraMeter& m) { m.setQZ9HMode(QZ9H_KWH); m.setValue("12345.67"); }},
        {"qz2e-kwh", QZ2E, [](VeltraMeter& m) { m.setQZ2EMode(QZ2E_KWH); m.setValue("1234567.891"); }},
        {"qz2e-demand", QZ2E, [](VeltraMeter& m) { m.setQZ2EMode(QZ2E_DEMAND_PV); m.setValue("1230 45.6"); }},
        {"qz2e-calendar", QZ2E, [](VeltraMeter& m) { m.setQZ2EMode(QZ2E_S_CAL_Mon); m.setValue("1231"); }},
        {"qz3t-kwh", QZ3T, [](VeltraMeter& m) { m.setQZ3TMode(QZ3T_KWH); m.setValue("4321.09"); }},
        {"qz3t-setting", QZ3T, [](VeltraMeter& m) { m.setQZ3TMode(QZ3T_S_CTT); m.setValue("100"); }},
        {"qz3t-demand", QZ3T, [](VeltraMeter& m) { m.setQZ3TMode(QZ3T_DEMAND_MONTM); m.setValue("1230 45.6"); }},
        {"qz2es-kw", QZ2E_S, [](VeltraMeter& m) { m.setQZ2EMode(QZ2E_KW); m.setValue("56.78"); }},
        {"qz5p-kwh", QZ5P, [](VeltraMeter& m) { m.setUnitNo(0); m.setQZ5PMode(QZ5P_KWH_1); m.setValue("2345.6"); }},
        {"qz5p-negative", QZ5P, [](VeltraMeter& m) { m.setUnitNo(3); m.setQZ5PMode(QZ5P_PF); m.setValue("-12.5"); }},
        {"qz5p-setting", QZ5P, [](VeltraMeter& m) { m.setUnitNo(7); m.setQZ5PMode(QZ5P_S_SCMX0); m.setValue("500"); }},
    };
    return list;
}

} // namespace

TEST(FacePictures, WritesAPictureOfEveryFaceInSeveralModes)
{
    // The macro must expand to a string literal, because QStringLiteral does not take a variable.
    const QDir dir(QStringLiteral(ORDOVA_FACE_PICTURES_DIR));
    ASSERT_TRUE(QDir().mkpath(dir.path()));
    std::vector<QImage> shots;
    for (const Scene& scene : scenes()) {
        // A new meter for each scene keeps modes and values from leaking into the next picture.
        VeltraMeter meter;
        meter.setVeltraType(scene.face);
        // The std::string makes this a comparison of the text; two plain char pointers would
        // compare addresses.
        meter.setOnline(scene.name != std::string("qz6c-offline"));
        scene.setUp(meter);
        // grab renders the widget into a pixmap without it being shown on screen.
        const QImage shot = meter.grab().toImage();
        const QString path = dir.filePath(QString::fromLatin1(scene.name) + QStringLiteral(".png"));
        ASSERT_TRUE(shot.save(path)) << path.toStdString();
        const QString large = dir.filePath(QString::fromLatin1(scene.name) + QStringLiteral("-x4.png"));
        // The fast transformation repeats pixels without smoothing, so each one becomes a sharp 4
        // by 4 block.
        ASSERT_TRUE(shot.scaled(shot.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation).save(large));
        shots.push_back(shot);
    }
    // One sheet of all, enlarged, five to a row.
    const int scale = 3;
    const int perRow = 5;
    // A cell has room for a face of 176 by 351 pixels at triple size plus a gap of 8, which makes
    // 536 by 1061. A larger face would run into its neighbours.
    const int cellWidth = 176 * scale + 8;
    const int cellHeight = 351 * scale + 8;
    // Rounds up so that a partly filled row counts: 19 shots give (19 + 4) / 5 = 4 rows.
    const int rows = (int(shots.size()) + perRow - 1) / perRow;
    QImage sheet(cellWidth * perRow, cellHeight * rows, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and the gaps between the shots are never drawn over.
    sheet.fill(QColor(240, 240, 240));
    QPainter p(&sheet);
    for (int i = 0; i < int(shots.size()); ++i) {
        const QImage& s = shots[size_t(i)];
        // Shot 7, for example, goes to column 2 of row 1, at x = 1072 and y = 1061.
        p.drawImage(QRect((i % perRow) * cellWidth, (i / perRow) * cellHeight, s.width() * scale, s.height() * scale), s);
    }
    // Painting has to be finished before the image is saved.
    p.end();
    EXPECT_TRUE(sheet.save(dir.filePath(QStringLiteral("all-faces.png"))));
}
