/*
 * Asks for a save file or a folder, through the context's own chooser when one is set and
 * otherwise through a modal Qt dialog.
 */
#include "recorder/LogViewContext.h"

#include "platform/CResources.h"

#include <QFileDialog>

namespace {

// The title of the folder browser.
constexpr int kChooseFolderTitle = 10213;

} // namespace

QString ChooseSaveFile(const LogViewContext& context, const QString& suggested)
{
    if (context.chooseSaveFile)
        return context.chooseSaveFile(suggested);
    // No owner given: the main window owns it.
    QFileDialog dialog(nullptr, QString(), suggested, QStringLiteral("CSV Files (*.csv)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Added when the typed name has no suffix: "log" becomes "log.csv".
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.setFileMode(QFileDialog::AnyFile);
    // An empty selection counts as a cancel, so constFirst below has an entry.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString ChooseFolder(const LogViewContext& context, QWidget* owner, const QString& start)
{
    if (context.chooseFolder)
        return context.chooseFolder(owner, start);
    // Returns an empty string on cancel, as the chooser does.
    return QFileDialog::getExistingDirectory(owner, LoadResString(kChooseFolderTitle), start);
}
