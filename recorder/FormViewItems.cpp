/*
 * Finds a host's controls by id and connects, reads or changes them. Where no control of the
 * expected kind has the id, the call does nothing or returns false or -1. The last two functions
 * only format numbers into text.
 */
#include "recorder/FormViewItems.h"

#include "platform/DialogResources.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>

namespace {

const QColor kCyan(0, 255, 255);

} // namespace

void OnItemClicked(QWidget* host, int id, std::function<void()> handler)
{
    if (auto* button = GetDlgItemAs<QAbstractButton>(host, id))
        QObject::connect(button, &QAbstractButton::clicked, host, [run = std::move(handler)] { run(); });
}

void OnItemChosen(QWidget* host, int id, std::function<void()> handler)
{
    if (auto* combo = GetDlgItemAs<QComboBox>(host, id))
        QObject::connect(combo, &QComboBox::activated, host, [run = std::move(handler)] { run(); });
}

void EnableItem(const QWidget* host, int id, bool enabled)
{
    if (QWidget* item = GetDlgItem(host, id))
        item->setEnabled(enabled);
}

bool IsItemEnabled(const QWidget* host, int id)
{
    const QWidget* item = GetDlgItem(host, id);
    return item && item->isEnabled();
}

void ShowItem(const QWidget* host, int id, bool shown)
{
    if (QWidget* item = GetDlgItem(host, id))
        item->setVisible(shown);
}

int ChosenIndex(const QWidget* host, int id)
{
    const auto* combo = GetDlgItemAs<QComboBox>(host, id);
    return combo ? combo->currentIndex() : -1;
}

void Choose(const QWidget* host, int id, int index)
{
    if (auto* combo = GetDlgItemAs<QComboBox>(host, id)) {
        // Keeps currentIndexChanged from reaching listeners; setCurrentIndex does not emit
        // activated in the first place.
        const QSignalBlocker quiet(combo);
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
    }
}

void ShowOnCyan(const QWidget* host, int id)
{
    auto* label = GetDlgItemAs<QLabel>(host, id);
    if (!label)
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, kCyan);
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    // A label does not paint its own background by default, so without this the cyan would not
    // show.
    label->setAutoFillBackground(true);
}

QString TwoDigits(int number)
{
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

QString WithTwoDigits(QString text, int number)
{
    const qsizetype at = text.indexOf(QLatin1String("%02d"));
    // Replaces exactly the four characters of the placeholder: "No%02d" with 5 gives "No05".
    return at < 0 ? text : text.replace(at, 4, TwoDigits(number));
}
