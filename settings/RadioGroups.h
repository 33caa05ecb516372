#pragma once

#include "settings/SettingScreens.h"

#include <QString>
#include <functional>
#include <vector>

// The radio groups of the terminal settings form: which item each group
// sets, the value text each choice gives, the hidden control that mirrors
// it, the rows of the value table it is stored in and the settings screens
// the panel shows meanwhile.

enum class RadioRows {
    Unit,      // the selected unit's row
    All,       // all eight rows
    UnitPair,  // the moving average: the rows of the unit's pair
};

enum class RadioValue {
    Fixed,            // from the group's list of values
    CaptionValue,     // the caption without its "Hz"
    Caption,          // the caption as the value's mirror text, the list as its value
    LogPeriod,        // minutes on a QZ5P, else the period's number
    PowerOfTen,       // the channel's point position: 10^position
    Position,         // the position 0.. of the radio
    PulseUnit,        // PL-P: its own rule
    FileSwitch,       // FILE: its own rule
    PairCount,        // AVG: its own rule
};

struct RadioGroup {
    int first = 0;
    int count = 0;
    int code = 0;
    RadioRows rows = RadioRows::Unit;
    int mirror = 0;           // hidden edit or static
    RadioValue value = RadioValue::Fixed;
    std::vector<QString> values;      // value texts, by position
    std::vector<QString> mirrorTexts; // mirror texts where they differ from the value
    bool noneWritesEmpty = true;      // without a checked radio: empty text, or nothing
    bool firstWins = false;           // several checked: the first in id order, else the last
    std::vector<FaceMode> screens;
};

// The group a radio button belongs to; nullptr for any other control.
const RadioGroup* FindRadioGroup(int radioId);

// The choice of a group as its handler takes it: the value text for the
// value table and the text for the mirror control; no write at all when
// `write` is false.
struct RadioChoice {
    bool write = false;
    QString value;
    QString mirror;
};

// For the groups whose value follows from the checked radio alone.
RadioChoice ChooseRadio(const RadioGroup& group, const std::function<bool(int id)>& checked,
                        const std::function<QString(int id)>& caption, bool qz5p);
