/*
 * Edits the graph settings of two channels and writes them back to the configuration it was given.
 * Opening fills the controls from m_csvChannels. OK first runs the prescale and unit checks over
 * both channels, then stores and saves, so a refused field leaves the configuration as it was and
 * the dialog open. kChannels and m_csvChannels are walked with one index, so their order must
 * agree.
 */
#include "graphs/csvwindow/CGraphCsvSetupDlg.h"

#include "graphs/csvwindow/CCsvPrescale.h"
#include "graphs/data/CGraphConfig.h"
#include "platform/CLocaleNumber.h"
#include "platform/CResources.h"
#include "platform/CodePage.h"
#include "platform/DialogResources.h"
#include "platform/LocalizedMessageBox.h"

#include <QLineEdit>

#include <cmath>

namespace {

constexpr int kNotEntered = 3617;         // が未入力です。
constexpr int kNotValid = 10220;          // 設定が正しくありません！
constexpr int kUnitNotStorable = 21110;   // the unit holds a character the file cannot store
constexpr int kSettingsNotWritten = 3650; // 設定ファイルに書き込めませんでした。
constexpr double kDecimalBase = 10.0;

QString Quoted(int nameId)
{
    return QLatin1Char('"') + LoadResString(nameId) + QLatin1Char('"');
}

// A character the code page lacks does not survive encoding and decoding, so the round trip
// returns a different text.
bool Storable(const QString& text)
{
    return DecodeCodePage(EncodeCodePage(text, kSystemCodePage), kSystemCodePage) == text;
}

} // namespace

// Only the pointer is kept: config is read when the dialog opens and written on OK, so it must
// outlive the dialog.
CGraphCsvSetupDlg::CGraphCsvSetupDlg(CGraphConfig* config, QWidget* parent)
    : CTemplateDialog(kTemplate, parent)
    , m_config(config)
{
}

void CGraphCsvSetupDlg::OnInitDialog()
{
    for (size_t c = 0; c < kChannels.size(); ++c)
        ShowChannel(kChannels[c], m_config->m_csvChannels[c]);
}

void CGraphCsvSetupDlg::ShowChannel(const ChannelControls& controls, const CsvGraphChannelSetting& channel)
{
    CheckDlgButton(this, channel.m_cumulative == 0 ? controls.showTotal : controls.hideTotal, true);
    CheckDlgButton(this, channel.m_countGraphType == 0 ? controls.bar : controls.line, true);
    SetDlgItemText(this, controls.prescale, FormatFixed(channel.m_prescale, CCsvPrescale::kDecimals));
    SetDlgItemText(this, controls.countUnit, channel.m_countUnit);
    // A value outside 0 to 5 checks no button. Without the test, 6 on the first channel would give
    // 2121 + 6 = 2127, the second channel's showTotal.
    if (channel.m_decimals >= 0 && channel.m_decimals < kDecimalChoices)
        CheckDlgButton(this, controls.firstDecimal + channel.m_decimals, true);
    SetDlgItemText(this, controls.analogUnit, channel.m_analogUnit);
}

bool CGraphCsvSetupDlg::CheckPrescale(const ChannelControls& controls, double* prescale)
{
    switch (CCsvPrescale::Parse(GetDlgItemText(this, controls.prescale), prescale)) {
    case CCsvPrescale::Check::Ok:
        return true;
    case CCsvPrescale::Check::Empty:
        AppMessageBox(Quoted(controls.prescaleName) + LoadResString(kNotEntered), MB_OK);
        return false;
    case CCsvPrescale::Check::OutOfRange:
        AppMessageBox(Quoted(controls.prescaleName) + LoadResString(kNotValid), MB_OK);
        return false;
    }
    return false;
}

bool CGraphCsvSetupDlg::CheckUnits(const ChannelControls& controls)
{
    // Trimmed as in StoreChannel, so the text tested is the text stored.
    for (int id : {controls.countUnit, controls.analogUnit})
        if (!Storable(GetDlgItemText(this, id).trimmed())) {
            LocalizedMessageBoxId(MB_ICONEXCLAMATION, kUnitNotStorable);
            if (QWidget* field = GetDlgItem(id))
                field->setFocus();
            return false;
        }
    return true;
}

void CGraphCsvSetupDlg::StoreChannel(const ChannelControls& controls, double prescale,
                                     CsvGraphChannelSetting& channel) const
{
    // The flags are inverted: 0 stands for a shown total here, and for bars in the next line.
    channel.m_cumulative = IsDlgButtonChecked(this, controls.showTotal) ? 0 : 1;
    channel.m_countGraphType = IsDlgButtonChecked(this, controls.bar) ? 0 : 1;
    channel.m_prescale = prescale;
    channel.m_countUnit = GetDlgItemText(this, controls.countUnit).trimmed();
    // The button's offset gives both values: the third one stores 2 decimals and a scale of 100.
    // With none checked, both keep their former values.
    for (int decimals = 0; decimals < kDecimalChoices; ++decimals)
        if (IsDlgButtonChecked(this, controls.firstDecimal + decimals)) {
            channel.m_decimals = decimals;
            channel.m_analogScale = std::pow(kDecimalBase, decimals);
            break;
        }
    channel.m_analogUnit = GetDlgItemText(this, controls.analogUnit).trimmed();
}

void CGraphCsvSetupDlg::OnOK()
{
    // Nothing is stored unless both channels pass; CH1 waits while CH0 fails.
    std::array<double, 2> prescales{};
    for (size_t c = 0; c < kChannels.size(); ++c)
        if (!CheckPrescale(kChannels[c], &prescales[c]))
            return;
    for (const ChannelControls& controls : kChannels)
        if (!CheckUnits(controls))
            return;
    for (size_t c = 0; c < kChannels.size(); ++c)
        StoreChannel(kChannels[c], prescales[c], m_config->m_csvChannels[c]);
    // A failed save is only reported: the new values stay in m_config and the dialog still closes
    // with IDOK.
    if (!m_config->SaveCsvGraph())
        LocalizedMessageBoxId(MB_ICONERROR, kSettingsNotWritten);
    EndDialog(IDOK);
}
