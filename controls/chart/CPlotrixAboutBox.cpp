/*
 * Builds a fixed-size modal dialog whose places are all given in dialog units of its own font, so
 * the layout grows with that font. Child widgets belong to the dialog and are deleted with it.
 */
#include "controls/chart/CPlotrixAboutBox.h"

#include "controls/chart/CDialogUnits.h"
#include "controls/chart/CPlotrixIcon.h"

#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kIconSize = 32;

} // namespace

CPlotrixAboutBox::CPlotrixAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    QFont font(QString::fromUtf16(kFontFace));
    font.setPointSize(kFontPoints);
    setFont(font);
    const CDialogUnits units(font);
    setWindowTitle(QString::fromUtf16(kCaption));
    setFixedSize(units.ToPixels(170, 62));

    auto* icon = new QLabel(this);
    icon->setPixmap(CPlotrixIcon::Pixmap(kIconSize));
    const QRect iconPlace = units.ToPixels(14, 14, 0, 0);
    // Only the position scales with the font; the size stays in pixels to match the pixmap.
    icon->setGeometry(iconPlace.x(), iconPlace.y(), kIconSize, kIconSize);

    auto* text = new QLabel(QString::fromUtf16(kVersionText), this);
    text->setGeometry(units.ToPixels(42, 14, 114, 8));

    auto* ok = new QPushButton(QString::fromUtf16(kOkText), this);
    ok->setObjectName(QStringLiteral("IDOK"));
    ok->setGeometry(units.ToPixels(113, 41, 50, 14));
    // Enter presses this button, which closes the dialog as accepted.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
