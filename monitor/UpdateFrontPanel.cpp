#include "monitor/UpdateFrontPanel.h"

#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "platform/CControlHost.h"
#include "platform/CVeltrameter1.h"
#include "platform/FrontPanelCodes.h"
#include "monitor/PanelValueText.h"

namespace {

using namespace FrontPanel;

// Indexed by StationType.
constexpr int kFaceOfType[] = {kFaceQZ6C, kFaceQZ6C, kFaceQZ6D, kFaceQZ9H, kFaceQZ2E, kFaceQZ3T, kFaceQZ5P};

// A panel whose screen was put while it was dark paints that screen's labels
// dark ("kW", "L1 A", "ON-h"). Going online, it puts its screen again, so
// that its labels are lit with its first values, not only after a key.
void PutOnline(CVeltrameter1& panel)
{
    if (CControlHost::DispatchGet(panel.GetControl(), DISPID_Online).toBool())
        return;
    panel.SetOnline(true);
    const int face = static_cast<int>(panel.GetVeltraType());
    panel.SetModeOfFace(face, panel.GetModeOfFace(face));
}

} // namespace

int FaceOfStationType(int stationType)
{
    return kFaceOfType[StationType::Normalized(stationType)];
}

void UpdateFrontPanel(CVeltrameter1& panel, const COrdovaApp& app, int station, int unit)
{
    PutOnline(panel);
    if (!StationTable::IsStation(station) || !StationTable::IsUnit(unit))
        return;
    StationRecord main;
    StationRecord unitRecord;
    {
        const auto lock = app.LockModel();
        main = app.m_stationTable.Record(station, 0);
        unitRecord = app.m_stationTable.Record(station, unit);
    }
    if (main.errorFlag) {
        panel.SetValue(QString());
        return;
    }
    const int face = static_cast<int>(panel.GetVeltraType());
    const int mode = static_cast<int>(panel.GetModeOfFace(face));
    const std::optional<PanelText> text = PanelValueText(face, mode, main, unitRecord);
    if (!text)
        return;
    if (text->unit)
        panel.SetUnit(*text->unit);
    panel.SetValue(text->value);
}
