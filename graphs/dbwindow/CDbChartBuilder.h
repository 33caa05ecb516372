#pragma once

#include "graphs/dbwindow/DbGraphData.h"

#include <QString>

#include <array>
#include <span>

class CGraphConfig;
class CPlotrix;

// What the option area of the database graph window shows for the graph
// just built, when it is the selected one: the heading of each option
// column, which pen buttons and edits it has, the scale limits the chart
// uses and the scale count.
struct DbOptionView {
    static constexpr int kColumns = GraphSlot::kOptionColumns;
    std::array<QString, kColumns> headings;
    std::array<bool, kColumns> penShown{true, true, false};
    std::array<bool, kColumns> editsShown{};
    std::array<bool, kColumns> headingShown{};
    // The limits in use of the columns whose edits are shown.
    std::array<double, kColumns> maxUsed{};
    std::array<double, kColumns> minUsed{};
    int scaleCount = GraphSlot::kDefaultScaleCount;
    bool timeUnitShown = false;
};

// Turns one graph of the database graph window into the content of a
// chart: series, legend, titles, comment, scales with the user's settings,
// row labels, colours and fonts. The series come from FetchDbGraph; the
// chart keeps every member this build does not set.
class CDbChartBuilder
{
public:
    // Colours of a group's stacked members, by member position mod 10.
    static constexpr std::array<unsigned, 10> kGroupMemberColours = {
        0xC88000, 0xFFA62D, 0xFFFF80, 0x80FF00, 0x80FFFF, 0x40C8FF, 0x4080FF, 0x4A4AFF, 0xFF80FF, 0xFF80A6};
    // The red of the target and set-value lines.
    static constexpr unsigned kLimitLineColour = 0x0000FF;

    // graphCount and enlarged decide the font sizes of the window's layout.
    CDbChartBuilder(const CGraphConfig& config, int graphCount, bool enlarged);

    DbOptionView Build(CPlotrix& chart, const DbGraphSpec& spec, const GraphSlot& slot, const DbGraphData& data) const;

    // The texts of a chart, also used where the graph is named elsewhere.
    QString Comment(const DbGraphSpec& spec, const DbGraphData& data) const;
    static QString Title(const DbGraphSpec& spec, const DbGraphData& data);

private:
    struct Context;

    void BuildEnergy(Context& c) const;
    void BuildEnergyMembers(Context& c) const;
    void BuildDemand(Context& c) const;
    void BuildHistorical(Context& c) const;
    void BuildPowerFactor(Context& c) const;
    void SetFonts(CPlotrix& chart) const;
    void SetTitleFont(CPlotrix& chart) const;
    void SetScale(Context& c, int axis, int column, double autoMax, double autoMin, double fallbackMin) const;
    void FillColumn(CPlotrix& chart, int column, std::span<const double> values, int rows) const;
    QString NumberLine(const DbGraphSpec& spec, const DbGraphData& data) const;
    double Target(const DbGraphSpec& spec) const;
    bool IsLargeLayout() const { return m_enlarged || m_graphCount == 1; }

    const CGraphConfig& m_config;
    int m_graphCount;
    bool m_enlarged;
};
