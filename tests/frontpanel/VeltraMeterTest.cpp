/*
 * Drives the meter widget as a host would, through setters, dispatch ids, saved properties and
 * synthetic mouse events, and judges it by the pixels it paints and the signals it raises.
 * Expected pictures are computed from the formatter, sub-display and lamp functions and probed at
 * one seed pixel for each segment or lamp. Much of it concerns order: a mode or online write
 * leaves the main reading until the value is written, and NotRedraw holds the picture. The last
 * tests cover saving, loading and arbitrary sequences of writes.
 */
#include "controls/frontpanel/CFaceArtwork.h"
#include "controls/frontpanel/CFaceGeometry.h"
#include "controls/frontpanel/CLampStates.h"
#include "controls/frontpanel/CSubDisplayTexts.h"
#include "controls/frontpanel/CValueFormatter.h"
#include "controls/frontpanel/VeltraEnums.h"
#include "controls/frontpanel/VeltraIdentity.h"
#include "controls/frontpanel/VeltraMeter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTimer>

#include <climits>
#include <random>
#include <string>

namespace {

// Drops the alpha byte, so that grabbed pixels and layout colours compare by red, green and blue
// alone.
QRgb rgb(QRgb c) { return c & 0xFFFFFF; }

// A control as a host has it, with the blink timer held so that the tests
// tick it themselves.
struct Meter
{
    VeltraMeter widget;

    // A later switch to a blinking face starts the timer again, but a timeout needs a running
    // event loop, which these tests do not enter.
    Meter() { widget.findChild<QTimer*>()->stop(); }

    // Grabbing renders the widget without showing it, so each call also makes a pending paint
    // happen.
    QRgb shown(QPoint p) { return rgb(widget.grab().toImage().pixel(p)); }

    // Here button is the one that changed and held is the state after the change, as Qt reports
    // them. sendEvent delivers before it returns, so a test can check the effect at once, and it
    // leaves the event on the stack to its owner.
    void send(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent event(type, QPointF(pos), QPointF(widget.mapToGlobal(pos)), button, held, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }
    void press(QPoint pos, Qt::MouseButton button = Qt::LeftButton) { send(QEvent::MouseButtonPress, pos, button, button); }
    void release(QPoint pos, Qt::MouseButton button = Qt::LeftButton)
    {
        send(QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
    }
    void click(QPoint pos, Qt::MouseButton button = Qt::LeftButton)
    {
        press(pos, button);
        release(pos, button);
    }
    // Sent with no button held, which makes it a hover and not a drag.
    void move(QPoint pos) { send(QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton); }

    // Looks the key up on the face that is current at the call, so the type must be set first and
    // key must be a valid index on that face.
    QPoint keyCentre(int key) const
    {
        const KeyRect& k = CFaceGeometry::Keys(widget.veltraType())[size_t(key)];
        return {k.left + k.width / 2, k.top + k.height / 2};
    }
};

// A meter whose key events and property notifications are spied on from
// its start.
struct SpiedMeter : Meter
{
    // The spies are built after the base, when the widget exists, and destroyed before it. Signals
    // raised inside the widget's constructor are not recorded.
    QSignalSpy clicks{&widget, &VeltraMeter::BtnClick};
    QSignalSpy downs{&widget, &VeltraMeter::BtnDown};
    QSignalSpy ups{&widget, &VeltraMeter::BtnUp};
    QSignalSpy changed{&widget, &VeltraMeter::PropertyChanged};
};

// The key indexes that a spy on a key event caught, in order.
QList<int> buttons(const QSignalSpy& spy)
{
    // Takes the first argument of every recorded signal, so only spies on signals that carry a key
    // index first may be passed.
    QList<int> list;
    for (const QVariantList& args : spy)
        list << args.at(0).toInt();
    return list;
}

// Seeds are stored relative to a cell, so one set of offsets serves all cells of a display.
QPoint seedOf(PixelPoint origin, PixelPoint offset) { return {origin.x + offset.x, origin.y + offset.y}; }

// Probes every seed of the face: main display, sub-display and lamps against
// the codes and masks they should show.
void expectFace(Meter& m, int face, const std::vector<uint16_t>& main, const std::vector<uint32_t>& sub,
                uint64_t lamps, const std::string& scene)
{
    // One grab serves all probes, so they all judge the same picture.
    const QImage shot = m.widget.grab().toImage();
    const SevenSegmentLayout& layout = CFaceGeometry::MainDisplay(face);
    // The vector is indexed without a check, so the caller must pass at least as many codes as the
    // face has cells.
    for (int cell = 0; cell < layout.cells; ++cell) {
        for (int bit = 0; bit < 8; ++bit) {
            // The bit number is also the index of the seed: an 8 is 0x7F, so seeds 0 to 6 must
            // have the lit colour.
            const bool on = (main[size_t(cell)] >> bit) & 1u;
            EXPECT_EQ(rgb(shot.pixel(seedOf(layout.origins[size_t(cell)], layout.seeds[size_t(bit)]))),
                      rgb(on ? layout.colours.on : layout.colours.off))
                << scene << " digit " << cell << " bit " << bit;
        }
    }
    // Faces without a sub-display give null here and their sub vector is never read, so it may be
    // empty.
    if (const SixteenSegmentLayout* s = CFaceGeometry::SubDisplay(face)) {
        const auto seeds = CFaceGeometry::SixteenSegmentSeeds();
        for (int cell = 0; cell < s->cells; ++cell) {
            for (int bit = 0; bit < 16; ++bit) {
                const bool on = (sub[size_t(cell)] >> bit) & 1u;
                EXPECT_EQ(rgb(shot.pixel(seedOf(s->origins[size_t(cell)], seeds[size_t(bit)]))),
                          rgb(on ? s->colours.on : s->colours.off))
                    << scene << " sub " << cell << " bit " << bit;
            }
            if (s->hasPoint) {
                // The sixteen segments use bits 0 to 15 and the point has bit 16, which is why
                // these codes are 32 bits wide.
                const bool on = (sub[size_t(cell)] >> 16) & 1u;
                EXPECT_EQ(rgb(shot.pixel(seedOf(s->origins[size_t(cell)], s->pointSeed))),
                          rgb(on ? s->colours.on : s->colours.off))
                    << scene << " sub " << cell << " point";
            }
        }
    }
    const DisplayColours& colours = CFaceGeometry::LampColours(face);
    for (const LampArea& area : CFaceGeometry::Lamps(face)) {
        // Lamps are matched by their bit in the mask and not by their position in the list.
        const bool on = (lamps >> area.bit) & 1u;
        EXPECT_EQ(rgb(shot.pixel(area.seed.x, area.seed.y)), rgb(on ? colours.on : colours.off))
            << scene << " lamp bit " << area.bit;
    }
}

// The mode is a plain int because each face has its own enumeration.
struct FaceScene
{
    int face;
    int mode;
    const char* value;
};

} // namespace

TEST(VeltraMeter, StartsOfflineOnTheQZ6CFaceWithItsDefaults)
{
    Meter m;
    VeltraMeter& w = m.widget;
    EXPECT_EQ(w.size(), QSize(176, 176));
    EXPECT_EQ(w.veltraType(), QZ6C);
    EXPECT_EQ(w.qz6cMode(), QZ6C_KWH);
    EXPECT_EQ(w.qz6dMode(), QZ6D_KWH);
    EXPECT_EQ(w.qz9hMode(), 1);
    EXPECT_EQ(w.qz2eMode(), 1);
    EXPECT_EQ(w.qz3tMode(), 1);
    EXPECT_EQ(w.qz5pMode(), 1);
    EXPECT_EQ(w.value(), "0");
    EXPECT_FALSE(w.online());
    // 63 is 0b111111: one bit for each of the keys 0 to 5.
    EXPECT_EQ(w.buttonEnabled(), 63);
    EXPECT_FALSE(w.notRedraw());
    expectFace(m, QZ6C, std::vector<uint16_t>(6, 0), std::vector<uint32_t>(4, 0), 0, "start");
    // The corners lie outside the picture of the meter and take the palette's button colour, read
    // at run time so that the test holds under any style.
    const QRgb buttonFace = rgb(QApplication::palette().color(QPalette::Button).rgb());
    EXPECT_EQ(m.shown({0, 0}), buttonFace);
    EXPECT_EQ(m.shown({175, 175}), buttonFace);
}

TEST(VeltraMeter, BlinkTimerTicksEveryHalfSecondWhileTheFaceBlinks)
{
    // Uses the bare widget, because the helper would stop the timer that is under test.
    VeltraMeter meter;
    const QTimer* blink = meter.findChild<QTimer*>();
    ASSERT_NE(blink, nullptr);
    EXPECT_EQ(blink->interval(), 500);
    // Blinking and steady faces alternate, so each switch has to start or stop the timer rather
    // than leave it as it was.
    for (const int face : {QZ6C, QZ9H, QZ6D, QZ2E, QZ3T, QZ2E_S, QZ5P}) {
        meter.setVeltraType(face);
        EXPECT_EQ(blink->isActive(), face == QZ9H || face == QZ2E || face == QZ2E_S) << face;
    }
}

// Every face shows at each seed what its display rules say, online and
// offline; offline the reading goes dark at once and the sub-display and
// lamps at the next mode write.
TEST(VeltraMeter, EveryFaceShowsItsDisplaysAndLampsAtTheirSeeds)
{
    // The readings are mostly eights, so that nearly every segment has to be lit at its own seed.
    const FaceScene scenes[] = {
        {QZ6C, QZ6C_CT, "8888.88"},       {QZ6D, QZ6D_V, "888.888"},
        {QZ9H, QZ9H_KW, "8888.8888"},     {QZ2E, QZ2E_DEMAND_SV, "888888.888888"},
        {QZ3T, QZ3T_S_CTT, "-888.88"},       {QZ2E_S, QZ2E_DEMAND_SV, "88888888888.8"},
        {QZ5P, QZ5P_KW, "-888.888"},
    };
    for (const FaceScene& s : scenes) {
        // A new control for each scene, so no mode, reading or lamp carries over from the face
        // before.
        Meter m;
        VeltraMeter& w = m.widget;
        w.setVeltraType(s.face);
        EXPECT_EQ(w.size(), QSize(CFaceGeometry::Size(s.face).width, CFaceGeometry::Size(s.face).height));
        w.setOnline(true);
        // Takes effect only in the QZ5P scene; on the other faces the write is ignored.
        w.setUnitNo(5);
        // All six mode properties get the same number, which spares the test from choosing the one
        // that belongs to the face.
        w.setQZ6CMode(s.mode);
        w.setQZ6DMode(s.mode);
        w.setQZ9HMode(s.mode);
        w.setQZ2EMode(s.mode);
        w.setQZ3TMode(s.mode);
        w.setQZ5PMode(s.mode);
        // Comes last, because mode and online writes do not redraw the main reading.
        w.setValue(s.value);
        // The same reading and mode go to the functions that compute the expected picture, so this
        // test checks the wiring and painting, while the formatting rules are pinned elsewhere.
        const CValueFormatter::Input in{s.value, s.mode, true};
        std::vector<uint16_t> main;
        std::vector<uint32_t> sub;
        uint64_t lamps = 0;
        switch (s.face) {
        case QZ6C:
            main = CValueFormatter::FormatQZ6C(in).cells;
            sub = CSubDisplayTexts::QZ6C({s.mode, "000", s.value, true, 0});
            lamps = CLampStates::QZ6C(s.mode, true);
            break;
        case QZ6D:
            main = CValueFormatter::FormatQZ6D(in).cells;
            lamps = CLampStates::QZ6D(s.mode, true);
            break;
        case QZ9H:
            main = CValueFormatter::FormatQZ9H(in).cells;
            lamps = CLampStates::QZ9H(s.mode, false);
            break;
        case QZ2E:
        // Both sizes share the mode property and the formatter, but their lamps have masks of
        // their own.
        case QZ2E_S:
            main = CValueFormatter::FormatQZ2E(in).cells;
            lamps = s.face == QZ2E ? CLampStates::QZ2E(s.mode, true, false) : CLampStates::QZ2ES(s.mode, true, false);
            break;
        case QZ3T:
            main = CValueFormatter::FormatQZ3T(in).cells;
            sub = CSubDisplayTexts::QZ3T({s.mode, "000", s.value, true, 0});
            lamps = CLampStates::QZ3T(s.mode, true);
            break;
        case QZ5P:
            main = CValueFormatter::FormatQZ5P(in).cells;
            sub = CSubDisplayTexts::QZ5P({s.mode, "000", s.value, true, 0});
            lamps = CLampStates::QZ5P(5, true);
            break;
        }
        // A scene that lights no lamp would let the lamp checks pass without showing that any lamp
        // works.
        ASSERT_NE(lamps, 0u) << s.face;
        const std::string scene = "face " + std::to_string(s.face);
        expectFace(m, s.face, main, sub, lamps, scene + " online");
        // Going offline and writing the value darkens the main cells only; the sub-display and
        // lamps still show the last online mode write.
        w.setOnline(false);
        w.setValue(s.value);
        expectFace(m, s.face, std::vector<uint16_t>(main.size(), 0), sub, lamps, scene + " offline value");
        // Repeating the mode writes while offline is what clears the sub-display and, except on
        // QZ9H, the lamps.
        w.setQZ6CMode(s.mode);
        w.setQZ6DMode(s.mode);
        w.setQZ9HMode(s.mode);
        w.setQZ2EMode(s.mode);
        w.setQZ3TMode(s.mode);
        w.setQZ5PMode(s.mode);
        const uint64_t stillLit = s.face == QZ9H ? lamps : 0; // the QZ9H LEDs ignore being offline
        expectFace(m, s.face, std::vector<uint16_t>(main.size(), 0), std::vector<uint32_t>(sub.size(), 0),
                   stillLit, scene + " offline modes");
    }
}

TEST(VeltraMeter, NotRedrawKeepsTheScreenUntilARefresh)
{
    Meter m;
    VeltraMeter& w = m.widget;
    w.setOnline(true);
    w.setQZ6CMode(QZ6C_KW);
    w.setValue("1");
    const SevenSegmentLayout& main = CFaceGeometry::MainDisplay(QZ6C);
    // Cell 5 is the last of six. Bit 2 is set in 0x06 and clear in 0x5B, so this one pixel tells
    // the two readings apart.
    const QPoint lastC = seedOf(main.origins[5], main.seeds[2]); // segment c: lit by "1", dark in "2"
    EXPECT_EQ(m.shown(lastC), rgb(main.colours.on));
    // From here the writes are stored but the picture stays, so the pixel still belongs to "1".
    w.setNotRedraw(true);
    w.setValue("2");
    w.setQZ6CMode(QZ6C_JPY);
    EXPECT_EQ(m.shown(lastC), rgb(main.colours.on));
    // Clearing the flag does not refresh by itself; the old picture stays until the next write.
    w.setNotRedraw(false);
    EXPECT_EQ(m.shown(lastC), rgb(main.colours.on));
    // The value already is "2", so a setter that skipped equal values would fail here: hosts rely
    // on the repeated write to refresh.
    w.setValue("2");
    EXPECT_EQ(m.shown(lastC), rgb(main.colours.off));
}

// A refresh that the screen has not painted yet when NotRedraw is set still
// shows what was refreshed, not what is painted afterwards.
TEST(VeltraMeter, NotRedrawSetBeforeThePaintKeepsTheLastRefresh)
{
    Meter m;
    VeltraMeter& w = m.widget;
    w.setOnline(true);
    w.setQZ6CMode(QZ6C_KW);
    w.setValue("1");
    // Nothing has been grabbed since the "1" was written, so its paint is still pending when the
    // flag is set.
    w.setNotRedraw(true);
    w.setValue("2");
    const SevenSegmentLayout& main = CFaceGeometry::MainDisplay(QZ6C);
    EXPECT_EQ(m.shown(seedOf(main.origins[5], main.seeds[2])), rgb(main.colours.on));
    // A face that comes into view shows itself at once, and no later paint.
    w.setVeltraType(QZ9H);
    // The switch of face has drawn the stored "2" although NotRedraw is set. An "8" would light
    // segment c, so a dark pixel shows that this write was held back.
    w.setValue("8");
    const SevenSegmentLayout& qz9h = CFaceGeometry::MainDisplay(QZ9H);
    EXPECT_EQ(m.shown(seedOf(qz9h.origins[7], qz9h.seeds[2])), rgb(qz9h.colours.off)); // c: dark in "2"
}

TEST(VeltraMeter, ModeAndOnlineWritesLeaveTheReadingUntilTheValueIsWritten)
{
    Meter m;
    VeltraMeter& w = m.widget;
    w.setOnline(true);
    w.setQZ6CMode(QZ6C_KW);
    w.setValue("1");
    const SevenSegmentLayout& main = CFaceGeometry::MainDisplay(QZ6C);
    const QPoint lastC = seedOf(main.origins[5], main.seeds[2]);
    // Being offline darkens the reading only when the value is next written, so the "1" stays lit.
    w.setOnline(false);
    EXPECT_EQ(m.shown(lastC), rgb(main.colours.on));
    w.setOnline(true);
    w.setQZ6CMode(QZ6C_JPY);
    EXPECT_EQ(m.shown(lastC), rgb(main.colours.on));
    // The two displays are expected from different modes: the main cells still come from the KW
    // write, while the sub-display has already followed the JPY write.
    expectFace(m, QZ6C, CValueFormatter::FormatQZ6C({"1", QZ6C_KW, true}).cells,
               CSubDisplayTexts::QZ6C({QZ6C_JPY, "000", "1", true, 0}), 0, "JPY before the value");
}

TEST(VeltraMeter, ModeWritesReadBackTheResultingMode)
{
    Meter m;
    VeltraMeter& w = m.widget;
    w.setVeltraType(QZ3T);
    w.setOnline(true);
    w.setQZ3TMode(QZ3T_RA);
    // Each click moves the remembered phase on by one, so two clicks lead from R to T.
    for (int i = 0; i < 2; ++i)
        m.click(m.keyCentre(ButtonType3T::btnSHIFT));
    // Writes the base mode, but the property reads back the mode that results from the remembered
    // phase. A host must not expect to read the number it wrote.
    w.setQZ3TMode(QZ3T_RA);
    EXPECT_EQ(w.qz3tMode(), QZ3T_TA);
    EXPECT_EQ(w.dispatchGet(DISPID_QZ3TMode), QVariant(QZ3T_TA));
    expectFace(m, QZ3T, CValueFormatter::FormatQZ3T({"0", QZ3T_TA, true}).cells,
               CSubDisplayTexts::QZ3T({QZ3T_TA, "000", "0", true, 0}), 0, "phase T");

    // The kind of demand set here outlasts the change to KW, so the later write of the base demand
    // mode gives QZ2E_DEMAND_EV again.
    w.setQZ2EsMode(QZ2E_DEMAND_EV);
    w.setQZ2EMode(QZ2E_KW);
    w.setQZ2EMode(QZ2E_DEMAND);
    EXPECT_EQ(w.qz2eMode(), QZ2E_DEMAND_EV);
    EXPECT_EQ(w.dispatchGet(DISPID_QZ2EsMode), QVariant(QZ2E_DEMAND_EV));
}

TEST(VeltraMeter, UnitNoActsOnlyOnTheQZ5PFace)
{
    SpiedMeter m;
    VeltraMeter& w = m.widget;
    w.setOnline(true);
    // The control is still on QZ6C, where the write is dropped without being stored or announced.
    w.setUnitNo(3);
    EXPECT_EQ(w.unitNo(), 0);
    EXPECT_FALSE(m.changed.contains(QVariantList{QString("UnitNo")}));
    w.setVeltraType(QZ5P);
    const DisplayColours& colours = CFaceGeometry::LampColours(QZ5P);
    EXPECT_EQ(m.shown({59, 23}), rgb(colours.off)); // unit box 3 keeps its state until a write
    w.setUnitNo(3);
    // The second write, now on the right face, lights box 3 and leaves the box at (17, 23) dark.
    EXPECT_EQ(m.shown({59, 23}), rgb(colours.on));
    EXPECT_EQ(m.shown({17, 23}), rgb(colours.off));
    EXPECT_TRUE(m.changed.contains(QVariantList{QString("UnitNo")}));
    // Another unit number turns box 3 off again.
    w.setUnitNo(8);
    EXPECT_EQ(m.shown({59, 23}), rgb(colours.off));
}

TEST(VeltraMeter, WritesRaiseTheirPropertyChangedNotifications)
{
    SpiedMeter m;
    VeltraMeter& w = m.widget;
    // Returns the names raised since the last call and empties the spy, so each check sees only
    // its own writes.
    const auto names = [&] {
        QStringList list;
        for (const QVariantList& args : m.changed)
            list << args.at(0).toString();
        m.changed.clear();
        return list;
    };
    // This property has no notification of its own; it announces the QZ2E mode that it changes.
    w.setQZ2EsMode(4);
    EXPECT_EQ(names(), QStringList{"QZ2EMode"});
    w.setVeltraType(QZ9H);
    EXPECT_EQ(names(), QStringList{"VELTRAType"});
    // Unit and ButtonEnabled are stored without any notification.
    w.setUnit(2);
    w.setButtonEnabled(1);
    EXPECT_EQ(names(), QStringList{});
    // Notifications follow the write and not a change: NotRedraw is already false here and still
    // announces itself. Modes of faces that are not showing announce themselves too.
    w.setValue("1");
    w.setOnline(true);
    w.setNotRedraw(false);
    w.setQZ6CMode(1);
    w.setQZ6DMode(1);
    w.setQZ9HMode(1);
    w.setQZ3TMode(1);
    w.setQZ5PMode(1);
    EXPECT_EQ(names(), (QStringList{"Value", "Online", "NotRedraw", "QZ6CMode", "QZ6DMode", "QZ9HMode",
                                    "QZ3TMode", "QZ5PMode"}));
}

TEST(VeltraMeter, TypeOutsideTheFacesIsStoredButChangesNothing)
{
    Meter m;
    VeltraMeter& w = m.widget;
    w.setVeltraType(QZ9H);
    w.setOnline(true);
    w.setValue("12");
    const QImage before = w.grab().toImage();
    // Valid types run from 0 to 6, so these are the first number past the end, one below zero and
    // an extreme.
    for (const int type : {7, -1, INT_MAX}) {
        w.setVeltraType(type);
        EXPECT_EQ(w.veltraType(), type);
        EXPECT_EQ(w.size(), QSize(73, 176));
        // With no valid face the new value must not reach the screen, so the picture of "12" has
        // to stay as it was.
        w.setValue("99");
        w.resize(300, 300);
        EXPECT_EQ(w.size(), QSize(73, 176));
        EXPECT_EQ(w.grab().toImage(), before);
    }
    // A valid type afterwards brings the control back to normal, with the size of the new face.
    w.setVeltraType(QZ2E);
    EXPECT_EQ(w.size(), QSize(176, 351));
}

TEST(VeltraMeter, HostsCannotResizeTheControl)
{
    Meter m;
    for (int face = 0; face < kFaceCount; ++face) {
        m.widget.setVeltraType(face);
        // Asks for a size that is too narrow and too tall; the control must return to the size its
        // face prescribes.
        m.widget.resize(10, 500);
        EXPECT_EQ(m.widget.size(), QSize(CFaceGeometry::Size(face).width, CFaceGeometry::Size(face).height));
    }
}

TEST(VeltraMeter, DispatchIdsReachEveryProperty)
{
    Meter m;
    VeltraMeter& w = m.widget;
    // Runs through the table itself, so an entry added there without a getter fails here.
    for (const DispatchEntry& entry : kVeltraDispatchTable)
        EXPECT_TRUE(w.dispatchGet(entry.dispId).isValid()) << entry.property;
    // An unknown id gives an invalid variant on reading and false on writing.
    EXPECT_FALSE(w.dispatchGet(1).isValid());
    EXPECT_FALSE(w.dispatchPut(1, 5));

    // Puts convert from the type the host sends, here text to a number. The face must become QZ5P
    // first, because the UnitNo put further down acts only there.
    EXPECT_TRUE(w.dispatchPut(DISPID_VeltraType, QVariant(QString("6"))));
    EXPECT_EQ(w.veltraType(), QZ5P);
    EXPECT_TRUE(w.dispatchPut(DISPID_Online, QVariant(QString("true"))));
    EXPECT_TRUE(w.online());
    EXPECT_TRUE(w.dispatchPut(DISPID_Value, 42));
    EXPECT_EQ(w.dispatchGet(DISPID_Value), QVariant(QString("42")));
    EXPECT_TRUE(w.dispatchPut(DISPID_UnitNo, short(4)));
    EXPECT_EQ(w.dispatchGet(DISPID_UnitNo).toInt(), 4);
    EXPECT_TRUE(w.dispatchPut(DISPID_ButtonEnabled, 7.0));
    EXPECT_EQ(w.buttonEnabled(), 7);
    // 70000 does not fit into 16 bits; the put is refused and the stored 7 stays.
    EXPECT_FALSE(w.dispatchPut(DISPID_ButtonEnabled, 70000));
    EXPECT_EQ(w.buttonEnabled(), 7);
    // Text that is no number is refused instead of being taken as 0.
    EXPECT_FALSE(w.dispatchPut(DISPID_QZ5PMode, QVariant(QString("many"))));
    EXPECT_TRUE(w.dispatchPut(DISPID_QZ2EsMode, 2));
    EXPECT_EQ(w.qz2eMode(), 2);
    EXPECT_TRUE(w.dispatchPut(DISPID_NotRedraw, 1));
    EXPECT_TRUE(w.notRedraw());
    EXPECT_TRUE(w.dispatchPut(DISPID_Unit, 3));
    EXPECT_EQ(w.unit(), 3);
}

TEST(VeltraMeter, QZ6CKeysReactOnTheirPicturesAndWithinTheHitCircle)
{
    SpiedMeter m;
    const QPoint key0 = m.keyCentre(0);
    // Taken before the press as the reference for the released picture.
    const QRgb released = m.shown(key0);
    m.press(key0);
    EXPECT_NE(m.shown(key0), released); // the pressed picture
    m.release(key0);
    EXPECT_EQ(m.shown(key0), released);
    ASSERT_EQ(m.clicks.size(), 1);
    // Taking the entry out empties the spy, so the next size check counts from zero again.
    EXPECT_EQ(m.clicks.takeFirst().at(0).toInt(), 0);
    // Around key 3, whose hit centre is (89, 149), on the face itself.
    m.click({89 + 12, 149});
    ASSERT_EQ(m.clicks.size(), 1);
    EXPECT_EQ(m.clicks.takeFirst().at(0).toInt(), 3);
    // 12 pixels from the centre still hit and 13 miss, which fixes the edge of the circle.
    m.click({89 + 13, 149});
    EXPECT_EQ(m.clicks.size(), 0);
    // A press on a key released elsewhere is no click.
    m.press(m.keyCentre(2));
    m.release({10, 10});
    EXPECT_EQ(m.clicks.size(), 0);
    // This face raises clicks only; even the presses above gave no BtnDown.
    EXPECT_EQ(m.downs.size(), 0);
}

TEST(VeltraMeter, EnableMaskDecidesWhichKeysReactAndShowTheHand)
{
    SpiedMeter m;
    VeltraMeter& w = m.widget;
    // With no bit set no key raises a click, and the pointer gives no hint that one would.
    w.setButtonEnabled(0);
    for (int key = 0; key < 6; ++key) {
        m.move(m.keyCentre(key));
        EXPECT_NE(w.cursor().shape(), Qt::PointingHandCursor);
        m.click(m.keyCentre(key));
    }
    EXPECT_EQ(m.clicks.size(), 0);

    w.setVeltraType(QZ2E);
    // The bit number is the key index, so exactly one of the eight keys may react.
    w.setButtonEnabled(1 << ButtonType2E::btnSHIFT);
    for (int key = 0; key < 8; ++key)
        m.click(m.keyCentre(key));
    ASSERT_EQ(m.clicks.size(), 1);
    EXPECT_EQ(m.clicks.takeFirst().at(0).toInt(), ButtonType2E::btnSHIFT);
    m.move(m.keyCentre(ButtonType2E::btnSHIFT));
    EXPECT_EQ(w.cursor().shape(), Qt::PointingHandCursor);
    m.move(m.keyCentre(ButtonType2E::btnITEM)); // over a key that does not react: unchanged
    EXPECT_EQ(w.cursor().shape(), Qt::PointingHandCursor);
    // A point on the face away from the keys, where the arrow has to come back.
    m.move({88, 20});
    EXPECT_EQ(w.cursor().shape(), Qt::ArrowCursor);
}

// Clicking every key of a face raises the clicks its rules give, and SHIFT
// steps the sub-index first, so that the next write of the base mode shows
// the next phase or kind.
TEST(VeltraMeter, ClicksFollowTheKeyRulesOfEachFace)
{
    struct ClickCase
    {
        int face;
        int modeDispId;
        int baseMode;
        // Expected key indexes in the order of the keys; those missing raise no click, such as 0,
        // 1 and 5 on QZ2E.
        QList<int> clicks;
        // What the mode reads back as when the base mode is written again after the clicks.
        int resultingMode;
    };
    const ClickCase cases[] = {
        {QZ2E, DISPID_QZ2EMode, QZ2E_KWH, {2, 3, 4, 6, 7}, QZ2E_KVARH},
        {QZ2E_S, DISPID_QZ2EMode, QZ2E_L1V, {2, 3, 4, 6, 7}, QZ2E_L2V},
        {QZ9H, DISPID_QZ9HMode, QZ9H_L1A, {ButtonType9H::btnITEM, ButtonType9H::btnSHIFT}, QZ9H_L2A},
        {QZ6D, DISPID_QZ6DMode, QZ6D_A, {0, 1, 2, 3, 4, 5}, QZ6D_A},
    };
    for (const ClickCase& c : cases) {
        SpiedMeter m;
        VeltraMeter& w = m.widget;
        w.setVeltraType(c.face);
        // The default mask 63 covers only keys 0 to 5, so the faces with eight keys need bits 6
        // and 7 as well.
        w.setButtonEnabled(0xFF);
        w.dispatchPut(c.modeDispId, c.baseMode);
        for (int key = 0; key < int(CFaceGeometry::Keys(c.face).size()); ++key)
            m.click(m.keyCentre(key));
        EXPECT_EQ(buttons(m.clicks), c.clicks) << c.face;
        // SHIFT was clicked once, so the repeated base write comes out one step further: QZ2E_L1V
        // reads back as QZ2E_L2V. QZ6D has no such step and keeps its mode.
        w.dispatchPut(c.modeDispId, c.baseMode);
        EXPECT_EQ(w.dispatchGet(c.modeDispId), QVariant(c.resultingMode)) << c.face;
    }
}

TEST(VeltraMeter, QZ3TKeysReportPressesAndTheMouseButtonOfShift)
{
    SpiedMeter m;
    VeltraMeter& w = m.widget;
    w.setVeltraType(QZ3T);
    w.setQZ3TMode(QZ3T_RA);
    // The right button on SHIFT is reported as btnSHIFT2, but only in the click; down and up carry
    // the index of the key itself, 2 for both buttons.
    m.click(m.keyCentre(ButtonType3T::btnSHIFT), Qt::RightButton);
    m.click(m.keyCentre(ButtonType3T::btnSHIFT), Qt::LeftButton);
    m.click(m.keyCentre(ButtonType3T::btnSET));
    // MODE raises nothing on this face, so all three lists below end with SET.
    m.click(m.keyCentre(ButtonType3T::btnMODE));
    EXPECT_EQ(buttons(m.clicks), (QList<int>{ButtonType3T::btnSHIFT2, ButtonType3T::btnSHIFT, ButtonType3T::btnSET}));
    EXPECT_EQ(buttons(m.downs), (QList<int>{2, 2, 0}));
    EXPECT_EQ(buttons(m.ups), (QList<int>{2, 2, 0}));
    w.setQZ3TMode(QZ3T_RA);
    // The right and the left click each moved the phase one step on, which makes two steps from R
    // to T.
    EXPECT_EQ(w.qz3tMode(), QZ3T_TA);
}

TEST(VeltraMeter, QZ5PSetKeyNeverRaisesAnEvent)
{
    SpiedMeter m;
    VeltraMeter& w = m.widget;
    w.setVeltraType(QZ5P);
    m.click(m.keyCentre(ButtonType5P::btnSET));
    // Adding the counts checks all three signals at once, since none can be negative.
    EXPECT_EQ(m.clicks.size() + m.downs.size() + m.ups.size(), 0);
    m.click(m.keyCentre(ButtonType5P::btnITEM));
    m.press(m.keyCentre(ButtonType5P::btnMODE));
    // Released away from the key: the key still gets its BtnUp, so that downs and ups stay paired,
    // but no click.
    m.release({70, 20});
    ASSERT_EQ(m.clicks.size(), 1);
    EXPECT_EQ(m.clicks.at(0).at(0).toInt(), ButtonType5P::btnITEM);
    ASSERT_EQ(m.downs.size(), 2);
    ASSERT_EQ(m.ups.size(), 2);
    EXPECT_EQ(m.ups.at(1).at(0).toInt(), ButtonType5P::btnMODE);
}

// A release that never arrives (a window the host opened took the mouse)
// must not leave the keys dead, nor give the next click to the old key; a
// second button pressed while one is held is still no key press.
TEST(VeltraMeter, LostReleaseDoesNotSwallowTheNextClick)
{
    SpiedMeter m;
    VeltraMeter& w = m.widget;
    w.setVeltraType(QZ5P);
    // No release follows, so the control still takes MODE as held when the next press arrives.
    m.press(m.keyCentre(ButtonType5P::btnMODE));
    m.click(m.keyCentre(ButtonType5P::btnITEM));
    // The new press of the left button proves that the old one ended, so ITEM gets its full down,
    // up and click, while MODE gets neither an up nor a click.
    EXPECT_EQ(buttons(m.downs), (QList<int>{ButtonType5P::btnMODE, ButtonType5P::btnITEM}));
    EXPECT_EQ(buttons(m.ups), QList<int>{ButtonType5P::btnITEM});
    EXPECT_EQ(buttons(m.clicks), QList<int>{ButtonType5P::btnITEM});

    m.clicks.clear();
    m.press(m.keyCentre(ButtonType5P::btnMODE));
    // The left button is among those held here, so this press is an extra button and not the sign
    // of a lost release.
    m.send(QEvent::MouseButtonPress, m.keyCentre(ButtonType5P::btnITEM), Qt::RightButton,
           Qt::LeftButton | Qt::RightButton);
    m.send(QEvent::MouseButtonRelease, m.keyCentre(ButtonType5P::btnITEM), Qt::RightButton, Qt::LeftButton);
    // The left button is released over the key it was pressed on, so the click belongs to MODE
    // although the right button came and went meanwhile.
    m.release(m.keyCentre(ButtonType5P::btnMODE));
    EXPECT_EQ(buttons(m.clicks), QList<int>{ButtonType5P::btnMODE});
}

TEST(VeltraMeter, BlinkTickFlashesTimeRateAndCalendarLettersOnly)
{
    Meter m;
    VeltraMeter& w = m.widget;
    w.setOnline(true);
    w.setVeltraType(QZ2E);
    w.setQZ2EMode(QZ2E_TIME_OFF);
    // A pixel inside the time lamp, which starts dark and must follow each tick.
    const QPoint time(57, 225);
    const DisplayColours& lamps = CFaceGeometry::LampColours(QZ2E);
    EXPECT_EQ(m.shown(time), rgb(lamps.off));
    w.blinkTick();
    EXPECT_EQ(m.shown(time), rgb(lamps.on));
    w.blinkTick();
    EXPECT_EQ(m.shown(time), rgb(lamps.off));

    w.setQZ2EMode(QZ2E_S_CAL_Mon);
    w.setValue("1231");
    const SevenSegmentLayout& main = CFaceGeometry::MainDisplay(QZ2E);
    // In "1231 m d" the "m" is character 5 counted from zero, hence cell 5.
    const QPoint mSegmentE = seedOf(main.origins[5], main.seeds[4]); // "m" lights e
    // Two ticks have brought the phase back to dark, in which the "m" is left out; the next tick
    // has to redraw the reading as well as the lamps.
    EXPECT_EQ(m.shown(mSegmentE), rgb(main.colours.off));
    w.blinkTick();
    EXPECT_EQ(m.shown(mSegmentE), rgb(main.colours.on));

    w.setVeltraType(QZ9H);
    w.setQZ9HMode(QZ9H_RATE);
    // Reads the current phase instead of assuming it, because the ticks above already moved it;
    // only the change matters.
    const bool phase = m.shown({8, 28}) == rgb(CFaceGeometry::LampColours(QZ9H).on);
    w.blinkTick();
    EXPECT_NE(m.shown({8, 28}) == rgb(CFaceGeometry::LampColours(QZ9H).on), phase);

    // On these faces a tick must not alter a single pixel.
    for (const int face : {QZ6C, QZ6D, QZ3T, QZ5P}) {
        w.setVeltraType(face);
        w.setValue("123");
        const QImage before = w.grab().toImage();
        w.blinkTick();
        EXPECT_EQ(w.grab().toImage(), before) << face;
    }
}

TEST(VeltraMeter, SavedPropertiesMakeTheSameControlAgain)
{
    Meter a;
    a.widget.setOnline(true);
    // Has to come before the unit number, which is accepted only on this face.
    a.widget.setVeltraType(QZ5P);
    a.widget.setValue("-12.5");
    a.widget.setButtonEnabled(5);
    a.widget.setUnit(2);
    a.widget.setUnitNo(3);
    a.widget.setQZ9HMode(QZ9H_S_CTT);
    const QVariantMap saved = a.widget.saveProperties();
    EXPECT_EQ(saved.value("VELTRAType"), QVariant(6));
    // The mode was never written, and a property at its default is left out of the saved state;
    // loading must therefore fill in the default.
    EXPECT_FALSE(saved.contains("QZ5PMode"));

    Meter b;
    b.widget.loadProperties(saved);
    // Compares through the dispatch table, so a property that is added but not saved or loaded
    // shows up here.
    for (const DispatchEntry& entry : kVeltraDispatchTable)
        EXPECT_EQ(b.widget.dispatchGet(entry.dispId), a.widget.dispatchGet(entry.dispId)) << entry.property;
    EXPECT_EQ(b.widget.grab().toImage(), a.widget.grab().toImage());
}

TEST(VeltraMeter, SavedStateWithOnlyTheTypeLoadsAnOfflineQZ5P)
{
    Meter m;
    // The key is in lower case, so names must match in any case, and whatever is missing takes its
    // default.
    m.widget.loadProperties({{"veltratype", 6}});
    EXPECT_EQ(m.widget.size(), QSize(141, 176));
    EXPECT_EQ(m.widget.value(), "0");
    EXPECT_EQ(m.widget.qz5pMode(), 1);
    expectFace(m, QZ5P, std::vector<uint16_t>(7, 0), std::vector<uint32_t>(5, 0), 0, "loaded");
}

// The dialog builder sets a template's saved properties one by one by their
// saved names, in any case; the control takes them as it loads them.
TEST(VeltraMeter, SavedNamesSetAsPropertiesApplyThemselves)
{
    Meter m;
    VeltraMeter& w = m.widget;
    w.setProperty("value", "101.5");
    w.setProperty("qz9hmode", 6);
    w.setProperty("online", true);
    // The face is still QZ6C, where setUnitNo would drop the number. Set by its saved name it is
    // kept, as the check below shows.
    w.setProperty("unitno", 2);
    w.setProperty("VELTRAType", 2);
    // An unknown name must pass without any effect on the control.
    w.setProperty("_extentx", 1095);
    // A list cannot be turned into a number, so the mode keeps its default.
    w.setProperty("QZ6CMode", QVariantList{1});
    EXPECT_EQ(w.veltraType(), QZ9H);
    EXPECT_EQ(w.qz9hMode(), QZ9H_L2V);
    EXPECT_TRUE(w.online());
    EXPECT_EQ(w.unitNo(), 2);
    EXPECT_EQ(w.qz6cMode(), QZ6C_KWH);
    // The sub-display codes are empty because this face has no sub-display.
    expectFace(m, QZ9H, CValueFormatter::FormatQZ9H({"101.5", QZ9H_L2V, true}).cells, {},
               CLampStates::QZ9H(QZ9H_L2V, false), "template");
}

// Any order of any property values, saved states of any shape and stray
// mouse events leave a working control of one of the face sizes.
TEST(VeltraMeter, AnyWritesInAnyOrderKeepAWorkingControl)
{
    Meter m;
    VeltraMeter& w = m.widget;
    // The fixed seed makes every run take the same sequence, so a failure can be repeated.
    std::mt19937 random(20240607);
    // Mixes valid numbers with out-of-range ones, text that is no number, very long text, a list
    // and an invalid variant; any of them may reach any property.
    const QVariant values[] = {0, 1, 2, 5, 6, 7, 8, 18, 24, 28, 34, 60, 999, 1000, 1002, 1008, 1099, -1, 32767,
                               INT_MAX, INT_MIN, true, false, 3.75, QString(""), QString("abc"),
                               QString("1.2.3"), QString("-12.5"), QString("999"), QString(2000, u'8'),
                               QString("1e999"), QString("D12.3 4"), QVariantList{1}, QVariant()};
    for (int i = 0; i < 3000; ++i) {
        const DispatchEntry& entry = kVeltraDispatchTable[random() % kVeltraDispatchTable.size()];
        // The result is ignored, because a refused put is as acceptable here as an accepted one.
        w.dispatchPut(entry.dispId, values[random() % std::size(values)]);
        if (i % 97 == 0)
            w.blinkTick();
        // Points reach 179 by 359, slightly beyond the largest face of 176 by 351, so some clicks
        // land outside the control.
        if (i % 53 == 0)
            m.click({int(random() % 180), int(random() % 360)}, (i & 1) ? Qt::LeftButton : Qt::RightButton);
        // Loads a partial state 15 times in the run, in the middle of whatever the writes before
        // have left.
        if (i % 211 == 0)
            w.loadProperties({{"VELTRATYPE", values[random() % std::size(values)]},
                              {"value", values[random() % std::size(values)]},
                              {"QZ2EMode", values[random() % std::size(values)]}});
    }
    // The last type written may be invalid, so the test cannot ask for the size of one certain
    // face, only for that of some valid one.
    bool faceSize = false;
    for (int face = 0; face < kFaceCount; ++face)
        faceSize = faceSize || w.size() == QSize(CFaceGeometry::Size(face).width, CFaceGeometry::Size(face).height);
    EXPECT_TRUE(faceSize);
    EXPECT_FALSE(w.grab().toImage().isNull());
}
