#pragma once

#include <QString>
#include <optional>

// What the keys of a front panel do in the two monitor views. A key sends
// nothing to the meter: it pages the panel through the meter's screens, and
// on the demand-log screens it picks the day or month that the next poll
// reads. The views run these steps against their panels (CFrontPanelKeys).

enum class MonitorKind
{
    OneStation,  // one station on up to twelve panels, one per quantity
    Group,       // up to ten stations, one panel each
};

inline constexpr int kTransientTextMs = 1000;  // how long a key's label stays on a panel
inline constexpr int kLongPressTickMs = 100;
inline constexpr int kLongPressTicks = 15;     // a key held 1.5 s
inline constexpr int kLastDailyLogIndex = 335; // days back
inline constexpr int kLastMonthlyIndex = 12;   // months back

// A click as the view sees it.
struct KeyContext
{
    MonitorKind view = MonitorKind::OneStation;
    int stationType = 0;  // StationType of the station
    int key = 0;          // the key index of the panel's face
    int mode = 0;         // the panel's screen, as the control reads it
    int demandIndex = 0;  // the view's demand-log index of the station
    int syst = 0;         // QZ5P: wiring of the shown unit
    int unitKind = 0;     // QZ5P: UnitKind of the shown unit
};

// What the click does, in this order: the mode is written (a mode equal to
// the current one is written again, so that the control redraws); then the
// demand entry mode, whose resolved screen gives the label; the text goes to
// the panel's value and stays for kTransientTextMs; after that pause the
// resolved screen is written again where asked, and the panel gets its value.
struct KeyStep
{
    std::optional<int> mode;
    bool enterDemand = false;
    QString text;
    bool pause = false;
    bool rewriteAfterPause = false;
    std::optional<int> demandIndex;  // the new index of the view's demand-log slot
    bool pollNow = false;            // poll at once, so that the chosen entry is read
};

KeyStep ClickStep(const KeyContext& context);

// The label a demand screen shows while the keys step to it: PV, EV or SV,
// padded to the display; empty for any other screen.
QString DemandLabel(int mode);

// One-station view: the 15th tick of ITEM held on panel `panel` of a QZ5P
// unit of that kind and wiring.
std::optional<int> OneStationLongPressMode(int panel, int unitKind, int syst, int mode);

// Group view: ITEM held on a QZ5P slot.
int GroupLongPressItemMode(int unitKind, int syst, int mode);

// Group view: MODE held on a QZ5P slot moves it to the next unit (after
// unit 7 comes the main unit) and to the screen it starts on there.
int NextSlotUnit(int unit);
int SlotStartMode(int unitKind, int syst, int mode);
