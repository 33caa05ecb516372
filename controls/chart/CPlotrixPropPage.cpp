/*
 * Builds a dialog of one fixed-size page, holding a wrapped label, above OK and Cancel buttons
 * that just close it. Positions are given in dialog units and turned into pixels through the font,
 * so the font is made before anything is placed.
 */
#include "controls/chart/CPlotrixPropPage.h"

#include "controls/chart/CDialogUnits.h"
#include "controls/chart/CPlotrixAboutBox.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

CPlotrixPropPage::CPlotrixPropPage(QWidget* parent) : QDialog(parent)
{
    QFont font(QString::fromUtf16(CPlotrixAboutBox::kFontFace));
    font.setPointSize(CPlotrixAboutBox::kFontPoints);
    setFont(font);
    // Measured from the same font the dialog uses, so a change of font rescales the page and its
    // label together.
    const CDialogUnits units(font);
    setWindowTitle(QString::fromUtf16(kCaption));

    auto* page = new QWidget(this);
    page->setFixedSize(units.ToPixels(250, 62));
    auto* text = new QLabel(QString::fromUtf16(kPlaceholder), page);
    text->setWordWrap(true);
    text->setGeometry(units.ToPixels(7, 25, 229, 16));

    // The frame around the page: it has nothing to apply.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(page);
    layout->addWidget(buttons);
    // Holds the dialog at the layout's own size, so the user cannot stretch it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
