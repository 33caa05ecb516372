/*
 * Searches the constant style table by station type or by menu command and builds the texts shown
 * for a station. A miss is nullptr, which the label turns into an empty string.
 */
#include "config/StationTypeStyles.h"

#include "platform/CResources.h"

#include <algorithm>

const StationTypeStyle* FindStationTypeStyle(int type)
{
    const auto it = std::find_if(kStationTypeStyles.begin(), kStationTypeStyles.end(),
                                 [type](const StationTypeStyle& s) { return s.type == type; });
    return it == kStationTypeStyles.end() ? nullptr : &*it;
}

const StationTypeStyle* FindStationTypeCommand(int command)
{
    const auto it = std::find_if(kStationTypeStyles.begin(), kStationTypeStyles.end(),
                                 [command](const StationTypeStyle& s) { return s.command == command; });
    return it == kStationTypeStyles.end() ? nullptr : &*it;
}

QString StationTypeLabel(int type)
{
    const StationTypeStyle* style = FindStationTypeStyle(type);
    return style ? LoadResString(style->command) : QString();
}

QString StationToolTip(const QString& typeLabel, const QString& comment)
{
    // The label "QZ5P" with the comment "Gate" gives "QZ5P:Gate", without a space after the colon.
    return comment.isEmpty() ? typeLabel : typeLabel + QLatin1Char(':') + comment;
}
