/*
 * Recognises what a log column holds by matching its upper-cased title against word lists gathered
 * from several language resources. FromResources builds the lists once, and Classify then tries
 * them in a fixed order in which the first match wins. EnergySubKind refines a title already known
 * to be energy. TitleCodePage runs Classify over the whole title line under each candidate code
 * page and keeps the one that recognises the most titles. The lists are not changed after
 * construction.
 */
#include "graphs/csvwindow/CCsvColumnClassifier.h"

#include "graphs/csvwindow/CsvGraphCodes.h"
#include "graphs/csvwindow/CsvLanguageSets.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

// Column words of the string table.
constexpr int kEnergyWord = 10246;            // 積算
constexpr int kPowerWord = 10247;             // 瞬時
constexpr int kCurrentWord = 10169;           // 電流
constexpr int kVoltageWord = 10170;           // 電圧
constexpr int kCounterWord = 3139;            // カウンタ
constexpr int kCountCh0Title = 3785;          // CH0カウント値
constexpr int kCountCh1Title = 3786;          // CH1カウント値
constexpr int kDigitalCh0Title = 3781;        // CH0デジタル変換値
constexpr int kDigitalCh1Title = 3782;        // CH1デジタル変換値
constexpr int kReactiveEnergyWord = 10240;    // 積算無効電力
constexpr int kApparentEnergyWord = 10241;    // 積算皮相電力
constexpr int kKwhUnit = 10267;               // ＫＷＨ
constexpr int kKvarhUnit = 10268;             // ＫＶＡＲＨ
constexpr int kKvahUnit = 10269;              // ＫＶＡＨ
constexpr int kKwUnit = 10270;                // ＫＷ
constexpr int kKvarUnit = 10271;              // ＫＶＡＲ
constexpr int kKvaUnit = 10272;               // ＫＶＡ
constexpr int kAmpereUnit = 10273;            // Ａ
constexpr int kVoltUnit = 10274;              // Ｖ
// The recorder's titles of pulse input states (ON/OFF columns).
constexpr std::initializer_list<int> kPulseStateTitles = {3742, 3760, 3778, 3787, 3788};
// The languages the recorder may have written a log in.
constexpr int kLanguageCount = 4;

using ResourceSets = std::vector<std::shared_ptr<const CResourceSet>>;

// Literals go in as they are, so they must be written in upper case to match the upper-cased
// titles; words of the string table are converted here. A word that several languages share is
// kept once.
QStringList Words(const ResourceSets& sets, std::initializer_list<const char*> literals,
                  std::initializer_list<int> stringIds)
{
    QStringList words;
    for (const char* literal : literals)
        words << QString::fromLatin1(literal);
    for (int id : stringIds)
        for (const auto& set : sets) {
            const QString word = set->String(id).toUpper();
            if (!words.contains(word))
                words << word;
        }
    return words;
}

// The test for an empty word is needed because every text contains the empty string: one blank
// resource would otherwise match all titles.
bool ContainsAny(const QString& text, const QStringList& words)
{
    for (const QString& word : words)
        if (!word.isEmpty() && text.contains(word))
            return true;
    return false;
}

// For words too short to search for inside a title: "A" is contained in "DATE" but does not equal
// it.
bool EqualsAny(const QString& text, const QStringList& words)
{
    for (const QString& word : words)
        if (!word.isEmpty() && text == word)
            return true;
    return false;
}

} // namespace

CCsvColumnClassifier CCsvColumnClassifier::FromResources()
{
    const ResourceSets sets = CsvLanguageSets();
    Keywords k;
    // The English device log names its energy columns without the word
    // that every other energy title holds.
    k.energy = Words(sets, {"INTEGRATED", "ACTIVE ENERGY", "REACTIVE ENERGY", "APPARENT ENERGY"}, {kEnergyWord});
    k.energyUnits = Words(sets, {"KWH", "KVARH", "KVAH"}, {kKwhUnit, kKvarhUnit, kKvahUnit});
    k.power = Words(sets, {}, {kPowerWord});
    k.powerUnits = Words(sets, {"KW", "KVAR", "KVA"}, {kKwUnit, kKvarUnit, kKvaUnit});
    // These units, like the apparent ones below, must also stand in powerUnits, because Classify
    // looks at them only after the power test has matched.
    k.reactiveUnits = Words(sets, {"KVAR"}, {kKvarUnit});
    k.apparentUnits = Words(sets, {"KVA"}, {kKvaUnit});
    k.current = Words(sets, {"CURRENT"}, {kCurrentWord});
    k.currentUnits = Words(sets, {"A"}, {kAmpereUnit});
    k.voltage = Words(sets, {"VOLTAGE"}, {kVoltageWord});
    k.voltageUnits = Words(sets, {"V"}, {kVoltUnit});
    k.count = Words(sets, {"CNT", "PULSE"}, {kCounterWord, kCountCh0Title, kCountCh1Title});
    k.digital = Words(sets, {"DIGITAL", "ANALOG"}, {kDigitalCh0Title, kDigitalCh1Title});
    k.notGraphable = Words(sets, {}, kPulseStateTitles);
    k.reactiveEnergy = Words(sets, {"INTEGRATED REACTIVE POWER", "REACTIVE ENERGY"}, {kReactiveEnergyWord});
    k.reactiveEnergyUnits = Words(sets, {"KVARH"}, {kKvarhUnit});
    k.apparentEnergy = Words(sets, {"INTEGRATED APPARENT POWER", "APPARENT ENERGY"}, {kApparentEnergyWord});
    k.apparentEnergyUnits = Words(sets, {"KVAH"}, {kKvahUnit});
    return CCsvColumnClassifier(std::move(k));
}

CCsvColumnClassifier::CCsvColumnClassifier(Keywords keywords)
    : m_words(std::move(keywords))
{
}

CCsvColumnClassifier::Result CCsvColumnClassifier::Classify(const QString& title) const
{
    const QString text = title.toUpper();
    // Must come before the count test, which would take any title containing "PULSE" for a
    // counter. Only the whole title is compared, so a longer title that merely includes a state's
    // name goes on to the other tests.
    if (EqualsAny(text, m_words.notGraphable))
        return {};
    // Energy is tested ahead of the instantaneous kinds, so a title with words of both, such as
    // "Integrated current", is energy and not current. The sub-kind stays -1 here; EnergySubKind
    // works it out from the same title.
    if (ContainsAny(text, m_words.energy) || EqualsAny(text, m_words.energyUnits))
        return {kCsvEnergy, -1};
    if (ContainsAny(text, m_words.power) || EqualsAny(text, m_words.powerUnits)) {
        // Sub-kinds 1 and 2 need the whole title to be the unit: "kvar" gives 1 and "kVA" gives 2,
        // while a title matched only by a word inside it gives 0.
        const int subKind = EqualsAny(text, m_words.reactiveUnits) ? 1 : EqualsAny(text, m_words.apparentUnits) ? 2 : 0;
        return {kCsvPower, subKind};
    }
    if (ContainsAny(text, m_words.current) || EqualsAny(text, m_words.currentUnits))
        return {kCsvCurrent, -1};
    if (ContainsAny(text, m_words.voltage) || EqualsAny(text, m_words.voltageUnits))
        return {kCsvVoltage, -1};
    if (ContainsAny(text, m_words.count))
        return {kCsvCount, -1};
    if (ContainsAny(text, m_words.digital))
        return {kCsvDigital, -1};
    return {};
}

// Does not check that the title is energy at all: "CURRENT" also gives 0, so the answer means
// something only once Classify has returned kCsvEnergy. "Reactive energy" gives 1, while "Active
// energy" matches neither list and gives 0.
int CCsvColumnClassifier::EnergySubKind(const QString& title) const
{
    const QString text = title.toUpper();
    if (ContainsAny(text, m_words.reactiveEnergy) || EqualsAny(text, m_words.reactiveEnergyUnits))
        return 1;
    if (ContainsAny(text, m_words.apparentEnergy) || EqualsAny(text, m_words.apparentEnergyUnits))
        return 2;
    return 0;
}

int CCsvColumnClassifier::TitleCodePage(const QByteArray& line, int preferred) const
{
    int best = preferred;
    // Starting below zero lets the first code page that can hold the line win even when it
    // recognises no title. If none can hold it, preferred is returned.
    int bestCount = -1;
    // Preferred goes first and is not tried twice; with the strict comparison below, this is what
    // makes it win a tie.
    QList<int> codePages{preferred};
    for (int language = 0; language < kLanguageCount; ++language)
        if (!codePages.contains(CodePageForLanguage(language)))
            codePages << CodePageForLanguage(language);
    for (int codePage : codePages) {
        if (!IsValidInCodePage(line, codePage))
            continue;
        int count = 0;
        // The title is a copy because remove() changes it in place. Quote marks have to go before
        // Classify, since a quoted unit would not equal the bare one.
        for (QString title : DecodeCodePage(line, codePage).split(u','))
            if (Classify(title.remove(u'\'')).kind != kCsvNotGraphable)
                ++count;
        // With 3 titles recognised under preferred, another code page needs at least 4 to replace
        // it.
        if (count > bestCount) {
            best = codePage;
            bestCount = count;
        }
    }
    return best;
}
