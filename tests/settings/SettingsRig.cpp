/*
 * Runs settings transfers against simulated meters and works out, from the meters' registers
 * alone, the text an item should show. Run listens for the end of the transfer, starts it, then
 * waits for the transfer and the engine in turn. MeterText gives tests an expected value that
 * doesn't pass through the view or its value table.
 */
#include "SettingsRig.h"

#include "model/NumberFormat.h"
#include "model/SettingItem.h"
#include "model/WindowMessages.h"

#include <cstdint>

void ValueSink::OnEngineMessage(unsigned message, quintptr wParam)
{
    if (message == WM_SETTERM_RESULT)
        announced.push_back(static_cast<int>(wParam));
}

CSettingTransfer::Outcome SettingsRig::Run(CSettingTransfer& transfer, std::vector<TransferStep> steps)
{
    // Stays the result if the transfer never emits finished.
    CSettingTransfer::Outcome outcome = CSettingTransfer::Outcome::Cancelled;
    const auto connection = QObject::connect(&transfer, &CSettingTransfer::finished,
                                             [&outcome](CSettingTransfer::Outcome o) { outcome = o; });
    transfer.Start(std::move(steps));
    SpinUntil([&] { return !transfer.IsRunning(); });
    if (thread)
        SpinUntil([&] { return Idle(); });
    Settle();
    QObject::disconnect(connection);
    return outcome;
}

std::optional<QString> MeterText(const MeterLine& line, int station, int type, int unit, int code)
{
    const SettingItem::Info* row = SettingItem::Find(code);
    if (!row)
        return std::nullopt;
    const SettingItem::Scale scale = SettingItem::ScaleFor(*row, type);
    if (scale.decimals == SettingItem::kNoText)
        return std::nullopt;
    const RegisterSpan span = SettingItem::RegistersFor(*row, type, unit);
    const int first = span.FirstFor(unit);
    double raw = 0;
    switch (row->holding) {
    case SettingItem::Holding::Word: raw = line.W(station, first); break;
    case SettingItem::Holding::DoubleWord:
        // The low word comes first: registers 1 and 2 give 131073. The signed cast makes 0xFFFF
        // twice into -1.
        raw = static_cast<std::int32_t>(static_cast<std::uint32_t>(line.W(station, first))
                                        | static_cast<std::uint32_t>(line.W(station, first + 1)) << 16);
        break;
    case SettingItem::Holding::UnitByte:
        // Two units share a register, the even one in the high byte: 0x0102 gives 1 for unit 0 and
        // 2 for unit 1.
        raw = unit % 2 == 0 ? line.W(station, first) >> 8 : line.W(station, first) & 0xFF;
        break;
    default: return std::nullopt;
    }
    // A raw 1230 with divisor 100 and two decimals reads "12.30".
    return FormatTruncated(raw / scale.divisor, scale.decimals);
}
