/*
 * Translates between port numbers and device paths in both directions and lists the devices that
 * exist now. Lookups ask the assignments in m_assigned first and fall back on the fixed numbering
 * of kFamilies. An assigned number no longer stands for its fixed device, which PortNumber and
 * PresentPorts respect by passing that device over. The assignments come in through the
 * constructor, directly or by way of Load, and the lookups leave them unchanged.
 */
#include "platform/CPortCatalogue.h"

#include "platform/CPrivateProfile.h"
#include "platform/WorkFolder.h"

#include <QFile>
#include <QSerialPortInfo>
#include <algorithm>
#include <sys/stat.h>

namespace {

// Device families with fixed numbers: /dev/<prefix><k> is port first + k.
struct DeviceFamily { const char* prefix; int first; int last; };
// The ranges join without overlapping and cover 1 to 256, so a valid number belongs to exactly one
// family.
constexpr DeviceFamily kFamilies[] = {
    {"/dev/ttyS", 1, 100},
    {"/dev/ttyUSB", 101, 200},
    {"/dev/ttyACM", 201, CPortCatalogue::kMaxPort},
};

// Longest device path taken from ComPorts.ini.
constexpr int kMaxPathLength = 4096;

// stat follows symbolic links, so a link that leads to a device node counts as a device too.
bool IsCharacterDevice(const QString& path)
{
    struct stat st{};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISCHR(st.st_mode);
}

QString DescriptionOf(const QSerialPortInfo& info)
{
    if (!info.description().isEmpty())
        return info.description();
    if (!info.manufacturer().isEmpty())
        return info.manufacturer();
    return info.systemLocation();
}

} // namespace

CPortCatalogue::CPortCatalogue(std::map<int, QString> assigned)
{
    // Entries out of range or without a path are left out, so the lookups can use what they find
    // without checking it again.
    for (auto& [port, path] : assigned)
        if (port >= kMinPort && port <= kMaxPort && !path.isEmpty())
            m_assigned.emplace(port, std::move(path));
}

CPortCatalogue CPortCatalogue::Load(const QString& workFolder)
{
    const CPrivateProfile file(FindProgramFile(workFolder, QString::fromLatin1(kFileName)));
    std::map<int, QString> assigned;
    for (int port = kMinPort; port <= kMaxPort; ++port) {
        // GetString keeps one place for a terminating NUL, so at most 4095 characters of a path
        // are taken.
        const QString path = file.GetString(QString::fromLatin1(kSection), QStringLiteral("COM%1").arg(port), QString(),
                                            kMaxPathLength);
        if (!path.isEmpty())
            assigned.emplace(port, path);
    }
    return CPortCatalogue(std::move(assigned));
}

QString CPortCatalogue::FixedDevicePath(int port)
{
    // Port 256 falls in the third family and gives 256 - 201, so /dev/ttyACM55; 0 and 257 fit none
    // and give an empty string.
    for (const auto& f : kFamilies)
        if (port >= f.first && port <= f.last)
            return QString::fromLatin1(f.prefix) + QString::number(port - f.first);
    return {};
}

int CPortCatalogue::FixedPortNumber(const QString& path)
{
    for (const auto& f : kFamilies) {
        const QString prefix = QString::fromLatin1(f.prefix);
        if (!path.startsWith(prefix))
            continue;
        const QString digits = path.mid(prefix.size());
        // Exactly the kernel's names: decimal digits, no sign, no leading zero.
        const bool plain = !digits.isEmpty() && (digits == QLatin1String("0") || digits[0] != u'0') &&
                           std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); });
        bool ok = false;
        const int k = plain ? digits.toInt(&ok) : -1;
        // The upper bound keeps a family out of the next one's range: /dev/ttyUSB99 is 200, but
        // /dev/ttyUSB100 would be 201, the number of /dev/ttyACM0, and so gets 0.
        if (ok && k >= 0 && k <= f.last - f.first)
            return f.first + k;
    }
    return 0;
}

QString CPortCatalogue::DevicePath(int port) const
{
    if (port < kMinPort || port > kMaxPort)
        return {};
    const auto it = m_assigned.find(port);
    return it != m_assigned.end() ? it->second : FixedDevicePath(port);
}

int CPortCatalogue::PortNumber(const QString& path) const
{
    // The map is walked in ascending order, so a path assigned to several numbers yields the
    // lowest.
    for (const auto& [port, assignedPath] : m_assigned)
        if (assignedPath == path)
            return port;
    const int fixed = FixedPortNumber(path);
    // With COM101=/dev/ttyS0 the number 101 is taken, so /dev/ttyUSB0 yields 0 unless it is
    // assigned elsewhere.
    return fixed != 0 && !m_assigned.count(fixed) ? fixed : 0;
}

std::vector<SerialPortEntry> CPortCatalogue::PresentPorts() const
{
    std::vector<SerialPortEntry> ports;
    const auto listed = QSerialPortInfo::availablePorts();
    auto listedInfo = [&](const QString& path) {
        return std::find_if(listed.begin(), listed.end(),
                            [&](const QSerialPortInfo& i) { return i.systemLocation() == path; });
    };
    // Assigned devices count when they exist, whatever the system's list
    // says: pseudo-terminals and unusual drivers are not on it.
    for (const auto& [port, path] : m_assigned) {
        const auto info = listedInfo(path);
        if (info != listed.end())
            ports.push_back({port, path, DescriptionOf(*info)});
        else if (IsCharacterDevice(path))
            ports.push_back({port, path, path});
    }
    for (const auto& info : listed) {
        const int fixed = FixedPortNumber(info.systemLocation());
        if (fixed == 0 || m_assigned.count(fixed))
            continue;
        // Such a device was already added above: with COM5=/dev/ttyUSB0 it appears as 5 and not a
        // second time as 101.
        const bool alsoAssigned = std::any_of(m_assigned.begin(), m_assigned.end(),
                                              [&](const auto& a) { return a.second == info.systemLocation(); });
        if (!alsoAssigned)
            ports.push_back({fixed, info.systemLocation(), DescriptionOf(info)});
    }
    // Fixed numbers were appended after the assigned ones, in the system's order, so the two
    // groups still have to be merged.
    std::sort(ports.begin(), ports.end(),
              [](const SerialPortEntry& a, const SerialPortEntry& b) { return a.number < b.number; });
    return ports;
}

bool CPortCatalogue::IsPresent(const QString& path)
{
    if (path.isEmpty())
        return false;
    // A device node goes away with its device. The system's list is asked
    // only besides: it leaves out some drivers, and a line that works must
    // never be closed for that.
    if (IsCharacterDevice(path))
        return true;
    const auto listed = QSerialPortInfo::availablePorts();
    return std::any_of(listed.begin(), listed.end(),
                       [&](const QSerialPortInfo& i) { return i.systemLocation() == path; });
}
