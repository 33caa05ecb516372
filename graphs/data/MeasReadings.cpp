/*
 * Puts one rule for a usable number into two forms: a test on a value already fetched, from a
 * QVariant or from a statement's row, and SQL text for filtering and ordering inside a query.
 */
#include "graphs/data/MeasReadings.h"

#include "platform/SqliteStatement.h"

#include <cmath>

std::optional<double> MeasReading(const QVariant& field)
{
    const int type = field.typeId();
    if (type != QMetaType::LongLong && type != QMetaType::Double)
        return std::nullopt;
    const double value = field.toDouble();
    return std::isfinite(value) ? std::optional(value) : std::nullopt;
}

std::optional<double> MeasReading(const SqliteStatement& row, int column)
{
    if (!row.IsNumber(column))
        return std::nullopt;
    const double value = row.Double(column);
    return std::isfinite(value) ? std::optional(value) : std::nullopt;
}

QString ReadingCondition(const QString& column)
{
    // The bounds are the largest double: an infinity lies outside them.
    return QStringLiteral("(typeof(%1) IN ('integer', 'real') AND %1 BETWEEN -1.7976931348623157e308 AND "
                          "1.7976931348623157e308)")
        .arg(column);
}

QString ReadingOrder(const char* direction)
{
    // Both terms take the direction, so DESC is the exact reverse of ASC even among rows of one
    // MeasTime.
    return QStringLiteral("MeasTime %1, rowid %1").arg(QLatin1String(direction));
}
