#include "settings/ItemPreview.h"

#include "settings/SettingScreens.h"
#include "settings/SettingValueText.h"

#include <array>

namespace {

namespace Face = PanelFace;

constexpr int kPulseIndex = 6;
constexpr int kStandByCurrentIndex = 18;
constexpr int kStandByTimeIndex = 19;
constexpr int kMemoryInitIndex = 20;

// The pulse output's choices that the meter names instead of a number.
constexpr int kDemandQZ2E = 111;
constexpr int kDemandQZ3T = 222;
constexpr int kStandByAlarm = 333;
constexpr int kCounter = 555;
constexpr int kCurrentAlarm = 777;
constexpr int kPowerAlarm = 999;

bool SegmentFace(int face)
{
    return face == Face::QZ3T || face == Face::QZ5P;
}

bool HasPointAfterFirst(const QString& text)
{
    return text.indexOf(u'.', 1) > 0;
}

// The text right-aligned in `places` places (blanks before it).
QString RightAligned(const QString& text, int places, int blanks)
{
    return (QString(blanks, u' ') + text).right(places);
}

QString Latin(const char* text)
{
    return QString::fromLatin1(text);
}


// What the meter shows for a pulse output that is no number of kWh, by
// face: the eight-character faces, the QZ3T and QZ5P; none where the
// number stands.
struct PulseName {
    int choice;
    const char* eight;
    const char* segment;
};
constexpr PulseName kPulseNames[] = {
    {kDemandQZ2E, "PL-P DEM", " DEM"}, {kDemandQZ3T, "PL-P DEM", " DEM"}, {kStandByAlarm, "PL-PAL-S", "AL-S"},
    {kCounter, "PL-P Cnt", "Cnt"},     {kCurrentAlarm, "PL-PAL-C", "AL-C"}, {kPowerAlarm, "PL-PAL-P", "AL-P"},
};

// The pulse output: the shown text of the choice (0.001 for 0.001 kWh), or
// the name of an alarm, counter or demand output.
QString PulsePreview(const QString& shown, int face)
{
    const int choice = LeadingNumber(shown);
    for (const PulseName& name : kPulseNames) {
        if (name.choice != choice)
            continue;
        // The QZ9H has no counter output: its number stands without a name.
        if (choice == kCounter && face == Face::QZ9H)
            return PreviewMnemonicValue(face, QString(), shown);
        if (ShowsMnemonics(face))
            return Latin(name.eight);
        return SegmentFace(face) ? Latin(name.segment) : shown;
    }
    return PreviewMnemonicValue(face, QStringLiteral("PL-P"), shown);
}

// The stand-by alarm's current and time on the six-character faces: the
// digit of the value (1 or 2) before it.
QString StandByPreview(int index, const QString& text, int face)
{
    const bool current = index == kStandByCurrentIndex;
    if (ShowsMnemonics(face))
        return PreviewMnemonicValue(face, Latin(current ? "ALS1" : "ALS2"), text);
    const QString digit = Latin(current ? "1" : "2");
    return (HasPointAfterFirst(text) ? digit + u' ' : digit) + RightAligned(text, 5, 5);
}

// The mnemonics of the items that show one; an empty one where the text
// stands alone on the eight-character faces as well.
// clang-format off
constexpr std::array<const char*, 17> kMnemonics = {
    "CT-T", "CT-1", "VOLT", "VT  ", "HM-A", "CUTA", "", "", "", "RATE", "PSCL", "Hz", "", "", "OFF ", " CAL", "LOG",
};
// clang-format on

const char* MnemonicOf(int index)
{
    return index >= 0 && index < static_cast<int>(kMnemonics.size()) ? kMnemonics[static_cast<std::size_t>(index)]
                                                                      : "";
}

}  // namespace

bool ShowsMnemonics(int face)
{
    return face == Face::QZ9H || face == Face::QZ2E;
}

QString PreviewMnemonicValue(int face, const QString& mnemonic, const QString& text)
{
    if (!ShowsMnemonics(face))
        return text;
    return mnemonic + RightAligned(text, HasPointAfterFirst(text) ? 5 : 4, 4);
}

QString PreviewValue(const ItemPreviewInput& input)
{
    const int face = input.face;
    const QString& text = input.text;
    switch (input.index) {
    case kPulseIndex: return PulsePreview(input.pulseShown, face);
    case 7:
    case 13: return text;  // the alarm value and the preset stand as typed
    case 8: return ShowsMnemonics(face) ? PreviewMnemonicValue(face, QStringLiteral("AL-C"), text) : text;
    case 10: return face == Face::QZ2E ? text : PreviewMnemonicValue(face, QStringLiteral("PSCL"), text);
    case kStandByCurrentIndex:
    case kStandByTimeIndex: return StandByPreview(input.index, text, face);
    case kMemoryInitIndex:
        return PreviewMnemonicValue(face, QStringLiteral("SFMT"), RightAligned(text, 4, 4));
    default: return PreviewMnemonicValue(face, Latin(MnemonicOf(input.index)), text);
    }
}
