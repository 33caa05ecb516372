#include "config/CommSettings.h"

#include "config/PortText.h"
#include "config/ProgramIni.h"
#include "model/COrdovaApp.h"
#include "model/CodeSpaces.h"
#include "model/GroupLinks.h"
#include "platform/CLocaleNumber.h"
#include "platform/CPrivateProfile.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

const QString kNetwork = QStringLiteral("NETWORK");
const QString kRs232c = QStringLiteral("RS232C");
const QString kEthernet = QStringLiteral("ETHERNET");
const QString kUsb = QStringLiteral("USB");

// The COM port numbers the dialog lists.
constexpr int kMinComPort = 1;
constexpr int kMaxComPort = 256;
constexpr int kOnlyOtherDataLength = 7;
constexpr int kFirstGroupLink = 1;
constexpr int kIpv4Parts = 4;

const QString kStopBitText = QStringLiteral("1");

struct ParityText { int code; const char* text; };
constexpr ParityText kParityTexts[] = {{0, "n"}, {1, "o"}, {2, "e"}};

const QRegularExpression kWholeNumber(QStringLiteral("^[+-]?[0-9]+$"));

// Values that the settings cannot use are replaced as the file has always
// been read (a port outside 1..256 by port 1, a baud rate none of the five
// by 19200, a data length other than 7 or 8 by 7); the values that were
// taken as read (time-out, retries, TCP ports) are held to what the dialog
// can set, as the nearest value it can. Each is noted for the start to
// report.
class Reading
{
public:
    Reading(const CPrivateProfile& file, QStringList& replacements) : m_file(file), m_replacements(replacements) {}

    // zeroFromDialog: the dialog itself may save 0 (an empty selection or
    // edit), which is replaced without a word. A text that is no whole
    // number is read by its leading digits, as none when it has none ("x"
    // is 0): that is a replacement too, even where the number read is one
    // the settings can use.
    int Get(const QString& section, const QString& key, int defaultValue, int (*rule)(int),
            bool zeroFromDialog = false) const
    {
        const int read = m_file.GetInt(section, key, defaultValue);
        const int taken = rule(read);
        const QString text = m_file.GetString(section, key, QString(), kIniTextBuffer).trimmed();
        const bool wholeNumber = kWholeNumber.match(text).hasMatch();
        const bool fromDialog = zeroFromDialog && read == 0 && wholeNumber;
        const bool replaced = taken != read || (!text.isEmpty() && !wholeNumber);
        if (replaced && !fromDialog)
            m_replacements << QStringLiteral("[%1] %2=%3 -> %4").arg(section, key, text, QString::number(taken));
        return taken;
    }

    // A text read by a rule of its own (the parity, an address): noted when
    // what was taken, written back as the file would hold it, differs.
    void NoteText(const QString& section, const QString& key, const QString& read, const QString& taken) const
    {
        if (read.trimmed() != taken)
            m_replacements << QStringLiteral("[%1] %2=%3 -> %4").arg(section, key, read.trimmed(), taken);
    }

private:
    const CPrivateProfile& m_file;
    QStringList& m_replacements;
};

// The network type stays as read, a type no link knows included.
int KeptAsRead(int value)
{
    return value;
}

int TimeoutRule(int seconds)
{
    return std::clamp(seconds, kMinTimeoutSec, kMaxTimeoutSec);
}

int RetryRule(int retries)
{
    return std::clamp(retries, 0, kMaxRetry);
}

int ComPortRule(int port)
{
    return port >= kMinComPort && port <= kMaxComPort ? port : kDefaultComPort;
}

int TcpPortRule(int port)
{
    return std::clamp(port, kMinRemotePort, ::kMaxPort);
}

int BaudRateRule(int baud)
{
    return std::find(std::begin(kBaudRates), std::end(kBaudRates), baud) != std::end(kBaudRates) ? baud
                                                                                               : kDefaultBaudRate;
}

// Anything but 7 or 8 becomes 7: that is how the files have always been read.
int DataLengthRule(int length)
{
    return length == 7 || length == 8 ? length : kOnlyOtherDataLength;
}

int ParityCode(const QString& text)
{
    if (text == QLatin1String("O") || text == QLatin1String("o"))
        return 1;
    if (text == QLatin1String("E") || text == QLatin1String("e"))
        return 2;
    return 0;
}

QString ParityTextOf(int code)
{
    for (const auto& p : kParityTexts)
        if (p.code == code)
            return QString::fromLatin1(p.text);
    return QString::fromLatin1(kParityTexts[0].text);
}

void ReadNetwork(COrdovaApp& app, const Reading& reading)
{
    app.m_netType = reading.Get(kNetwork, QStringLiteral("TYPE"), NetworkType::Rs232c, KeptAsRead);
    app.m_timeoutSec = reading.Get(kNetwork, QStringLiteral("TIMEOUT"), kDefaultTimeoutSec, TimeoutRule, true);
    app.m_retryMax = reading.Get(kNetwork, QStringLiteral("RETRY"), 0, RetryRule);
}

void ReadSerialLine(COrdovaApp& app, const CPrivateProfile& file, const Reading& reading)
{
    SerialSettings& serial = app.m_serial;
    serial.comPort = reading.Get(kRs232c, QStringLiteral("PORT"), kDefaultComPort, ComPortRule, true);
    serial.baudRate = reading.Get(kRs232c, QStringLiteral("BAUDRATE"), kDefaultBaudRate, BaudRateRule);
    serial.dataLength = reading.Get(kRs232c, QStringLiteral("LENGTH"), kDefaultDataLength, DataLengthRule);
    serial.stopBits = kStopBitCount;
    const QString parity = file.GetString(kRs232c, QStringLiteral("PARITY"), QStringLiteral("o"), kIniTextBuffer);
    serial.parity = ParityCode(parity);
    if (parity.compare(ParityTextOf(serial.parity), Qt::CaseInsensitive) != 0)
        reading.NoteText(kRs232c, QStringLiteral("PARITY"), parity, ParityTextOf(serial.parity));
}

// An address is read as the links take it.
void ReadAddress(const CPrivateProfile& file, const Reading& reading, const QString& key, const QString& text,
                 GroupAddress& entry)
{
    ParseIpAddress(text, entry);
    if (file.HasKey(kEthernet, key))
        reading.NoteText(kEthernet, key, text, QString::fromStdString(entry.Text()));
}

void ReadEthernet(COrdovaApp& app, const CPrivateProfile& file, const Reading& reading)
{
    const QString defaultAddress = QString::fromLatin1(kDefaultRemoteAddress);
    const QString remoteIp = QStringLiteral("RemoteIP");
    ReadAddress(file, reading, remoteIp, file.GetString(kEthernet, remoteIp, defaultAddress, kIniTextBuffer),
                app.m_groupAddress[0]);
    app.m_groupAddress[0].port = reading.Get(kEthernet, QStringLiteral("RemotePort"), kDefaultRemotePort, TcpPortRule);
    app.m_localPort = file.GetInt(kEthernet, QStringLiteral("LocalPort"), kDefaultLocalPort);
    for (int n = 1; n <= COrdovaApp::kGroupCount; ++n) {
        GroupRecord& group = app.m_groups[static_cast<size_t>(n - 1)];
        GroupAddress& entry = app.m_groupAddress[static_cast<size_t>(n)];
        const QString key = NumberedKey("IPGroup", n);
        group.address = file.GetString(kEthernet, key, defaultAddress, kIniTextBuffer);
        ReadAddress(file, reading, key, group.address, entry);
        entry.port = reading.Get(kEthernet, NumberedKey("PortGroup", n), kDefaultRemotePort, TcpPortRule);
        // The group's own text is stored already, so the search ends at the
        // latest with the group itself: groups of one address share the link
        // of the first of them.
        const int link = FindLinkByGroupAddress(app, group.address);
        group.channel = link != 0 ? link : kFirstGroupLink;
    }
}

void CopyIntoWorkingCopies(COrdovaApp& app)
{
    app.m_editSerial = app.m_serial;
    app.m_editGroupAddress = app.m_groupAddress;
}

void WriteSerialLine(const COrdovaApp& app, CPrivateProfile& file)
{
    const SerialSettings& serial = app.m_serial;
    file.WriteString(kRs232c, QStringLiteral("PORT"), FormatDecimal(serial.comPort));
    file.WriteString(kRs232c, QStringLiteral("BAUDRATE"), FormatDecimal(serial.baudRate));
    file.WriteString(kRs232c, QStringLiteral("LENGTH"), FormatDecimal(serial.dataLength));
    file.WriteString(kRs232c, QStringLiteral("PARITY"), ParityTextOf(serial.parity));
    file.WriteString(kRs232c, QStringLiteral("STOPBIT"), kStopBitText);
}

void WriteEthernet(const COrdovaApp& app, CPrivateProfile& file, const QString& localPortText)
{
    file.WriteString(kEthernet, QStringLiteral("LocalPort"), localPortText);
    file.WriteString(kEthernet, QStringLiteral("RemoteIP"), QString::fromStdString(app.m_groupAddress[0].Text()));
    file.WriteString(kEthernet, QStringLiteral("RemotePort"), FormatDecimal(app.m_groupAddress[0].port));
    for (int n = 1; n <= COrdovaApp::kGroupCount; ++n) {
        const GroupAddress& entry = app.m_groupAddress[static_cast<size_t>(n)];
        file.WriteString(kEthernet, NumberedKey("IPGroup", n), QString::fromStdString(entry.Text()));
        file.WriteString(kEthernet, NumberedKey("PortGroup", n), FormatDecimal(entry.port));
    }
}

} // namespace

QString CommSettingsPath(const COrdovaApp& app)
{
    return ProgramIniPath(app, kCommSettingFileName);
}

void ParseIpAddress(const QString& text, GroupAddress& entry)
{
    entry.bytes.fill(0);
    QString rest = text;
    for (int part = 0; part < kIpv4Parts; ++part) {
        const qsizetype dot = rest.indexOf(u'.');
        if (dot >= 0) {
            entry.bytes[static_cast<size_t>(part)] = static_cast<uint8_t>(ParseLeadingInt(rest.left(dot)));
            rest = rest.mid(dot + 1);
        } else if (part == kIpv4Parts - 1) {
            entry.bytes[static_cast<size_t>(part)] = static_cast<uint8_t>(ParseLeadingInt(rest));
        }
    }
}

void LoadCommSettings(COrdovaApp& app)
{
    const CPrivateProfile file(CommSettingsPath(app));
    auto lock = app.LockModel();
    app.m_commSettingReplacements.clear();
    const Reading reading(file, app.m_commSettingReplacements);
    ReadNetwork(app, reading);
    ReadSerialLine(app, file, reading);
    ReadEthernet(app, file, reading);
    app.m_serial.usbPort = reading.Get(kUsb, QStringLiteral("PORT"), kDefaultComPort, ComPortRule, true);
    CopyIntoWorkingCopies(app);
}

bool SaveCommSettings(COrdovaApp& app, const CommSettingsChoice& choice)
{
    CPrivateProfile file(CommSettingsPath(app));
    {
        auto lock = app.LockModel();
        // The line's settings are taken whatever the type; the USB port only
        // with the USB type, below.
        const int usbPort = app.m_serial.usbPort;
        app.m_serial = app.m_editSerial;
        app.m_serial.usbPort = usbPort;
        app.m_groupAddress = app.m_editGroupAddress;

        app.m_netType = choice.netType;
        app.m_timeoutSec = ParseLeadingInt(choice.timeoutText);
        app.m_retryMax = choice.retry;
        file.WriteString(kNetwork, QStringLiteral("TYPE"), FormatDecimal(choice.netType));
        file.WriteString(kNetwork, QStringLiteral("TIMEOUT"), choice.timeoutText);
        file.WriteString(kNetwork, QStringLiteral("RETRY"), FormatDecimal(choice.retry));

        if (choice.netType == NetworkType::Rs232c) {
            WriteSerialLine(app, file);
        } else if (choice.netType == NetworkType::Ethernet) {
            app.m_localPort = ParseLeadingInt(choice.localPortText);
            WriteEthernet(app, file, choice.localPortText);
        } else if (choice.netType == NetworkType::Usb) {
            app.m_serial.usbPort = app.m_editSerial.usbPort;
            file.WriteString(kUsb, QStringLiteral("PORT"), FormatDecimal(app.m_serial.usbPort));
        }
    }
    return file.Save();
}
