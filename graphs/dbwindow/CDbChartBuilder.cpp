/*
 * Turns the data of one database graph into a finished chart and reports to the option view what
 * was drawn. Build sets the comment and the title, hands over to one builder per graph kind, then
 * sets the fonts and repaints. The builders share a Context, whose view they fill with headings,
 * visibility flags and the scale limits in use. The chart works by selection: a column, row or
 * axis is selected first and the setters that follow act on it, so the order of calls matters
 * throughout.
 */
#include "graphs/dbwindow/CDbChartBuilder.h"

#include "graphs/data/CGraphConfig.h"
#include "graphs/data/GraphMath.h"
#include "graphs/plot/CPlotrix.h"
#include "model/CodeSpaces.h"
#include "model/StationTable.h"
#include "platform/CResources.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Strings of the charts.
constexpr int kInterfaceFontString = 10101;  // "MS Sans Serif" in the English resources
constexpr int kCommentLabel = 10120;         // コメント
constexpr int kDailyTitle = 10142;           // 日報
constexpr int kStationsLabel = 10149;        // 個別
constexpr int kGroupLabel = 10150;           // グループ
constexpr int kInstantPower = 10168;         // 瞬時電力
constexpr int kCurrent = 10169;              // 電流
constexpr int kVoltage = 10170;              // 電圧
constexpr int kIntervalEnergy = 10176;       // 時間積算
constexpr int kRunningTotal = 10177;         // 累計積算
constexpr int kHoursAxis = 10179;            // 時(h)
constexpr int kMonthlyTitle = 10181;         // 月報
constexpr int kDayEnergy = 10183;            // 日積算
constexpr int kDaysAxis = 10185;             // 日
constexpr int kDemandTitle = 10186;          // デマンドグラフ
constexpr int kNowLabel = 10188;             // 現在
constexpr int kForecastLabel = 10189;        // 予測時間
constexpr int kMeasuredDemand = 10190;       // 現在値
constexpr int kPredictedDemand = 10191;      // 予測値
constexpr int kHistoricalTitle = 10192;      // ヒストリカルグラフ
constexpr int kHistoricalAxis = 10193;       // 時
constexpr int kPowerFactorTitle = 10194;     // 力率グラフ
constexpr int kPowerFactor = 10195;          // 力率
constexpr int kMinutesAxis = 10209;          // 分
constexpr int kSetValue = 10210;             // 設定値
constexpr int kTargetValue = 10234;          // 目標(設定)値
constexpr int kActivePower = 10236;          // 有効電力
constexpr int kReactivePower = 10237;        // 無効電力
constexpr int kApparentPower = 10238;        // 皮相電力
constexpr int kDigitalValue = 3054;          // デジタル変換値
constexpr int kMembersLeftOut = 21000;       // members that the chart cannot hold

const char* const kEnglishFontName = "MS Sans Serif";
const char* const kTitleFontName = "MS UI Gothic";
const char* const kAxisLabelFontName = "Arial";

constexpr double kLargeTitlePoints = 11;
constexpr double kMediumTitlePoints = 9;
constexpr double kSmallTitlePoints = 8;
constexpr double kLargeFontPoints = 11;
constexpr double kMediumFontPoints = 7;
constexpr double kSmallFontPoints = 6;
constexpr int kGridLimit = 4;  // up to four graphs share a 2 x 2 grid

// Headroom of the demand scale: a base of 500 kW asks for 600 before rounding.
constexpr double kAutoMaxFactor = 1.2;
constexpr double kEmptyDemandMax = 1000.0;
constexpr double kHistoricalMargin = 0.2;
constexpr double kMinHistoricalMargin = 0.1;
constexpr double kEmptyHistoricalMax = 100.0;
constexpr int kRoundUpDigit = 9;
constexpr int kFloorDigit = 0;
constexpr int kLastDemandMinute = kDemandWindowMinutes;
constexpr double kPowerFactorMax = 1.0;

// The language is read off the loaded strings themselves, so that dates always match the texts
// around them, whatever the system locale is.
bool EnglishTexts()
{
    return LoadResString(kInterfaceFontString) == QLatin1String(kEnglishFontName);
}

// 5 March 2024 becomes "March 05, 2024" or "2024/03/05". The English form names its locale, since
// the month would otherwise be spelled in the default one.
QString DayText(const QDate& day)
{
    return EnglishTexts() ? QLocale(QLocale::English).toString(day, QStringLiteral("MMMM dd, yyyy"))
                          : day.toString(QStringLiteral("yyyy/MM/dd"));
}

// The value stands on a line of its own under the name, padded to eight characters: 12.5 is
// written as three spaces and "12.50".
QString LegendText(const QString& name, double value)
{
    return name + QStringLiteral(":\n") + QString::asprintf("%8.2f", value);
}

// Items other than the three energies have no unit, so their headings consist of the name alone.
QString EnergyUnit(int item)
{
    switch (item) {
    case GraphItem::ActiveEnergy:
        return QStringLiteral("(kWh)");
    case GraphItem::ReactiveEnergy:
        return QStringLiteral("(kvarh)");
    case GraphItem::ApparentEnergy:
        return QStringLiteral("(kVAh)");
    default:
        return {};
    }
}

struct SeriesName {
    QString name;
    QString unit;
    int axis = CPlotrix::kLeftAxis;
};

// Names of the phases of a QZ3T and of a QZ5P by its wiring.
QString PhaseName(int quantity, int stationType, int lineType, int series)
{
    // Indexed by quantity (0 current, 1 voltage), then for a QZ5P by line type, then by series.
    // The line type is used as the index itself, so the rows must stay in the order of the
    // LineType values. A single-phase two-wire QZ5P has two circuits and leaves the third name
    // empty.
    static const char* const qz3t[2][3] = {{"R-A", "S-A", "T-A"}, {"R-V", "S-V", "T-V"}};
    static const char* const qz5p[2][3][3] = {
        {{"1.R-A", "2.R-A", ""}, {"R-A", "N-A", "T-A"}, {"R-A", "S-A", "T-A"}},
        {{"1.R-V", "2.R-V", ""}, {"R-V", "RT-V", "T-V"}, {"RS-V", "RT-V", "TS-V"}}};
    const int q = quantity == HistoricalQuantity::Voltage ? 1 : 0;
    if (stationType == StationType::QZ3T)
        return QString::fromLatin1(qz3t[q][series]);
    if (stationType == StationType::QZ5P && lineType >= LineType::SinglePhase2Wire
        && lineType <= LineType::ThreePhase3Wire)
        return QString::fromLatin1(qz5p[q][lineType][series]);
    // Any other station or wiring gets neutral names: series 0 is "L1A" for current and "L1V" for
    // voltage.
    return QStringLiteral("L%1%2").arg(series + 1).arg(q ? QLatin1Char('V') : QLatin1Char('A'));
}

// The count decides what a power series is: a lone one is the instantaneous power, while among
// several the order is active, reactive, apparent. Only the apparent power goes to the right axis,
// and BuildHistorical recognises it by that axis.
SeriesName HistoricalName(int quantity, int stationType, int lineType, int series, int count)
{
    switch (quantity) {
    case HistoricalQuantity::Voltage:
        return {PhaseName(quantity, stationType, lineType, series), QStringLiteral("(V)")};
    case HistoricalQuantity::Current:
        return {PhaseName(quantity, stationType, lineType, series), QStringLiteral("(A)")};
    case HistoricalQuantity::Power:
        if (count == 1)
            return {LoadResString(kInstantPower), QStringLiteral("(kW)")};
        if (series == 0)
            return {LoadResString(kActivePower), QStringLiteral("(kW)")};
        if (series == 1)
            return {LoadResString(kReactivePower), QStringLiteral("(kvar)")};
        return {LoadResString(kApparentPower), QStringLiteral("(kVA)"), CPlotrix::kRightAxis};
    default:
        return {};
    }
}

struct SeriesRange {
    double top = 0;
    double bottom = 0;
};

// A historical series' own range with a margin; the apparent power on the
// right axis is lifted by one so that its line never lies on the top.
SeriesRange HistoricalRange(std::span<const double> series, bool lifted)
{
    const double lift = lifted ? 1.0 : 0.0;
    const double mx = GetScaleLimit(int(ScaleLimit::Maximum), 0.0, false, series) + lift;
    const double mn = GetScaleLimit(int(ScaleLimit::Minimum), kNoMinimum, false, series);
    // The margin is a fifth of the span but at least 0.1, so that a flat series still gets an axis
    // with some height. Values from 100 to 200 give a margin of 20, and 220 and 80 go on to be
    // rounded. A minimum of zero or less is kept without a margin, and a maximum of zero or less
    // gives the fixed top of 100.
    const double margin = std::max(kHistoricalMargin * (mx - mn), kMinHistoricalMargin);
    SeriesRange range;
    range.top = mx > 0 ? RoundValue(mx + margin, 0, kRoundUpDigit) : kEmptyHistoricalMax;
    range.bottom = mn > 0 ? RoundValue(mn - margin, 0, kFloorDigit) : mn;
    return range;
}

// The label setter names no row, so each row has to be selected before its label is set.
void SetRowLabels(CPlotrix& chart, int rows, const std::function<QString(int)>& label)
{
    for (int r = 0; r < rows; ++r) {
        chart.SetRow(r);
        chart.SetRowLabel(label(r));
    }
}

void SetSlotLabels(CPlotrix& chart, int rows, int timeUnit)
{
    // With hourly slots each row carries its hour. With half hours only the even rows do: row 4
    // reads "2", and row 5, which is half past two, stays blank so that the labels do not crowd.
    SetRowLabels(chart, rows, [timeUnit](int r) {
        if (timeUnit == TimeUnit::Hour)
            return QString::number(r);
        return r % 2 == 0 ? QString::number(r / 2) : QString();
    });
}

void SetColumnStyle(CPlotrix& chart, int column, int type, int axis, int marker, unsigned colour, const QString& title)
{
    // Must come first, because the setters below act on the selected column. The column stays
    // selected afterwards, which BuildEnergy makes use of.
    chart.SetColumn(column);
    chart.SetColumnType(type);
    chart.SetColumnAxis(axis);
    chart.SetColumnMarker(marker);
    chart.SetColumnColor(colour);
    chart.SetColumnTitle(title);
}

// An axis that repeats another's scale under its own title.
void SetAxisScale(CPlotrix& chart, int axis, const QString& title, const AxisScale& scale)
{
    // Unlike SetScale this leaves the option view alone, so a repeated scale is not reported as
    // one of its own.
    chart.SetAxis(axis);
    chart.SetAxisTitle(title);
    chart.SetAxisMax(scale.max);
    chart.SetAxisMin(scale.min);
    chart.SetAxisInterval(scale.interval);
}

// A red flat line at a limit (a target, a set value) over every row.
void SetLimitLine(CPlotrix& chart, int column, const QString& name, double value, int rows)
{
    // The line has no marker, and its colour is fixed instead of coming from the slot. A value of
    // 0 is drawn too, as a line at zero.
    SetColumnStyle(chart, column, CPlotrix::kLineType, CPlotrix::kLeftAxis, 0, CDbChartBuilder::kLimitLineColour,
                   LegendText(name, value));
    for (int r = 0; r < rows; ++r)
        chart.SetData1(column, r, value);
}

} // namespace

// What one call of Build passes to its helpers. It holds references to the caller's objects and
// must not outlive that call; only the view is its own, and Build returns it.
struct CDbChartBuilder::Context {
    CPlotrix& chart;
    const DbGraphSpec& spec;
    const GraphSlot& slot;
    const DbGraphData& data;
    DbOptionView view;
    int scaleCount = GraphSlot::kDefaultScaleCount;
};

CDbChartBuilder::CDbChartBuilder(const CGraphConfig& config, int graphCount, bool enlarged)
    : m_config(config)
    , m_graphCount(graphCount)
    , m_enlarged(enlarged)
{
}

DbOptionView CDbChartBuilder::Build(CPlotrix& chart, const DbGraphSpec& spec, const GraphSlot& slot,
                                    const DbGraphData& data) const
{
    // The scale count is taken from the slot once and used for every axis, so that the left and
    // right axes are divided alike.
    Context c{chart, spec, slot, data, {}, SlotScaleCount(slot)};
    c.view.scaleCount = c.scaleCount;
    chart.SetComment(QString());
    chart.SetComment(Comment(spec, data));
    SetTitleFont(chart);
    chart.SetTitle(Title(spec, data));
    switch (spec.kind) {
    case GraphKind::Daily:
    case GraphKind::Monthly:
        BuildEnergy(c);
        break;
    case GraphKind::Demand:
        BuildDemand(c);
        break;
    case GraphKind::Historical:
        BuildHistorical(c);
        break;
    case GraphKind::PowerFactor:
        BuildPowerFactor(c);
        break;
    // An unknown kind draws no series: the chart gets its comment, an empty title and the fonts,
    // and keeps the columns it had.
    default:
        break;
    }
    // Has to follow the builders, because it goes through the columns that they have created.
    SetFonts(chart);
    chart.Repaint();
    return c.view;
}

// The date comes from the data and not from the request. A monthly title shows only the year and
// month of the first day, and a demand title shows the time of the last reading and the time that
// the forecast is for.
QString CDbChartBuilder::Title(const DbGraphSpec& spec, const DbGraphData& data)
{
    const QDate day = data.firstDate.date();
    switch (spec.kind) {
    case GraphKind::Daily:
        return LoadResString(kDailyTitle) + QStringLiteral(" - ") + DayText(day);
    case GraphKind::Monthly:
        return LoadResString(kMonthlyTitle) + QStringLiteral(" - ")
               + (EnglishTexts() ? QLocale(QLocale::English).toString(day, QStringLiteral("MMMM, yyyy"))
                                 : day.toString(QStringLiteral("yyyy/MM")));
    case GraphKind::Demand: {
        const QDateTime latest = data.demand.lastReading;
        const QLocale english(QLocale::English);
        // The word for "now" stands before the date in English and after it in Japanese. The space
        // that ends both date formats separates the time from the label that follows.
        const QString now =
            EnglishTexts() ? LoadResString(kNowLabel) + english.toString(latest, QStringLiteral("MMMM dd, yyyy HH:mm "))
                           : latest.toString(QStringLiteral("yyyy/MM/dd HH:mm ")) + LoadResString(kNowLabel);
        return LoadResString(kDemandTitle) + QStringLiteral(" - ") + now + LoadResString(kForecastLabel)
               + data.demand.forecastTime.toString(QStringLiteral("HH:mm"));
    }
    case GraphKind::Historical:
        return LoadResString(kHistoricalTitle) + QStringLiteral(" - ") + DayText(day);
    case GraphKind::PowerFactor:
        return LoadResString(kPowerFactorTitle) + QStringLiteral(" - ") + DayText(day);
    default:
        return {};
    }
}

QString CDbChartBuilder::NumberLine(const DbGraphSpec& spec, const DbGraphData& data) const
{
    // A terminal number holds the unit in its hundreds and the station in the rest: 205 is unit 2
    // of station 5 and reads "5(2)", or "5(2-CH1)" when it shows channel 1 of a pulse or analog
    // unit. Unit 0 is the station itself, marked "(M)" for a QZ5P to tell it from its units.
    const int station = spec.number % StationTable::kStationsPerUnit;
    const int unit = spec.number / StationTable::kStationsPerUnit;
    if (unit == 0) {
        const bool qz5p = StationTable::IsIndex(spec.number)
                          && m_config.m_terminals[size_t(spec.number)].m_type == StationType::QZ5P;
        return qz5p ? QStringLiteral(" %1(M)\n").arg(station) : QStringLiteral(" %1\n").arg(station);
    }
    const bool channelled = (data.unitKind == UnitKind::Pulse && spec.item == GraphItem::CountValue)
                            || (data.unitKind == UnitKind::Analog && spec.item == GraphItem::DigitalValue);
    if (channelled)
        return QStringLiteral(" %1(%2-CH%3)\n").arg(station).arg(unit).arg(data.channel);
    return QStringLiteral(" %1(%2)\n").arg(station).arg(unit);
}

// Two lines, the number and the display name, and a third one only when the group has more members
// than the chart can hold, so that the reader knows the stack is incomplete.
QString CDbChartBuilder::Comment(const DbGraphSpec& spec, const DbGraphData& data) const
{
    const QString name = GraphDisplayName(m_config, spec.isGroup, spec.number);
    QString comment;
    if (spec.isGroup)
        comment = LoadResString(kGroupLabel) + QStringLiteral(": %1\n").arg(spec.number);
    else
        comment = LoadResString(kStationsLabel) + QLatin1Char(':') + NumberLine(spec, data);
    comment += LoadResString(kCommentLabel) + QStringLiteral(": ") + name;
    if (data.membersLeftOut > 0)
        comment += QLatin1Char('\n') + LoadResString(kMembersLeftOut).arg(data.membersLeftOut);
    return comment;
}

// Groups are numbered from 1 but stored from 0, so group 1 reads entry 0. A number outside the
// configuration gives 0, which BuildDemand treats as having no target when it picks the scale.
double CDbChartBuilder::Target(const DbGraphSpec& spec) const
{
    if (spec.isGroup) {
        const int index = spec.number - 1;
        return index >= 0 && index < int(m_config.m_groups.size()) ? m_config.m_groups[size_t(index)].m_demandLimit
                                                                     : 0.0;
    }
    return StationTable::IsIndex(spec.number) ? m_config.m_terminals[size_t(spec.number)].m_demandLimit : 0.0;
}

void CDbChartBuilder::FillColumn(CPlotrix& chart, int column, std::span<const double> values, int rows) const
{
    // Rows past the end of the values are written as missing, not skipped, so that nothing set in
    // them earlier stays on the chart.
    for (int r = 0; r < rows; ++r)
        chart.SetData1(column, r, r < int(values.size()) ? values[size_t(r)] : kMissingValue);
}

void CDbChartBuilder::SetScale(Context& c, int axis, int column, double autoMax, double autoMin,
                               double fallbackMin) const
{
    // The column is the option column, not the axis: it selects the user's settings in the slot
    // and the place in the view where the limits in use are reported. The two limits are stored
    // after UserScale has decided, so the view shows what the axis really has.
    const AxisScale scale = UserScale(c.slot, column, autoMax, autoMin, fallbackMin, c.scaleCount);
    c.chart.SetAxis(axis);
    c.chart.SetAxisMax(scale.max);
    c.chart.SetAxisMin(scale.min);
    c.chart.SetAxisInterval(scale.interval);
    c.view.maxUsed[size_t(column)] = scale.max;
    c.view.minUsed[size_t(column)] = scale.min;
}

// Daily and monthly energy: interval values as bars on the left axis, their
// running total as a line on the right one, a group's members stacked on
// the bars.
void CDbChartBuilder::BuildEnergy(Context& c) const
{
    CPlotrix& chart = c.chart;
    const DbGraphData& data = c.data;
    const bool monthly = c.spec.kind == GraphKind::Monthly;
    const bool digital = c.spec.item == GraphItem::DigitalValue;
    const int rows = data.rows;
    const int members = int(data.members.size());
    const std::span<const double> values = data.series[0];
    const std::span<const double> totals = data.series[1];

    // Column 0 holds the interval values, column 1 the running total, and the members follow from
    // column 2: a group of five needs seven columns.
    chart.SetColumnCount(members + 2);
    chart.SetRowCount(rows);
    // The scale labels of the right axis; its grid would cross the left one's.
    chart.SetAxis(CPlotrix::kRightAxis);
    chart.SetAxisDisp(CPlotrix::kShowLabels);

    const QString unit = EnergyUnit(c.spec.item);
    const QString name = digital ? LoadResString(kDigitalValue) : LoadResString(monthly ? kDayEnergy : kIntervalEnergy);
    const QString shownUnit = digital ? QString() : unit;
    const double last = monthly && !digital ? GetLastValidValue(values, false) : GetLastValidValue(values, digital);
    SetColumnStyle(chart, 0, CPlotrix::kBarType, CPlotrix::kLeftAxis, 1, c.slot.colours[0], LegendText(name, last));
    c.view.penShown[0] = !c.spec.isGroup;
    c.view.editsShown[0] = true;
    c.view.headingShown[0] = true;
    c.view.headings[0] = name + shownUnit;

    chart.SetAxis(CPlotrix::kLeftAxis);
    chart.SetAxisTitle(name + shownUnit);
    const double autoMin = GetScaleLimit(int(ScaleLimit::Minimum), 0.0, digital, values);
    SetScale(c, CPlotrix::kLeftAxis, 0, RoundedUpMaximum(values), autoMin, 0.0);
    FillColumn(chart, 0, values, rows);

    if (digital) {
        // Converted values are levels, not amounts, so they are drawn as a line and have no
        // running total. This call changes column 0, which is still selected because nothing since
        // SetColumnStyle has selected another.
        chart.SetColumnType(CPlotrix::kLineType);
        chart.SetColumnCount(1);
        // The right axis gets the scale of the left one, from the same arguments, and its labels
        // are then switched off.
        SetAxisScale(chart, CPlotrix::kRightAxis, QString(),
                     UserScale(c.slot, 0, RoundedUpMaximum(values), autoMin, 0.0, c.scaleCount));
        chart.SetAxisDisp(0);
        c.view.penShown[1] = false;
    } else {
        const QString totalName = LoadResString(kRunningTotal);
        // The total needs an axis of its own because it outgrows the intervals: 24 hourly values
        // of 10 add up to 240, beside which the bars would be flat.
        SetColumnStyle(chart, 1, CPlotrix::kLineType, CPlotrix::kRightAxis, 1, c.slot.colours[1],
                       LegendText(totalName, GetLastValidValue(totals, false)));
        c.view.editsShown[1] = true;
        c.view.headingShown[1] = true;
        c.view.headings[1] = totalName + unit;
        chart.SetAxis(CPlotrix::kRightAxis);
        chart.SetAxisTitle(totalName + unit);
        SetScale(c, CPlotrix::kRightAxis, 1, RoundedUpMaximum(totals), 0.0, 0.0);
        FillColumn(chart, 1, totals, rows);
        BuildEnergyMembers(c);
    }

    chart.SetAxis(CPlotrix::kXAxis);
    if (monthly) {
        chart.SetAxisTitle(LoadResString(kDaysAxis));
        const QDate first = data.firstDate.date();
        // The day is found by counting on from the first date, so a period that begins on 30
        // January is labelled 30, 31, 1, 2. Numbering the rows from 1 would be right only for a
        // period that starts on the first of a month.
        SetRowLabels(chart, rows, [first](int r) { return QString::number(first.addDays(r).day()); });
    } else {
        chart.SetAxisTitle(LoadResString(kHoursAxis));
        SetSlotLabels(chart, rows, c.spec.timeUnit);
    }
    c.view.timeUnitShown = !monthly;
}

void CDbChartBuilder::BuildEnergyMembers(Context& c) const
{
    // Members beyond the chart's limit are not drawn. The colours start again from the first when
    // there are more members than colours, and the legend shows the station with two digits, "05"
    // for station 5.
    const int members = std::min(int(c.data.members.size()), kMaxChartMembers);
    for (int m = 0; m < members; ++m) {
        const GroupMemberSeries& member = c.data.members[size_t(m)];
        const int column = m + 2;
        SetColumnStyle(c.chart, column, CPlotrix::kStackedType, CPlotrix::kLeftAxis, 0,
                       kGroupMemberColours[size_t(m) % kGroupMemberColours.size()],
                       QStringLiteral("%1").arg(member.station, 2, 10, QLatin1Char('0')));
        FillColumn(c.chart, column, member.values, c.data.rows);
    }
}

void CDbChartBuilder::BuildDemand(Context& c) const
{
    CPlotrix& chart = c.chart;
    const DbGraphData& data = c.data;
    const std::span<const double> measured = data.series[0];
    const std::span<const double> predicted = data.series[1];
    const int rows = kDemandPoints;
    // Measured demand, predicted demand and the line of the target.
    chart.SetColumnCount(3);
    chart.SetRowCount(rows);
    chart.SetAxis(CPlotrix::kRightAxis);
    chart.SetAxisDisp(CPlotrix::kShowLabels);

    const double target = Target(c.spec);
    const QString kw = QStringLiteral("(kW)");
    const QString measuredName = LoadResString(kMeasuredDemand);
    SetColumnStyle(chart, 0, CPlotrix::kLineType, CPlotrix::kLeftAxis, 1, c.slot.colours[0],
                   LegendText(measuredName, GetLastValidValue(measured, false)));
    c.view.editsShown[0] = true;
    c.view.headingShown[0] = true;
    c.view.headings[0] = measuredName + kw;

    const double lastPredicted = GetLastValidValue(predicted, false);
    // The scale has to show the target as well as the curve. With a target of 500 and a last
    // prediction of 400 the base is 500 and the top 600 before rounding; without a target it is
    // 400 and 480. A result of zero or less falls back to 1000, so that the axis keeps a height.
    const double base = target > 0 ? std::max(target, lastPredicted) : lastPredicted;
    double autoMax = RoundValue(base * kAutoMaxFactor, 0, kRoundUpDigit);
    if (autoMax <= 0)
        autoMax = kEmptyDemandMax;
    // The prediction for the end of the window must fit under the top too. The entry is read
    // without a check, so the series must reach to kDemandWindowMinutes, that is, hold one value
    // more than the window has minutes.
    autoMax = std::max(autoMax, predicted[size_t(kLastDemandMinute)]);
    chart.SetAxis(CPlotrix::kLeftAxis);
    chart.SetAxisTitle(measuredName + kw);
    SetScale(c, CPlotrix::kLeftAxis, 0, autoMax, 0.0, 0.0);
    FillColumn(chart, 0, measured, rows);

    const QString predictedName = LoadResString(kPredictedDemand);
    SetColumnStyle(chart, 1, CPlotrix::kLineType, CPlotrix::kLeftAxis, 1, c.slot.colours[1],
                   LegendText(predictedName, lastPredicted));
    // Only the heading is shown here, without edit fields: both curves lie on the left axis and
    // share the scale of option column 0.
    c.view.headingShown[1] = true;
    c.view.headings[1] = predictedName + kw;
    // The right axis repeats the left scale under the name of the prediction. The arguments must
    // stay the same as those of SetScale above, or the predicted curve would be read against wrong
    // numbers.
    SetAxisScale(chart, CPlotrix::kRightAxis, predictedName + kw,
                 UserScale(c.slot, 0, autoMax, 0.0, 0.0, c.scaleCount));
    FillColumn(chart, 1, predicted, rows);
    SetLimitLine(chart, 2, LoadResString(kTargetValue), target, rows);

    chart.SetAxis(CPlotrix::kXAxis);
    chart.SetAxisTitle(LoadResString(kMinutesAxis));
    const int startMinute = data.firstDate.time().minute();
    // The minutes count on from the start of the window and do not wrap at the hour: a start at 30
    // gives 30, 31 and so on, and 59 is followed by 60.
    SetRowLabels(chart, rows, [startMinute](int r) { return QString::number(startMinute + r); });
}

void CDbChartBuilder::BuildHistorical(Context& c) const
{
    CPlotrix& chart = c.chart;
    const DbGraphData& data = c.data;
    const int count = data.seriesCount;
    const int rows = data.rows;
    const int quantity = c.spec.item;
    // A group has no wiring of its own, so it keeps these defaults when the phase names are
    // chosen.
    int stationType = 0;
    int lineType = LineType::kDefault;
    if (!c.spec.isGroup && StationTable::IsIndex(c.spec.number)) {
        stationType = m_config.m_terminals[size_t(c.spec.number)].m_type;
        lineType = m_config.m_terminals[size_t(c.spec.number)].m_lineType;
    }
    // One column is kept even when there is no series at all.
    chart.SetColumnCount(std::max(count, 1));
    chart.SetRowCount(rows);
    chart.SetAxis(CPlotrix::kRightAxis);
    chart.SetAxisDisp(CPlotrix::kShowLabels);

    const bool threePowers = quantity == HistoricalQuantity::Power && count == 3;
    // Start values for gathering the range of the left axis: any series raises the top from 0 or
    // lowers the bottom from kNoMinimum.
    double leftTop = 0;
    double leftBottom = kNoMinimum;
    SeriesRange rightRange;
    QString rightTitle;
    for (int j = 0; j < count; ++j) {
        const std::span<const double> series = data.series[size_t(j)];
        const SeriesName name = HistoricalName(quantity, stationType, lineType, j, count);
        const bool right = name.axis == CPlotrix::kRightAxis;
        SetColumnStyle(chart, j, CPlotrix::kLineType, name.axis, 1, c.slot.colours[size_t(j)],
                       LegendText(name.name, GetLastValidValue(series, false)));
        FillColumn(chart, j, series, rows);
        const SeriesRange range = HistoricalRange(series, right);
        if (right) {
            rightRange = range;
            rightTitle = name.name + name.unit;
        } else {
            // Series on the left axis share one range that covers them all: 80 to 220 and 10 to
            // 150 together give 10 to 220. The series on the right keeps its own range.
            leftTop = std::max(leftTop, range.top);
            leftBottom = std::min(leftBottom, range.bottom);
        }
        c.view.penShown[size_t(j)] = true;
        c.view.headingShown[size_t(j)] = true;
        c.view.headings[size_t(j)] = name.name + name.unit;
        // Edit fields belong to a scale, not to a series. The first series stands for the shared
        // left axis, so of three voltages only the first has them, while the apparent power has
        // its own for the right axis.
        c.view.editsShown[size_t(j)] = j == 0 || right;
    }
    // Option columns without a series must not offer a pen.
    for (int j = count; j < GraphSlot::kOptionColumns; ++j)
        c.view.penShown[size_t(j)] = false;

    QString leftTitle;
    if (quantity == HistoricalQuantity::Power && count > 0) {
        // The left axis carries active and reactive power together, so its title names both with
        // their units.
        leftTitle = c.view.headings[0];
        if (threePowers)
            leftTitle += QStringLiteral(", ") + LoadResString(kReactivePower) + QStringLiteral("(kvar)");
    } else if (quantity == HistoricalQuantity::Current) {
        leftTitle = LoadResString(kCurrent) + QStringLiteral("(A)");
    } else if (quantity == HistoricalQuantity::Voltage) {
        leftTitle = LoadResString(kVoltage) + QStringLiteral("(V)");
    }
    // Without any series the start value is still there and would become the bottom of the axis.
    if (leftBottom == kNoMinimum)
        leftBottom = 0;
    const double autoMax = leftTop > 0 ? leftTop : kEmptyHistoricalMax;
    // The automatic bottom does not go below zero: a gathered bottom of -5 becomes 0. The same
    // number also serves as the fallback minimum.
    const double autoMin = std::max(leftBottom, 0.0);
    chart.SetAxis(CPlotrix::kLeftAxis);
    chart.SetAxisTitle(leftTitle);
    SetScale(c, CPlotrix::kLeftAxis, 0, autoMax, autoMin, autoMin);

    if (threePowers) {
        chart.SetAxis(CPlotrix::kRightAxis);
        chart.SetAxisTitle(rightTitle);
        // Option column 2 is the column of the apparent power, the third series, so its limits
        // appear beside its own heading. rightRange has been filled by then, because three powers
        // always include that series.
        SetScale(c, CPlotrix::kRightAxis, 2, rightRange.top, rightRange.bottom, rightRange.bottom);
    } else {
        // With nothing on the right axis it repeats the left scale and has no title.
        SetAxisScale(chart, CPlotrix::kRightAxis, QString(),
                     UserScale(c.slot, 0, autoMax, autoMin, autoMin, c.scaleCount));
    }

    chart.SetAxis(CPlotrix::kXAxis);
    chart.SetAxisTitle(LoadResString(kHistoricalAxis));
    SetSlotLabels(chart, rows, c.spec.timeUnit);
    c.view.timeUnitShown = true;
}

void CDbChartBuilder::BuildPowerFactor(Context& c) const
{
    CPlotrix& chart = c.chart;
    const DbGraphData& data = c.data;
    const int rows = data.rows;
    const std::span<const double> values = data.series[0];
    // Only a single terminal has a set value; a group gets 0, and its limit line lies at zero.
    const double setValue = !c.spec.isGroup && StationTable::IsIndex(c.spec.number)
                                ? m_config.m_terminals[size_t(c.spec.number)].m_pfLimit
                                : 0.0;
    chart.SetColumnCount(2);
    chart.SetRowCount(rows);
    chart.SetAxis(CPlotrix::kRightAxis);
    chart.SetAxisDisp(CPlotrix::kShowLabels);

    const QString name = LoadResString(kPowerFactor);
    SetColumnStyle(chart, 0, CPlotrix::kLineType, CPlotrix::kLeftAxis, 1, c.slot.colours[0],
                   LegendText(name, GetLastValidValue(values, false)));
    c.view.editsShown[0] = true;
    c.view.headingShown[0] = true;
    c.view.headings[0] = name;
    // Column 1 is the limit line, whose colour is fixed, so there is no pen to choose.
    c.view.penShown[1] = false;

    // The top is always 1. The bottom is 0 unless the set value is negative: with -0.85 the axis
    // begins at -0.85, so that the limit line stays inside the chart.
    const double autoMin = setValue < 0 ? setValue : 0.0;
    chart.SetAxis(CPlotrix::kLeftAxis);
    chart.SetAxisTitle(name);
    SetScale(c, CPlotrix::kLeftAxis, 0, kPowerFactorMax, autoMin, autoMin);
    FillColumn(chart, 0, values, rows);

    SetLimitLine(chart, 1, LoadResString(kSetValue), setValue, rows);

    chart.SetAxis(CPlotrix::kXAxis);
    chart.SetAxisTitle(LoadResString(kHoursAxis));
    SetSlotLabels(chart, rows, c.spec.timeUnit);
    c.view.timeUnitShown = true;
}

void CDbChartBuilder::SetTitleFont(CPlotrix& chart) const
{
    // The font is read, changed and set back, so that properties not named here keep their values.
    // The comment gets the same font as the title. Sizes fall from 11 points in the large layout
    // to 9 for up to four graphs and 8 for more.
    CPlotrixFont font = chart.GetTitleFont();
    font.SetName(QString::fromLatin1(kTitleFontName));
    font.SetSize(IsLargeLayout() ? kLargeTitlePoints : m_graphCount <= kGridLimit ? kMediumTitlePoints
                                                                                  : kSmallTitlePoints);
    chart.SetTitleFont(font);
    chart.SetCommentFont(font);
}

void CDbChartBuilder::SetFonts(CPlotrix& chart) const
{
    const double points = IsLargeLayout() ? kLargeFontPoints
                          : m_graphCount <= kGridLimit ? kMediumFontPoints
                                                       : kSmallFontPoints;
    // Bold is used only when the chart is the only graph. It is set to false explicitly otherwise,
    // because a font read from the chart may still be bold from before.
    const bool bold = m_graphCount == 1;
    const int columns = chart.GetColumnCount();
    for (int column = 0; column < columns; ++column) {
        chart.SetColumn(column);
        CPlotrixFont font = chart.GetColumnFont();
        font.SetSize(points);
        font.SetBold(bold);
        chart.SetColumnFont(font);
        chart.SetColumnFontColor(0);
    }
    for (int axis : {CPlotrix::kXAxis, CPlotrix::kLeftAxis, CPlotrix::kRightAxis}) {
        chart.SetAxis(axis);
        CPlotrixFont label = chart.GetAxisLabelFont();
        // Only the labels of the axes are given a font name; the axis titles and the legend keep
        // theirs and change in size and weight.
        label.SetName(QString::fromLatin1(kAxisLabelFontName));
        label.SetSize(points);
        label.SetBold(bold);
        chart.SetAxisLabelFont(label);
        CPlotrixFont title = chart.GetAxisTitleFont();
        title.SetSize(points);
        title.SetBold(bold);
        chart.SetAxisTitleFont(title);
    }
}
