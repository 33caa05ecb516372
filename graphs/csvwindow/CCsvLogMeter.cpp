#include "graphs/csvwindow/CCsvLogMeter.h"

#include "graphs/csvwindow/CsvLanguageSets.h"

#include <array>

namespace {

// The recorder's currency line: "'" + 1840, then "/" + 2102 on a QZ6C
// measuring power, ":" on a QZ6D or a QZ6C counting pulses.
constexpr int kCurrencyLabel = 1840;
constexpr int kFactorLabel = 2102;
constexpr auto kHeaderMark = u'\'';
// The titles of a QZ6D's log: the time, the energy, the current, the voltage
// and the charge.
constexpr std::array<int, 5> kQz6dTitles = {3115, 3116, 3117, 3118, 3119};
// The titles of a QZ2E's log: the time, its eighteen readings and the demand.
constexpr std::array<int, 20> kQz2eTitles = {3121, 3122, 3123, 3124, 3125, 3126, 3127, 3128, 3129, 3130,
                                             3131, 3132, 3133, 3134, 3135, 3136, 3137, 3138, 3139, 3180};
// The pulse input state titles of a QZ5P's logs: of its power units by
// wiring, of its pulse input units by channel.
constexpr std::array<int, 5> kPulseStateTitles = {3742, 3760, 3778, 3787, 3788};

template <std::size_t N>
QStringList TitlesOf(const CResourceSet& set, const std::array<int, N>& ids)
{
    QStringList titles;
    for (const int id : ids)
        titles << set.String(id);
    return titles;
}

bool StartsWithAny(const QString& text, const QStringList& starts)
{
    for (const QString& start : starts)
        if (text.startsWith(start))
            return true;
    return false;
}

} // namespace

CCsvLogMeter CCsvLogMeter::FromResources()
{
    Texts texts;
    for (const auto& set : CsvLanguageSets()) {
        const QString currency = kHeaderMark + set->String(kCurrencyLabel);
        texts.factorLines << currency + u'/' + set->String(kFactorLabel);
        texts.currencyLines << currency + u':';
        texts.qz6dTitles.push_back(TitlesOf(*set, kQz6dTitles));
        texts.qz2eTitles.push_back(TitlesOf(*set, kQz2eTitles));
        texts.pulseStateTitles << TitlesOf(*set, kPulseStateTitles);
    }
    return CCsvLogMeter(std::move(texts));
}

CCsvLogMeter::CCsvLogMeter(Texts texts)
    : m_texts(std::move(texts))
{
}

bool CCsvLogMeter::HasTitles(const std::vector<QStringList>& layouts, const QStringList& titles)
{
    for (const QStringList& layout : layouts)
        if (titles == layout)
            return true;
    return false;
}

CsvCountRange CCsvLogMeter::CountRange(const QStringList& titles) const
{
    if (HasTitles(m_texts.qz2eTitles, titles))
        return CsvCountRange::QZ2E;
    for (const QString& title : titles)
        if (m_texts.pulseStateTitles.contains(title))
            return CsvCountRange::QZ5P;
    return CsvCountRange::Other;
}

// The factor line is tested first: it begins as the currency line does.
CsvEnergyRange CCsvLogMeter::EnergyRange(const QString* currencyLine, const QStringList& titles) const
{
    const bool qz6d = HasTitles(m_texts.qz6dTitles, titles);
    if (!currencyLine)
        return qz6d ? CsvEnergyRange::QZ6D : CsvEnergyRange::Unknown;
    const QString line = currencyLine->trimmed();
    if (StartsWithAny(line, m_texts.factorLines) || line == QString(kHeaderMark))
        return qz6d ? CsvEnergyRange::Unknown : CsvEnergyRange::Large;
    if (StartsWithAny(line, m_texts.currencyLines))
        return qz6d ? CsvEnergyRange::QZ6D : CsvEnergyRange::Unknown;
    return CsvEnergyRange::Unknown;
}
