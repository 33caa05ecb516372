/*
 * Turns the chosen list entries and the graph settings into a finished list of workbooks and
 * sheets before anything is written. BatchTerminalList expands an entry into terminal numbers,
 * ListSheets names and filters them, and PlanBatchExport puts the remaining sheets into one
 * workbook or into one per group. Sheets keep the order of the request's entries throughout.
 * Groups are counted in two ways here: group numbers start at 1, while the group a terminal
 * belongs to is an index from 0, with -1 for none.
 */
#include "graphs/setup/BatchExportPlan.h"

#include "graphs/data/CGraphConfig.h"
#include "graphs/data/GraphCodes.h"
#include "model/CodeSpaces.h"
#include "model/StationTable.h"

#include <QDir>
#include <QSet>

#include <algorithm>

namespace {

constexpr int kNoGroup = -1;
constexpr int kUnitCount = 7;
constexpr int kQz6dDecimals = 1;
constexpr int kDecimals = 2;
const QString kNoGroupFolder = QStringLiteral("No_Group");
const QString kWorkbookExtension = QStringLiteral(".xlsx");

const GraphTermSetting& Terminal(const CGraphConfig& config, int terminal)
{
    return config.m_terminals[static_cast<size_t>(terminal)];
}

const GraphGroupSetting& Group(const CGraphConfig& config, int group)
{
    // Group number 16 is element 15. The number is not checked here: 0 would wrap to a huge index,
    // so BatchTerminalList drops numbers out of range beforehand.
    return config.m_groups[static_cast<size_t>(group - 1)];
}

bool IsGroupNumber(int number)
{
    return number >= 1 && number <= COrdovaApp::kGroupCount;
}

bool IsListedTerminal(int terminal)
{
    return StationTable::IsIndex(terminal);
}

// The second channel of an analog or pulse unit has its own sheet when the
// quantity is that unit's own value.
bool HasSecondChannel(int unitKind, int item)
{
    return (unitKind == UnitKind::Pulse && item == GraphItem::CountValue)
        || (unitKind == UnitKind::Analog && item == GraphItem::DigitalValue);
}

// Graphs that a model does not have: power factor of a QZ6D, and its
// historical instantaneous power.
bool ModelLacksGraph(const BatchRequest& request, int stationType)
{
    if (request.isGroup || stationType != StationType::QZ6D)
        return false;
    // The kind is tested before the item because item holds a HistoricalQuantity only for
    // historical graphs and a GraphItem otherwise.
    return request.kind == GraphKind::PowerFactor
        || (request.kind == GraphKind::Historical && request.item == HistoricalQuantity::Power);
}

QString GroupDisplayName(const CGraphConfig& config, int group)
{
    const QString name = Group(config, group).m_name;
    // The number is padded to two digits, so an unnamed group 3 becomes "Group03".
    return name.isEmpty() ? QStringLiteral("Group%1").arg(group, 2, 10, QLatin1Char('0')) : name;
}

// The group index 0..15 (or -1) that a listed terminal belongs to.
int GroupOf(const CGraphConfig& config, const BatchRequest& request, int number)
{
    // A group request lists numbers, so group 5 becomes index 4; a terminal's setting already
    // holds the index.
    return request.isGroup ? number - 1 : Terminal(config, number).m_group;
}

// Keeps the group beside the sheet while the sheets are divided among workbooks; the finished plan
// does not carry it.
struct ListedSheet {
    BatchSheet sheet;
    int group = kNoGroup;
};

BatchSheet MakeSheet(const CGraphConfig& config, const BatchRequest& request, int number, int channel,
                     int unitKind)
{
    BatchSheet sheet;
    sheet.number = number;
    sheet.channel = channel;
    sheet.unitKind = unitKind;
    // A group returns early and keeps the defaults of BatchSheet: station type 0 and two decimals.
    if (request.isGroup) {
        const GraphGroupSetting& group = Group(config, number);
        sheet.displayName = GroupDisplayName(config, number);
        sheet.sheetName = config.MakeFileName(group.m_sheetName, request.kind, true, number, 0);
        sheet.setValue = group.m_demandLimit;
        return sheet;
    }
    const GraphTermSetting& terminal = Terminal(config, number);
    sheet.stationType = terminal.m_type;
    sheet.decimals = terminal.m_type == StationType::QZ6D ? kQz6dDecimals : kDecimals;
    // An expansion unit is shown under its station's comment. With the index made of station + 100
    // x unit, 305 is unit 3 of station 5, and the remainder leads back to 5.
    sheet.displayName = Terminal(config, number % StationTable::kStationsPerUnit).m_comment;
    sheet.sheetName = config.MakeFileName(terminal.m_sheetName, request.kind, false, number, channel);
    sheet.setValue = request.kind == GraphKind::PowerFactor ? terminal.m_pfLimit : terminal.m_demandLimit;
    return sheet;
}

bool IsMarkedForSaving(const CGraphConfig& config, const BatchRequest& request, int number)
{
    if (!request.selectedOnly)
        return true;
    return request.isGroup ? Group(config, number).m_save != 0 : Terminal(config, number).m_save != 0;
}

// Every sheet of the run in list order, with the group it belongs to;
// terminals whose model lacks the graph go to omitted.
std::vector<ListedSheet> ListSheets(const CGraphConfig& config, const BatchRequest& request,
                                    std::vector<BatchOmission>& omitted)
{
    std::vector<ListedSheet> sheets;
    for (const int entry : request.entries) {
        const std::vector<int> terminals = BatchTerminalList(config, request, entry);
        for (size_t i = 0; i < terminals.size(); ++i) {
            const int number = terminals[i];
            // BatchTerminalList puts a unit with two channels in the list twice in a row, so a
            // number equal to the one before it is the second channel. For example 5, 105, 105,
            // 205 gives the channels 0, 0, 1, 0.
            const int channel = i > 0 && terminals[i - 1] == number ? 1 : 0;
            // The first number is the station or group itself, which has no unit kind.
            const int unitKind = i == 0 ? 0 : config.UnitKindOf(number);
            // The mark belongs to each terminal, so a unit can be exported without its station. It
            // is tested before the model, so that an unmarked terminal is not reported as omitted.
            if (!IsMarkedForSaving(config, request, number))
                continue;
            BatchSheet sheet = MakeSheet(config, request, number, channel, unitKind);
            if (ModelLacksGraph(request, sheet.stationType)) {
                omitted.push_back({sheet.sheetName, number});
                continue;
            }
            sheets.push_back({std::move(sheet), GroupOf(config, request, number)});
        }
    }
    return sheets;
}

// Names compare without regard to case, so that they stay apart on file
// systems that ignore it too.
QString UniqueName(const QString& name, QSet<QString>& taken)
{
    // The suffix always goes on the original name: if "Office" is taken, "office" becomes
    // "office_2", and the next one "office_3".
    QString candidate = name;
    for (int suffix = 2; taken.contains(candidate.toLower()); ++suffix)
        candidate = QStringLiteral("%1_%2").arg(name).arg(suffix);
    taken.insert(candidate.toLower());
    return candidate;
}

QString WorkbookFileName(const CGraphConfig& config, const BatchRequest& request, int number)
{
    const QString& pattern = request.isGroup ? config.m_groupFileName : config.m_stationFileName;
    // Cleaned after the pattern is expanded, so that separators brought in by the expansion are
    // replaced as well.
    return SafeFileName(config.MakeFileName(pattern, request.kind, request.isGroup, number, 0));
}

QString BaseFolder(const CGraphConfig& config, const BatchRequest& request)
{
    return request.isGroup ? config.m_groupFolder : config.m_stationFolder;
}

std::vector<int> GroupOrder(const std::vector<ListedSheet>& sheets)
{
    // Groups come in the order of their first sheet: 3, 0, 3, -1 gives 3, 0, -1.
    std::vector<int> groups;
    for (const ListedSheet& listed : sheets) {
        if (std::find(groups.begin(), groups.end(), listed.group) == groups.end())
            groups.push_back(listed.group);
    }
    return groups;
}

QString GroupFolderName(const CGraphConfig& config, int group)
{
    // Takes the index from 0. Anything outside the valid range, not only -1, goes to the folder
    // for sheets without a group.
    return group < 0 || group >= COrdovaApp::kGroupCount ? kNoGroupFolder : SafeFileName(config.GroupFileName(group));
}

} // namespace

int BatchPlan::SheetCount() const
{
    // Omitted terminals are not counted, which matches the run: it reports no progress step for
    // them.
    int count = 0;
    for (const BatchWorkbook& workbook : workbooks)
        count += static_cast<int>(workbook.sheets.size());
    return count;
}

QString SafeFileName(const QString& name)
{
    QString safe = name;
    // The result is joined to a folder path, where a separator left in the name would point into
    // another folder. "A/B" becomes "A_B".
    for (QChar& c : safe) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char('_');
    }
    // "." and ".." would name the folder itself or its parent instead of an entry in it.
    if (safe.isEmpty() || safe == QLatin1String(".") || safe == QLatin1String(".."))
        return QStringLiteral("_");
    return safe;
}

std::vector<int> BatchTerminalList(const CGraphConfig& config, const BatchRequest& request, int entry)
{
    if (request.isGroup)
        return IsGroupNumber(entry) ? std::vector<int>{entry} : std::vector<int>{};
    if (!StationTable::IsStation(entry))
        return {};
    std::vector<int> terminals{entry};
    // Only a QZ5P station is expanded into units; any other type stands for itself alone.
    if (Terminal(config, entry).m_type != StationType::QZ5P)
        return terminals;
    for (int unit = 1; unit <= kUnitCount; ++unit) {
        const int terminal = StationTable::IndexOf(entry, unit);
        if (!IsListedTerminal(terminal))
            continue;
        terminals.push_back(terminal);
        if (HasSecondChannel(config.UnitKindOf(terminal), request.item))
            terminals.push_back(terminal);
    }
    return terminals;
}

BatchPlan PlanBatchExport(const CGraphConfig& config, const BatchRequest& request)
{
    BatchPlan plan;
    const std::vector<ListedSheet> sheets = ListSheets(config, request, plan.omitted);
    // The omissions are already in the plan at this point. The early return also protects the
    // calls of back() below, which need at least one sheet.
    if (sheets.empty())
        return plan;
    const QString base = BaseFolder(config, request);
    if (config.m_groupSubfolders != 1) {
        BatchWorkbook workbook;
        for (const ListedSheet& listed : sheets)
            workbook.sheets.push_back(listed.sheet);
        // The last sheet gives the workbook its name, so the number may be that of an expansion
        // unit.
        const QString name = WorkbookFileName(config, request, workbook.sheets.back().number);
        workbook.path = QDir(base).filePath(name + kWorkbookExtension);
        plan.workbooks.push_back(std::move(workbook));
        return plan;
    }
    // Two groups may share a name, or differ only in case; the names already used keep their
    // folders apart.
    QSet<QString> folders;
    // Each group here comes from a listed sheet, so no workbook in this loop is empty and back()
    // is valid.
    for (const int group : GroupOrder(sheets)) {
        BatchWorkbook workbook;
        for (const ListedSheet& listed : sheets) {
            if (listed.group == group)
                workbook.sheets.push_back(listed.sheet);
        }
        const QString folder = QDir(base).filePath(UniqueName(GroupFolderName(config, group), folders));
        // In a group request the index is turned back into the group number, index 4 into group 5;
        // otherwise the last sheet gives the number, as in the single workbook.
        const int number = request.isGroup ? group + 1 : workbook.sheets.back().number;
        // Each group has a folder of its own, so its workbook never meets another of the run.
        workbook.path = QDir(folder).filePath(WorkbookFileName(config, request, number) + kWorkbookExtension);
        plan.workbooks.push_back(std::move(workbook));
    }
    return plan;
}
