#pragma once

#include <QString>
#include <QtGlobal>
#include <array>

// A view as the polling engine sees it. Every call arrives on the thread of
// the registry the view is registered with (the user-interface thread), while
// the polling thread waits for it to return and holds no lock: the view may
// lock the model to read the station table.
class IEngineView
{
public:
    virtual ~IEngineView() = default;

    // WM_MONITOR_UPDATE .. WM_LOG_UPDATE with their wParam.
    virtual void OnEngineMessage(unsigned message, quintptr wParam) = 0;

    // Logging view: show the newest record of the station.
    virtual void ShowNewRecord(int /*station*/) {}
    // Device-log read-out view: one decoded record of the meter's log.
    virtual void AppendRecord(const QString& /*row*/) {}
    // Terminal settings view: the text of a read value for its value table
    // (8 units × 65 items).
    virtual void StoreItemValue(int /*unit*/, int /*item*/, const QString& /*text*/) {}
    // Monitor view: the kinds of units 0..7 of a QZ5P station it shows.
    virtual void StoreUnitKinds(int /*station*/, const std::array<int, 8>& /*kinds*/) {}
};
