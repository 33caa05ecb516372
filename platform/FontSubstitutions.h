#pragma once

// The program's windows, dialogs and prints ask for the face names they were
// designed with ("MS UI Gothic", "ＭＳ Ｐゴシック", "MS Sans Serif",
// "MS Shell Dlg", ...). This maps each of them onto installed fonts that
// hold Japanese, Chinese and Korean as well as Latin text. Call once at
// start-up, before the first window is made.
void InstallFontSubstitutions();
