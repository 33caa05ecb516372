/*
 * Reads, sets and wires a view's child controls by their ids, and builds small station texts for
 * it. Each call looks its control up afresh and keeps no state. Where the lookup result is tested
 * and empty, a setter does nothing and a combo query answers -1 or false.
 */
#include "monitor/MonitorViewHelpers.h"

#include "model/COrdovaApp.h"
#include "platform/CVeltrameter1.h"
#include "platform/CResources.h"
#include "platform/DialogResources.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>

namespace {

constexpr int kCycleSeconds[] = {5, 10, 20, 30};
const QColor kCommentBackground(0, 255, 255);

} // namespace

void OnClicked(QWidget* host, int id, std::function<void()> handler)
{
    // With host as the context object, the connection ends when either host or button is
    // destroyed, so the handler may capture the view. The inner lambda drops the checked flag that
    // clicked carries.
    if (auto* button = GetDlgItemAs<QAbstractButton>(host, id))
        QObject::connect(button, &QAbstractButton::clicked, host, [handler = std::move(handler)] { handler(); });
}

void EnableDlgItem(const QWidget* host, int id, bool enabled)
{
    if (QWidget* item = GetDlgItem(host, id))
        item->setEnabled(enabled);
}

void ShowDlgItem(const QWidget* host, int id, bool shown)
{
    if (QWidget* item = GetDlgItem(host, id))
        item->setVisible(shown);
}

int ComboSelection(const QWidget* host, int id)
{
    const auto* combo = GetDlgItemAs<QComboBox>(host, id);
    return combo ? combo->currentIndex() : -1;
}

void SelectComboItem(const QWidget* host, int id, int index)
{
    auto* combo = GetDlgItemAs<QComboBox>(host, id);
    if (!combo)
        return;
    // Without the blocker, a selection made by code would reach the slots connected for the user's
    // choices.
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

bool IsComboItem(const QWidget* host, int id, int index)
{
    const auto* combo = GetDlgItemAs<QComboBox>(host, id);
    return combo && index >= 0 && index < combo->count();
}

int CycleSeconds(const QWidget* host, int firstRadio)
{
    // The four radio ids must be consecutive and in the order of kCycleSeconds: firstRadio + 2
    // means 20 s.
    for (int i = 0; i < static_cast<int>(std::size(kCycleSeconds)); ++i)
        if (IsDlgButtonChecked(host, firstRadio + i))
            return kCycleSeconds[i];
    return 0;
}

void PaintCyan(QLabel* label)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, kCommentBackground);
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    // A child label does not paint its Window colour unless it fills its own background.
    label->setAutoFillBackground(true);
}

QString StationNumberText(int station)
{
    // Two is a minimum width: 7 gives "07", 123 stays "123".
    return QStringLiteral("%1").arg(station, 2, 10, QLatin1Char('0'));
}

QString NoGroupText(int station)
{
    QString text = LoadResString(kNoGroupText);
    return text.replace(QLatin1String("%02d"), StationNumberText(station));
}

QSize ControlSize(const CVeltrameter1& panel)
{
    const QWidget* control = panel.GetControl();
    return control ? control->size() : QSize();
}

void SaveViewStateOnExit(const COrdovaApp& app, const std::function<void()>& saveViewState)
{
    bool exiting = false;
    {
        const auto lock = app.LockModel();
        // Both flags are read under one lock, which is released before the callback runs, so the
        // file is not written with the model held.
        exiting = app.m_resident && app.m_exitRequested;
    }
    if (exiting && saveViewState)
        saveViewState();
}
