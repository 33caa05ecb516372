#pragma once

#include "settings/SettingScreens.h"

#include <QString>
#include <array>
#include <functional>
#include <utility>
#include <vector>

// How the terminal settings view shows the value text of one item: the
// radio buttons it selects, the texts of its edits and the picture on the
// front-panel control, the settings screen of the item as the meter shows
// it and the value in the meter's display format. Widget-free: the view
// applies what this works out.

// What the display keeps between items.
struct ItemDisplayState {
    std::array<int, 8> avgCount{};  // the moving-average count of each QZ5P unit
    int unitKind = 0;               // the UnitKind of the selected unit as last shown
};

struct ItemDisplayInput {
    int code = 0;
    QString entry;               // the value text of the row shown, trimmed
    int face = 0;                // the panel's VeltraType
    bool qz5p = false;           // the station shown, or a loaded project file, is a QZ5P
    int unit = 0;                // the selected unit
    std::array<QString, 5> calendar;  // year, month, day, hour, minute as last read
    std::function<QString(int id)> controlText;  // the form's texts as they stand
};

struct ItemDisplay {
    // What ends the display with the panel's Value.
    struct Panel {
        enum class Kind {
            Unchanged,  // Value keeps its text
            Mnemonic,   // the mnemonic and the text of `edit`, by MnemonicValue
            Text,       // `text` as it stands
        };
        Kind kind = Kind::Unchanged;
        QString mnemonic;
        int edit = 0;
        QString text;
    };

    bool skipped = false;                      // the face lacks the item: nothing after Online
    std::vector<FaceMode> modes;               // mode properties put, in order
    std::vector<int> cleared;                  // radio buttons unchecked
    int selected = 0;                          // the radio button checked, 0 none
    bool selectedIsClick = false;              // handled as the user's click on it afterwards
    std::vector<std::pair<int, QString>> texts;  // edits and labels written, in order
    bool repaintUnitKinds = false;
    Panel panel;
};

ItemDisplay DescribeItemValue(const ItemDisplayInput& input, ItemDisplayState& state);

// The mnemonic rule of the panel: on a QZ9H or QZ2E face the mnemonic and
// the text right-aligned behind it in five places when it has a point, else
// four; on every other face the text alone.
QString MnemonicValue(int face, const QString& mnemonic, const QString& text);
