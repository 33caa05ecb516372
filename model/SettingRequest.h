#pragma once

// One entry of the setting request queue: read or write one setting item of
// one station's unit, or of all stations at once.
struct SettingRequest {
    static constexpr int kAllStations = -1;
    static constexpr int kReadValue = -1;

    int station = 0;           // 1..99, or kAllStations
    int unit = 0;              // 0..7; 0 the station itself or a QZ5P main unit
    int item = 0;              // SettingItem
    int value = kReadValue;    // scaled integer, BCD digits or code to write
    bool read = true;

    bool IsForAllStations() const { return station == kAllStations; }
};
