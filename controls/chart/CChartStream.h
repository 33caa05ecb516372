#pragma once

#include "controls/chart/CSavedChartState.h"

#include <QByteArray>

// The saved properties in the stream form that containers store: without
// names, little-endian, in this order: _Version, _ExtentX, _ExtentY,
// _StockProps (32 bits each), the colours that the mask names (ForeColor,
// then BackColor), the Font record when the mask names it, and always the
// TitleFont record.
//
// A font record is a flag byte (0x00: a font object follows; 0xFF: none, the
// property takes its default), then the standard font object's own form:
// its class id, version 1, character set (16 bits), style flags (italic 1,
// underline 2, strikethrough 4), weight (16 bits), size in ten-thousandths
// of a point (32 bits), the length of the face name and the name's bytes.
// Face names are written in UTF-8, which for the usual ASCII names is the
// 8-bit text the form was made for.
class CChartStream
{
public:
    // Reads what is there: a stream that ends early, a font object of
    // another class or a record that cannot be read leaves the rest at
    // their defaults. Never fails.
    static CSavedChartState::State Read(const QByteArray& stream);
    // Every field; a font that is none is written as the flag 0xFF.
    static QByteArray Write(const CSavedChartState::State& state);
};
