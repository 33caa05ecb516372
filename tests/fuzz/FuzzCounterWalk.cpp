// The counter walk over a use it knows. Each input makes a meter of a model
// the program knows (or one that a log names no model of) run loads within
// its rating, read at intervals from a second to eight days, and meet what
// befalls a counter: wraps at its top, resets, presets that no load could
// make, false readings after a power failure, rows that hold no reading.
// The walk's total over the readings as a consumer gets them must be the
// use the loads really made, but for what no reading can tell:
// - the step over which a counter was reset or preset is lost, and so are
//   the low readings after a drop up to the first that rises; where that
//   one is back at the level the drop came from, they read as false
//   readings, and the use between counts from that level;
// - a wrap counts whole, but for the last digit past the top, where the
//   step before it measured the use that made it (kUseFactor times its
//   rate and the tolerance digits); any other wrap may read as a reset;
// - a drop may read as a wrap only where the meter's rating and the use
//   measured around it (kUseFactor times the fastest step beside it, up to
//   the drops before and after) could have made the increase across the
//   top; false readings that no wrap could make lose nothing;
// - each reading rounds to its last digit.
// The rule's tolerances are its own documented constants; each model's top
// and rating are stated here on their own, so that a wrong one in the rule
// fails. Besides: no step counts a value that is no reading, nor the step
// after it; the days' uses add up to the whole; and a walk from where
// CCounterWalk::ContextStart says judges every later step as the walk from
// the first reading.

#include "FuzzInput.h"

#include "graphs/data/CCounterRule.h"
#include "graphs/data/CCounterWalk.h"
#include "graphs/data/GraphCodes.h"
#include "model/CodeSpaces.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <optional>
#include <vector>

namespace {

constexpr std::size_t kMaxReadings = 400;
constexpr double kSecondsPerDay = 86400;
constexpr double kSecondsPerHour = 3600;
// The days a walk by day covers at most: beyond, the days' check is left out.
constexpr double kMostDays = 800;
// No step of plain use runs the counter across more than this share of its
// range: a rise across nearly all of it is a preset, and more than all of
// it shows as less.
constexpr double kMostOfRange = 0.8;

// Each model's counters as its settings and rating plate give them: the top
// and last digit of its energies, the top of its count, the power of three
// phases at its largest primary current and voltage, and its fastest count
// input. A QZ6D and a QZ9H count nothing; a count logged for one reads as a
// QZ6C's.
struct Model {
    int type;
    double energyTop;
    double energyDigit;
    double countTop;
    double kilowatts;
    double pulsesPerSecond;
};

constexpr double ThreePhaseKilowatts(double volts, double amperes)
{
    return 1.7320508075688772 * volts * amperes / 1000;
}

// The 400 V input through a VT of ratio 99.99, 4000 A through a 5 A CT; a
// QZ6D takes no VT and at most 950 A.
constexpr double kPlantKw = ThreePhaseKilowatts(400 * 99.99, 4000);
constexpr Model kModels[] = {
    {StationType::QZ6C, 9999999.99, 0.01, 999999, kPlantKw, 2000},
    {StationType::QZ6CPulse, 9999999.99, 0.01, 999999, kPlantKw, 2000},
    {StationType::QZ6D, 99999.9, 0.1, 999999, ThreePhaseKilowatts(400, 950), 2000},
    {StationType::QZ9H, 9999999.99, 0.01, 999999, kPlantKw, 2000},
    {StationType::QZ2E, 9999999.99, 0.01, 99999999, kPlantKw, 2000},
    {StationType::QZ3T, 9999999.99, 0.01, 999999, kPlantKw, 2000},
    {StationType::QZ5P, 9999999.99, 0.01, 999999, kPlantKw, 50000},
};
static_assert(std::size(kModels) == StationType::kCount, "every model the program knows");

// A counter as a meter runs it: what it shows at most, its last digit, and
// the most it counts a second at its rating.
struct Counter {
    double top;
    double digit;
    double perSecond;
};

Counter EnergyOf(const Model& model)
{
    return {model.energyTop, model.energyDigit, model.kilowatts / kSecondsPerHour};
}

Counter CountOf(const Model& model)
{
    return {model.countTop, 1, model.pulsesPerSecond};
}

// A meter's counter and the rule a consumer reads it by, with what that
// rule may know of it: its own model's rating, or for a log that names no
// model the fastest of any; the tolerance digits of the coarsest last digit
// it may read; and below which value a drop may be a reset at one range and
// a wrap at another, so is never a wrap.
struct Case {
    CCounterRule rule;
    Counter counter;
    double ratedPerSecond;
    double tolerance;
    double sharedUpTo;
};

Case ModelCase(const Model& model, bool count)
{
    const Counter counter = count ? CountOf(model) : EnergyOf(model);
    return {CCounterRule::ForTerminal(model.type, count ? GraphItem::CountValue : GraphItem::ActiveEnergy), counter,
            counter.perSecond, CCounterRule::kToleranceDigits * counter.digit, -1};
}

// A log that names no model, of a meter of any model.
Case AnyModelCase(const Model& model, bool count)
{
    double fastest = 0;
    double coarsest = 0;
    double smallest = HUGE_VAL;
    for (const Model& each : kModels) {
        const Counter counter = count ? CountOf(each) : EnergyOf(each);
        fastest = std::max(fastest, counter.perSecond);
        coarsest = std::max(coarsest, counter.digit);
        smallest = std::min(smallest, counter.top);
    }
    return {count ? CCounterRule::ForAnyCount() : CCounterRule::ForAnyEnergy(),
            count ? CountOf(model) : EnergyOf(model), fastest, CCounterRule::kToleranceDigits * coarsest, smallest};
}

// A log of no model, or of a station type the program does not know (a
// corrupt setting), which reads as one.
Case CaseOf(FuzzInput& in)
{
    const int choice = in.Byte() % 16;
    if (choice < 14)
        return ModelCase(kModels[choice % StationType::kCount], choice >= StationType::kCount);
    const int model = in.Byte();
    const bool count = choice == 15;
    Case c = AnyModelCase(kModels[model % StationType::kCount], count);
    if (model / StationType::kCount % 2)
        c.rule = CCounterRule::ForTerminal(StationType::kCount + model % 3,
                                           count ? GraphItem::CountValue : GraphItem::ActiveEnergy);
    return c;
}

// The most the rule lets a meter count over `elapsed` seconds: its rating
// with the overload, over the step and a reading's age, and the tolerance.
double MostCounted(const Case& c, double elapsed)
{
    return CCounterRule::kOverload * c.ratedPerSecond * (std::max(elapsed, 0.0) + CCounterRule::kReadingAge)
           + c.tolerance;
}

// How a meter's reading came about, by the step into it.
enum class StepKind {
    Use,        // the load ran, across the top or not
    Reset,      // reset or preset down at the end of the step
    PresetUp,   // preset up by more than any load counts
    FalseStart, // a false reading after a power failure, below the last true one
    FalseHold,  // the same false reading again
    Return,     // the true reading again after false ones
};

// A reading of the meter, its counter in last digits.
struct Reading {
    double time;
    double shown;  // what the counter shows
    double used;   // the use since the meter started, in last digits
    StepKind kind;
};

// Makes a meter's use and its readings from the input: the loads, the
// intervals, the counter's wraps, resets, presets and false readings, and
// rows in between that hold no reading.
class Plant
{
public:
    Plant(const Case& c, FuzzInput& in);

    const std::vector<Reading>& Readings() const { return m_readings; }
    // Every row as logged: the meter's readings and those that hold none.
    const std::vector<CounterReading>& Logged() const { return m_logged; }

private:
    // The range in last digits: the top and the digit that passes it to 0.
    double Range() const { return std::round(m_case.counter.top / m_case.counter.digit) + 1; }
    double Interval();
    double Load();
    void Step(FuzzInput& in);
    void Run(double seconds);
    void Read(StepKind kind);
    void LogNonReading();
    // Whether the counter rose twice since it last dropped, so that the walk
    // counts from its last reading: a reset, preset or false reading now is
    // no part of an earlier one.
    bool Settled() const { return m_risesSinceDrop >= 2; }
    void Reset(bool down);
    void PresetUp();
    void FalseReadings();

    const Case& m_case;
    FuzzInput& m_in;
    std::vector<Reading> m_readings;
    std::vector<CounterReading> m_logged;
    double m_time = 0;
    double m_count = 0;  // the counter in last digits, finer than it shows
    double m_used = 0;
    double m_load = 0;   // last digits a second
    double m_interval = 0;
    int m_risesSinceDrop = 0;
};

Plant::Plant(const Case& c, FuzzInput& in)
    : m_case(c)
    , m_in(in)
{
    m_time = 1.7e9 + in.Word() * 60.0;
    switch (in.Byte() % 4) {
    case 0: m_count = 0; break;
    case 1: m_count = Range() * in.Share(); break;
    default: m_count = Range() * (1 - in.Share() / 64); break;  // near the top
    }
    m_count = std::min(m_count, Range() - 1);
    m_load = Load();
    m_interval = Interval();
    Read(StepKind::Use);
    while (!in.AtEnd() && m_readings.size() < kMaxReadings)
        Step(in);
}

double Plant::Interval()
{
    switch (m_in.Byte() % 12) {
    case 0: return 0;  // two records in one second
    case 1: return 1;
    case 2: return 10;
    case 3: return 60 * (1 + m_in.Byte() % 60);
    case 4: return kSecondsPerHour * (1 + m_in.Byte() % 24);
    case 5: return kSecondsPerDay * (1 + m_in.Byte() % 8);
    case 6: return 1 + m_in.Share() * 4 * kSecondsPerDay;
    case 7:
    case 8:
    case 9: return 1 + m_in.Byte() % 60;  // a line of a few meters
    default: return 600;
    }
}

double Plant::Load()
{
    const double rated = m_case.counter.perSecond / m_case.counter.digit;
    switch (m_in.Byte() % 6) {
    case 0: return 0;
    case 1: return rated;
    case 2: return rated * m_in.Share() / 100;
    default: return rated * m_in.Share();
    }
}

void Plant::Step(FuzzInput& in)
{
    const int what = in.Byte() % 16;
    if (what >= 10 && what <= 13 && Settled()) {
        switch (what) {
        case 10: return Reset(false);
        case 11: return Reset(true);
        case 12: return PresetUp();
        default: return FalseReadings();
        }
    }
    if (what == 14)
        return LogNonReading();
    if (what == 8)
        m_interval = Interval();
    else if (what == 9)
        m_load = Load();
    Run(what == 15 ? Interval() : m_interval);
    Read(StepKind::Use);
}

// A long gap runs the load for less than the whole range.
void Plant::Run(double seconds)
{
    const double use = std::min(m_load * seconds, kMostOfRange * Range());
    m_time += seconds;
    m_used += use;
    m_count += use;
    if (m_count >= Range())
        m_count -= Range();
}

void Plant::Read(StepKind kind)
{
    const double shown = std::floor(m_count);
    if (!m_readings.empty()) {
        const double before = m_readings.back().shown;
        if (shown < before)
            m_risesSinceDrop = 0;
        else if (shown > before)
            ++m_risesSinceDrop;
    }
    m_readings.push_back({m_time, shown, m_used, kind});
    m_logged.push_back({m_time, shown * m_case.counter.digit});
}

// A corrupt row or cell: a value above every top the rule reads, or no number, or a reading
// whose time does not read.
void Plant::LogNonReading()
{
    const Counter& counter = m_case.counter;
    const double top = m_case.rule.Top();  // of the largest range the rule reads
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    CounterReading row{m_time, kNaN};
    switch (m_in.Byte() % 5) {
    case 0: break;
    case 1: row.value = HUGE_VAL; break;
    case 2: row.value = top + counter.digit * (1 + m_in.Byte()); break;
    case 3: row.value = top * (2 + m_in.Share() * 100); break;
    default: row = {kNaN, std::floor(m_count) * counter.digit}; break;
    }
    m_logged.push_back(row);
}

// At the end of a step, to 0 or to a value below the last reading.
void Plant::Reset(bool down)
{
    const double last = m_readings.back().shown;
    Run(m_interval);
    m_count = down ? std::min(std::floor(last * m_in.Share()), last - 1) : 0;
    if (m_count < 0 || last < 1)
        m_count = 0;
    Read(last < 1 ? StepKind::Use : StepKind::Reset);
}

// Up from the last reading by more than the meter counts at its rating
// over the step, and within the range; a preset down where the range has
// no room for that.
void Plant::PresetUp()
{
    const double digit = m_case.counter.digit;
    const double last = m_readings.back().shown;
    const double seconds = m_interval;
    const double beyond = std::floor(MostCounted(m_case, seconds) * (1.05 + 8 * m_in.Share()) / digit) + 1;
    if (last + beyond >= Range())
        return Reset(true);
    Run(seconds);
    m_count = last + beyond;
    Read(StepKind::PresetUp);
}

// A few readings of 0, or of a value below the last true one, a short
// while apart, while the counter goes on counting; then its true reading.
void Plant::FalseReadings()
{
    const double last = m_readings.back().shown;
    if (last < 1) {
        Run(m_interval);
        return Read(StepKind::Use);
    }
    const double value = m_in.Byte() % 2 ? 0 : std::floor(last * m_in.Share());
    const int count = 1 + m_in.Byte() % 3;
    for (int i = 0; i < count && m_readings.size() + 1 < kMaxReadings; ++i) {
        Run(1 + m_in.Byte() % 120);
        m_readings.push_back({m_time, value, m_used, i == 0 ? StepKind::FalseStart : StepKind::FalseHold});
        m_logged.push_back({m_time, value * m_case.counter.digit});
    }
    m_risesSinceDrop = 0;
    Run(m_interval);
    Read(StepKind::Return);
}

// What the rules may lose of the known use and add to it, in last digits.
struct Allowance {
    double lost = 0;
    double added = 0;
    double rounding = 1;  // of the first and the last reading
};

// Judges, after the fact, each drop and each event of a meter's readings by
// what could be known of it.
class Judge
{
public:
    Judge(const Case& c, const std::vector<Reading>& readings)
        : m_case(c)
        , m_readings(readings)
    {
    }
    Allowance Allow() const;

private:
    double TopDigits() const { return std::round(m_case.counter.top / m_case.counter.digit); }
    double Range() const { return TopDigits() + 1; }
    bool Drops(std::size_t i) const { return m_readings[i].shown < m_readings[i - 1].shown; }
    bool Rises(std::size_t i) const { return m_readings[i].shown > m_readings[i - 1].shown; }
    double StepUse(std::size_t i) const { return m_readings[i].used - m_readings[i - 1].used; }
    double Seconds(std::size_t from, std::size_t to) const { return m_readings[to].time - m_readings[from].time; }
    // The use a wrap from reading `from` into reading j counts, in last
    // digits; none where the counter cannot wrap there.
    std::optional<double> Wrapped(std::size_t from, std::size_t j) const;
    bool WrapCounts(std::size_t from, std::size_t j) const;
    bool MayReadAsWrap(std::size_t from, std::size_t j) const;
    double FastestUseBeside(std::size_t from, std::size_t j) const;
    bool RisesSince(std::size_t i, int rises) const;
    double LostToTheRun(std::size_t from, std::size_t j) const;
    void AllowReset(std::size_t from, std::size_t j, Allowance& allowance) const;
    void AllowFalseReadings(std::size_t from, std::size_t j, Allowance& allowance) const;

    const Case& m_case;
    const std::vector<Reading>& m_readings;
};

std::optional<double> Judge::Wrapped(std::size_t from, std::size_t j) const
{
    const double digit = m_case.counter.digit;
    if (m_readings[from].shown * digit <= m_case.sharedUpTo + digit / 2)
        return std::nullopt;
    const double wrapped = m_readings[j].shown + TopDigits() - m_readings[from].shown;
    return wrapped >= 0 ? std::optional(wrapped) : std::nullopt;
}

// Whether the two steps up to reading i rose, with no drop between: the
// step into i then measures use beside whatever follows.
bool Judge::RisesSince(std::size_t i, int rises) const
{
    for (; i >= 1 && rises > 0; --i) {
        if (Drops(i))
            return false;
        if (Rises(i))
            --rises;
    }
    return rises == 0;
}

// The step just before the wrap, of plain use, rose on its own reading, and
// what it measured, its readings' rounding left out, could make the wrap's
// increase at kUseFactor times its rate over the wrap's time.
bool Judge::WrapCounts(std::size_t from, std::size_t j) const
{
    const std::optional<double> wrapped = Wrapped(from, j);
    if (!wrapped || from + 1 != j || from < 1 || m_readings[from].kind != StepKind::Use || !RisesSince(from, 2))
        return false;
    const double before = Seconds(from - 1, from);
    const double measured = m_readings[from].shown - m_readings[from - 1].shown - CCounterRule::kToleranceDigits;
    if (!(before > 0) || measured <= 0)
        return false;
    const double fits = CCounterRule::kUseFactor * measured / before * Seconds(from, j) + CCounterRule::kToleranceDigits;
    return *wrapped <= fits * (1 - 1e-9);
}

// The fastest step of plain use beside a drop, back to the drop before it
// and on to the drop after it: no span of use that the walk measures
// reaches across a drop, nor holds a preset or a false reading's return.
double Judge::FastestUseBeside(std::size_t from, std::size_t j) const
{
    double fastest = 0;
    const auto take = [&](std::size_t i) {
        const double seconds = Seconds(i - 1, i);
        if (m_readings[i].kind == StepKind::Use && seconds > 0)
            fastest = std::max(fastest, (m_readings[i].shown - m_readings[i - 1].shown) / seconds);
    };
    for (std::size_t i = from; i >= 1 && !Drops(i); --i)
        take(i);
    for (std::size_t i = j + 1; i < m_readings.size() && !Drops(i); ++i)
        take(i);
    return fastest;
}

// A drop the rating allows across the top, and the use beside it at
// kUseFactor times its fastest rate too.
bool Judge::MayReadAsWrap(std::size_t from, std::size_t j) const
{
    const std::optional<double> wrapped = Wrapped(from, j);
    if (!wrapped)
        return false;
    const double digit = m_case.counter.digit;
    const double seconds = Seconds(from, j);
    if (*wrapped * digit > MostCounted(m_case, seconds) * (1 + 1e-9))
        return false;
    const double fits = CCounterRule::kUseFactor * FastestUseBeside(from, j) * std::max(seconds, 0.0)
                        + m_case.tolerance / digit;
    return *wrapped <= fits * (1 + 1e-9) + 1e-6;
}

// What a drop read as a reset loses: the readings after it up to the first
// that rises are the run of low readings it starts. Where that one rises
// back to the level of the reading counted from, the run reads as false
// readings and the use between counts as the rise from that level, unless
// that rise looks like a preset across the range; else the run's steps are
// lost, and the rise that ends it counts whole where it rises from a true
// reading.
double Judge::LostToTheRun(std::size_t from, std::size_t j) const
{
    std::size_t rise = j + 1;
    while (rise < m_readings.size() && !Rises(rise))
        ++rise;
    if (rise >= m_readings.size())
        return m_readings.back().used - m_readings[from].used;
    const double level = m_readings[from].shown;
    const double back = m_readings[rise].shown - level;
    if (back >= 0 && back < kMostOfRange * Range())
        return m_readings[rise].used - m_readings[from].used - back;
    if (back >= 0)
        return m_readings[rise].used - m_readings[from].used;  // reads as a preset across the range
    const StepKind low = m_readings[rise - 1].kind;
    if (low == StepKind::FalseStart || low == StepKind::FalseHold)
        return m_readings[rise].used - m_readings[from].used;  // the rise counts from a false value, if at all
    return m_readings[rise - 1].used - m_readings[from].used;
}

// A reset or a preset down: its run is lost, and a drop that may read as a
// wrap may add the wrap.
void Judge::AllowReset(std::size_t from, std::size_t j, Allowance& allowance) const
{
    allowance.lost += LostToTheRun(from, j);
    allowance.rounding += 2;
    if (MayReadAsWrap(from, j))
        allowance.added += *Wrapped(from, j);
}

// False readings cost nothing where no wrap could make the drop to them
// and the counter came back above the last true reading without passing
// its top meanwhile, by less than a preset across the range. Elsewhere their steps are lost, and the drop
// may add up to a range.
void Judge::AllowFalseReadings(std::size_t from, std::size_t j, Allowance& allowance) const
{
    std::size_t back = j + 1;
    while (back < m_readings.size() && m_readings[back].kind == StepKind::FalseHold)
        ++back;
    allowance.rounding += 2;
    if (back >= m_readings.size()) {
        allowance.lost += m_readings.back().used - m_readings[from].used;
        return;
    }
    const double rise = m_readings[back].shown - m_readings[from].shown;
    const double used = m_readings[back].used - m_readings[from].used;
    const bool wrappedMeanwhile = used - rise > 1;
    if (!MayReadAsWrap(from, j) && !wrappedMeanwhile && rise < 0.85 * Range())
        return;
    allowance.lost += LostToTheRun(from, j);
    allowance.added += Range();
}

Allowance Judge::Allow() const
{
    Allowance allowance;
    std::size_t from = 0;  // the reading the walk counts from
    for (std::size_t j = 1; j < m_readings.size(); ++j) {
        switch (m_readings[j].kind) {
        case StepKind::Use:
            if (Drops(j)) {
                allowance.rounding += 1;  // the last digit past the top
                if (!WrapCounts(from, j))
                    allowance.lost += LostToTheRun(from, j);
            }
            break;
        case StepKind::Reset: AllowReset(from, j, allowance); break;
        case StepKind::PresetUp:
            allowance.lost += StepUse(j);
            allowance.rounding += 2;
            break;
        case StepKind::FalseStart: AllowFalseReadings(from, j, allowance); break;
        case StepKind::FalseHold:
        case StepKind::Return: break;
        }
        if (Rises(j) || Drops(j))
            from = j;
    }
    return allowance;
}

[[noreturn]] void Fail(const char* promise, std::size_t step, double use)
{
    std::fprintf(stderr, "step %zu: %s (use %.17g)\n", step, promise, use);
    std::abort();
}

// Each step of a walk over the rows as logged, non-readings among them.
void ExpectEveryStepAnAmount(const CCounterRule& rule, const std::vector<CounterReading>& logged)
{
    const double whole = rule.Top() + rule.Digit();
    CCounterWalk walk(rule, logged);
    bool afterNonReading = false;
    for (std::size_t j = 1; j < logged.size(); ++j) {
        const std::optional<double> use = walk.Next();
        if (use && !(std::isfinite(*use) && *use >= 0))
            Fail("a use that is no amount", j, *use);
        if (use && *use > whole)
            Fail("more than the whole range", j, *use);
        const bool nonReading = !rule.IsReading(logged[j].value);
        if (use && (nonReading || afterNonReading))
            Fail("a use at a value that is no reading", j, *use);
        afterNonReading = nonReading;
    }
}

std::vector<CounterReading> AsAConsumerGetsThem(const CCounterRule& rule, std::vector<CounterReading> readings)
{
    rule.KeepReadings(readings);
    std::stable_sort(readings.begin(), readings.end(),
                     [](const CounterReading& a, const CounterReading& b) { return a.time < b.time; });
    return readings;
}

std::vector<double> StepUses(const CCounterRule& rule, const std::vector<CounterReading>& readings)
{
    std::vector<double> uses(readings.size(), kMissingValue);
    CCounterWalk walk(rule, readings);
    for (std::size_t j = 1; j < readings.size(); ++j)
        uses[j] = walk.Next().value_or(kMissingValue);
    return uses;
}

// What the meter showed and used, and what the walk counted of each step,
// for a failure's report.
void PrintReadings(const Case& c, const std::vector<Reading>& known, const std::vector<CounterReading>& readings)
{
    static const char* const kKinds[] = {"use", "reset", "preset up", "false", "false again", "back"};
    const std::vector<double> uses = StepUses(c.rule, readings);
    for (std::size_t j = 0; j < known.size(); ++j)
        std::fprintf(stderr, "  %.0f s: %.17g shown, %.17g used (%s), the walk counts %.17g\n",
                     known[j].time - known.front().time, known[j].shown * c.counter.digit,
                     known[j].used * c.counter.digit, kKinds[int(known[j].kind)], j < uses.size() ? uses[j] : -2);
}

void ExpectTheKnownUse(const Case& c, const Plant& plant, const std::vector<CounterReading>& readings)
{
    const std::vector<Reading>& known = plant.Readings();
    const double measured = c.rule.IncreaseOver(CCounterRule::Range::Within(readings, 0, 0));
    const double total = measured == kMissingValue ? 0 : measured;
    const Allowance allowance = Judge(c, known).Allow();
    const double used = known.back().used - known.front().used;
    const double digit = c.counter.digit;
    const double least = (used - allowance.lost - allowance.rounding) * digit;
    const double most = (used + allowance.added + allowance.rounding) * digit;
    const double slack = 1e-9 * std::max({1.0, std::fabs(total), used * digit});
    if (total < least - slack || total > most + slack) {
        std::fprintf(stderr,
                     "the walk counts %.17g over %zu readings; the meter used %.17g, of which the rules may lose "
                     "%.17g and add %.17g, and the rounding %.17g\n",
                     total, known.size(), used * digit, allowance.lost * digit, allowance.added * digit,
                     allowance.rounding * digit);
        PrintReadings(c, known, readings);
        std::abort();
    }
}

bool Same(double a, double b)
{
    return a == b || std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

// The walk's days add up to the whole, and the walk goes on the same from
// wherever it may start.
void ExpectTheWalksOfAConsumer(const CCounterRule& rule, const std::vector<CounterReading>& readings)
{
    if (readings.empty())
        return;
    const double firstMidnight = std::floor(readings.front().time / kSecondsPerDay) * kSecondsPerDay;
    const double days = std::floor((readings.back().time - firstMidnight) / kSecondsPerDay) + 1;
    const CCounterRule::Range range = CCounterRule::Range::Within(readings, 0, 0);
    const double total = rule.IncreaseOver(range);
    if (days <= kMostDays) {
        // A day whose one reading is the last measures 0 where the whole
        // range of steps that measure nothing has no use at all.
        double sum = 0;
        for (const double day : rule.IncreasesByDay(range, firstMidnight, std::size_t(days)))
            if (day != kMissingValue)
                sum += day;
        if (!Same(sum, std::max(total, 0.0))) {
            std::fprintf(stderr, "the days add up to %.17g, the whole range %.17g\n", sum, total);
            std::abort();
        }
    }
    const std::vector<double> uses = StepUses(rule, readings);
    const std::size_t stride = std::max<std::size_t>(1, readings.size() / 8);
    for (std::size_t first = 0; first < readings.size(); first += stride) {
        const std::optional<std::size_t> start = CCounterWalk::ContextStart(rule, readings, first);
        if (!start)
            continue;
        const std::vector<CounterReading> tail(readings.begin() + std::ptrdiff_t(*start), readings.end());
        const std::vector<double> part = StepUses(rule, tail);
        for (std::size_t j = first + 1; j < readings.size(); ++j)
            if (part[j - *start] != uses[j]) {
                std::fprintf(stderr, "step %zu from reading %zu: %.17g, from the first %.17g\n", j, *start,
                             part[j - *start], uses[j]);
                std::abort();
            }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const Case c = CaseOf(in);
    const Plant plant(c, in);
    ExpectEveryStepAnAmount(c.rule, plant.Logged());
    const std::vector<CounterReading> readings = AsAConsumerGetsThem(c.rule, plant.Logged());
    ExpectTheKnownUse(c, plant, readings);
    ExpectTheWalksOfAConsumer(c.rule, readings);
    return 0;
}
