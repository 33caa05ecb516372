/*
 * Builds the application font, filling in the default face and size where the caller gives none.
 */
#include "app/CreateAppFont.h"

#include <cmath>

namespace {
constexpr auto kAppFontName = "MS UI Gothic";
constexpr double kTenthsPerPoint = 10.0;
}

QString GetAppFontName()
{
    return QLatin1String(kAppFontName);
}

bool CreateAppFont(QFont* font, double pointSize, const QString& face)
{
    if (!font)
        return false;
    const double size = pointSize > 0 ? pointSize : kAppFontPointSize;
    // Cuts off rather than rounds: 9.06 points become 90 tenths, hence 9.0.
    const double tenths = std::trunc(size * kTenthsPerPoint);
    *font = QFont(face.isEmpty() ? GetAppFontName() : face);
    font->setPointSizeF(tenths / kTenthsPerPoint);
    return true;
}
