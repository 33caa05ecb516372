/*
 * Draws a power meter's front panel as a widget with one of seven faces and reports presses of its
 * keys as signals. A property write stores its value in m_state; formatter and lamp classes turn
 * that state into digit cells and lamp masks, which are painted into the picture of the face
 * concerned. A refresh then marks the screen stale, composeScreen copies the picture and adds the
 * keys, and paintEvent shows the result. m_state.VeltraType is the number last written, m_face the
 * last valid one.
 */
#include "controls/frontpanel/VeltraMeter.h"

#include "controls/frontpanel/CFaceArtwork.h"
#include "controls/frontpanel/CLampStates.h"
#include "controls/frontpanel/CSavedProperties.h"
#include "controls/frontpanel/CSubDisplayTexts.h"
#include "controls/frontpanel/CValueFormatter.h"
#include "controls/frontpanel/VeltraEnums.h"
#include "controls/frontpanel/VeltraIdentity.h"

#include <QApplication>
#include <QDynamicPropertyChangeEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

namespace {

constexpr int kStartQZ6CMode = QZ6C_KWH;
constexpr int kStartQZ6DMode = QZ6D_KWH;
constexpr int kStartModel = 1; // kWh screens of QZ9H, QZ2E, QZ3T and QZ5P
constexpr int16_t kStartButtonEnabled = 63;
const QString kStartValue = QStringLiteral("0");
const QString kSubDisplayZeros = QStringLiteral("000");

bool isFace(int type) { return type >= 0 && type < kFaceCount; }

int mouseButtonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return CKeyRules::kLeftButton;
    case Qt::RightButton: return CKeyRules::kRightButton;
    case Qt::MiddleButton: return CKeyRules::kMiddleButton;
    default: return 0;
    }
}

// Linear search in the dispatch table. An unknown id gives nullptr, which dispatchGet turns into
// an invalid QVariant and dispatchPut into false.
const char* propertyOf(int dispId)
{
    for (const DispatchEntry& entry : kVeltraDispatchTable)
        if (entry.dispId == dispId)
            return entry.property;
    return nullptr;
}

} // namespace

VeltraMeter::VeltraMeter(QWidget* parent) : QWidget(parent), m_blinkTimer(this)
{
    // Without tracking, Qt sends move events only while a button is held, and the hand pointer
    // would not follow a plain hover.
    setMouseTracking(true);
    // Qt does not erase the background under this attribute, so paintEvent has to fill the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_buttonFaceColour = QApplication::palette().color(QPalette::Button).rgb();
    // The pictures are loaded before applyDefaults, whose setters already paint digits and
    // sub-displays into them, hidden faces included.
    for (int face = 0; face < kFaceCount; ++face)
        loadFacePicture(face);
    m_blinkTimer.setInterval(kBlinkIntervalMs);
    connect(&m_blinkTimer, &QTimer::timeout, this, &VeltraMeter::blinkTick);
    applyDefaults();
}

VeltraMeter::~VeltraMeter() = default;

void VeltraMeter::applyDefaults()
{
    m_state.RememberedDemandQZ2E = CMeterState::kStartDemand;
    m_state.RememberedDemandQZ3T = CMeterState::kStartDemand;
    setOnline(false);
    // With QZ6C selected first, the setters for the other models store their modes and paint their
    // digits out of view; refreshFace drops the refresh for a face that is not m_face.
    setVeltraType(QZ6C);
    setQZ6CMode(kStartQZ6CMode);
    setQZ6DMode(kStartQZ6DMode);
    setQZ9HMode(kStartModel);
    setQZ2EMode(kStartModel);
    setQZ3TMode(kStartModel);
    setQZ5PMode(kStartModel);
    setValue(kStartValue);
    setUnitNo(0);
    setButtonEnabled(kStartButtonEnabled);
}

// ---- property writes ----

void VeltraMeter::setUnitNo(short unitNo)
{
    // Other faces ignore the number: it is neither stored nor announced. applySaved stores it
    // directly for that reason.
    if (m_state.VeltraType != QZ5P)
        return;
    m_state.UnitNo = unitNo;
    showUnitBoxesQZ5P();
    emit PropertyChanged(QStringLiteral("UnitNo"));
}

void VeltraMeter::setValue(const QString& value)
{
    m_state.Value = value;
    // Painting goes into the pictures even while NotRedraw is set; only the copy on the screen
    // waits.
    formatValue();
    emit PropertyChanged(QStringLiteral("Value"));
    if (!m_state.NotRedraw)
        refreshScreen();
}

void VeltraMeter::setQZ5PMode(int mode)
{
    m_state.QZ5PMode = mode;
    // The zeros come first because formatValueQZ5P below may put the value's own digits on the
    // sub-display. In QZ5P_9WH the digits already there are kept until then.
    if (mode != QZ5P_9WH)
        showSubDisplayQZ5P(mode, kSubDisplayZeros);
    showUnitBoxesQZ5P();
    formatValueQZ5P();
    emit PropertyChanged(QStringLiteral("QZ5PMode"));
}

void VeltraMeter::setQZ3TMode(int mode)
{
    m_state.StoreQZ3TMode(mode);
    // The mode is read back from m_state, so lamps and digits follow what StoreQZ3TMode kept, not
    // the argument.
    showModeQZ3T();
    formatValueQZ3T();
    emit PropertyChanged(QStringLiteral("QZ3TMode"));
}

void VeltraMeter::setQZ2EsMode(int mode) { setQZ2EMode(mode); }

void VeltraMeter::setQZ2EMode(int mode)
{
    const int resulting = m_state.StoreQZ2EMode(mode);
    // QZ2E and QZ2E_S share one mode. The else branch also runs for unrelated faces: there
    // showLampsQZ2ES does nothing and the digits go into the hidden QZ2E_S picture. The QZ2E
    // picture catches up when switchFace selects it.
    if (m_state.VeltraType == QZ2E) {
        showLampsQZ2E(resulting);
        formatValueQZ2E();
    } else {
        showLampsQZ2ES(resulting);
        formatValueQZ2ES();
    }
    emit PropertyChanged(QStringLiteral("QZ2EMode"));
}

void VeltraMeter::setQZ9HMode(int mode)
{
    const int resulting = m_state.StoreQZ9HMode(mode);
    showLedsQZ9H(resulting);
    formatValueQZ9H();
    emit PropertyChanged(QStringLiteral("QZ9HMode"));
}

void VeltraMeter::setQZ6DMode(int mode)
{
    // Only the lamps follow at once. The digits keep their form until the next formatValue, for
    // example through setValue.
    m_state.QZ6DMode = mode;
    showLampsQZ6D(mode);
    emit PropertyChanged(QStringLiteral("QZ6DMode"));
}

void VeltraMeter::setQZ6CMode(int mode)
{
    m_state.QZ6CMode = mode;
    showModeQZ6C();
    emit PropertyChanged(QStringLiteral("QZ6CMode"));
}

void VeltraMeter::setVeltraType(int type)
{
    // The number is stored even when no face has it; switchFace then leaves the previous face in
    // view.
    m_state.VeltraType = type;
    switchFace();
    emit PropertyChanged(QStringLiteral("VELTRAType"));
}

void VeltraMeter::setOnline(bool online)
{
    // Nothing is painted here: displays and lamps read the flag when they are next drawn, as by
    // setValue or a mode write.
    m_state.Online = online;
    emit PropertyChanged(QStringLiteral("Online"));
}

void VeltraMeter::setButtonEnabled(short mask) { m_state.ButtonEnabled = mask; }

void VeltraMeter::setUnit(short unit)
{
    m_state.Unit = unit;
    if (m_state.VeltraType == QZ6C && m_state.QZ6CMode == QZ6C_PLSCNT)
        showSubDisplayQZ6C(QZ6C_PLSCNT, kSubDisplayZeros);
}

// Clearing the flag only stores it. What was painted into the picture meanwhile reaches the screen
// with the next refresh, such as the next setValue.
void VeltraMeter::setNotRedraw(bool notRedraw)
{
    m_state.NotRedraw = notRedraw;
    // What was refreshed before stays what the screen shows meanwhile.
    if (notRedraw && m_screenStale)
        composeScreen();
    emit PropertyChanged(QStringLiteral("NotRedraw"));
}

// ---- generic access ----

QVariant VeltraMeter::dispatchGet(int dispId) const
{
    const char* name = propertyOf(dispId);
    return name ? property(name) : QVariant();
}

bool VeltraMeter::dispatchPut(int dispId, const QVariant& value)
{
    using Kind = CSavedProperties::Kind;
    switch (dispId) {
    case DISPID_Value: {
        const QVariant text = CSavedProperties::Convert(Kind::Text, value);
        if (!text.isValid())
            return false;
        setValue(text.toString());
        return true;
    }
    case DISPID_Online:
    case DISPID_NotRedraw: {
        const QVariant flag = CSavedProperties::Convert(Kind::Boolean, value);
        if (!flag.isValid())
            return false;
        dispId == DISPID_Online ? setOnline(flag.toBool()) : setNotRedraw(flag.toBool());
        return true;
    }
    case DISPID_UnitNo:
    case DISPID_ButtonEnabled:
    case DISPID_Unit: {
        const QVariant word = CSavedProperties::Convert(Kind::Int16, value);
        if (!word.isValid())
            return false;
        const short v = short(word.toInt());
        if (dispId == DISPID_UnitNo)
            setUnitNo(v);
        else if (dispId == DISPID_ButtonEnabled)
            setButtonEnabled(v);
        else
            setUnit(v);
        // True means that the value could be converted. setUnitNo may still have ignored it
        // because another face is selected.
        return true;
    }
    default:
        break;
    }
    const char* name = propertyOf(dispId);
    if (!name)
        return false;
    const QVariant number = CSavedProperties::Convert(Kind::Int32, value);
    if (!number.isValid())
        return false;
    // setProperty returns true only for a declared property that takes the value; for an
    // undeclared name it would create a dynamic property and return false.
    return setProperty(name, number.toInt());
}

void VeltraMeter::loadProperties(const QVariantMap& saved)
{
    for (const CSavedProperties::Entry& entry : CSavedProperties::Read(saved))
        applySaved(entry.key->property, entry.value);
}

void VeltraMeter::applySaved(const char* property, const QVariant& converted)
{
    // The unit is kept even while the face cannot show it.
    if (qstrcmp(property, "UnitNo") == 0)
        m_state.UnitNo = short(converted.toInt());
    setProperty(property, converted);
}

bool VeltraMeter::event(QEvent* event)
{
    // A host that sets saved properties one by one by their saved names (in
    // any case) reaches them as dynamic properties.
    if (event->type() == QEvent::DynamicPropertyChange) {
        const QByteArray name = static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName();
        const QVariant value = property(name.constData());
        for (const CSavedProperties::Key& key : CSavedProperties::Keys()) {
            // Removing a dynamic property raises the same event with an invalid value, which is
            // passed over.
            if (!value.isValid() || name.compare(key.name, Qt::CaseInsensitive) != 0)
                continue;
            const QVariant converted = CSavedProperties::Convert(key.kind, value);
            if (converted.isValid())
                applySaved(key.property, converted);
            break;
        }
    }
    return QWidget::event(event);
}

QVariantMap VeltraMeter::saveProperties() const { return CSavedProperties::Write(m_state); }

// ---- face switch ----

void VeltraMeter::loadFacePicture(int face)
{
    const FaceArtwork& art = CFaceArtwork::Face(face);
    m_pictures[size_t(face)].Load(art.picture, art.extraLampAreas);
}

void VeltraMeter::switchFace()
{
    const int type = m_state.VeltraType;
    // m_face and its picture stay as they were, while m_state.VeltraType keeps the unknown number;
    // formatValue then paints nothing.
    if (!isFace(type))
        return;
    const bool changed = type != m_face;
    m_face = type;
    // Only the QZ9H and QZ2E faces blink: the others are not woken twice a
    // second for nothing.
    const bool blinks = type == QZ9H || type == QZ2E || type == QZ2E_S;
    // QTimer::start would restart a running interval, so a switch between two blinking faces
    // leaves the timer alone.
    if (blinks && !m_blinkTimer.isActive())
        m_blinkTimer.start();
    else if (!blinks)
        m_blinkTimer.stop();
    const FaceSize& size = CFaceGeometry::Size(type);
    setFixedSize(size.width, size.height);
    // The flags are kept by key index, and the same index can be a different key on the new face;
    // a leftover flag would draw that key pressed.
    m_keyPressed.fill(false);
    // The two QZ6 faces share one picture that is loaded afresh on each switch.
    if (type == QZ6C || type == QZ6D)
        loadFacePicture(type);
    // Corners, lamps and digits come after the load, so that they land on the picture just loaded.
    paintFaceCorners(type);
    switch (type) {
    case QZ6C: showModeQZ6C(); break;
    case QZ6D: showLampsQZ6D(m_state.QZ6DMode); break;
    case QZ9H: showLedsQZ9H(m_state.QZ9HMode); break;
    case QZ2E: showLampsQZ2E(m_state.QZ2EMode); break;
    case QZ3T: showModeQZ3T(); break;
    case QZ2E_S: showLampsQZ2ES(m_state.QZ2EMode); break;
    case QZ5P:
        if (m_state.QZ5PMode != QZ5P_9WH)
            showSubDisplayQZ5P(m_state.QZ5PMode, kSubDisplayZeros);
        break;
    default: break;
    }
    formatValue();
    // A face that comes into view shows itself, whatever `NotRedraw` says.
    if (changed || !m_state.NotRedraw)
        refreshScreen();
}

// ---- main display ----

void VeltraMeter::formatValue()
{
    // The default takes QZ6C and QZ6D together, and also unknown numbers, which formatValueQZ6C
    // turns away.
    switch (m_state.VeltraType) {
    case QZ9H: formatValueQZ9H(); break;
    case QZ2E: formatValueQZ2E(); break;
    case QZ3T: formatValueQZ3T(); break;
    case QZ2E_S: formatValueQZ2ES(); break;
    case QZ5P: formatValueQZ5P(); break;
    default: formatValueQZ6C(); break;
    }
}

void VeltraMeter::paintDigits(int face, const std::vector<uint16_t>& cells)
{
    // A face out of view is painted too; refreshFace decides whether the screen needs it.
    m_pictures[size_t(face)].PaintDigits(CFaceGeometry::MainDisplay(face), cells);
    refreshFace(face);
}

void VeltraMeter::formatValueQZ6C()
{
    const int type = m_state.VeltraType;
    if (type != QZ6C && type != QZ6D)
        return;
    CValueFormatter::Input in;
    in.value = m_state.Value;
    in.online = m_state.Online;
    in.mode = type == QZ6C ? m_state.QZ6CMode : m_state.QZ6DMode;
    const CValueFormatter::Outcome out =
        type == QZ6C ? CValueFormatter::FormatQZ6C(in) : CValueFormatter::FormatQZ6D(in);
    // The sub-display is filled only when the formatter returns a text for it; otherwise it keeps
    // its content. On QZ6D the call returns at once.
    if (out.subDisplay)
        showSubDisplayQZ6C(out.subDisplay->mode, out.subDisplay->text);
    paintDigits(type, out.cells);
}

void VeltraMeter::formatValueQZ9H()
{
    CValueFormatter::Input in{m_state.Value, m_state.QZ9HMode, m_state.Online};
    paintDigits(QZ9H, CValueFormatter::FormatQZ9H(in).cells);
}

void VeltraMeter::formatValueQZ2E()
{
    // The blink phase is part of the input, which is why blinkTick formats these digits again on
    // each tick.
    CValueFormatter::Input in{m_state.Value, m_state.QZ2EMode, m_state.Online, m_state.CountHalfQZ2E,
                              m_state.BlinkPhase};
    paintDigits(QZ2E, CValueFormatter::FormatQZ2E(in).cells);
}

void VeltraMeter::formatValueQZ2ES()
{
    CValueFormatter::Input in{m_state.Value, m_state.QZ2EMode, m_state.Online, m_state.CountHalfQZ2E,
                              m_state.BlinkPhase};
    paintDigits(QZ2E_S, CValueFormatter::FormatQZ2E(in).cells);
}

void VeltraMeter::formatValueQZ3T()
{
    CValueFormatter::Input in{m_state.Value, m_state.QZ3TMode, m_state.Online};
    const CValueFormatter::Outcome out = CValueFormatter::FormatQZ3T(in);
    if (out.subDisplay)
        showSubDisplayQZ3T(out.subDisplay->mode, out.subDisplay->text);
    paintDigits(QZ3T, out.cells);
}

void VeltraMeter::formatValueQZ5P()
{
    CValueFormatter::Input in{m_state.Value, m_state.QZ5PMode, m_state.Online};
    const CValueFormatter::Outcome out = CValueFormatter::FormatQZ5P(in);
    if (out.subDisplay)
        showSubDisplayQZ5P(out.subDisplay->mode, out.subDisplay->text);
    paintDigits(QZ5P, out.cells);
}

// ---- sub-displays ----

void VeltraMeter::showSubDisplayQZ6C(int mode, const QString& text)
{
    // The QZ6D face has no sub-display in the picture it shares with QZ6C.
    if (m_state.VeltraType == QZ6D)
        return;
    const auto cells = CSubDisplayTexts::QZ6C({mode, text, m_state.Value, m_state.Online, m_state.Unit});
    m_pictures[QZ6C].PaintSubCells(*CFaceGeometry::SubDisplay(QZ6C), cells);
    refreshFace(QZ6C);
}

void VeltraMeter::showSubDisplayQZ3T(int mode, const QString& text)
{
    // The last argument is the unit on QZ6C. Here and on QZ5P it is a fixed 0, so a setUnit write
    // changes nothing on these sub-displays.
    const auto cells = CSubDisplayTexts::QZ3T({mode, text, m_state.Value, m_state.Online, 0});
    m_pictures[QZ3T].PaintSubCells(*CFaceGeometry::SubDisplay(QZ3T), cells);
    refreshFace(QZ3T);
}

void VeltraMeter::showSubDisplayQZ5P(int mode, const QString& text)
{
    const auto cells = CSubDisplayTexts::QZ5P({mode, text, m_state.Value, m_state.Online, 0});
    m_pictures[QZ5P].PaintSubCells(*CFaceGeometry::SubDisplay(QZ5P), cells);
    refreshFace(QZ5P);
}

// The nine-digit energy screens keep the upper digits that the value put
// on the sub-display.
void VeltraMeter::showModeQZ6C()
{
    // Selecting QZ6C_KWH (7) hands "000" to the sub-display, while QZ6C_9WH (8) leaves it
    // untouched.
    if (m_state.QZ6CMode != QZ6C_9WH)
        showSubDisplayQZ6C(m_state.QZ6CMode, kSubDisplayZeros);
    showLampsQZ6C(m_state.QZ6CMode);
}

void VeltraMeter::showModeQZ3T()
{
    if (m_state.QZ3TMode != QZ3T_9WH)
        showSubDisplayQZ3T(m_state.QZ3TMode, kSubDisplayZeros);
    showLampsQZ3T(m_state.QZ3TMode);
}

// ---- lamps ----

void VeltraMeter::paintLamps(int face, uint64_t mask)
{
    m_pictures[size_t(face)].PaintLamps(CFaceGeometry::Lamps(face), CFaceGeometry::LampColours(face), mask);
    refreshFace(face);
}

void VeltraMeter::showLampsQZ6C(int mode)
{
    // Unlike digits, lamps are painted only while their face is selected; switchFace paints them
    // afresh when this face comes into view.
    if (m_state.VeltraType == QZ6C)
        paintLamps(QZ6C, CLampStates::QZ6C(mode, m_state.Online));
}

void VeltraMeter::showLampsQZ6D(int mode)
{
    if (m_state.VeltraType == QZ6D)
        paintLamps(QZ6D, CLampStates::QZ6D(mode, m_state.Online));
}

void VeltraMeter::showLedsQZ9H(int mode)
{
    // These LEDs take the blink phase but not the online flag, so setOnline has no bearing on
    // them.
    if (m_state.VeltraType == QZ9H)
        paintLamps(QZ9H, CLampStates::QZ9H(mode, m_state.BlinkPhase));
}

void VeltraMeter::showLampsQZ2E(int mode)
{
    if (m_state.VeltraType == QZ2E)
        paintLamps(QZ2E, CLampStates::QZ2E(mode, m_state.Online, m_state.BlinkPhase));
}

void VeltraMeter::showLampsQZ2ES(int mode)
{
    if (m_state.VeltraType == QZ2E_S)
        paintLamps(QZ2E_S, CLampStates::QZ2ES(mode, m_state.Online, m_state.BlinkPhase));
}

void VeltraMeter::showLampsQZ3T(int mode)
{
    if (m_state.VeltraType == QZ3T)
        paintLamps(QZ3T, CLampStates::QZ3T(mode, m_state.Online));
}

void VeltraMeter::showUnitBoxesQZ5P()
{
    if (m_state.VeltraType == QZ5P)
        paintLamps(QZ5P, CLampStates::QZ5P(m_state.UnitNo, m_state.Online));
}

void VeltraMeter::paintFaceCorners(int face) { m_pictures[size_t(face)].PaintCorners(m_buttonFaceColour); }

// ---- blink timer ----

void VeltraMeter::blinkTick()
{
    m_state.BlinkPhase = !m_state.BlinkPhase;
    switch (m_state.VeltraType) {
    case QZ9H:
        // FormatQZ9H is given no blink phase, so the digits need no repaint here.
        showLedsQZ9H(m_state.QZ9HMode);
        break;
    case QZ2E:
        showLampsQZ2E(m_state.QZ2EMode);
        formatValueQZ2E();
        break;
    case QZ2E_S:
        showLampsQZ2ES(m_state.QZ2EMode);
        formatValueQZ2ES();
        break;
    // Reached when an unknown type was written while a blinking face was in view: switchFace
    // returns before it can stop the timer.
    default:
        break;
    }
}

// ---- screen ----

void VeltraMeter::refreshFace(int face)
{
    // Paints into hidden faces stop here, as do all paints while NotRedraw is set.
    if (face == m_face && !m_state.NotRedraw)
        refreshScreen();
}

bool VeltraMeter::hasOvalKeys() const { return m_face == QZ6C || m_face == QZ6D; }

void VeltraMeter::refreshScreen()
{
    if (!isFace(m_face))
        return;
    // One property write paints several parts of the face, each asking for a
    // refresh: the screen is composed once, when it is next painted. While
    // `NotRedraw` holds, later paints must stay off the screen, so it is
    // composed at once.
    m_screenStale = true;
    // setValue and refreshFace do not call this while NotRedraw is set, so this branch serves a
    // face that has just come into view.
    if (m_state.NotRedraw)
        composeScreen();
    update();
}

void VeltraMeter::composeScreen()
{
    m_screenStale = false;
    if (!isFace(m_face))
        return;
    // The keys are drawn on a copy, so the face picture stays free of them and a key can be
    // redrawn in either state.
    m_screen = m_pictures[size_t(m_face)].Image().copy();
    QPainter p(&m_screen);
    for (int key = 0; key < int(CFaceGeometry::Keys(m_face).size()); ++key)
        drawKey(p, key);
}

void VeltraMeter::drawKey(QPainter& painter, int key) const
{
    const FaceArtwork& art = CFaceArtwork::Face(m_face);
    const auto keys = CFaceGeometry::Keys(m_face);
    // Positions and images come from separate tables, so the index is checked against both
    // lengths.
    if (key < 0 || key >= int(keys.size()) || key >= int(art.keys.size()))
        return;
    // A key is drawn pressed only on the QZ6 faces, and only when an image for that state exists;
    // otherwise the normal image is used.
    const bool pressed = hasOvalKeys() && key < int(m_keyPressed.size()) && m_keyPressed[size_t(key)]
                         && key < int(art.keysPressed.size());
    painter.drawImage(keys[size_t(key)].left, keys[size_t(key)].top,
                      pressed ? art.keysPressed[size_t(key)] : art.keys[size_t(key)]);
}

void VeltraMeter::refreshKey(int key)
{
    // A screen waiting to be composed gets the key's state with it.
    if (!isFace(m_face) || m_screen.isNull() || m_screenStale)
        return;
    const auto keys = CFaceGeometry::Keys(m_face);
    if (key < 0 || key >= int(keys.size()))
        return;
    // Drawn straight onto the composed screen without asking NotRedraw, so a pressed key shows at
    // once; only its rectangle is repainted.
    QPainter p(&m_screen);
    drawKey(p, key);
    p.end();
    const KeyRect& k = keys[size_t(key)];
    update(QRect(k.left, k.top, k.width, k.height));
}

void VeltraMeter::paintEvent(QPaintEvent*)
{
    if (m_screenStale)
        composeScreen();
    QPainter p(this);
    // Before the first composition there is no screen image, and the widget area still has to be
    // covered.
    if (m_screen.isNull())
        p.fillRect(rect(), palette().window());
    else
        p.drawImage(0, 0, m_screen);
}

// ---- keys and mouse ----

int VeltraMeter::keyAt(QPoint pos) const
{
    const auto keys = CFaceGeometry::Keys(m_face);
    for (int i = 0; i < int(keys.size()); ++i) {
        const KeyRect& k = keys[size_t(i)];
        // A QRect from left 10 with width 20 covers x 10 to 29. Where keys overlap, the lower
        // index wins.
        if (QRect(k.left, k.top, k.width, k.height).contains(pos))
            return i;
    }
    return -1;
}

void VeltraMeter::setKeyPressed(int key, bool pressed)
{
    // A key of -1 is allowed and means no key, which lets mousePressEvent pass in the result of
    // ReactiveKeyNear unchecked.
    if (key < 0 || key >= int(m_keyPressed.size()) || !hasOvalKeys())
        return;
    m_keyPressed[size_t(key)] = pressed;
    refreshKey(key);
}

void VeltraMeter::emitKeyEvent(const std::optional<CKeyRules::KeyEvent>& event)
{
    if (!event)
        return;
    switch (event->kind) {
    case CKeyRules::EventKind::Click: emit BtnClick(event->button); break;
    case CKeyRules::EventKind::Down: emit BtnDown(event->button); break;
    case CKeyRules::EventKind::Up: emit BtnUp(event->button); break;
    }
}

void VeltraMeter::mousePressEvent(QMouseEvent* event)
{
    // One press at a time: further buttons pressed meanwhile are not keys.
    if ((m_pressActive && event->buttons() != event->button()) || !isFace(m_face))
        return;
    // A press with no other button held while one is still open: the release
    // of that one went elsewhere (a window the host opened took the mouse),
    // so it is dropped rather than leaving every key dead.
    if (m_pressActive && m_pressKey >= 0)
        setKeyPressed(m_pressKey, false);
    // Set even when the press misses every key; on the QZ6 faces the release then looks for a key
    // nearby.
    m_pressActive = true;
    const QPoint pos = event->position().toPoint();
    m_pressKey = keyAt(pos);
    if (m_pressKey >= 0) {
        if (CKeyRules::IsReactive(m_state, m_face, m_pressKey))
            setKeyPressed(m_pressKey, true);
        emitKeyEvent(CKeyRules::KeyDown(m_state, m_face, m_pressKey));
    } else if (hasOvalKeys()) {
        // Beside the key rectangles only the pressed look changes: no BtnDown is sent, and
        // m_pressKey stays -1 so that the release searches again.
        setKeyPressed(CKeyRules::ReactiveKeyNear(m_state, m_face, pos.x(), pos.y()), true);
    }
}

void VeltraMeter::mouseReleaseEvent(QMouseEvent* event)
{
    // buttons() holds what is still down after this release. With left and right held, releasing
    // one leaves the press open; the second release ends it.
    if (!m_pressActive || event->buttons() != Qt::NoButton)
        return;
    m_pressActive = false;
    if (!isFace(m_face))
        return;
    const QPoint pos = event->position().toPoint();
    const int key = m_pressKey;
    // Reset before any signal goes out, so that a slot that lets new mouse events in finds no old
    // press.
    m_pressKey = -1;
    if (key >= 0) {
        // The key that took the press gets its release wherever it happens;
        // it is a click only over the key itself.
        if (CKeyRules::IsReactive(m_state, m_face, key))
            setKeyPressed(key, false);
        emitKeyEvent(CKeyRules::KeyUp(m_state, m_face, key, mouseButtonCode(event->button())));
        if (keyAt(pos) == key)
            emitKeyEvent(CKeyRules::KeyClick(m_state, m_face, key));
        return;
    }
    if (hasOvalKeys()) {
        // The key is the one near the release point. Its index is emitted directly as BtnClick,
        // without CKeyRules::KeyClick and without a BtnUp.
        const int near = CKeyRules::ReactiveKeyNear(m_state, m_face, pos.x(), pos.y());
        if (near >= 0) {
            setKeyPressed(near, false);
            emit BtnClick(near);
        }
    }
}

void VeltraMeter::mouseMoveEvent(QMouseEvent* event)
{
    if (!isFace(m_face))
        return;
    const QPoint pos = event->position().toPoint();
    const int key = keyAt(pos);
    // Over a key that is not reactive the pointer keeps its present shape; away from the keys
    // HandOverFace decides alone.
    bool hand = m_handPointer;
    if (key >= 0) {
        if (CKeyRules::IsReactive(m_state, m_face, key))
            hand = true;
    } else {
        hand = CKeyRules::HandOverFace(m_state, m_face, pos.x(), pos.y());
    }
    if (hand != m_handPointer) {
        m_handPointer = hand;
        setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
}
