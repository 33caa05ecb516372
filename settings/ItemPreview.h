#pragma once

#include <QString>

// What the front panel shows while a general value of the terminal settings
// form (edit 1638 + index, index 0..28) is being chosen or typed: the value
// in the meter's own display format, on the eight-character faces mostly
// behind the item's mnemonic. The settings screen is put by the caller.

struct ItemPreviewInput {
    int index = 0;       // the view index
    QString text;        // the text of edit 1638 + index
    int face = 0;        // the panel's VeltraType
    QString pulseShown;  // the pulse output's shown text (static 1383): its choice, and what stands for it
};

// The faces whose eight characters show an item's mnemonic before its value
// (QZ9H and QZ2E).
bool ShowsMnemonics(int face);

// The panel's Value for the item as it is being edited.
QString PreviewValue(const ItemPreviewInput& input);

// On an eight-character face the mnemonic with the text right-aligned
// behind it, in five places when the text has a point after its first
// character (the point takes no place of its own), else in four; on the
// other faces the text alone.
QString PreviewMnemonicValue(int face, const QString& mnemonic, const QString& text);
