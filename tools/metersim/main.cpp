// metersim: plays power meters on a pseudo-terminal and on TCP loopback
// ports until it is stopped. See tools/metersim/README.md.

#include "tools/metersim/MeterSimulator.h"
#include "tools/metersim/SimConfig.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <sys/signalfd.h>
#include <unistd.h>

using namespace metersim;

namespace {

// Frames and answers as one printable line: control bytes as <0D> and the like.
QString printable(const QByteArray& bytes)
{
    // Through unsigned char a byte such as 0x80 stays 128 instead of turning negative where char
    // is signed. A carriage return, 13, is padded to two digits and comes out as <0D>.
    QString text;
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F)
            text += QLatin1Char(c);
        else
            text += QStringLiteral("<%1>").arg(u, 2, 16, QLatin1Char('0')).toUpper();
    }
    return text;
}

void printFrame(const FrameRecord& r)
{
    // All three values go into one arg call, which fills the markers in a single pass. Frames can
    // contain '%' followed by digits, and chained calls would take those for markers. A time of
    // 12345 ms prints as 12.345.
    QString line = QStringLiteral("%1 %2 rx %3").arg(QString::number(r.monotonicMs / 1000.0, 'f', 3), r.link, printable(r.frame));
    // A bad block check hides the address note, so a line carries at most one of the two.
    if (!r.blockCheckOk)
        line += QStringLiteral(" (bad block check)");
    else if (!r.addressed)
        line += QStringLiteral(" (not for these meters)");
    if (!r.answer.isEmpty())
        line += QStringLiteral(" tx %1").arg(printable(r.answer));
    if (!r.fault.isEmpty())
        line += QStringLiteral(" [%1]").arg(r.fault);
    // A stream of its own: frames are printed on the simulator's thread
    // while the main thread may still be printing the endpoints.
    QTextStream(stdout) << line << Qt::endl;
}

bool readOptions(const QCoreApplication& app, SimConfig& config, QString* error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Plays power meters on a pseudo-terminal and on TCP loopback ports."));
    parser.addHelpOption();
    const QList<QCommandLineOption> options{
        {QStringLiteral("config"), QStringLiteral("Read options from FILE, one \"option value\" a line."), QStringLiteral("FILE")},
        {QStringLiteral("station"), QStringLiteral("A meter: NUMBER:MODEL[:UNITS][:log=N][:code=NNNN]."), QStringLiteral("SPEC")},
        {QStringLiteral("pty"), QStringLiteral("Serve all meters on a pseudo-terminal (the default without --tcp).")},
        {QStringLiteral("pty-link"), QStringLiteral("Also keep a symbolic link to the pseudo-terminal at PATH."), QStringLiteral("PATH")},
        {QStringLiteral("tcp"), QStringLiteral("Serve meters on 127.0.0.1:PORT; PORT=1,2,5-9 for some only."), QStringLiteral("PORT")},
        {QStringLiteral("fault"), QStringLiteral("A fault: STATION:KIND[:count=N][:skip=N][:cmd=XX][:chance=P][:delay=MS|MIN-MAX][:value=N][:text=T]."), QStringLiteral("SPEC")},
        {QStringLiteral("seed"), QStringLiteral("Seed of the simulated loads and of the faults' chances (default 1)."), QStringLiteral("N")},
        {QStringLiteral("log"), QStringLiteral("Print every frame received and its answer.")},
        {QStringLiteral("wire"), QStringLiteral("Pace answers as a serial line: BAUD[:8N1|8O1][:turnaround=MS]."), QStringLiteral("SPEC")},
    };
    parser.addOptions(options);
    // Ends the process itself for --help and for unknown options, so the code below sees only
    // options from the list.
    parser.process(app);
    // The file is read first and the command line is applied on top of it, option by option.
    if (parser.isSet(QStringLiteral("config")) && !config.loadFile(parser.value(QStringLiteral("config")), error))
        return false;
    // Options are applied in the order of the list above, not as typed: with --tcp before
    // --station, the stations still go first. Repeated values of one option keep their typed
    // order.
    for (const QCommandLineOption& option : options) {
        const QString name = option.names().constFirst();
        if (name == QLatin1String("config") || !parser.isSet(name))
            continue;
        // A flag has no value name, so it gets a list of one null string and apply runs once for
        // it. An option with a value runs apply once for each time it was given.
        const QStringList values = option.valueName().isEmpty() ? QStringList{QString()} : parser.values(name);
        for (const QString& value : values) {
            if (!config.apply(name, value, error))
                return false;
        }
    }
    return true;
}

// SIGINT and SIGTERM end the event loop, so that the symbolic link goes away.
// They are blocked before any thread starts and read from a descriptor.
int blockStopSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    // Threads started later inherit this mask. A thread without it could take the signal itself,
    // and the default action would end the process at once instead of leaving the signal for the
    // descriptor.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    // Passing -1 asks for a new descriptor. It is non-blocking, so a read with no signal pending
    // returns at once and can't stall the event loop.
    return signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
}

} // namespace

// Returns 2 when the options can't be read, 1 when the simulator can't start, and otherwise the
// event loop's result, which is 0 after a stop signal.
int main(int argc, char** argv)
{
    const int stopFd = blockStopSignals();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("metersim"));

    SimConfig config;
    QString error;
    if (!readOptions(app, config, &error)) {
        QTextStream(stderr) << "metersim: " << error << Qt::endl;
        return 2;
    }

    MeterSimulator simulator(config.seed);
    // Set before config.start, so that the observer is in place when the first frames can arrive.
    if (config.logFrames)
        simulator.setFrameObserver(printFrame);
    QStringList endpoints;
    if (!config.start(simulator, &endpoints, &error)) {
        QTextStream(stderr) << "metersim: " << error << Qt::endl;
        return 1;
    }
    QTextStream out(stdout);
    // Qt::endl flushes after each line, so a program reading the output through a pipe gets the
    // endpoints while the simulator keeps running.
    for (const QString& line : endpoints)
        out << line << Qt::endl;

    // A signal that came during start-up is still pending and keeps the descriptor readable, so it
    // ends the loop as soon as exec runs.
    QSocketNotifier stop(stopFd, QSocketNotifier::Read);
    QObject::connect(&stop, &QSocketNotifier::activated, &app, [stopFd] {
        signalfd_siginfo info{};
        // Reading takes the signal off the descriptor, which would otherwise stay readable and
        // trigger the notifier again. Which signal it was makes no difference.
        [[maybe_unused]] const ssize_t n = ::read(stopFd, &info, sizeof info);
        QCoreApplication::quit();
    });
    const int result = app.exec();
    ::close(stopFd);
    return result;
}
