#pragma once

#include <QString>
#include <Qt>

#include <optional>
#include <vector>

class CGraphConfig;

// What the graph settings dialog lists and how its cells edit the graph
// settings, free of widgets. The dialog shows one of four lists (its tab
// and its stations/groups choice); a row stands for a station, a QZ5P
// unit or a group; flag cells toggle on a click, text cells take an edit.
// Edits go straight into the CGraphConfig records; nothing is written to
// the file here.
namespace GraphSettingsMode {
enum Code : int {
    SaveStations = 0,      // tab "保存", stations: save flag and sheet name
    SaveGroups = 1,        // tab "保存", groups
    TerminalStations = 2,  // tab "端末", stations and units: wiring and alarm settings
    TerminalGroups = 3,    // tab "端末", groups: demand alarm settings
};
inline constexpr int kCount = 4;
constexpr int Of(int tab, bool groups) { return tab == 1 ? (groups ? TerminalGroups : TerminalStations) : (groups ? SaveGroups : SaveStations); }
constexpr bool IsGroupMode(int mode) { return mode == SaveGroups || mode == TerminalGroups; }
constexpr bool IsSaveMode(int mode) { return mode == SaveStations || mode == SaveGroups; }
}  // namespace GraphSettingsMode

// The images of the flag cells.
namespace FlagImage {
enum Code : int { None = -1, Empty = 0, Ticked = 1, GreyEmpty = 2, GreyTicked = 3 };
}  // namespace FlagImage

struct GraphSettingsColumn {
    int headerString = 0;  // string id; 0 for the literal "No."
    int width = 0;         // pixels
    Qt::Alignment alignment = Qt::AlignLeft;
};

struct GraphSettingsCell {
    QString text;
    int image = FlagImage::None;
};

struct GraphSettingsRow {
    int number = 0;    // station 1..99 (a unit's row: its station) or group 1..16
    int terminal = 0;  // station + 100 x unit; the group number for a group row
    std::vector<GraphSettingsCell> cells;
};

class CGraphSettingsTable
{
public:
    static constexpr int kMaxSheetName = 30;
    static constexpr int kMaxFileName = 100;

    CGraphSettingsTable(CGraphConfig& config, int mode);

    int Mode() const { return m_mode; }
    static std::vector<GraphSettingsColumn> Columns(int mode);
    std::vector<GraphSettingsRow> Rows() const;
    GraphSettingsRow Row(int terminal) const;

    // A click on a flag cell toggles its flag; the new image, or nothing
    // when the cell holds no flag that can change.
    std::optional<int> ToggleFlag(const GraphSettingsRow& row, int column);

    enum class Edit { None, SheetName, DemandLimit, PowerFactorLimit };
    Edit EditOf(const GraphSettingsRow& row, int column) const;
    bool IsEditable(const GraphSettingsRow& row, int column) const { return EditOf(row, column) != Edit::None; }

    // Stores the text typed into a cell; what the cell shows afterwards, or
    // nothing when the text is refused (a power factor outside 0..1).
    std::optional<QString> StoreEdit(const GraphSettingsRow& row, int column, const QString& text);

    // The wiring menu: on the line-type column of a station or unit row;
    // three-phase 4-wire only for the models that measure it.
    static constexpr int kLineTypeColumn = 3;
    bool HasLineTypeMenu(int column) const;
    bool OffersFourWire(const GraphSettingsRow& row) const;
    void SetLineType(const GraphSettingsRow& row, int lineType);

    // The text of a cell's value as the list shows it.
    QString DemandText(int terminal) const;
    static QString PowerFactorText(double value);
    // Whether a typed power-factor set value lies within 0..1.
    static bool IsPowerFactorInRange(const QString& text);
    static QString GroupDemandText(double value);

private:
    GraphSettingsRow StationSaveRow(int station) const;
    GraphSettingsRow GroupSaveRow(int group) const;
    GraphSettingsRow TerminalRow(int terminal) const;
    GraphSettingsRow GroupTerminalRow(int group) const;
    QString StationSheetName(int station, QString text) const;
    QString GroupSheetName(int group, QString text) const;
    bool IsQz6d(int terminal) const;

    CGraphConfig& m_config;
    int m_mode;
};

// A sheet-name pattern as a sheet can hold it: without ":", "\", "/", "*"
// and "?", brackets made round, at most 30 characters.
QString CleanSheetName(const QString& text);
// A file-name pattern without the characters a file name cannot hold (and
// without "." and ","), at most 100 characters.
QString CleanFileNamePattern(const QString& text);

// What OK finds missing, in this order: the station and the group file-name
// patterns, a registered station's sheet name, the sheet name of a group with
// a registered member. The texts are first trimmed where they are stored.
// Empty when nothing is missing.
QString MissingGraphSetting(CGraphConfig& config);

// The first station or unit whose power-factor set value lies outside 0..1
// (a file edited by hand), as a terminal index; nothing when there is none.
std::optional<int> PowerFactorLimitOutOfRange(const CGraphConfig& config);

// Cancel: every setting the dialog edits, read again from the file.
void ReloadGraphSettings(CGraphConfig& config);
