#pragma once

#include <QString>

// One of the 16 station groups (index 0..15 = group 1..16).
struct GroupRecord {
    QString name;          // [GROUP] NAMEn
    bool inUse = false;    // at least one station refers to the group
    QString address;       // [ETHERNET] IPGroupn as read
    int channel = 0;       // the channel serving the group; groups with the
                           // same address text share the first one's channel
};
