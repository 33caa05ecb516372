#pragma once

#include <QString>

class QWidget;

// The folder chooser of the save folders ("保存フォルダ選択"): folders of the
// file system only, starting at the desktop. The chosen folder's full path,
// or an empty text when the user cancels.
QString BrowseSaveFolder(QWidget* owner);
