#pragma once

#include "graphs/csvwindow/CsvGraphCodes.h"

#include <QString>
#include <QStringList>

#include <vector>

// Which meter wrote a log of this program, as its header says, and so the
// range its energy counters wrap at. The recorder starts every log with
// four lines: the station, the logging interval, the currency line and the
// column titles. The currency line of a QZ6C measuring power names the
// currency and the conversion factor, that of a QZ6D (or a QZ6C counting
// pulses, which logs no energy) the currency alone, that of every other
// model nothing; the titles are the model's layout. Both are in the
// language the recorder ran in, whichever of the four that was.
class CCsvLogMeter
{
public:
    // The texts of a header line and title layout in every language.
    struct Texts {
        QStringList factorLines;      // the start of a QZ6C's currency line: "'表示通貨/換算係数:"
        QStringList currencyLines;    // the start of a QZ6D's: "'表示通貨:"
        std::vector<QStringList> qz6dTitles;  // a QZ6D's titles, per language
        std::vector<QStringList> qz2eTitles;  // a QZ2E's titles, per language
        QStringList pulseStateTitles;         // a QZ5P's pulse input state titles, every language
    };

    // The texts of the current resources and of the four languages.
    static CCsvLogMeter FromResources();
    explicit CCsvLogMeter(Texts texts);

    // The range of a program log's energies from the line before its title
    // line (the currency line; none when the titles open the file) and its
    // titles without their quote marks. A header that names no model, or
    // whose lines disagree, says nothing.
    CsvEnergyRange EnergyRange(const QString* currencyLine, const QStringList& titles) const;
    // The range of a program log's counts from its titles: a QZ2E counts
    // further than every other model, and only a QZ5P logs the state of
    // its pulse inputs, which are the fastest.
    CsvCountRange CountRange(const QStringList& titles) const;

private:
    static bool HasTitles(const std::vector<QStringList>& layouts, const QStringList& titles);

    Texts m_texts;
};
