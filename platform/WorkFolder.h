#pragma once

#include <QString>

// The program's own files (CommSetting.ini, Terminal.ini, Splash.Opn, ...)
// live in the working folder, where people and older installations spell
// their names in any case: "Terminal.ini" and "terminal.ini" are one file.

// The path of the file `name` in `folder`: the file that exists under that
// name without regard to case (its real spelling), else folder + name as
// given, which is then the spelling a new file gets. `name` may hold
// '/'-separated sub-folders ("tmp/tmp01.dat"); each part is matched the same
// way. When several entries differ only in case, the exact spelling wins,
// else the first in sorted order.
QString FindProgramFile(const QString& folder, const QString& name);

// folder + "/" + name, with exactly one separator between them.
QString JoinPath(const QString& folder, const QString& name);
