#include "SettingsRig.h"

#include "model/WindowMessages.h"

void ValueSink::OnEngineMessage(unsigned message, quintptr wParam)
{
    if (message == WM_SETTERM_RESULT)
        announced.push_back(static_cast<int>(wParam));
}

CSettingTransfer::Outcome SettingsRig::Run(CSettingTransfer& transfer, std::vector<TransferStep> steps)
{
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
