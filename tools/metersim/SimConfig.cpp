/*
 * Collects the program's options and then sets up a simulator from them. apply() reads one option,
 * and loadFile() feeds it the lines of a file, so both sources obey the same rules. Stations, TCP
 * endpoints and faults add up over repeated options, while the other values are replaced by the
 * last one given. The simulator is not touched before start(), which uses neither seed nor
 * logFrames. Failures return false with a message in *error.
 */
#include "tools/metersim/SimConfig.h"

#include "tools/metersim/MeterSimulator.h"

#include <QFile>
#include <QTextStream>

namespace metersim {

namespace {

// Returns false in every case, so that a caller can report and leave in one statement.
bool fail(QString* error, const QString& message)
{
    *error = message;
    return false;
}

// Writes ranges out: stations given as 5-7 appear as "5,6,7". An empty list stands for all
// stations.
QString stationListText(const QList<int>& stations)
{
    if (stations.isEmpty())
        return QStringLiteral("all");
    QStringList parts;
    for (int s : stations)
        parts.append(QString::number(s));
    return parts.join(u',');
}

} // namespace

// Keeps the order of first mention and drops repeats: "1,5-7,6" gives 1, 5, 6, 7. One bad part
// rejects the whole text.
std::optional<QList<int>> SimConfig::parseStationList(QStringView text)
{
    QList<int> out;
    for (QStringView part : text.split(u',', Qt::SkipEmptyParts)) {
        const qsizetype dash = part.indexOf(u'-');
        bool okFirst = false;
        bool okLast = false;
        // A leading dash leaves an empty first number, so "-3" fails here and is not taken as a
        // negative station.
        const int first = (dash < 0 ? part : part.left(dash)).trimmed().toInt(&okFirst);
        const int last = dash < 0 ? first : part.mid(dash + 1).trimmed().toInt(&okLast);
        // Also refuses a range that runs backwards, such as "9-5".
        if (!okFirst || (dash >= 0 && !okLast) || first < kFirstStation || last > kLastStation || last < first)
            return std::nullopt;
        for (int s = first; s <= last; ++s) {
            if (!out.contains(s))
                out.append(s);
        }
    }
    // An empty list would mean all stations to the caller, so a text like "," has to be an error
    // and not an empty result.
    if (out.isEmpty())
        return std::nullopt;
    return out;
}

bool SimConfig::apply(QStringView option, QStringView value, QString* error)
{
    bool ok = true;
    if (option == u"station") {
        const std::optional<StationSpec> spec = StationSpec::parse(value, error);
        if (!spec)
            return false;
        stations.push_back(*spec);
    } else if (option == u"pty") {
        pty = true;
    } else if (option == u"pty-link") {
        // Naming a link asks for the pseudo-terminal as well, with no separate "pty" needed.
        pty = true;
        ptyLink = value.toString();
    } else if (option == u"tcp") {
        // "PORT" or "PORT=STATIONS"
        const qsizetype eq = value.indexOf(u'=');
        Tcp endpoint;
        // toUShort() refuses numbers above 65535, such as 70000, as well as text.
        endpoint.port = (eq < 0 ? value : value.left(eq)).toUShort(&ok);
        if (ok && eq >= 0) {
            const std::optional<QList<int>> list = parseStationList(value.mid(eq + 1));
            ok = list.has_value();
            endpoint.stations = list.value_or(QList<int>());
        }
        if (!ok)
            return fail(error, QStringLiteral("tcp \"%1\": expected PORT or PORT=STATIONS").arg(value));
        tcp.push_back(endpoint);
    } else if (option == u"fault") {
        // "STATION:KIND[:options]"
        const qsizetype colon = value.indexOf(u':');
        StationFault entry;
        entry.station = value.left(colon).toInt(&ok);
        // The colon is tested on its own, since a value such as "5" can pass as a station number
        // without naming a fault. Whether the station exists is left to start(), so a fault may
        // come before its station.
        if (colon < 0 || !ok)
            return fail(error, QStringLiteral("fault \"%1\": expected STATION:KIND").arg(value));
        const std::optional<Fault> fault = Fault::parse(value.mid(colon + 1), error);
        if (!fault)
            return false;
        entry.fault = *fault;
        faults.push_back(entry);
    } else if (option == u"seed") {
        seed = value.toULongLong(&ok);
        if (!ok)
            return fail(error, QStringLiteral("seed \"%1\": expected a number").arg(value));
    } else if (option == u"log") {
        logFrames = true;
    } else if (option == u"wire") {
        const std::optional<WireTiming> timing = WireTiming::parse(value, error);
        if (!timing)
            return false;
        wire = *timing;
    } else {
        return fail(error, QStringLiteral("unknown option \"%1\"").arg(option));
    }
    return true;
}

bool SimConfig::loadFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail(error, QStringLiteral("%1: %2").arg(path, file.errorString()));
    QTextStream in(&file);
    int number = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // Counts skipped lines too, so the number in a message is the one an editor shows.
        ++number;
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype space = line.indexOf(u' ');
        const QStringView option = QStringView(line).left(space < 0 ? line.size() : space);
        // Both views point into line, which must outlive the call to apply().
        const QStringView value = space < 0 ? QStringView() : QStringView(line).mid(space + 1).trimmed();
        QString why;
        // Options from the lines before the bad one stay applied.
        if (!apply(option, value, &why))
            return fail(error, QStringLiteral("%1:%2: %3").arg(path).arg(number).arg(why));
    }
    return true;
}

bool SimConfig::start(MeterSimulator& simulator, QStringList* endpoints, QString* error) const
{
    if (stations.empty())
        return fail(error, QStringLiteral("no stations: add one with --station NUMBER:MODEL"));
    for (const StationSpec& spec : stations) {
        if (!simulator.addStation(spec))
            return fail(error, simulator.errorString());
    }
    // Comes after all stations are added, because each fault needs its station to be there.
    for (const StationFault& f : faults) {
        if (!simulator.stations().contains(f.station))
            return fail(error, QStringLiteral("fault for station %1, which is not simulated").arg(f.station));
        simulator.addFault(f.station, f.fault);
    }
    simulator.setWireTiming(wire);
    // With no endpoint asked for, a pseudo-terminal is opened. Once a TCP port is given, it is
    // opened only on request.
    if (pty || tcp.empty()) {
        const QString path = simulator.openPty(ptyLink);
        if (path.isEmpty())
            return fail(error, simulator.errorString());
        endpoints->append(ptyLink.isEmpty() ? QStringLiteral("pty %1").arg(path)
                                            : QStringLiteral("pty %1 link %2").arg(path, ptyLink));
    }
    for (const Tcp& t : tcp) {
        const quint16 port = simulator.listenTcp(t.port, t.stations);
        if (port == 0)
            return fail(error, simulator.errorString());
        // Reports the port listenTcp() returned, not the one configured.
        endpoints->append(QStringLiteral("tcp 127.0.0.1:%1 stations %2").arg(port).arg(stationListText(t.stations)));
    }
    return true;
}

} // namespace metersim
