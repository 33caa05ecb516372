/*
 * Maps presses on a face to events for the host, after checking that the key reacts at all.
 * KeyDown, KeyUp and KeyClick return an empty optional when there is nothing to report. The
 * functions hold no data themselves: what must outlast a call lives in CMeterState. On QZ3T the
 * release has to be handled before the click, because KeyClick reads the mouse button that KeyUp
 * stored.
 */
#include "controls/frontpanel/CKeyRules.h"

#include "controls/frontpanel/CFaceGeometry.h"
#include "controls/frontpanel/CMeterState.h"
#include "controls/frontpanel/VeltraEnums.h"

namespace {

using KeyEvent = CKeyRules::KeyEvent;
using EventKind = CKeyRules::EventKind;

KeyEvent click(int button) { return {EventKind::Click, button}; }

bool isQZ2EFace(int face) { return face == QZ2E || face == QZ2E_S; }

} // namespace

bool CKeyRules::HitTestKey(int x, int y, int keyLeft, int keyTop)
{
    // For a key at (100, 50) the centre is (104, 58): the point (112, 66) gives 64 + 64 = 128 and
    // hits, (113, 67) gives 162 and misses, the limit being 144.
    const int dx = x - (keyLeft + CFaceGeometry::kKeyHitCentre.x);
    const int dy = y - (keyTop + CFaceGeometry::kKeyHitCentre.y);
    return dx * dx + dy * dy <= CFaceGeometry::kKeyHitRadius * CFaceGeometry::kKeyHitRadius;
}

bool CKeyRules::IsReactive(const CMeterState& state, int face, int key)
{
    // The bounds come first because the mask below has 16 bits. The -1 that ReactiveKeyNear
    // returns for no key is refused here too.
    if (key < 0 || key >= int(CFaceGeometry::Keys(face).size()) || key >= 16)
        return false;
    // The QZ9H face has no MODE and SET keys that the host could use.
    if (face == QZ9H && (key == ButtonType9H::btnMODE || key == ButtonType9H::btnSET))
        return false;
    return (uint16_t(state.ButtonEnabled) >> key) & 1u;
}

int CKeyRules::ReactiveKeyNear(const CMeterState& state, int face, int x, int y)
{
    const auto keys = CFaceGeometry::Keys(face);
    // A disabled key is passed over, so where hit circles overlap a later enabled key can still be
    // found; HandOverFace lets the first key hit decide.
    for (int i = 0; i < int(keys.size()); ++i)
        if (HitTestKey(x, y, keys[size_t(i)].left, keys[size_t(i)].top) && IsReactive(state, face, i))
            return i;
    return -1;
}

bool CKeyRules::HandOverFace(const CMeterState& state, int face, int x, int y)
{
    const auto keys = CFaceGeometry::Keys(face);
    for (int i = 0; i < int(keys.size()); ++i)
        if (HitTestKey(x, y, keys[size_t(i)].left, keys[size_t(i)].top))
            return IsReactive(state, face, i);
    return false;
}

std::optional<KeyEvent> CKeyRules::KeyDown(const CMeterState& state, int face, int key)
{
    if (!IsReactive(state, face, key))
        return std::nullopt;
    if ((face == QZ3T && key != ButtonType3T::btnSET) || (face == QZ5P && key != ButtonType5P::btnSET))
        return KeyEvent{EventKind::Down, key};
    return std::nullopt;
}

std::optional<KeyEvent> CKeyRules::KeyUp(CMeterState& state, int face, int key, int mouseButton)
{
    const bool reactive = IsReactive(state, face, key);
    if (face == QZ3T) {
        if (reactive && key == ButtonType3T::btnSET)
            return std::nullopt;
        // Stored even when the key does not react; only the release of a reactive SET returns
        // earlier and leaves the old value.
        state.LastMouseButtonQZ3T = int16_t(mouseButton);
        if (reactive)
            return KeyEvent{EventKind::Up, key};
        return std::nullopt;
    }
    if (face == QZ5P && reactive && key != ButtonType5P::btnSET)
        return KeyEvent{EventKind::Up, key};
    return std::nullopt;
}

std::optional<KeyEvent> CKeyRules::KeyClick(CMeterState& state, int face, int key)
{
    if (!IsReactive(state, face, key))
        return std::nullopt;
    switch (face) {
    case QZ6C:
    case QZ6D:
        return click(key);
    case QZ9H:
        // The step comes before the return, so the state has already changed when the caller
        // receives the click.
        if (key == ButtonType9H::btnSHIFT)
            state.StepShiftQZ9H();
        if (key == ButtonType9H::btnITEM || key == ButtonType9H::btnSHIFT)
            return click(key);
        return std::nullopt;
    case QZ3T:
        switch (key) {
        case ButtonType3T::btnSET:
        case ButtonType3T::btnITEM:
            return click(key);
        case ButtonType3T::btnSHIFT:
            state.StepShiftQZ3T();
            // Any button other than the left one reports btnSHIFT2.
            return click(state.LastMouseButtonQZ3T == kLeftButton ? ButtonType3T::btnSHIFT : ButtonType3T::btnSHIFT2);
        default:
            return std::nullopt;
        }
    case QZ5P:
        // SET on this face yields no event at all, since KeyDown and KeyUp leave it out as well.
        if (key == ButtonType5P::btnSET)
            return std::nullopt;
        return click(key);
    default:
        break;
    }
    if (isQZ2EFace(face)) {
        switch (key) {
        case ButtonType2E::btnSHIFT:
            state.StepShiftQZ2E();
            return click(key);
        case ButtonType2E::btnITEM:
        case ButtonType2E::btnSET:
        case ButtonType2E::btnLEFT:
        case ButtonType2E::btnRIGHT:
            return click(key);
        default:
            return std::nullopt;
        }
    }
    return std::nullopt;
}
