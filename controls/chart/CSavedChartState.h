#pragma once

#include "controls/chart/ChartRecords.h"

#include <QFont>
#include <QVariantMap>

#include <cstdint>
#include <optional>

// The properties that a host keeps for each chart in its dialog templates,
// as a map of these keys (matched without regard to case; the leading
// underscore may be left out, as resource scripts must):
//   _Version     unsigned, 0x00010000; kept, nothing depends on it
//   _ExtentX/Y   the control's size in hundredths of a millimetre
//   _StockProps  which stock properties follow: BackColor 0x01, Font 0x04,
//                ForeColor 0x08 (0x0D: all three)
//   ForeColor, BackColor   OLE colours (a number, or "0x00C8D0D4")
//   Font, TitleFont        font descriptions ("Tahoma,8.25,400")
// A key that is missing, or whose value does not convert, takes its default:
// the container's ambient value for the stock properties (and for a stock
// property whose bit is missing from _StockProps), the default chart font
// for TitleFont, the current size for the extent. A font equal to its
// default is not written.
class CSavedChartState
{
public:
    static constexpr uint32_t kVersion = 0x00010000;
    static constexpr uint32_t kStockBackColor = 0x01;
    static constexpr uint32_t kStockFont = 0x04;
    static constexpr uint32_t kStockForeColor = 0x08;
    static constexpr uint32_t kAllStockProps = kStockBackColor | kStockFont | kStockForeColor;

    static constexpr const char* kVersionKey = "_Version";
    static constexpr const char* kExtentXKey = "_ExtentX";
    static constexpr const char* kExtentYKey = "_ExtentY";
    static constexpr const char* kStockPropsKey = "_StockProps";
    static constexpr const char* kForeColorKey = "ForeColor";
    static constexpr const char* kBackColorKey = "BackColor";
    static constexpr const char* kFontKey = "Font";
    static constexpr const char* kTitleFontKey = "TitleFont";

    // A saved state as read: each member is none where its default holds.
    struct State
    {
        uint32_t version = kVersion;
        std::optional<int32_t> extentX;
        std::optional<int32_t> extentY;
        uint32_t stockProps = kAllStockProps;
        std::optional<OleColor> foreColor;
        std::optional<OleColor> backColor;
        std::optional<QFont> font;
        std::optional<QFont> titleFont;
    };

    static State Read(const QVariantMap& saved);
    // Every key but the fonts that are none.
    static QVariantMap Write(const State& state);
};
