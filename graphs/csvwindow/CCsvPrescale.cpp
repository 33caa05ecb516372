#include "graphs/csvwindow/CCsvPrescale.h"

#include "platform/CLocaleNumber.h"

namespace {

// Digits that the text form keeps before it is cut; far beyond what the
// seven-character field can hold, so the cut works on the typed digits.
constexpr int kTextDecimals = 9;

} // namespace

double CCsvPrescale::Cut(double value)
{
    QString text = FormatFixed(value, kTextDecimals);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point >= 0)
        text.truncate(point + 1 + kDecimals);
    return ParseLeadingDouble(text);
}

CCsvPrescale::Check CCsvPrescale::Parse(const QString& text, double* value)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return Check::Empty;
    const double cut = Cut(ParseLeadingDouble(trimmed));
    if (!(cut >= kMinimum && cut <= kMaximum))
        return Check::OutOfRange;
    if (value)
        *value = cut;
    return Check::Ok;
}
