#pragma once

#include <QString>

// How a text fares in an 8-bit code page, for the edits whose text goes into
// a file of that code page (kSystemCodePage stands for SystemCodePage()).

// The number of bytes the text takes in the code page; a character the code
// page lacks counts as the one "?" it would be written as.
int CodePageByteCount(const QString& text, int codePage);

// True when the code page holds every character of the text, so that the
// file keeps it as typed rather than with question marks. Characters that
// the code page keeps under another code point (a wave dash that CP932
// reads back as a full-width tilde) count as held.
bool CodePageHolds(const QString& text, int codePage);
