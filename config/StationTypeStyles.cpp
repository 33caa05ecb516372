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

QString StationToolTip(int type, const QString& comment)
{
    const QString label = StationTypeLabel(type);
    return comment.isEmpty() ? label : label + QLatin1Char(':') + comment;
}
