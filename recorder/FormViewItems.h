#pragma once

#include <QString>
#include <functional>

class QWidget;

// The controls of the recorder's form views, found by their template ids.

// Runs handler when the button (check box, radio button) of that id is clicked.
void OnItemClicked(QWidget* host, int id, std::function<void()> handler);
// Runs handler when the user chooses an item of the combo box of that id.
void OnItemChosen(QWidget* host, int id, std::function<void()> handler);
void EnableItem(const QWidget* host, int id, bool enabled);
bool IsItemEnabled(const QWidget* host, int id);
void ShowItem(const QWidget* host, int id, bool shown);
// The selected index of a combo box, -1 for none; Choose selects one (an
// index out of range selects none) without running its handler.
int ChosenIndex(const QWidget* host, int id);
void Choose(const QWidget* host, int id, int index);
// A label on cyan, as the station comments are shown.
void ShowOnCyan(const QWidget* host, int id);
// "%02d" of a station.
QString TwoDigits(int number);
// Text with the first "%02d" replaced by the number in two digits.
QString WithTwoDigits(QString text, int number);
