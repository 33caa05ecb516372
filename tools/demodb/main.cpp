// Writes the demonstration folder's history (see DemoHistory):
//
//     ordova_demodb WORKFOLDER [days]
//
// scripts/run.sh runs it right before it starts the meter simulator.

#include "tools/demodb/DemoHistory.h"

#include <QCoreApplication>
#include <QDateTime>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: ordova_demodb WORKFOLDER [days]\n");
        return 2;
    }
    const QString work = QString::fromLocal8Bit(argv[1]);
    const int days = argc > 2 ? std::max(1, std::atoi(argv[2])) : DemoHistory::kDefaultDays;
    QString message;
    const DemoHistory::Result result = DemoHistory::Write(work, days, QDateTime::currentMSecsSinceEpoch(), &message);
    if (result == DemoHistory::Result::Failed) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        return 1;
    }
    std::printf("%s\n", qPrintable(message));
    return 0;
}
