#pragma once

#include "settings/ItemTextTable.h"
#include "settings/SetTermIds.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <array>

// Which stations a transfer of the terminal settings view reaches.
namespace ApplyMode {
enum Code : int { OneStation = 0, Group = 1, AllStations = 2 };
}

// What a transfer takes from the terminal settings form, taken when the
// user presses a button, so that the requests of one press all carry the
// values shown at that moment.
struct SetTermFormState {
    bool settingMode = false;
    int applyMode = ApplyMode::OneStation;
    // The model the form is laid out for: QZ5P while a project file is
    // loaded, else the type of the station shown.
    int formModel = 0;
    bool projectLoaded = false;
    int shownStation = 0;        // the station the form is laid out for
    int selectedUnit = 0;        // the unit selector's index
    QString selectorText;        // the station number, or the group's name
    QHash<int, QString> texts;   // window texts by control id (edits, statics, radio captions)
    QSet<int> checked;           // checked radio buttons
    QSet<int> usableGroups;      // view indices whose group box is shown and enabled
    QSet<int> usableControls;    // controls that are shown and enabled
    bool tabsShown = false;      // the QZ5P tab control (a QZ5P form)
    ItemTextTable itemText;
    // For each of the first view indices: not -1 when a QZ5P transfers it
    // for every unit, -1 when for unit 0 only.
    std::array<int, SetTermId::kUnitItemPlaces> unitItem{};

    QString Text(int id) const { return texts.value(id); }
    bool IsChecked(int id) const { return checked.contains(id); }
    bool IsUsable(int id) const { return usableControls.contains(id); }
    bool OneStation() const { return applyMode == ApplyMode::OneStation; }
    bool IsUnitItem(int index) const
    {
        return index >= 0 && index < SetTermId::kUnitItemPlaces && unitItem[static_cast<std::size_t>(index)] != -1;
    }
};

// The per-unit places of the form: the indices of the items that a QZ5P
// keeps per unit hold their own index (index 29 holds 30), all others -1.
std::array<int, SetTermId::kUnitItemPlaces> DefaultUnitItems();
