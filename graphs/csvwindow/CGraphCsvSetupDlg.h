#pragma once

#include "platform/CTemplateDialog.h"

#include <array>

class CGraphConfig;
struct CsvGraphChannelSetting;

// The settings of the CSV graph's two channels: for count values the
// running total, the graph type, the prescale and the unit; for digital
// values the decimal point and the unit. OK checks both prescales, stores
// everything and writes the [CSV GRAPH] section; the next graph uses them.
class CGraphCsvSetupDlg : public CTemplateDialog
{
    Q_OBJECT
public:
    static constexpr int kTemplate = 366;
    static constexpr int kDecimalChoices = 6;

    // The controls of one channel.
    struct ChannelControls {
        int showTotal;
        int hideTotal;
        int bar;
        int line;
        int prescale;
        int countUnit;
        int firstDecimal;   // "1"; the next five are 0.1 ... 0.00001
        int analogUnit;
        int prescaleName;   // string of the prescale field's name
    };
    static constexpr std::array<ChannelControls, 2> kChannels{{
        {2115, 2116, 2117, 2118, 2119, 2120, 2121, 2133, 21100},
        {2127, 2128, 2129, 2130, 2131, 2132, 2134, 2140, 21101},
    }};

    CGraphCsvSetupDlg(CGraphConfig* config, QWidget* parent = nullptr);

protected:
    void OnInitDialog() override;
    void OnOK() override;

private:
    void ShowChannel(const ChannelControls& controls, const CsvGraphChannelSetting& channel);
    // The channel's prescale from its field; false (with the message shown) when it does not pass.
    bool CheckPrescale(const ChannelControls& controls, double* prescale);
    // The units must fit the settings file's code page.
    bool CheckUnits(const ChannelControls& controls);
    void StoreChannel(const ChannelControls& controls, double prescale, CsvGraphChannelSetting& channel) const;

    CGraphConfig* m_config;
};
