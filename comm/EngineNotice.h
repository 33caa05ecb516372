#pragma once

#include <QString>
#include <QtGlobal>
#include <array>

// The views the polling engine notifies. Each may be registered by at most
// one open view at a time.
enum class ViewRole : int {
    Monitor = 0,       // the one-station front-panel monitor
    GroupMonitor = 1,  // the group monitor
    Log = 2,           // the logging view
    Log2E = 3,         // the QZ2E device-log read-out view
    SetTerm = 4,       // the terminal settings view
    SetValue = 5,      // the measured-value reset view
    ConnStatus = 6,    // the connection-status window
};
inline constexpr int kViewRoles = 7;

// One hand-over from the polling thread to a view: a window message with its
// number and wParam, or one of the direct calls the engine makes into a view.
// A pass collects its notices in the order it makes them; they are delivered
// in that order once the pass has let go of the model.
struct EngineNotice {
    enum class Kind {
        Message,         // message, wParam
        ShowNewRecord,   // logging view: station (in wParam)
        AppendRecord,    // device-log view: text (one decoded record)
        StoreItemValue,  // terminal settings view: unit, item, text
        StoreUnitKinds,  // monitor view: the QZ5P unit kinds of station (in wParam)
    };

    Kind kind = Kind::Message;
    ViewRole role = ViewRole::Monitor;
    unsigned message = 0;
    quintptr wParam = 0;
    int unit = 0;
    int item = 0;
    QString text;
    std::array<int, 8> unitKinds{};

    static EngineNotice Message(ViewRole role, unsigned message, quintptr wParam)
    {
        EngineNotice n;
        n.role = role;
        n.message = message;
        n.wParam = wParam;
        return n;
    }
    static EngineNotice ShowNewRecord(int station)
    {
        EngineNotice n;
        n.kind = Kind::ShowNewRecord;
        n.role = ViewRole::Log;
        n.wParam = static_cast<quintptr>(station);
        return n;
    }
    static EngineNotice AppendRecord(QString row)
    {
        EngineNotice n;
        n.kind = Kind::AppendRecord;
        n.role = ViewRole::Log2E;
        n.text = std::move(row);
        return n;
    }
    static EngineNotice StoreItemValue(int unit, int item, QString text)
    {
        EngineNotice n;
        n.kind = Kind::StoreItemValue;
        n.role = ViewRole::SetTerm;
        n.unit = unit;
        n.item = item;
        n.text = std::move(text);
        return n;
    }
    static EngineNotice StoreUnitKinds(int station, const std::array<int, 8>& kinds)
    {
        EngineNotice n;
        n.kind = Kind::StoreUnitKinds;
        n.role = ViewRole::Monitor;
        n.wParam = static_cast<quintptr>(station);
        n.unitKinds = kinds;
        return n;
    }
};
