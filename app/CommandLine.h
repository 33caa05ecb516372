#pragma once

#include <QStringList>

// What start-up takes from its arguments (the program name not included).

// True when the arguments, joined and trimmed, are not blank: the autostart
// entry passes "-s", and such a start reopens the views it finds marked.
bool ResumeRequested(const QStringList& arguments);

// False when a flag ("-" or "/" followed by Embedding or Automation, in any
// case) asks for a start without the splash window.
bool SplashAllowed(const QStringList& arguments);
