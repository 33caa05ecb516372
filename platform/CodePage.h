#pragma once

#include <QByteArray>
#include <QString>

// The 8-bit code pages of the program's text files. Every conversion opens
// its own converter, so any thread may call these at any time.

// Stands for the code page of the user's locale, as the system's own 8-bit
// code page did on the original platform.
constexpr int kSystemCodePage = 0;

constexpr int kCodePageJapanese = 932;
constexpr int kCodePageWestern = 1252;
constexpr int kCodePageChinese = 936;
constexpr int kCodePageKorean = 949;

// The code page of a user-interface language index: 1 English (1252),
// 2 Chinese (936), 3 Korean (949); 0 and any other value Japanese (932).
int CodePageForLanguage(int language);

// The code page that stands for the system's own 8-bit code page: the one
// of the language that the user's locale names (Japanese 932, Chinese 936,
// Korean 949, any other language 1252); a locale that names no language (C,
// C.UTF-8, POSIX, none set) takes the code page of the user-interface
// language in use, that is of the current resources (SystemCodePage.cpp).
int SystemCodePage();

// Text as bytes of the code page (kSystemCodePage resolves to
// SystemCodePage()). A character the code page lacks becomes one "?";
// line breaks and everything else stay. A code page the system cannot
// convert gives an empty result.
QByteArray EncodeCodePage(const QString& text, int codePage);

// Bytes of the code page as text. A byte sequence that is not valid in the
// code page becomes "?" and the rest still converts. A code page the system
// cannot convert gives an empty text.
QString DecodeCodePage(const QByteArray& bytes, int codePage);

// Whether every byte sequence of bytes is a character of the code page
// (kSystemCodePage resolves to SystemCodePage()); false for a code page the
// system cannot convert.
bool IsValidInCodePage(const QByteArray& bytes, int codePage);
