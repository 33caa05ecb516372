/*
 * Holds the font in an optional, so calls before the first set ask QApplication afresh.
 */
#include "platform/AppFont.h"

#include <QApplication>
#include <optional>

namespace {
std::optional<QFont> g_appFont;
}

QFont AppFont()
{
    return g_appFont ? *g_appFont : QApplication::font();
}

void SetAppFont(const QFont& font)
{
    g_appFont = font;
}
