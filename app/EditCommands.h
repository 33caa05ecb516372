#pragma once

// Commands of the accelerator table that belong to the focused edit.
inline constexpr int kEditUndo = 57643;
inline constexpr int kEditCut = 57635;
inline constexpr int kEditCopy = 57634;
inline constexpr int kEditPaste = 57637;

// Runs one of them on the edit that has the keyboard focus (the edit of an
// editable combo box included); nothing when no edit has it.
void RunEditCommand(int commandId);
