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
        QStringList titles;
        for (const int id : kQz6dTitles)
            titles << set->String(id);
        texts.qz6dTitles.push_back(titles);
    }
    return CCsvLogMeter(std::move(texts));
}

CCsvLogMeter::CCsvLogMeter(Texts texts)
    : m_texts(std::move(texts))
{
}

bool CCsvLogMeter::HasQz6dTitles(const QStringList& titles) const
{
    for (const QStringList& qz6d : m_texts.qz6dTitles)
        if (titles == qz6d)
            return true;
    return false;
}

// The factor line is tested first: it begins as the currency line does.
CsvEnergyRange CCsvLogMeter::EnergyRange(const QString* currencyLine, const QStringList& titles) const
{
    const bool qz6d = HasQz6dTitles(titles);
    if (!currencyLine)
        return qz6d ? CsvEnergyRange::QZ6D : CsvEnergyRange::Unknown;
    const QString line = currencyLine->trimmed();
    if (StartsWithAny(line, m_texts.factorLines) || line == QString(kHeaderMark))
        return qz6d ? CsvEnergyRange::Unknown : CsvEnergyRange::Large;
    if (StartsWithAny(line, m_texts.currencyLines))
        return qz6d ? CsvEnergyRange::QZ6D : CsvEnergyRange::Unknown;
    return CsvEnergyRange::Unknown;
}
