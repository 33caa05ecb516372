/*
 * Reads a station text such as 7:QZ5P:BCDE and checks its values. parse splits it at the colons,
 * fills a spec whose unnamed fields keep their defaults, and hands it to isValid, so a spec it
 * returns has passed the range checks. Both report through fail and stop at the first problem.
 */
#include "tools/metersim/StationSpec.h"

#include "tools/metersim/RegisterLayout.h"

#include <QList>

namespace metersim {

namespace {

constexpr int kLowestModelCode = 0;
constexpr int kHighestModelCode = 9999;

// Returns false so that isValid can report and leave in one statement; a null error just drops the
// message.
bool fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

} // namespace

std::optional<StationSpec> StationSpec::parse(QStringView text, QString* error)
{
    const QList<QStringView> parts = text.split(u':');
    if (parts.size() < 2) {
        fail(error, QStringLiteral("station \"%1\": expected NUMBER:MODEL").arg(text));
        return std::nullopt;
    }
    StationSpec spec;
    bool ok = false;
    spec.number = parts[0].toInt(&ok);
    if (!ok) {
        fail(error, QStringLiteral("station \"%1\": bad number").arg(text));
        return std::nullopt;
    }
    const std::optional<Model> model = parseModel(parts[1]);
    if (!model) {
        fail(error, QStringLiteral("station \"%1\": unknown model").arg(text));
        return std::nullopt;
    }
    spec.model = *model;
    for (qsizetype i = 2; i < parts.size(); ++i) {
        const QStringView part = parts[i];
        int* target = nullptr;
        if (part.startsWith(u"log="))
            target = &spec.logRecords;
        else if (part.startsWith(u"code="))
            target = &spec.modelCode;
        // A part without a known prefix counts as unit kinds, so a mistyped option lands here and
        // is left to isValid. Prefixes are case-sensitive, kinds are not: bcde becomes BCDE. If
        // the same sort of part occurs twice, the last one wins.
        if (!target) {
            spec.expansionUnits = part.toLatin1().toUpper();
            continue;
        }
        *target = part.mid(part.indexOf(u'=') + 1).toInt(&ok);
        // An empty value fails too, so "log=" is refused rather than read as 0.
        if (!ok) {
            fail(error, QStringLiteral("station \"%1\": bad option \"%2\"").arg(text, part));
            return std::nullopt;
        }
    }
    if (!spec.isValid(error))
        return std::nullopt;
    return spec;
}

bool StationSpec::isValid(QString* error) const
{
    if (number < kFirstStation || number > kLastStation)
        return fail(error, QStringLiteral("station %1: the number must be 1..99").arg(number));
    if (!expansionUnits.isEmpty() && model != Model::QZ5P)
        return fail(error, QStringLiteral("station %1: only a QZ5P has expansion units").arg(number));
    if (!validUnitKinds(expansionUnits))
        return fail(error, QStringLiteral("station %1: expansion units are up to seven of B, C, D, E").arg(number));
    if (logRecords < 0 || logRecords > layout::kLogRecords)
        return fail(error, QStringLiteral("station %1: log records must be 0..2160").arg(number));
    if (modelCode < kLowestModelCode || modelCode > kHighestModelCode)
        return fail(error, QStringLiteral("station %1: the model code has four digits").arg(number));
    return true;
}

} // namespace metersim
