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

// The code page that the user's locale implies: Japanese 932, Chinese 936,
// Korean 949, anything else (the C locale included) 1252.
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
