#pragma once

#include <QDialog>

// The control's About box: its icon, name and version, and an OK button.
// Its texts are the control's own, in Japanese as the control ships.
class CPlotrixAboutBox : public QDialog
{
    Q_OBJECT

public:
    static constexpr const char16_t* kCaption = u"Plotrix Control のバージョン情報";
    static constexpr const char16_t* kVersionText = u"Plotrix Control, Version 1.0";
    static constexpr const char16_t* kOkText = u"OK";
    static constexpr const char16_t* kFontFace = u"MS UI Gothic";
    static constexpr int kFontPoints = 9;

    explicit CPlotrixAboutBox(QWidget* parent = nullptr);
};
