#pragma once

#include <QDialog>

// The control's one property page, shown by the properties verb. It offers
// no property to change: it shows its placeholder text, and closing it, with
// OK or otherwise, changes nothing.
class CPlotrixPropPage : public QDialog
{
    Q_OBJECT

public:
    static constexpr const char16_t* kCaption = u"全般";
    static constexpr const char16_t* kPlaceholder =
        u"TODO: このダイアログの Plotrix Control のプロパティを処理するコントロールを配置します。";
    static constexpr const char16_t* kTypeName = u"Plotrix Property Page";

    explicit CPlotrixPropPage(QWidget* parent = nullptr);
};
