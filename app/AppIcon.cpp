/*
 * Builds the program's icon from an SVG in the Qt resources.
 */
#include "app/AppIcon.h"

QIcon AppIcon()
{
    return QIcon(QStringLiteral(":/icons/ordova.svg"));
}
