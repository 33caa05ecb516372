#pragma once

#include <QSize>
#include <QString>
#include <functional>

class COrdovaApp;
class CVeltrameter1;
class QLabel;
class QWidget;

// What the monitor views share of their controls and texts.

inline constexpr int kStartText = 3200;         // "開始"
inline constexpr int kStopText = 3201;          // "停止"
inline constexpr int kCloseText = 3202;         // "閉じる"
inline constexpr int kNotRegisteredText = 3604; // no station
inline constexpr int kNoGroupText = 3606;       // the station has no group on Ethernet
inline constexpr int kPanelAreaMargin = 6;      // between the top row and the panels

// Runs the handler when the user clicks the button (or radio button) of that id.
void OnClicked(QWidget* host, int id, std::function<void()> handler);
void EnableDlgItem(const QWidget* host, int id, bool enabled);
void ShowDlgItem(const QWidget* host, int id, bool shown);

// The selected item of a combo box, -1 for none; selecting an index outside
// the list selects none. Neither runs the combo's handler.
int ComboSelection(const QWidget* host, int id);
void SelectComboItem(const QWidget* host, int id, int index);
// Whether index names an item of the combo box.
bool IsComboItem(const QWidget* host, int id, int index);

// The poll cycle of the checked radio button of the four from firstRadio
// (5, 10, 20 or 30 s); 0 when none is checked.
int CycleSeconds(const QWidget* host, int firstRadio);

// A comment label of a station: on cyan.
void PaintCyan(QLabel* label);

// "%02d" of a station.
QString StationNumberText(int station);
// Message 3606 for a station.
QString NoGroupText(int station);

// The size of the panel's control (none without one).
QSize ControlSize(const CVeltrameter1& panel);

// A resident program that is ended from the tray writes the view state as
// each monitor or logging view closes.
void SaveViewStateOnExit(const COrdovaApp& app, const std::function<void()>& saveViewState);
