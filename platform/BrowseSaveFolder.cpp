/*
 * Wraps Qt's directory dialog with a title from the string resources; the call blocks until the
 * user picks or cancels.
 */
#include "platform/BrowseSaveFolder.h"

#include "platform/CResources.h"

#include <QFileDialog>
#include <QStandardPaths>

namespace {
constexpr int kTitleString = 10213;  // "保存フォルダ選択"
}

QString BrowseSaveFolder(QWidget* owner)
{
    return QFileDialog::getExistingDirectory(owner, LoadResString(kTitleString),
                                             QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}
