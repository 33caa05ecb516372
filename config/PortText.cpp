#include "config/PortText.h"

#include "platform/CResources.h"

namespace {

constexpr int kPortRangeString = 20101;

// More digits than any port has can only be out of range; the cut keeps the
// conversion from overflowing.
constexpr int kMaxPortDigits = 5;

} // namespace

int ParsePortText(const QString& text, int minPort)
{
    const QString digits = text.trimmed();
    if (digits.isEmpty() || digits.size() > kMaxPortDigits)
        return -1;
    for (const QChar ch : digits)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return -1;
    const int port = digits.toInt();
    return port >= minPort && port <= kMaxPort ? port : -1;
}

QString PortRangeMessage(int minPort)
{
    return LoadResString(kPortRangeString).arg(minPort).arg(kMaxPort);
}
