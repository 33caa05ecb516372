#pragma once

#include <array>

// The kinds of view that the main frame opens in MDI child frames, each at
// most once, in the order in which start-up registers them. A kind's
// factory (model/FrameExtensions.h) makes its view; without one the kind's
// command stays disabled.
enum class ViewKind : int
{
    Ordova,        // the empty window of File New
    Monitor,       // front-panel monitor
    SetTerm,       // terminal settings
    SetValue,      // measured-value reset
    Log,           // logging
    Log2E,         // QZ2E device-log read-out
    GMonitor,      // group monitor
};

struct ViewKindInfo
{
    ViewKind kind;
    int templateId;     // the document template's resource id
    int commandId;      // the command that opens the view
    int titleStringId;  // its title, also its Window menu entry; 0: no entry
};

inline constexpr int kFileNewCommand = 57600;

inline constexpr std::array<ViewKindInfo, 7> kViewKinds{{
    {ViewKind::Ordova, 130, kFileNewCommand, 0},
    {ViewKind::Monitor, 312, 32798, 3006},
    {ViewKind::SetTerm, 350, 32797, 3004},
    {ViewKind::SetValue, 351, 32796, 3005},
    {ViewKind::Log, 353, 32800, 3008},
    {ViewKind::Log2E, 354, 32791, 3010},
    {ViewKind::GMonitor, 352, 32799, 3007},
}};

inline constexpr int kViewKindCount = static_cast<int>(kViewKinds.size());

constexpr const ViewKindInfo& ViewKindInfoOf(ViewKind kind)
{
    return kViewKinds[static_cast<int>(kind)];
}

// nullptr when no view kind has that command.
constexpr const ViewKindInfo* FindViewKindByCommand(int commandId)
{
    for (const ViewKindInfo& info : kViewKinds) {
        if (info.commandId == commandId)
            return &info;
    }
    return nullptr;
}

// nullptr when no view kind has that title.
constexpr const ViewKindInfo* FindViewKindByTitle(int titleStringId)
{
    for (const ViewKindInfo& info : kViewKinds) {
        if (info.titleStringId != 0 && info.titleStringId == titleStringId)
            return &info;
    }
    return nullptr;
}

static_assert(ViewKindInfoOf(ViewKind::GMonitor).templateId == 352, "kinds in enum order");
