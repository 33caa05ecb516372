#pragma once

#include <QString>
#include <QStringList>

// What a column title of a log file is: the recorder's titles come from the
// string table of the language it ran in, so the reader recognises them by
// the words of the current language (and by a few English words and unit
// names that every language shares).
class CCsvColumnClassifier
{
public:
    struct Result {
        int kind = -1;
        int subKind = -1;
    };

    // The words of every test; an empty word never matches.
    struct Keywords {
        QStringList energy;        // contained: 積算, "INTEGRATED"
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

    // The words of the current resources, upper-cased.
    static CCsvColumnClassifier FromResources();
    explicit CCsvColumnClassifier(Keywords keywords);

    // The kind of a title (quote marks already removed); kind -1 when no test matches.
    Result Classify(const QString& title) const;
    // Energy sub-kind by title: 1 reactive (kvarh), 2 apparent (kVAh), else 0.
    int EnergySubKind(const QString& title) const;

private:
    Keywords m_words;
};
