/*
 * Renders the station buttons of CSetSTNoDlg in member picker mode and compares their background,
 * weight and text colour with whether the station may be picked. Four stations cover a member, a
 * free station, another group's member and an unregistered one. The station table supplies the
 * registration, while the picker works on the edits that m_pStations points to.
 */
#include "config/CSetSTNoDlg.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>

namespace {

constexpr int kGroup = 2;

struct PickerStation
{
    int station;
    bool registered;
    int group;
    const char* comment;
};

// What a person sees of a station button: its background beside the number,
// whether the number is bold, and the colour of its text.
struct Look
{
    QColor background;
    bool bold;
    QColor text;
};

Look LookOf(QAbstractButton* button)
{
    const QImage image = button->grab().toImage();
    // The palette group is chosen to match the button's state, because the disabled text colour is
    // kept apart from the active one.
    return {image.pixelColor(button->width() - 2, button->height() / 2), button->font().bold(),
            button->palette().color(button->isEnabled() ? QPalette::Active : QPalette::Disabled,
                                    button->foregroundRole())};
}

} // namespace

TEST(MemberPicker, StationsThatCannotBePickedLookDisabledAndTheOthersKeepTheirTypesLook)
{
    const PickerStation stations[] = {
        {4, true, kGroup, "East"},   // a member: enabled
        {11, true, -1, "West"},      // registered without a group: enabled
        {9, true, 1, "North"},       // in another group: disabled
        {10, false, -1, "South"},    // not registered: disabled
    };
    COrdovaApp app;
    // The picker holds a pointer to this copy, so it is declared first and outlives the picker.
    StationEdits copy{};
    for (const PickerStation& s : stations) {
        StationRecord& record = app.m_stationTable.Record(s.station, 0);
        record.registered = s.registered;
        record.group = s.group;
        record.type = StationType::QZ5P;
        // The comment goes only into the copy, so a bold number proves that the picker reads its
        // comments from there. All four stations have one, which leaves the disabled state as the
        // reason for a normal weight.
        copy[static_cast<size_t>(s.station)] = {StationType::QZ5P, s.group, QString::fromUtf8(s.comment)};
    }
    CSetSTNoDlg picker(app);
    picker.m_mode = StationDialogMode::MemberPicker;
    picker.m_group = kGroup;
    picker.m_pStations = &copy;
    picker.show();

    const QPalette& system = QApplication::palette();
    const QColor lavender(204, 153, 255);
    for (const PickerStation& s : stations) {
        auto* button = picker.Item<QAbstractButton>(CSetSTNoDlg::kFirstButton + s.station);
        const bool pickable = s.registered && (s.group == kGroup || s.group < 0);
        ASSERT_EQ(button->isEnabled(), pickable) << s.station;
        const Look look = LookOf(button);
        EXPECT_EQ(look.background, pickable ? lavender : system.color(QPalette::Disabled, QPalette::Button))
            << s.station;
        EXPECT_EQ(look.bold, pickable) << s.station;
        EXPECT_EQ(look.text, pickable ? QColor(Qt::black) : system.color(QPalette::Disabled, QPalette::ButtonText))
            << s.station;
    }
}
