#pragma once

#include <optional>

class CMeterState;

// What the keys of each face do. The control never acts on a key itself: it
// reports presses to the host, and keeps only the sub-indexes that the SHIFT
// keys advance. Which keys react is the host's `ButtonEnabled` mask.
class CKeyRules
{
public:
    enum class EventKind { Click, Down, Up };

    struct KeyEvent
    {
        EventKind kind;
        int button;
    };

    // Mouse buttons as the events report them.
    static constexpr int kLeftButton = 1;
    static constexpr int kRightButton = 2;
    static constexpr int kMiddleButton = 4;

    // Whether a point lies within the hit radius of a key's centre.
    static bool HitTestKey(int x, int y, int keyLeft, int keyTop);

    static bool IsReactive(const CMeterState& state, int face, int key);

    // The first reactive key whose hit circle holds the point, or -1.
    static int ReactiveKeyNear(const CMeterState& state, int face, int x, int y);

    // Whether the hand pointer shows over the face (away from key pictures).
    static bool HandOverFace(const CMeterState& state, int face, int x, int y);

    static std::optional<KeyEvent> KeyDown(const CMeterState& state, int face, int key);
    static std::optional<KeyEvent> KeyUp(CMeterState& state, int face, int key, int mouseButton);
    static std::optional<KeyEvent> KeyClick(CMeterState& state, int face, int key);
};
