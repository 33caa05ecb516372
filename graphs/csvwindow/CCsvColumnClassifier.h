#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What a column title of a log file is. The recorder's titles come from the
// string table of the language it ran in, which need not be the language of
// the window that reads the file: the reader recognises them by the words of
// every language the program writes in (and by a few English words and unit
// names that every language shares), and reads the title line in the code
// page of the language that wrote it.
class CCsvColumnClassifier
{
public:
    struct Result {
        int kind = -1;
        int subKind = -1;
    };

    // The words of every test; an empty word never matches.
    struct Keywords {
        QStringList energy;        // contained: 積算, "INTEGRATED", "ACTIVE ENERGY" ...
        QStringList energyUnits;   // equal: "KWH", "KVARH", "KVAH" and their full-width forms
        QStringList power;         // contained: 瞬時
        QStringList powerUnits;    // equal: "KW", "KVAR", "KVA" and their full-width forms
        QStringList reactiveUnits; // equal: the units of sub-kind 1 (kvar)
        QStringList apparentUnits; // equal: the units of sub-kind 2 (kVA)
        QStringList current;       // contained: 電流, "CURRENT"
        QStringList currentUnits;  // equal: "A", "Ａ"
        QStringList voltage;       // contained: 電圧, "VOLTAGE"
        QStringList voltageUnits;  // equal: "V", "Ｖ"
        QStringList count;         // contained: カウンタ, "CNT", "PULSE", CH0カウント値, CH1カウント値
        QStringList digital;       // contained: "DIGITAL", "ANALOG", CH0デジタル変換値, CH1デジタル変換値
        QStringList notGraphable;  // equal: the pulse input states, which name a pulse but count nothing
        // Energy sub-kinds by title.
        QStringList reactiveEnergy;      // contained: 積算無効電力, "INTEGRATED REACTIVE POWER"
        QStringList reactiveEnergyUnits; // equal: "KVARH", "ＫＶＡＲＨ"
        QStringList apparentEnergy;      // contained: 積算皮相電力, "INTEGRATED APPARENT POWER"
        QStringList apparentEnergyUnits; // equal: "KVAH", "ＫＶＡＨ"
    };

    // The words of the current resources and of the four languages' ones,
    // upper-cased.
    static CCsvColumnClassifier FromResources();
    explicit CCsvColumnClassifier(Keywords keywords);

    // The kind of a title (quote marks already removed); kind -1 when no test matches.
    Result Classify(const QString& title) const;
    // Energy sub-kind by title: 1 reactive (kvarh), 2 apparent (kVAh), else 0.
    int EnergySubKind(const QString& title) const;

    // The code page a title line was written in: of the code pages of the
    // four languages that hold the line's bytes, the one under which the most
    // titles are recognised; preferred (the window's) when it does as well as
    // any. Titles all in ASCII read alike in every one.
    int TitleCodePage(const QByteArray& line, int preferred) const;

private:
    Keywords m_words;
};
