/*
 * Builds the lists of the graph settings dialog as plain rows of text and image numbers, and
 * writes clicks and typed edits back into the CGraphConfig records. Rows and Row use one row
 * builder per mode; ToggleFlag and StoreEdit take such a row and a column, change the record and
 * return what the cell shows next. The column constants, the order in Columns and the cell order
 * in the row builders must agree. The free functions at the end check names and power factors over
 * the whole configuration and reload it from the file.
 */
#include "graphs/menu/CGraphSettingsTable.h"

#include "graphs/data/CGraphConfig.h"
#include "graphs/data/GraphChoices.h"
#include "model/CodeSpaces.h"
#include "platform/CLocaleNumber.h"
#include "platform/CResources.h"

#include <array>

namespace {

using Mode = GraphSettingsMode::Code;

// Index 0 is the station's own record, so loops over the units of a QZ5P start at 1.
constexpr int kFirstUnit = 1;
constexpr int kLimitDecimals = 2;
// Affects the shown text only: a limit of 12.34 reads "12.3" on a QZ6D and "12.34" elsewhere.
constexpr int kQz6dDemandDecimals = 1;

// Columns whose clicks toggle a flag, and the edited column, by mode.
constexpr int kSaveFlagColumn = 1;
// Serves both save modes, since each has the sheet name as its fourth column.
constexpr int kSheetNameColumn = 3;
constexpr int kDemandFlagColumn = 4;
constexpr int kDemandLimitColumn = 5;
constexpr int kPfFlagColumn = 6;
constexpr int kPfLimitColumn = 7;
constexpr int kGroupDemandFlagColumn = 2;
constexpr int kGroupDemandLimitColumn = 3;

// Strings of the column headers and texts.
constexpr int kStationHeader = 10118;     // "局番"
constexpr int kSaveHeader = 10119;        // "保存"
constexpr int kCommentHeader = 10120;     // "コメント"
constexpr int kSheetHeader = 10121;       // "シート名"
constexpr int kGroupNameHeader = 10130;   // "グループ名"
constexpr int kModelHeader = 10132;       // "機種"
constexpr int kLineHeader = 10133;        // "線式"
constexpr int kDemandWatchHeader = 10134; // "デマンド監視"
constexpr int kDemandValueHeader = 10135; // "デマンド設定値[kW]"
constexpr int kPfWatchHeader = 10136;     // "力率監視"
constexpr int kPfValueHeader = 10137;     // "力率設定値"
constexpr int kNumberHeader = 0;          // the literal "No."

constexpr int kIndividualString = 10149;  // "個別"
constexpr int kGroupString = 10150;       // "グループ"
constexpr int kFileNameString = 10115;    // "ファイル名:"
constexpr int kNotEnteredString = 3617;   // "が未入力です。"

// The wiring names by LineType; any other counts as single-phase 3-wire.
constexpr std::array<int, 4> kLineTypeStrings{10214, 10215, 10216, 10235};

struct ModelName {
    int type;
    const char* name;
};
constexpr std::array<ModelName, 5> kModelNames{{
    {StationType::QZ6D, "QZ6D"},
    {StationType::QZ9H, "QZ9H"},
    {StationType::QZ2E, "QZ2E"},
    {StationType::QZ3T, "QZ3T"},
    {StationType::QZ5P, "QZ5P(M)"},
}};

// A type without an entry in kModelNames reads as QZ6C, so a new model must be added there to
// appear under its own name.
QString ModelText(int type)
{
    for (const ModelName& model : kModelNames)
        if (model.type == type)
            return QString::fromLatin1(model.name);
    return QStringLiteral("QZ6C");
}

// The range is checked before the table is indexed: 3 picks string 10235, while 4 falls back to
// LineType::kDefault, which must itself be a valid index here.
QString LineTypeText(int lineType)
{
    const bool known = lineType >= 0 && lineType < static_cast<int>(kLineTypeStrings.size());
    return LoadResString(kLineTypeStrings[static_cast<size_t>(known ? lineType : LineType::kDefault)]);
}

// Pads with a zero to two digits, so 7 gives "07"; a longer number keeps all its digits.
QString TwoDigits(int number)
{
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

int FlagOf(int value)
{
    return value ? FlagImage::Ticked : FlagImage::Empty;
}

// Fixed notation with a point as decimal separator in any locale: 0.9 with two decimals gives
// "0.90".
QString Fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

QString Cut(const QString& text, int length)
{
    return text.left(length);
}

} // namespace

// Filters first and cuts last, so dropped characters do not use up the allowed length: "a/b[1]"
// becomes "ab(1)". Text made up of dropped characters alone comes back empty.
QString CleanSheetName(const QString& text)
{
    QString clean;
    for (const QChar c : text) {
        if (c == u':' || c == u'\\' || c == u'/' || c == u'*' || c == u'?')
            continue;
        clean += c == u'[' ? QChar(u'(') : c == u']' ? QChar(u')') : c;
    }
    return Cut(clean, CGraphSettingsTable::kMaxSheetName);
}

// The dot is dropped too, so a typed extension merges into the name: "day.csv" becomes "daycsv".
// The percent sign is kept.
QString CleanFileNamePattern(const QString& text)
{
    static const QString kRemoved = QStringLiteral(":;\\/|,.*?\"'<>");
    QString clean;
    for (const QChar c : text)
        if (!kRemoved.contains(c))
            clean += c;
    return Cut(clean, CGraphSettingsTable::kMaxFileName);
}

// Holds config by reference, so it must outlive the table. The mode stays fixed for the life of
// the object; another list needs another table.
CGraphSettingsTable::CGraphSettingsTable(CGraphConfig& config, int mode)
    : m_config(config)
    , m_mode(mode)
{
}

// A column's position here is the number that ToggleFlag, EditOf and HasLineTypeMenu compare with.
// Inserting or moving one means changing the constants and the matching row builder as well. An
// unknown mode gives no columns.
std::vector<GraphSettingsColumn> CGraphSettingsTable::Columns(int mode)
{
    switch (mode) {
    case Mode::SaveStations:
        return {{kStationHeader, 50}, {kSaveHeader, 50, Qt::AlignCenter}, {kCommentHeader, 100}, {kSheetHeader, 100}};
    case Mode::SaveGroups:
        return {{kNumberHeader, 50}, {kSaveHeader, 50, Qt::AlignCenter}, {kGroupNameHeader, 100}, {kSheetHeader, 100}};
    case Mode::TerminalStations:
        return {{kStationHeader, 50},
                {kModelHeader, 64},
                {kCommentHeader, 80},
                {kLineHeader, 80},
                {kDemandWatchHeader, 80, Qt::AlignCenter},
                {kDemandValueHeader, 100, Qt::AlignRight},
                {kPfWatchHeader, 80, Qt::AlignCenter},
                {kPfValueHeader, 85, Qt::AlignRight}};
    case Mode::TerminalGroups:
        return {{kNumberHeader, 50},
                {kGroupNameHeader, 100},
                {kDemandWatchHeader, 80, Qt::AlignCenter},
                {kDemandValueHeader, 120, Qt::AlignRight}};
    default:
        return {};
    }
}

// Looks at the record of exactly this index: for a unit that is the unit's own record, not its
// station's.
bool CGraphSettingsTable::IsQz6d(int terminal) const
{
    return m_config.m_terminals[static_cast<size_t>(terminal)].m_type == StationType::QZ6D;
}

QString CGraphSettingsTable::DemandText(int terminal) const
{
    return Fixed(m_config.m_terminals[static_cast<size_t>(terminal)].m_demandLimit,
                 IsQz6d(terminal) ? kQz6dDemandDecimals : kLimitDecimals);
}

// Parses as StoreEdit does, so the value tested is the value stored. Both ends, 0 and 1, are
// accepted.
bool CGraphSettingsTable::IsPowerFactorInRange(const QString& text)
{
    const double value = ParseLeadingDouble(text);
    return value >= 0 && value <= 1;
}

QString CGraphSettingsTable::PowerFactorText(double value)
{
    return Fixed(value, kLimitDecimals);
}

QString CGraphSettingsTable::GroupDemandText(double value)
{
    return Fixed(value, kLimitDecimals);
}

// The save list has no unit rows, so number and terminal are both the station number.
GraphSettingsRow CGraphSettingsTable::StationSaveRow(int station) const
{
    const GraphTermSetting& t = m_config.m_terminals[static_cast<size_t>(station)];
    return {station, station, {{TwoDigits(station)}, {QString(), FlagOf(t.m_save)}, {t.m_comment}, {t.m_sheetName}}};
}

// Groups count from 1 but m_groups from 0: group 1 lies in element 0 and group 16 in element 15.
GraphSettingsRow CGraphSettingsTable::GroupSaveRow(int group) const
{
    const GraphGroupSetting& g = m_config.m_groups[static_cast<size_t>(group - 1)];
    return {group, group, {{TwoDigits(group)}, {QString(), FlagOf(g.m_save)}, {g.m_name}, {g.m_sheetName}}};
}

// A station row, or the row of unit u of a QZ5P, which shows its station's
// number and comment.
GraphSettingsRow CGraphSettingsTable::TerminalRow(int terminal) const
{
    // Undoes the index station + 100 x unit: 205 is unit 2 of station 5, and 5 is the station
    // itself with unit 0.
    const int station = terminal % StationTable::kStationsPerUnit;
    const int unit = terminal / StationTable::kStationsPerUnit;
    const GraphTermSetting& t = m_config.m_terminals[static_cast<size_t>(terminal)];
    // The wiring, watch flags and limits come from t, the row's own record; the model and comment
    // come from s, the station's. For a station row both are the same record.
    const GraphTermSetting& s = m_config.m_terminals[static_cast<size_t>(station)];
    GraphSettingsRow row{station, terminal, {}};
    row.cells.push_back({TwoDigits(station)});
    row.cells.push_back({unit == 0 ? ModelText(s.m_type) : QStringLiteral("QZ5P(%1)").arg(unit)});
    row.cells.push_back({s.m_comment});
    row.cells.push_back({LineTypeText(t.m_lineType)});
    row.cells.push_back({QString(), FlagOf(t.m_demandWatch)});
    row.cells.push_back({DemandText(terminal)});
    // A QZ6D has no power factor: its flag is shown grey and set, its set value not at all.
    const bool noPf = unit == 0 && IsQz6d(station);
    // Only the display is forced here; m_pfWatch and m_pfLimit keep what they hold.
    row.cells.push_back({QString(), noPf ? FlagImage::GreyTicked : FlagOf(t.m_pfWatch)});
    row.cells.push_back({noPf ? QString() : PowerFactorText(t.m_pfLimit)});
    return row;
}

// The flag must stay in cell 2 and the limit in cell 3, where the group column constants look for
// them.
GraphSettingsRow CGraphSettingsTable::GroupTerminalRow(int group) const
{
    const GraphGroupSetting& g = m_config.m_groups[static_cast<size_t>(group - 1)];
    return {group, group, {{TwoDigits(group)}, {g.m_name}, {QString(), FlagOf(g.m_demandWatch)}, {GroupDemandText(g.m_demandLimit)}}};
}

// Rows follow the order of StationChoices or GroupChoices. In the terminal list a QZ5P is followed
// directly by its units, so station 5 gives the indexes 5, 105, 205 and so on. A row's position in
// the list therefore says nothing about its station; use number and terminal for that.
std::vector<GraphSettingsRow> CGraphSettingsTable::Rows() const
{
    std::vector<GraphSettingsRow> rows;
    if (GraphSettingsMode::IsGroupMode(m_mode)) {
        for (const GraphChoice& group : GroupChoices(m_config))
            rows.push_back(m_mode == Mode::SaveGroups ? GroupSaveRow(group.number) : GroupTerminalRow(group.number));
        return rows;
    }
    for (const GraphChoice& station : StationChoices(m_config)) {
        if (m_mode == Mode::SaveStations) {
            rows.push_back(StationSaveRow(station.number));
            continue;
        }
        rows.push_back(TerminalRow(station.number));
        if (m_config.m_terminals[static_cast<size_t>(station.number)].m_type == StationType::QZ5P)
            for (int u = kFirstUnit; u <= StationTable::kLastUnit; ++u)
                rows.push_back(TerminalRow(StationTable::IndexOf(station.number, u)));
    }
    return rows;
}

// Rebuilds a single row from the records as they are now. The argument is the terminal field of a
// row, which in the group modes is a group number from 1, and it is not checked against the listed
// rows.
GraphSettingsRow CGraphSettingsTable::Row(int terminal) const
{
    switch (m_mode) {
    case Mode::SaveStations: return StationSaveRow(terminal);
    case Mode::SaveGroups: return GroupSaveRow(terminal);
    case Mode::TerminalStations: return TerminalRow(terminal);
    default: return GroupTerminalRow(terminal);
    }
}

std::optional<int> CGraphSettingsTable::ToggleFlag(const GraphSettingsRow& row, int column)
{
    // Any nonzero flag becomes 0 and 0 becomes 1, so the record ends with exactly 0 or 1 and the
    // returned image matches it.
    const auto toggle = [](int& flag) {
        flag = flag ? 0 : 1;
        return FlagOf(flag);
    };
    // Only the station modes use t. In the group modes row.terminal is a group number, and the
    // record is taken from m_groups instead.
    GraphTermSetting& t = m_config.m_terminals[static_cast<size_t>(row.terminal)];
    switch (m_mode) {
    case Mode::SaveStations:
        if (column == kSaveFlagColumn)
            return toggle(t.m_save);
        break;
    case Mode::SaveGroups:
        if (column == kSaveFlagColumn)
            return toggle(m_config.m_groups[static_cast<size_t>(row.terminal - 1)].m_save);
        break;
    // The power-factor test below tells a station row from a unit row by comparing terminal with
    // number: 5 and 5 is the station, 105 and 5 its unit 1.
    case Mode::TerminalStations:
        if (column == kDemandFlagColumn)
            return toggle(t.m_demandWatch);
        // The grey flag of a QZ6D stays as it is: the model has no power factor.
        if (column == kPfFlagColumn && !(row.terminal == row.number && IsQz6d(row.number)))
            return toggle(t.m_pfWatch);
        break;
    case Mode::TerminalGroups:
        if (column == kGroupDemandFlagColumn)
            return toggle(m_config.m_groups[static_cast<size_t>(row.terminal - 1)].m_demandWatch);
        break;
    default: break;
    }
    return std::nullopt;
}

// StoreEdit and IsEditable both rely on this choice, so a cell opened for editing is also one that
// can be stored. The power-factor limit is closed by the station's model, because row.number is
// the station even on a unit row.
CGraphSettingsTable::Edit CGraphSettingsTable::EditOf(const GraphSettingsRow& row, int column) const
{
    switch (m_mode) {
    case Mode::SaveStations:
    case Mode::SaveGroups:
        return column == kSheetNameColumn ? Edit::SheetName : Edit::None;
    case Mode::TerminalStations:
        if (column == kDemandLimitColumn)
            return Edit::DemandLimit;
        if (column == kPfLimitColumn && !IsQz6d(row.number))
            return Edit::PowerFactorLimit;
        return Edit::None;
    case Mode::TerminalGroups:
        return column == kGroupDemandLimitColumn ? Edit::DemandLimit : Edit::None;
    default:
        return Edit::None;
    }
}

// A name that another registered station already has gets the station
// number in front, so that two sheets never share a name.
QString CGraphSettingsTable::StationSheetName(int station, QString text) const
{
    // Cleaned before the comparison, so that it is matched in the form in which names are stored.
    text = CleanSheetName(text);
    // "%N" already brings in the station number, so such a name is taken without a search for
    // duplicates.
    if (text.contains(QStringLiteral("%N")))
        return text;
    // If station 3 already has "Pump", the text becomes "%NPump", and the stations after it are
    // compared with that new text. The cut comes after the prefix, so a name of 30 characters
    // loses its last two.
    for (const GraphChoice& other : StationChoices(m_config))
        if (other.number != station && m_config.m_terminals[static_cast<size_t>(other.number)].m_sheetName == text)
            text = Cut(QStringLiteral("%N") + text, kMaxSheetName);
    return text;
}

// Unlike a station's name, this one gets the number itself: "Main" for group 3 becomes "G03Main"
// when another listed group has it. The prefix takes three of the 30 characters, and the end of a
// long name is cut.
QString CGraphSettingsTable::GroupSheetName(int group, QString text) const
{
    text = CleanSheetName(text);
    for (const GraphChoice& other : GroupChoices(m_config))
        if (other.number != group && m_config.m_groups[static_cast<size_t>(other.number - 1)].m_sheetName == text)
            text = Cut(QLatin1Char('G') + TwoDigits(group) + text, kMaxSheetName);
    return text;
}

// EditOf picks the field, so a cell that takes no edit leaves the records untouched and gives
// nothing, just like a refused value. The caller should show the returned text rather than the
// typed one, since names may be cleaned or prefixed and numbers are formatted: "50" for a group
// comes back as "50.00".
std::optional<QString> CGraphSettingsTable::StoreEdit(const GraphSettingsRow& row, int column, const QString& text)
{
    const double value = ParseLeadingDouble(text);
    GraphTermSetting& t = m_config.m_terminals[static_cast<size_t>(row.terminal)];
    switch (EditOf(row, column)) {
    case Edit::SheetName:
        if (m_mode == Mode::SaveGroups) {
            GraphGroupSetting& g = m_config.m_groups[static_cast<size_t>(row.terminal - 1)];
            g.m_sheetName = GroupSheetName(row.terminal, text);
            return g.m_sheetName;
        }
        t.m_sheetName = StationSheetName(row.terminal, text);
        return t.m_sheetName;
    case Edit::DemandLimit:
        if (m_mode == Mode::TerminalGroups) {
            GraphGroupSetting& g = m_config.m_groups[static_cast<size_t>(row.terminal - 1)];
            g.m_demandLimit = value;
            return GroupDemandText(value);
        }
        // Must be stored before the return, because DemandText reads the limit back from the
        // record.
        t.m_demandLimit = value;
        return DemandText(row.terminal);
    case Edit::PowerFactorLimit:
        // Tested before the store, so a refused "1.2" leaves the old limit in place.
        if (!IsPowerFactorInRange(text))
            return std::nullopt;
        t.m_pfLimit = value;
        return PowerFactorText(value);
    default:
        return std::nullopt;
    }
}

// The mode must be tested too, because column 3 is the sheet name in the save lists and the demand
// limit in the group list.
bool CGraphSettingsTable::HasLineTypeMenu(int column) const
{
    return m_mode == Mode::TerminalStations && column == kLineTypeColumn;
}

// Goes by the station's model through row.number, so the units of a QZ5P are not offered it.
bool CGraphSettingsTable::OffersFourWire(const GraphSettingsRow& row) const
{
    const int type = m_config.m_terminals[static_cast<size_t>(row.number)].m_type;
    return type == StationType::QZ2E || type == StationType::QZ3T;
}

// An invalid type leaves the record unchanged. The check sees the whole int before the cast to a
// byte, which would turn 256 into 0.
void CGraphSettingsTable::SetLineType(const GraphSettingsRow& row, int lineType)
{
    if (LineType::IsValid(lineType))
        m_config.m_terminals[static_cast<size_t>(row.terminal)].m_lineType = static_cast<std::uint8_t>(lineType);
}

namespace {

QString NotEntered(const QString& what)
{
    return QLatin1Char('"') + what + QStringLiteral("\"\n") + LoadResString(kNotEnteredString);
}

// For station 5 this gives "局番05 シート名", which NotEntered then puts in quotes.
QString NumberedItem(int kindString, int number)
{
    return LoadResString(kindString) + TwoDigits(number) + QLatin1Char(' ') + LoadResString(kSheetHeader);
}

} // namespace

// Trimming comes before each test, so a name of spaces alone counts as missing. The search stops
// at the first gap, and sheet names after it are not trimmed yet; an empty result means that every
// listed name has been trimmed and is filled in.
QString MissingGraphSetting(CGraphConfig& config)
{
    config.m_stationFileName = config.m_stationFileName.trimmed();
    config.m_groupFileName = config.m_groupFileName.trimmed();
    if (config.m_stationFileName.isEmpty())
        return NotEntered(LoadResString(kIndividualString) + QLatin1Char(' ') + LoadResString(kFileNameString));
    if (config.m_groupFileName.isEmpty())
        return NotEntered(LoadResString(kGroupString) + QLatin1Char(' ') + LoadResString(kFileNameString));
    for (const GraphChoice& station : StationChoices(config)) {
        QString& name = config.m_terminals[static_cast<size_t>(station.number)].m_sheetName;
        name = name.trimmed();
        if (name.isEmpty())
            return NotEntered(NumberedItem(kStationHeader, station.number));
    }
    for (const GraphChoice& group : GroupChoices(config)) {
        QString& name = config.m_groups[static_cast<size_t>(group.number - 1)].m_sheetName;
        name = name.trimmed();
        if (name.isEmpty())
            return NotEntered(NumberedItem(kGroupString, group.number));
    }
    return QString();
}

// A QZ6D is passed over because its limit is neither shown nor editable. For a QZ5P the station's
// own record is tested first and then its units, so a bad limit in unit 2 of station 5 returns
// 205. The limits 0 and 1 themselves are in range.
std::optional<int> PowerFactorLimitOutOfRange(const CGraphConfig& config)
{
    const auto outOfRange = [&](int terminal) {
        const double value = config.m_terminals[static_cast<size_t>(terminal)].m_pfLimit;
        return value < 0 || value > 1;
    };
    for (const GraphChoice& station : StationChoices(config)) {
        const int type = config.m_terminals[static_cast<size_t>(station.number)].m_type;
        if (type != StationType::QZ6D && outOfRange(station.number))
            return station.number;
        if (type != StationType::QZ5P)
            continue;
        for (int u = kFirstUnit; u <= StationTable::kLastUnit; ++u)
            if (outOfRange(StationTable::IndexOf(station.number, u)))
                return StationTable::IndexOf(station.number, u);
    }
    return std::nullopt;
}

void ReloadGraphSettings(CGraphConfig& config)
{
    // The CSV channels belong to their own dialog, which may hold edits.
    const auto csvChannels = config.m_csvChannels;
    // The channels are copied by value before this call and put back after it; in any other order
    // their pending edits could be lost.
    config.LoadGraphSettings();
    config.m_csvChannels = csvChannels;
}
