/*
 * Holds the graph side's settings and its database connection, and answers requests for series,
 * demands, power factors, dates and file names from the two. The Load methods fill the settings
 * from the terminal INI file, and the Save methods write back the graph side's own keys. A series
 * request opens the connection if it is wanted but closed, then wraps it in a CGraphQueries that a
 * short-lived series object reads through. OpenDatabase must come before any read, because a
 * connection that nobody asked for is not opened on demand. Station types and unit kinds come from
 * the application's shared model and are read under its lock.
 */
#include "graphs/data/CGraphConfig.h"

#include "config/ProgramIni.h"
#include "config/TerminalIni.h"
#include "graphs/data/CAverageSeries.h"
#include "graphs/data/CDemandSeries.h"
#include "graphs/data/CEnergySeries.h"
#include "graphs/data/CGraphQueries.h"
#include "graphs/data/CReaderStores.h"
#include "graphs/data/GraphFolders.h"
#include "graphs/data/GraphNames.h"
#include "model/CodeSpaces.h"
#include "platform/CLocaleNumber.h"
#include "platform/CPrivateProfile.h"
#include "platform/WorkFolder.h"
#include "platform/CAdoConnection.h"
#include "model/DatabaseFiles.h"

#include <QDir>

#include <cmath>

namespace {

// Larger than any measurement database of 99 meters and their units; SQLite
// caps it at the most its build allows.
constexpr qint64 kMappedBytes = qint64(2) << 30;

// TERMINAL, CONN and GROUP are only read in this class. The Save methods write to the three graph
// sections below and leave these alone.
const QString kTerminal = QStringLiteral("TERMINAL");
const QString kConn = QStringLiteral("CONN");
const QString kGroup = QStringLiteral("GROUP");
const QString kGraphTerminal = QStringLiteral("GRAPH TERMINAL");
const QString kGraphGroup = QStringLiteral("GRAPH GROUP");
const QString kCsvGraph = QStringLiteral("CSV GRAPH");

// File options are read through a larger buffer than the per-terminal texts.
constexpr int kFileOptionBuffer = 256;

// MakeFileName replaces the marks %T, %N, %D and %G in a pattern.
const QString kDefaultSheetName = QStringLiteral("No%N");
const QString kDefaultGroupSheetName = QStringLiteral("%G");
const QString kDefaultStationFileName = QStringLiteral("%T_%D");
const QString kDefaultGroupFileName = QStringLiteral("%T_Group_%D");
// Number defaults are kept as text because Number parses them the same way as a value found in the
// file.
const QString kDefaultSetValue = QStringLiteral("0.00");
const QString kDefaultPrescale = QStringLiteral("1.000");
const QString kDefaultReportFolder = QStringLiteral("../Graph Data");

// Used for the demand and power factor limits of terminals. A limit entered with more decimals
// comes back from the file with two.
constexpr int kSetValueDecimals = 2;
constexpr int kMaxAnalogDecimals = 5;
constexpr int kFirstExpansionUnit = 1;

int Flag(bool on)
{
    // Any other value than 0 or 1 ends here, so a field set from it can be compared with 1, as
    // HasConnectedGroupMember does.
    return on ? 1 : 0;
}

int GroupRule(int group)
{
    // Groups count from 0 in a terminal's settings, so the last valid one is kGroupCount - 1.
    // Anything outside the range becomes "no group" and can't index past m_groups later.
    return group >= StationRecord::kNoGroup && group < COrdovaApp::kGroupCount ? group : StationRecord::kNoGroup;
}

QString Text(const CPrivateProfile& file, const QString& section, const QString& key, const QString& fallback,
             int buffer = kIniTextBuffer)
{
    return file.GetString(section, key, fallback, buffer);
}

double Number(const CPrivateProfile& file, const QString& section, const QString& key, const QString& fallback)
{
    // A missing key goes through the same parsing as a present one: the fallback "0.00" gives 0.
    return ParseLeadingDouble(Text(file, section, key, fallback));
}

QString CsvKey(int channel, const char* word)
{
    // Channels count from 0 in the keys: channel 0 with "CNT_CALC" gives "CH0CNT_CALC".
    return QStringLiteral("CH%1").arg(channel) + QString::fromLatin1(word);
}

bool IsStationIndex(int terminal)
{
    return StationTable::IsStation(terminal);
}

} // namespace

// The connection object is only made here, not opened; OpenDatabase does that. The working folder
// is copied, so a later change of the application's folder does not move this object to another
// database by itself.
CGraphConfig::CGraphConfig(COrdovaApp& app, Clock clock)
    : m_pDatabase(std::make_unique<CAdoConnection>())
    , m_workFolder(app.WorkFolder())
    , m_app(app)
    , m_clock(std::move(clock))
    , m_pageReaders(std::make_unique<CReaderStores>())
{
}

// Defined here, where CAdoConnection and CReaderStores are complete types, which a unique_ptr
// needs in order to delete them.
CGraphConfig::~CGraphConfig() = default;

QDateTime CGraphConfig::Now() const
{
    // An empty clock means the system's time. File names and demand windows both take their time
    // from here, so a clock passed in governs both.
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

// --- Database ----------------------------------------------------------------

int CGraphConfig::OpenDatabase()
{
    // Set before the attempt and kept when it fails: this flag is what makes Connection try again
    // at the next read.
    m_databaseWanted = true;
    return OpenConnection();
}

// The graph side's reads run on the thread that owns the store (the window
// thread, or the worker of a batch export with a store of its own).
//
// The graph side reads whole rings of Daily rows, far more pages than
// SQLite's own cache holds: mapped, it reads them where the system keeps
// them instead of having the system copy each page into that cache again
// on every read. SQLite maps no more than the file holds and still reads
// what the WAL holds from the WAL. The price: a read error of the disk
// under a mapped page ends the program instead of failing one query, as
// it would end any program that maps its files.
int CGraphConfig::OpenConnection() const
{
    const int opened = m_pDatabase->Open(LogConnectionString(m_workFolder), CAdoConnection::Threads::One);
    // SQLite keeps this setting per connection, so it has to be given after every opening,
    // including the retries made by Connection. Its result is ignored because reads work without
    // mapping too.
    if (opened == 1)
        (void)m_pDatabase->Execute(QStringLiteral("PRAGMA mmap_size = %1").arg(kMappedBytes));
    return opened;
}

void CGraphConfig::CloseDatabase()
{
    // Without clearing this, the next read would open the connection again through Connection, and
    // the database file would not stay released.
    m_databaseWanted = false;
    m_pDatabase->Close();
    m_pageReaders->Close();
}

void CGraphConfig::OpenPageReaders()
{
    // These stores stay until CloseDatabase closes them together with the main connection.
    m_pageReaders->Prepare(*this, CReaderStores::DefaultCount());
}

std::unique_ptr<CGraphConfig> CGraphConfig::CloneSettings() const
{
    // The copy gets a connection object of its own and does not inherit the wish for an open
    // database, so its user has to call OpenDatabase on it before reading.
    auto copy = std::make_unique<CGraphConfig>(m_app, m_clock);
    copy->TakeSettingsOf(*this);
    return copy;
}

void CGraphConfig::TakeSettingsOf(const CGraphConfig& other)
{
    // Copies settings only: the connection, the flag that it is wanted and the page readers stay
    // this object's own. A new setting member has to be added to this list, or clones will
    // silently keep its default.
    m_clock = other.m_clock;
    // A connection to another folder's database is opened anew at the next read.
    if (m_workFolder != other.m_workFolder)
        m_pDatabase->Close();
    // Must follow the comparison above, which needs the old folder. Connection builds the path of
    // the database from the new one.
    m_workFolder = other.m_workFolder;
    m_terminals = other.m_terminals;
    m_logInterval = other.m_logInterval;
    m_logging = other.m_logging;
    m_groups = other.m_groups;
    m_csvChannels = other.m_csvChannels;
    m_stationFolder = other.m_stationFolder;
    m_groupFolder = other.m_groupFolder;
    m_stationFileName = other.m_stationFileName;
    m_groupFileName = other.m_groupFileName;
    m_groupSubfolders = other.m_groupSubfolders;
    m_wholeDayReads = other.m_wholeDayReads;
}

// A database that could not be opened (not made yet, or being re-created)
// is tried again at the next read, so that graphs appear once it is there.
CAdoConnection* CGraphConfig::Connection() const
{
    if (m_databaseWanted && !m_pDatabase->IsOpen())
        (void)OpenConnection();
    // Handed out even when the attempt has just failed, so the connection may be closed. This
    // object keeps ownership, so whatever holds the pointer must not outlive it.
    return m_pDatabase.get();
}

CGraphQueries CGraphConfig::Queries() const
{
    return CGraphQueries(Connection());
}

// The queries for daily and monthly series, averages and histories. m_wholeDayReads decides
// whether they fetch whole days at once or read slot by slot; demands and date spans use Queries
// and are not affected.
CGraphQueries CGraphConfig::SeriesQueries() const
{
    return CGraphQueries(Connection(), m_wholeDayReads ? CGraphQueries::Reads::WholeDays : CGraphQueries::Reads::PerSlot);
}

// --- Settings ------------------------------------------------------------------

QString CGraphConfig::SettingsFilePath() const
{
    return FindProgramFile(m_workFolder, QString::fromLatin1(kTerminalIniFileName));
}

// The profile is opened once and passed to every loader, so all settings come from the same
// reading of the file instead of one reading per terminal.
void CGraphConfig::LoadGraphSettings()
{
    const CPrivateProfile file(SettingsFilePath());
    LoadFileOptions(file);
    for (int n = StationTable::kFirstStation; n <= StationTable::kLastStation; ++n) {
        LoadConnection(file, n);
        LoadTerminal(file, n);
        int stationType = 0;
        {
            // The lock covers just this one read, so the model is not held up by the file reads
            // around it. The type comes from the model's table here, not from the TYPE key that
            // LoadTerminal has just read.
            auto lock = m_app.LockModel();
            stationType = m_app.m_stationTable[n].type;
        }
        if (stationType != StationType::QZ5P)
            continue;
        // The units carry the type and group of their station, which the
        // file keeps for the station alone, and its comment unless they
        // have one of their own.
        const GraphTermSetting& station = m_terminals[n];
        for (int u = kFirstExpansionUnit; u <= StationTable::kLastUnit; ++u) {
            const int unit = StationTable::IndexOf(n, u);
            LoadTerminal(file, unit);
            // Has to follow LoadTerminal, which sets type, group and comment from the unit's own
            // keys and would otherwise overwrite what is taken from the station.
            m_terminals[unit].m_type = StationType::QZ5P;
            m_terminals[unit].m_group = station.m_group;
            if (m_terminals[unit].m_comment.trimmed().isEmpty())
                m_terminals[unit].m_comment = station.m_comment;
        }
    }
    LoadGroups(file);
    LoadCsvGraph(file);
}

// Reads one terminal anew. Passing a station's type, group and comment on to its units is a step
// of LoadGraphSettings and does not happen here.
void CGraphConfig::LoadTerminal(int terminal)
{
    LoadTerminal(CPrivateProfile(SettingsFilePath()), terminal);
}

void CGraphConfig::LoadTerminal(const CPrivateProfile& file, int terminal)
{
    // at() throws for an index outside the table, before any setting has been changed.
    GraphTermSetting& t = m_terminals.at(static_cast<size_t>(terminal));
    t.m_type = StationType::Normalized(file.GetInt(kTerminal, NumberedKey("TYPE", terminal), StationType::QZ6C));
    t.m_group = GroupRule(file.GetInt(kTerminal, NumberedKey("GROUP", terminal), StationRecord::kNoGroup));
    t.m_comment = Text(file, kTerminal, NumberedKey("COMMENT", terminal), QString());
    // Only a positive number turns saving on, so a negative one counts as off, unlike the watch
    // flags below, where any number but 0 is on.
    t.m_save = Flag(file.GetInt(kGraphTerminal, NumberedKey("SKNO", terminal), 0) > 0);
    // The fallback covers a missing key; the test after it covers a key that is there with an
    // empty value.
    t.m_sheetName = Text(file, kGraphTerminal, NumberedKey("SKNONAME", terminal), kDefaultSheetName);
    if (t.m_sheetName.isEmpty())
        t.m_sheetName = kDefaultSheetName;
    // Checked while still an int, before the narrowing cast: 257 cast first would become 1 and
    // might pass as a line type.
    const int lineType = file.GetInt(kGraphTerminal, NumberedKey("LINETYPE", terminal), LineType::kDefault);
    t.m_lineType = static_cast<std::uint8_t>(LineType::IsValid(lineType) ? lineType : LineType::kDefault);
    t.m_demandWatch = Flag(file.GetInt(kGraphTerminal, NumberedKey("TDEMAND", terminal), 0) != 0);
    t.m_demandLimit = Number(file, kGraphTerminal, NumberedKey("TDEMANDVAL", terminal), kDefaultSetValue);
    t.m_pfWatch = Flag(file.GetInt(kGraphTerminal, NumberedKey("TPOWER", terminal), 0) != 0);
    t.m_pfLimit = Number(file, kGraphTerminal, NumberedKey("TPOWERVAL", terminal), kDefaultSetValue);
}

void CGraphConfig::LoadConnection(int station)
{
    LoadConnection(CPrivateProfile(SettingsFilePath()), station);
}

void CGraphConfig::LoadConnection(const CPrivateProfile& file, int station)
{
    // Only stations have a connection flag. The index of an expansion unit, or one out of range,
    // leaves everything as it was.
    if (!IsStationIndex(station))
        return;
    m_terminals[static_cast<size_t>(station)].m_connected =
        Flag(file.GetInt(kConn, NumberedKey("KNO", station), 0) != 0);
}

void CGraphConfig::LoadFileOptions()
{
    LoadFileOptions(CPrivateProfile(SettingsFilePath()));
}

void CGraphConfig::LoadFileOptions(const CPrivateProfile& file)
{
    // The fallback is empty so that a missing option and an empty one look the same to the tests
    // below.
    const auto option = [&](const QString& section, const char* key) {
        return Text(file, section, QString::fromLatin1(key), QString(), kFileOptionBuffer);
    };
    m_stationFileName = option(kGraphTerminal, "STFILENAME");
    if (m_stationFileName.isEmpty())
        m_stationFileName = kDefaultStationFileName;
    m_stationFolder = ReportFolder(option(kGraphTerminal, "STFLDPATH"));
    m_groupFileName = option(kGraphGroup, "SGFILENAME");
    if (m_groupFileName.isEmpty())
        m_groupFileName = kDefaultGroupFileName;
    m_groupFolder = ReportFolder(option(kGraphGroup, "SGFLDPATH"));
    // Missing gives -1, which counts as off, as 0 does.
    m_groupSubfolders = Flag(file.GetInt(kGraphGroup, QStringLiteral("SGOUTMODE"), -1) > 0);
}

// A value whose second character is "." is relative to the working folder
// (older files spell it with backslashes); a value of at most one character
// means the default folder, created when it is missing; anything else is
// taken as written.
QString CGraphConfig::ReportFolder(const QString& value) const
{
    QString folder = value;
    // With the working folder D:/App, "..\Graph Data" becomes "../Graph Data", is joined to
    // D:/App/../Graph Data and cleaned to D:/Graph Data.
    if (folder.size() >= 2 && folder[1] == u'.')
        folder = QDir::cleanPath(JoinPath(m_workFolder, QString(folder).replace(u'\\', u'/')));
    if (folder.size() > 1)
        return folder;
    folder = QDir::cleanPath(JoinPath(m_workFolder, kDefaultReportFolder));
    // Only the default folder is created here. A folder named in the file is returned whether it
    // exists or not.
    if (!FolderExists(folder))
        CreateFolder(folder);
    return folder;
}

void CGraphConfig::LoadGroups()
{
    LoadGroups(CPrivateProfile(SettingsFilePath()));
}

void CGraphConfig::LoadGroups(const CPrivateProfile& file)
{
    for (int g = 1; g <= COrdovaApp::kGroupCount; ++g) {
        // Keys count groups from 1 and the array from 0: the keys of group 1 fill m_groups[0].
        GraphGroupSetting& group = m_groups[static_cast<size_t>(g - 1)];
        group.m_name = Text(file, kGroup, NumberedKey("NAME", g), QString());
        group.m_save = Flag(file.GetInt(kGraphGroup, NumberedKey("SGNO", g), 0) != 0);
        group.m_sheetName = Text(file, kGraphGroup, NumberedKey("SGNONAME", g), kDefaultGroupSheetName);
        group.m_demandWatch = Flag(file.GetInt(kGraphGroup, NumberedKey("GDEMAND", g), 0) != 0);
        group.m_demandLimit = Number(file, kGraphGroup, NumberedKey("GDEMANDVAL", g), kDefaultSetValue);
    }
}

void CGraphConfig::LoadCsvGraph()
{
    LoadCsvGraph(CPrivateProfile(SettingsFilePath()));
}

void CGraphConfig::LoadCsvGraph(const CPrivateProfile& file)
{
    for (int c = 0; c < kCsvChannels; ++c) {
        CsvGraphChannelSetting& channel = m_csvChannels[static_cast<size_t>(c)];
        channel.m_cumulative = file.GetInt(kCsvGraph, CsvKey(c, "CNT_CALC"), 0);
        channel.m_countGraphType = file.GetInt(kCsvGraph, CsvKey(c, "CNT_TYPE"), 0);
        channel.m_prescale = Number(file, kCsvGraph, CsvKey(c, "CNT_PSCL"), kDefaultPrescale);
        channel.m_countUnit = Text(file, kCsvGraph, CsvKey(c, "CNT_UNIT"), QString());
        const int decimals = file.GetInt(kCsvGraph, CsvKey(c, "ANG_POINT"), 0);
        // Decimals outside 0 to 5 fall back to 0 instead of being cut to the nearest limit: 7
        // gives 0, not 5.
        channel.m_decimals = decimals >= 0 && decimals <= kMaxAnalogDecimals ? decimals : 0;
        // Derived from the decimals, for example 100 for 2, and not stored in the file. Code that
        // changes m_decimals has to set this with it.
        channel.m_analogScale = std::pow(10.0, channel.m_decimals);
        channel.m_analogUnit = Text(file, kCsvGraph, CsvKey(c, "ANG_UNIT"), QString());
    }
}

// Runs one save: write sets its keys in a profile of the settings file, and a single Save stores
// them together. The result is that of Save, so false means the settings in memory may differ from
// the file.
template <class Write>
bool CGraphConfig::WriteSettings(Write write) const
{
    CPrivateProfile file(SettingsFilePath());
    write(file);
    return file.Save();
}

// The group names belong to the group dialog: only the graph keys are written.
bool CGraphConfig::SaveGroups()
{
    return WriteSettings([&](CPrivateProfile& file) {
        for (int g = 1; g <= COrdovaApp::kGroupCount; ++g) {
            const GraphGroupSetting& group = m_groups[static_cast<size_t>(g - 1)];
            file.WriteString(kGraphGroup, NumberedKey("SGNO", g), FormatDecimal(Flag(group.m_save != 0)));
            file.WriteString(kGraphGroup, NumberedKey("SGNONAME", g), group.m_sheetName);
            file.WriteString(kGraphGroup, NumberedKey("GDEMAND", g), FormatDecimal(Flag(group.m_demandWatch != 0)));
            file.WriteString(kGraphGroup, NumberedKey("GDEMANDVAL", g), FormatFixed(group.m_demandLimit));
        }
    });
}

// Types, comments and groups belong to the station dialogs: only the graph
// keys are written. A QZ5P's units take the save flag and sheet name of
// their station, the rest is their own.
bool CGraphConfig::SaveTerminals()
{
    // n is the terminal whose keys are written, owner the terminal whose save flag and sheet name
    // go into them. For a station both are the same; for a unit, owner is its station.
    const auto writeTerminal = [&](CPrivateProfile& file, int n, const GraphTermSetting& owner) {
        const GraphTermSetting& t = m_terminals[static_cast<size_t>(n)];
        file.WriteString(kGraphTerminal, NumberedKey("SKNO", n), FormatDecimal(Flag(owner.m_save != 0)));
        file.WriteString(kGraphTerminal, NumberedKey("SKNONAME", n), owner.m_sheetName);
        file.WriteString(kGraphTerminal, NumberedKey("LINETYPE", n), FormatDecimal(t.m_lineType));
        file.WriteString(kGraphTerminal, NumberedKey("TDEMAND", n), FormatDecimal(Flag(t.m_demandWatch != 0)));
        file.WriteString(kGraphTerminal, NumberedKey("TDEMANDVAL", n), FormatFixed(t.m_demandLimit, kSetValueDecimals));
        file.WriteString(kGraphTerminal, NumberedKey("TPOWER", n), FormatDecimal(Flag(t.m_pfWatch != 0)));
        file.WriteString(kGraphTerminal, NumberedKey("TPOWERVAL", n), FormatFixed(t.m_pfLimit, kSetValueDecimals));
    };
    return WriteSettings([&](CPrivateProfile& file) {
        for (int n = StationTable::kFirstStation; n <= StationTable::kLastStation; ++n) {
            const GraphTermSetting& station = m_terminals[static_cast<size_t>(n)];
            writeTerminal(file, n, station);
            // The type in these settings decides, so no model lock is needed. Stations of other
            // types have no units, and no unit keys are written for them.
            if (station.m_type != StationType::QZ5P)
                continue;
            for (int u = kFirstExpansionUnit; u <= StationTable::kLastUnit; ++u)
                writeTerminal(file, StationTable::IndexOf(n, u), station);
        }
    });
}

bool CGraphConfig::SaveFileOptions()
{
    return WriteSettings([&](CPrivateProfile& file) {
        file.WriteString(kGraphTerminal, QStringLiteral("STFILENAME"), m_stationFileName);
        // After a load this holds the folder as ReportFolder resolved it, so a relative value is
        // written back joined to the working folder, not as the file spelled it. The same goes for
        // the group folder.
        file.WriteString(kGraphTerminal, QStringLiteral("STFLDPATH"), m_stationFolder);
        file.WriteString(kGraphGroup, QStringLiteral("SGFILENAME"), m_groupFileName);
        file.WriteString(kGraphGroup, QStringLiteral("SGFLDPATH"), m_groupFolder);
        file.WriteString(kGraphGroup, QStringLiteral("SGOUTMODE"), FormatDecimal(Flag(m_groupSubfolders != 0)));
    });
}

bool CGraphConfig::SaveCsvGraph()
{
    return WriteSettings([&](CPrivateProfile& file) {
        for (int c = 0; c < kCsvChannels; ++c) {
            const CsvGraphChannelSetting& channel = m_csvChannels[static_cast<size_t>(c)];
            file.WriteString(kCsvGraph, CsvKey(c, "CNT_CALC"), FormatDecimal(channel.m_cumulative));
            file.WriteString(kCsvGraph, CsvKey(c, "CNT_TYPE"), FormatDecimal(channel.m_countGraphType));
            file.WriteString(kCsvGraph, CsvKey(c, "CNT_PSCL"), FormatFixed(channel.m_prescale));
            file.WriteString(kCsvGraph, CsvKey(c, "CNT_UNIT"), channel.m_countUnit);
            // The decimals are enough: m_analogScale is worked out from them again at the next
            // load.
            file.WriteString(kCsvGraph, CsvKey(c, "ANG_POINT"), FormatDecimal(channel.m_decimals));
            file.WriteString(kCsvGraph, CsvKey(c, "ANG_UNIT"), channel.m_analogUnit);
        }
    });
}

// --- Names ---------------------------------------------------------------------

QString CGraphConfig::MakeFileName(const QString& pattern, int kind, bool isGroup, int number, int channel) const
{
    const QDateTime now = Now();
    // The group name is put in last, so that a "%N" or "%D" typed into it stays as text and is not
    // replaced in turn.
    QString name = pattern;
    name.replace(QStringLiteral("%T"), GraphKindName(kind));
    name.replace(QStringLiteral("%N"), isGroup ? QStringLiteral("G%1").arg(number) : StationNumberText(number, channel));
    // Fourteen digits with the largest unit first, so names that differ only here sort by time.
    name.replace(QStringLiteral("%D"), now.toString(QStringLiteral("yyyyMMddHHmmss")));
    if (isGroup) {
        // Group numbers count from 1 here and indexes from 0. A number outside the range leaves
        // "%G" in the name.
        if (number >= 1 && number <= COrdovaApp::kGroupCount)
            name.replace(QStringLiteral("%G"), GroupFileName(number - 1));
    } else {
        name.replace(QStringLiteral("%G"), StationGroupText(number));
    }
    return name;
}

// "5", "12(M)" for a QZ5P, "12(3)" for its unit 3, "12(3-CH1)" for a
// channel of an analog or pulse unit.
QString CGraphConfig::StationNumberText(int number, int channel) const
{
    if (!StationTable::IsIndex(number))
        return QString::number(number);
    // An index is the unit times kStationsPerUnit plus the station, so the remainder gives the
    // station and the quotient the unit.
    const int station = number % StationTable::kStationsPerUnit;
    const int unit = number / StationTable::kStationsPerUnit;
    if (number <= StationTable::kStationsPerUnit) {
        const bool qz5p = m_terminals[static_cast<size_t>(number)].m_type == StationType::QZ5P;
        return QString::number(number) + (qz5p ? QStringLiteral("(M)") : QString());
    }
    int kind = 0;
    {
        // Only the lookup needs the lock, so it is released before the text is built. The kinds of
        // all units are held in the record of the station itself, unit 0.
        auto lock = m_app.LockModel();
        kind = m_app.m_stationTable.Record(station, 0).unitKind[static_cast<size_t>(unit)];
    }
    // Only these two kinds are told apart by channel; for other terminals the channel argument has
    // no effect.
    if (kind == UnitKind::Analog || kind == UnitKind::Pulse)
        return QStringLiteral("%1(%2-CH%3)").arg(station).arg(unit).arg(channel);
    return QStringLiteral("%1(%2)").arg(station).arg(unit);
}

// The group name of a station's group; "%G" stays when it has none.
QString CGraphConfig::StationGroupText(int terminal) const
{
    if (!StationTable::IsIndex(terminal))
        return QStringLiteral("%G");
    // The group counts from 0. Returning "%G" for a terminal without one makes the caller's
    // replacement put the same mark back.
    const int group = m_terminals[static_cast<size_t>(terminal)].m_group;
    if (group < 0 || group >= COrdovaApp::kGroupCount)
        return QStringLiteral("%G");
    return GroupFileName(group);
}

QString CGraphConfig::GroupFileName(int groupIndex) const
{
    // The names of all groups are made first, because DistinctGroupName needs the others to tell
    // groups of the same name apart. groupIndex must lie within the array, which both callers
    // check.
    std::array<QString, COrdovaApp::kGroupCount> names;
    for (int g = 0; g < COrdovaApp::kGroupCount; ++g)
        names[static_cast<size_t>(g)] = SafeGroupName(m_groups[static_cast<size_t>(g)].m_name, g + 1);
    return DistinctGroupName(names, groupIndex);
}

// Looks at the stations only, since units carry no connection flag. groupIndex counts from 0, like
// m_group; kNoGroup would match the connected stations without a group.
int CGraphConfig::HasConnectedGroupMember(int groupIndex) const
{
    for (int s = StationTable::kFirstStation; s <= StationTable::kLastStation; ++s) {
        const GraphTermSetting& t = m_terminals[static_cast<size_t>(s)];
        if (t.m_connected == 1 && t.m_group == groupIndex)
            return 1;
    }
    return 0;
}

// --- Series ----------------------------------------------------------------------

EnergySeries CGraphConfig::GetDailyData(bool isGroup, int number, QDate day, int timeUnit, bool fillGaps, int item,
                                        int unitKind, int channel) const
{
    // An index outside the table gives an empty series without touching the database. Group
    // numbers are not checked here.
    if (!isGroup && !StationTable::IsIndex(number))
        return {};
    // CEnergySeries keeps a reference to this object, so it has to live at least as long as the
    // series object. The same holds for the other series calls below.
    const CGraphQueries queries = SeriesQueries();
    // For a group, item, unitKind and channel are not used: CEnergySeries adds up the active
    // energy of the members, each read at channel 0.
    return CEnergySeries(TerminalsForSeries(), queries).GetDailyData(isGroup, number, day, timeUnit, fillGaps, item, unitKind, channel);
}

EnergySeries CGraphConfig::GetMonthlyData(bool isGroup, int number, QDate firstDay, QDate lastDay, bool fillGaps,
                                          int item, int unitKind, int channel) const
{
    if (!isGroup && !StationTable::IsIndex(number))
        return {};
    // The series has one value per day with both ends included, so the 1st to the 31st gives 31.
    // An invalid date, or a last day before the first, gives an empty series.
    const CGraphQueries queries = SeriesQueries();
    return CEnergySeries(TerminalsForSeries(), queries)
        .GetMonthlyData(isGroup, number, firstDay, lastDay, fillGaps, item, unitKind, channel);
}

// Gives one entry per station: terminals of the same station that follow each other in the group
// are added into one series. GroupSeriesOf can then form the group's sum without a second read.
std::vector<GroupMemberSeries> CGraphConfig::GetGroupDailyMembers(int group, QDate day, int timeUnit,
                                                                  bool fillGaps) const
{
    const CGraphQueries queries = SeriesQueries();
    return CEnergySeries(TerminalsForSeries(), queries).GroupDailyMembers(group, day, timeUnit, fillGaps);
}

std::vector<GroupMemberSeries> CGraphConfig::GetGroupMonthlyMembers(int group, QDate firstDay, QDate lastDay,
                                                                    bool fillGaps) const
{
    const CGraphQueries queries = SeriesQueries();
    return CEnergySeries(TerminalsForSeries(), queries).GroupMonthlyMembers(group, firstDay, lastDay, fillGaps);
}

EnergySeries CGraphConfig::GroupSeriesOf(const std::vector<GroupMemberSeries>& members, int count, bool fillGaps)
{
    // Needs no database. Values below 0 are skipped, so 2, -1 and 3 in a slot give 5, and a slot
    // where all members are missing stays -1 unless gap filling gives it a value.
    return CEnergySeries::SumOfMembers(members, count, fillGaps);
}

DemandSeries CGraphConfig::GetDemandData(bool isGroup, int number) const
{
    if (!isGroup && !StationTable::IsIndex(number))
        return {};
    const CGraphQueries queries = Queries();
    // A new object for each call: the windows it remembers are shared by the members of one group
    // but never carried into a later call, which has to see new readings. Now is taken once, so
    // all members are measured against the same moment.
    return CDemandSeries(TerminalsForSeries(), queries, Now()).GetDemandData(isGroup, number);
}

DemandSeries CGraphConfig::GetStationDemand(int terminal) const
{
    // Goes through GetDemandData for its index check.
    return GetDemandData(false, terminal);
}

double CGraphConfig::GetLatestDemand(bool isGroup, int number) const
{
    // 0 stands for no demand here, since a plain number has no empty state as the series has.
    if (!isGroup && !StationTable::IsIndex(number))
        return 0.0;
    const CGraphQueries queries = Queries();
    return CDemandSeries(TerminalsForSeries(), queries, Now()).GetLatestDemand(isGroup, number);
}

float CGraphConfig::GetLatestPowerFactor(int terminal, int lineType, int unitKind) const
{
    const CGraphQueries queries = Queries();
    // Line type and unit kind are the caller's; the terminal's stored line type is not looked up
    // here.
    return CAverageSeries(TerminalsForSeries(), queries).GetLatestPowerFactor(terminal, lineType, unitKind);
}

std::vector<double> CGraphConfig::GetPowerFactorData(bool isGroup, int terminal, QDate day, int timeUnit,
                                                     int unitKind) const
{
    const CGraphQueries queries = SeriesQueries();
    return CAverageSeries(TerminalsForSeries(), queries).GetPowerFactorData(isGroup, terminal, day, timeUnit, unitKind);
}

HistoricalSeries CGraphConfig::GetHistoricalData(bool isGroup, int number, QDate day, int timeUnit, int quantity,
                                                 int unitKind) const
{
    const CGraphQueries queries = SeriesQueries();
    return CAverageSeries(TerminalsForSeries(), queries).GetHistoricalData(isGroup, number, day, timeUnit, quantity, unitKind);
}

DateSpan CGraphConfig::GetDailyDateSpan(int terminal) const
{
    return Queries().DailySpan(terminal);
}

// Takes no terminal because the Monthly table is shared by all of them, while each terminal has a
// Daily table of its own.
DateSpan CGraphConfig::GetMonthlyDateSpan() const
{
    return Queries().MonthlySpan();
}

// --- What the series read about a terminal ----------------------------------------

int CGraphConfig::UnitKindOf(int terminal) const
{
    // 0 means "not an expansion unit": it is the answer for stations, for indexes outside the
    // table and, below, for units of a station that is not a QZ5P.
    if (!StationTable::IsIndex(terminal) || terminal < StationTable::kStationsPerUnit)
        return 0;
    // Held until the return, because station refers into the shared table and is read up to the
    // last line.
    auto lock = m_app.LockModel();
    const StationRecord& station = m_app.m_stationTable[terminal % StationTable::kStationsPerUnit];
    if (station.type != StationType::QZ5P)
        return 0;
    return station.unitKind[static_cast<size_t>(terminal / StationTable::kStationsPerUnit)];
}
