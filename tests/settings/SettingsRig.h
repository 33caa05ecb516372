#pragma once

#include "comm/IEngineView.h"
#include "settings/CSettingTransfer.h"
#include "settings/ItemTextTable.h"
#include "support/MeterLine.h"

#include <QString>
#include <optional>
#include <vector>

// What the engine hands a terminal settings view: the value texts and the
// items it announced.
class ValueSink : public IEngineView
{
public:
    void OnEngineMessage(unsigned message, quintptr wParam) override;
    void StoreItemValue(int unit, int item, const QString& text) override { values.Store(unit, item, text); }

    ItemTextTable values;
    std::vector<int> announced;  // the wParam of every WM_SETTERM_RESULT
};

// Meters behind the simulator for the settings transfers.
class SettingsRig : public MeterLine
{
public:
    // Runs a transfer to its end and, unless it ended without an engine,
    // until the engine has served the queue and handed everything over.
    CSettingTransfer::Outcome Run(CSettingTransfer& transfer, std::vector<TransferStep> steps);
};

// The value text that a meter's registers give for an item of a unit, as
// the item's scale prints it; none for an item without such a text.
std::optional<QString> MeterText(const MeterLine& line, int station, int type, int unit, int code);
