/*
 * Plays the registers of one meter. A register is either computed when read (measured values,
 * calendar, demand log, log memory) or a plain word in m_stored. Nothing runs between calls:
 * values follow from the clockMs passed in, the seeded UnitPhysics and what was written before.
 * Two times are in use: the physics runs on clockMs, while calendar, demand periods and log follow
 * the meter's clock, which is m_clockOffsetMs away. Convert between them before asking the
 * physics. write() checks access for the whole block first, whereas poke() sets a register without
 * that check.
 */
#include "tools/metersim/StationImage.h"

#include "tools/metersim/Wire.h"

#include <QDateTime>
#include <QTimeZone>
#include <algorithm>
#include <array>
#include <cmath>

namespace metersim {

namespace {

constexpr qint64 kTimeLineOriginMs = 1577836800000;   // 2020-01-01 00:00 UTC
constexpr qint64 kMsPerMinute = 60 * 1000;
// In milliseconds, 1,800,000. liveValue() cuts the meter's clock into periods of this length.
constexpr qint64 kDemandPeriodMs = 30 * kMsPerMinute;
constexpr double kSecondsPerHour = 3600.0;
constexpr int kYearsPerCentury = 100;
// Log period codes 1..6 of the QZ2E and QZ3T, in minutes; the QZ5P holds minutes.
constexpr std::array kLogPeriodMinutes{1, 5, 10, 15, 30, 60};
// Used when the log period register holds no usable value.
constexpr int kDefaultLogMinutes = 10;
// Salts of the demand-log entries' random streams.
constexpr uint64_t kMonthlySalt = 1001;
constexpr uint64_t kDailySalt = 1002;

// The high word is widened before the shift, as shifting it as an int could overflow. Low 0xEC78
// with high 0xFFFF gives -5000.
int32_t combine(uint16_t low, uint16_t high)
{
    return static_cast<int32_t>(static_cast<uint32_t>(high) << 16 | low);
}

// Part 0 is the low word, part 1 the high one: 100000 (0x186A0) gives 0x86A0 and 1. Values wrap at
// 32 bits, and negative ones come out as two's complement, so combine() restores them.
uint16_t wordOf(int64_t value, int part)
{
    const auto bits = static_cast<uint32_t>(value);
    return static_cast<uint16_t>(part == 0 ? bits & 0xFFFF : bits >> 16);
}

QDateTime localTime(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::systemTimeZone());
}

// A local date and time split into the numbers that the calendar registers and log records pack in
// pairs.
struct Fields {
    int year;   // within the century
    int month;
    int day;
    int hour;
    int minute;
    int second;
};

Fields fieldsOf(const QDateTime& t)
{
    return {t.date().year() % kYearsPerCentury, t.date().month(), t.date().day(),
            t.time().hour(), t.time().minute(), t.time().second()};
}

// The high byte comes first: 8 and 30 give 0x081E.
uint16_t pair(int high, int low)
{
    return static_cast<uint16_t>((high & 0xFF) << 8 | (low & 0xFF));
}

// The same pair with decimal digits as nibbles: minute 30 and second 45 give 0x3045.
uint16_t bcdPair(int high, int low)
{
    return pair(wire::toBcd(high), wire::toBcd(low));
}

} // namespace

// Seconds since the origin, with fractions; negative for a clock before 2020.
double physicsTime(qint64 clockMs)
{
    return static_cast<double>(clockMs - kTimeLineOriginMs) / 1000.0;
}

// The order of the steps matters: the unit kinds decide the physics, the live fields take their
// first counter values from the physics, and the log start reads its period from the stored
// settings.
StationImage::StationImage(const StationSpec& spec, uint64_t seed, qint64 clockMs)
    : m_spec(spec)
    , m_createdT(physicsTime(clockMs))
{
    const bool isQz5p = spec.model == Model::QZ5P;
    // Unit 0 is the main unit on every model, so m_physics[0] exists for the demand and log code.
    m_kinds = isQz5p ? QByteArray(1, kPowerUnit) + spec.expansionUnits : QByteArray(1, kPowerUnit);
    for (int u = 0; u < m_kinds.size(); ++u)
        m_physics.emplace_back(seed, spec.number, u, isQz5p && measuresPower(m_kinds[u]));

    if (isQz5p) {
        for (int u = 0; u < m_kinds.size(); ++u)
            addLiveFields(u, layout::unitLiveFields(m_kinds[u]));
    } else {
        addLiveFields(0, layout::liveFields(spec.model));
    }

    // Stored in list order, so that a later entry for the same register replaces an earlier one.
    for (const layout::SettingDefault& s : layout::settingDefaults(spec.model, m_kinds)) {
        m_stored[s.reg] = wordOf(s.value, 0);
        if (s.words == 2)
            m_stored[s.reg + 1] = wordOf(s.value, 1);
    }
    if (layout::measuresDemand(spec.model)) {
        // One and a half times the base power, in hundredths of a kW: a base of 20 kW gives 3000,
        // spread over two words.
        const auto target = static_cast<int64_t>(std::llround(m_physics[0].basePowerKw() * 1.5 * 100.0));
        m_stored[layout::kDemandTarget] = wordOf(target, 0);
        m_stored[layout::kDemandTarget + 1] = wordOf(target, 1);
    }
    if (isQz5p) {
        // Two unit kinds per register: the even unit in the high byte.
        QByteArray kinds = m_kinds;
        // Filled up with zeros because the loop reads a byte for each possible unit; places
        // without a unit then read 0.
        kinds.resize(kMaxUnits, '\0');
        for (int k = 0; k < kMaxUnits / 2; ++k)
            m_stored[layout::kUnitKinds + k] = pair(kinds[2 * k], kinds[2 * k + 1]);
        m_stored[layout::kHighestUnit] = static_cast<uint16_t>(highestUnit());
        m_stored[layout::kHighestUnit + 1] = 0;
    }
    // Must follow the defaults above, as startLog() looks up the log period in m_stored.
    if (spec.model == Model::QZ2E)
        startLog(meterClockMs(clockMs), spec.logRecords);
}

// Enters one cell per word, so that a two-word value can be read or written by halves. Both cells
// lead to the same counter, which is kept per unit and quantity.
void StationImage::addLiveFields(int unit, std::span<const layout::LiveField> fields)
{
    const int offset = m_spec.model == Model::QZ5P ? unit * layout::kUnitStride : 0;
    for (const layout::LiveField& f : fields) {
        for (int part = 0; part < f.words; ++part)
            m_live[f.reg + offset + part] = LiveCell{unit, f, part};
        if (isCounter(f.quantity)) {
            const double initial = m_physics[unit].initialCounter(f.quantity);
            // The counter starts as a whole number in register units: 1234.567 at scale 100
            // becomes 123456.
            m_counters[{unit, f.quantity}] = Counter{static_cast<int64_t>(std::floor(initial * f.scale)), m_createdT};
        }
    }
}

// A code of 0 in the spec means none was given.
int StationImage::modelCode() const
{
    return m_spec.modelCode != 0 ? m_spec.modelCode : defaultModelCode(m_spec.model);
}

// Registers 98 and 99, on a QZ5P alone. On other models 98 can be a live energy value.
bool StationImage::isExpansionConfiguration(int reg) const
{
    return m_spec.model == Model::QZ5P && (reg == layout::kHighestUnit || reg == layout::kHighestUnit + 1);
}

// Lets 85 on a QZ3T stand for register 10. Call it before looking a register up in the maps;
// resolving twice does no harm, since 10 is not an alias itself.
int StationImage::resolveAlias(int reg) const
{
    if (m_spec.model == Model::QZ3T && reg == layout::kQz3tWiringMirror)
        return layout::kWiring;
    return reg;
}

bool StationImage::isDemandLog(int reg) const
{
    if (!layout::measuresDemand(m_spec.model))
        return false;
    // The end is exclusive: 215 + 13 * 5 = 280. The daily entries run from 310 to 1989.
    const int monthlyEnd = layout::kMonthlyDemandFirst + layout::kMonthlyDemandEntries * layout::kDemandEntryWords;
    const int dailyEnd = layout::kDailyDemandFirst + layout::kDailyDemandEntries * layout::kDemandEntryWords;
    return (reg >= layout::kMonthlyDemandFirst && reg < monthlyEnd) || (reg >= layout::kDailyDemandFirst && reg < dailyEnd);
}

// The tests go from the special to the general, and whatever is left may be written, including
// registers that have no default.
StationImage::Access StationImage::access(int reg) const
{
    reg = resolveAlias(reg);
    if (!layout::inAddressSpace(m_spec.model, reg))
        return Access::Outside;
    // No model test is needed: only the QZ2E has registers this high inside its address space.
    if (reg >= layout::kLogMemoryFirst || isDemandLog(reg))
        return Access::ReadOnly;
    // Counters can be preset, whereas momentary values cannot.
    if (const auto it = m_live.find(reg); it != m_live.end())
        return isCounter(it->second.field.quantity) ? Access::ReadWrite : Access::ReadOnly;
    if (m_spec.model == Model::QZ5P && reg >= layout::kUnitKinds && reg < layout::kUnitKinds + kMaxUnits / 2)
        return Access::ReadOnly;
    return Access::ReadWrite;
}

// Does no access check; a register without a value reads 0. Computed registers are looked up
// before m_stored.
uint16_t StationImage::read(int reg, qint64 clockMs) const
{
    reg = resolveAlias(reg);
    if (m_spec.model == Model::QZ2E && reg >= layout::kLogMemoryFirst)
        return logMemoryWord(reg, clockMs);
    if (isDemandLog(reg))
        return demandLogWord(reg, clockMs);
    if (const auto it = m_live.find(reg); it != m_live.end())
        return wordOf(liveValue(it->second, clockMs), it->second.part);
    if (isCalendar(reg))
        return calendarWord(reg, clockMs);
    const auto it = m_stored.find(reg);
    return it == m_stored.end() ? 0 : it->second;
}

// A half that was never stored counts as 0. The register is taken as it is, with no alias
// resolved.
int32_t StationImage::storedDword(int reg) const
{
    const auto low = m_stored.find(reg);
    const auto high = m_stored.find(reg + 1);
    return combine(low == m_stored.end() ? 0 : low->second, high == m_stored.end() ? 0 : high->second);
}

Wiring StationImage::wiring(int unit) const
{
    const int reg = m_spec.model == Model::QZ5P ? layout::kWiring + unit : layout::kWiring;
    const auto it = m_stored.find(reg);
    const int value = it == m_stored.end() ? 2 : it->second;
    // A register can hold any word, so values above 2 are caught here before the cast to the enum.
    return value >= 0 && value <= 2 ? static_cast<Wiring>(value) : Wiring::ThreePhase3Wire;
}

// Uses clockMs and not the meter's clock, so setting the calendar does not shift the measured
// values.
double StationImage::instantValue(int unit, Quantity quantity, qint64 clockMs) const
{
    return m_physics[static_cast<size_t>(unit)].instantaneous(quantity, physicsTime(clockMs), wiring(unit));
}

// Counts from the last preset: the base plus what the physics gained since then. With a base of
// 123456 and a gain of 0.257 at scale 100, 25.7 is cut to 25 and the result is 123481. The counter
// must have been entered by addLiveFields(), or at() throws.
int64_t StationImage::counterValue(int unit, Quantity quantity, int scale, double t) const
{
    const Counter& c = m_counters.at({unit, quantity});
    const UnitPhysics& physics = m_physics[static_cast<size_t>(unit)];
    const double gained = (physics.counterIntegral(quantity, t) - physics.counterIntegral(quantity, c.baseT)) * scale;
    // The small addition keeps a gain that rounding left just under a whole number, such as
    // 24.9999999, from losing a count.
    return c.baseScaled + static_cast<int64_t>(std::floor(gained + 1e-6));
}

int32_t StationImage::liveValue(const LiveCell& cell, qint64 clockMs) const
{
    const Quantity q = cell.field.quantity;
    const int scale = cell.field.scale;
    if (isCounter(q))
        return static_cast<int32_t>(counterValue(cell.unit, q, scale, physicsTime(clockMs)));
    if (q == Quantity::Analog0 || q == Quantity::Analog1) {
        const int channel = q == Quantity::Analog0 ? 0 : 1;
        const int offset = cell.unit * layout::kUnitStride;
        const double top = storedDword(layout::kAnalogMax0 + offset + 2 * channel);
        const double bottom = storedDword(layout::kAnalogMin0 + offset + 2 * channel);
        // The momentary value acts as a fraction between the limits: with -5000 and 5000, a
        // fraction of 0.25 gives -2500. Writing a limit therefore changes the next reading at
        // once.
        return static_cast<int32_t>(std::llround(bottom + (top - bottom) * instantValue(cell.unit, q, clockMs)));
    }
    if (q == Quantity::DemandPresent || q == Quantity::DemandExpected) {
        // Demand runs in half-hour periods of the meter's clock.
        const qint64 meterMs = meterClockMs(clockMs);
        // Rounds down to the half hour: 10:47 belongs to the period from 10:30.
        const qint64 periodStart = meterMs - meterMs % kDemandPeriodMs;
        const double t = physicsTime(clockMs);
        // Back to simulator time, as the integrals know nothing of the meter's clock.
        const double t0 = physicsTime(periodStart - m_clockOffsetMs);
        const UnitPhysics& physics = m_physics[0];
        const double energy = physics.activeEnergyIntegral(t) - physics.activeEnergyIntegral(t0);
        // Averages over the full half hour even while it is running, so the value climbs: 5 kWh so
        // far count as 10 kW.
        double kw = energy * kSecondsPerHour / (kDemandPeriodMs / 1000.0);
        if (q == Quantity::DemandExpected)
            kw = t - t0 >= 1.0 ? energy * kSecondsPerHour / (t - t0) : instantValue(0, Quantity::ActivePower, clockMs);
        return static_cast<int32_t>(std::llround(kw * scale));
    }
    return static_cast<int32_t>(std::llround(instantValue(cell.unit, q, clockMs) * scale));
}

uint16_t StationImage::calendarWord(int reg, qint64 clockMs) const
{
    const Fields f = fieldsOf(localTime(meterClockMs(clockMs)));
    if (reg == layout::kCalendarMinuteSecond)
        return bcdPair(f.minute, f.second);
    if (reg == layout::kCalendarDayHour)
        return bcdPair(f.day, f.hour);
    return bcdPair(f.year, f.month);
}

// The three calendar registers lie together, 72 to 74. On models without a calendar they are
// ordinary storage.
bool StationImage::isCalendar(int reg) const
{
    return layout::hasCalendar(m_spec.model) && reg >= layout::kCalendarMinuteSecond && reg <= layout::kCalendarYearMonth;
}

// Takes 0x5959 as minute and second, but refuses 0x5960 for its second. The 31st passes for any
// month, because one word does not tell the month; setCalendarWord() shortens it.
bool StationImage::calendarWordValid(int reg, uint16_t word)
{
    const std::optional<int> high = wire::fromBcd(static_cast<uint8_t>(word >> 8));
    const std::optional<int> low = wire::fromBcd(static_cast<uint8_t>(word & 0xFF));
    if (!high || !low)
        return false;
    if (reg == layout::kCalendarMinuteSecond)
        return *high <= 59 && *low <= 59;
    if (reg == layout::kCalendarDayHour)
        return *high >= 1 && *high <= 31 && *low <= 23;
    return *low >= 1 && *low <= 12;
}

// The word must have passed calendarWordValid(), as the decoded halves are used without a test.
// The other date and time fields keep their present values, so the registers can be set one by
// one.
void StationImage::setCalendarWord(int reg, uint16_t word, qint64 clockMs)
{
    const int high = *wire::fromBcd(static_cast<uint8_t>(word >> 8));
    const int low = *wire::fromBcd(static_cast<uint8_t>(word & 0xFF));
    const QDateTime now = localTime(meterClockMs(clockMs));
    int year = now.date().year();
    int month = now.date().month();
    int day = now.date().day();
    int hour = now.time().hour();
    int minute = now.time().minute();
    int second = now.time().second();
    if (reg == layout::kCalendarMinuteSecond) {
        minute = high;
        second = low;
    } else if (reg == layout::kCalendarDayHour) {
        day = high;
        hour = low;
    } else {
        // Keeps the century of the meter's present year: 31 written in 2025 gives 2031.
        year = year - year % kYearsPerCentury + high;
        month = low;
    }
    // A day beyond the month's end (the 31st set before the month) stops at its last day.
    day = std::min(day, QDate(year, month, 1).daysInMonth());
    const QDateTime set(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::systemTimeZone());
    // Setting the clock only moves the offset; the time the physics runs on stays as it was.
    m_clockOffsetMs = set.toMSecsSinceEpoch() - clockMs;
}

// Entries are made up on reading, not stored. The random draws are keyed by month or date, so a
// past day keeps its peak when it moves one entry back the next day.
uint16_t StationImage::demandLogWord(int reg, qint64 clockMs) const
{
    const bool monthly = reg < layout::kDailyDemandFirst;
    const int rel = reg - (monthly ? layout::kMonthlyDemandFirst : layout::kDailyDemandFirst);
    // Register 227 is 12 words into the monthly part: entry 2, two months back, and word 2, its
    // minute.
    const int back = rel / layout::kDemandEntryWords;
    const int word = rel % layout::kDemandEntryWords;
    const QDateTime now = localTime(meterClockMs(clockMs));
    const QDate today = now.date();
    const UnitPhysics& p = m_physics[0];
    QDate date;
    int64_t key = 0;
    if (monthly) {
        const QDate month = QDate(today.year(), today.month(), 1).addMonths(-back);
        key = month.year() * 12 + month.month();
        // In the current month the day is drawn from those up to today, so that no peak lies on a
        // coming day.
        const int days = back == 0 ? today.day() : month.daysInMonth();
        date = month.addDays(static_cast<int>(p.random(kMonthlySalt, key) * days));
    } else {
        date = today.addDays(-back);
        key = date.toJulianDay();
    }
    // The draws below add 10, 20 and 30 to the salt. As the two salts differ by 1, monthly and
    // daily streams never share a number.
    const uint64_t salt = monthly ? kMonthlySalt : kDailySalt;
    int hour = 8 + static_cast<int>(p.random(salt + 10, key) * 12);
    // Today's peak must not carry an hour still to come.
    if (date == today)
        hour = std::min(hour, now.time().hour());
    const int minute = p.random(salt + 20, key) < 0.5 ? 0 : 30;
    // Between 1.1 times the base power and 1.5 times it, in hundredths: a base of 20 kW and a draw
    // of 0.5 give 2600.
    const auto demand = static_cast<int64_t>(std::llround(p.basePowerKw() * (1.1 + 0.4 * p.random(salt + 30, key)) * 100.0));
    // The QZ2E gives the date fields as plain numbers, the QZ3T in BCD.
    const auto pack = [this](int high, int low) {
        return m_spec.model == Model::QZ3T ? bcdPair(high, low) : pair(high, low);
    };
    switch (word) {
    case 0:
        return pack(date.year() % kYearsPerCentury, date.month());
    case 1:
        return pack(date.day(), hour);
    case 2:
        return pack(minute, 0);
    case 3:
        return wordOf(demand, 0);
    default:
        return wordOf(demand, 1);
    }
}

// A QZ5P register holds the minutes themselves, accepted if they are in the table. The others hold
// a code counted from 1, so 3 means 10 minutes.
int StationImage::logPeriodMinutes() const
{
    const auto it = m_stored.find(layout::kLogPeriod);
    const int value = it == m_stored.end() ? 0 : it->second;
    if (m_spec.model == Model::QZ5P)
        return std::find(kLogPeriodMinutes.begin(), kLogPeriodMinutes.end(), value) != kLogPeriodMinutes.end() ? value : kDefaultLogMinutes;
    if (value >= 1 && value <= static_cast<int>(kLogPeriodMinutes.size()))
        return kLogPeriodMinutes[static_cast<size_t>(value - 1)];
    return kDefaultLogMinutes;
}

void StationImage::startLog(qint64 meterMs, int records)
{
    // Fixed when the log starts: writing the period register later has no effect on the log until
    // it is started anew.
    m_logPeriodMs = logPeriodMinutes() * kMsPerMinute;
    const qint64 aligned = meterMs - meterMs % m_logPeriodMs;
    // With 3 records and a 10-minute period at 12:34, the last is at 12:30 and the first at 12:10.
    // With none, the first falls due at 12:40.
    m_logFirstMs = records > 0 ? aligned - (records - 1) * m_logPeriodMs : aligned + m_logPeriodMs;
}

int StationImage::logRecordCount(qint64 clockMs) const
{
    if (m_logPeriodMs <= 0)
        return 0;
    const qint64 meterMs = meterClockMs(clockMs);
    if (meterMs < m_logFirstMs)
        return 0;
    // The 1 adds the record made at m_logFirstMs itself: 24 minutes after it, a 10-minute log
    // holds 3. The count stops at the capacity, so a full log takes no new records and overwrites
    // none.
    return static_cast<int>(std::min<qint64>(layout::kLogRecords, (meterMs - m_logFirstMs) / m_logPeriodMs + 1));
}

uint16_t StationImage::logMemoryWord(int reg, qint64 clockMs) const
{
    const int rel = reg - layout::kLogMemoryFirst;
    // Records count from 1: register 20045 is 45 words in, which is record 3, word 5.
    const int record = rel / layout::kLogRecordWords + 1;
    const int word = rel % layout::kLogRecordWords;
    if (record > logRecordCount(clockMs))
        return 0;   // an erased slot: month 00 marks it empty
    const qint64 recordMs = m_logFirstMs + (record - 1) * m_logPeriodMs;
    const Fields f = fieldsOf(localTime(recordMs));
    const double t = physicsTime(recordMs - m_clockOffsetMs);
    const UnitPhysics& p = m_physics[0];
    // Works out the counter at the record's time from the physics. Records from before the meter
    // was created reach back beyond its initial value, and the limit at 0 keeps them from turning
    // negative.
    const auto counterAt = [&](Quantity q, int scale) {
        const double value = p.initialCounter(q) + p.counterIntegral(q, t) - p.counterIntegral(q, m_createdT);
        return static_cast<int64_t>(std::floor(std::max(0.0, value) * scale));
    };
    // Voltages and currents are logged in tenths, with the wiring set at the time of reading.
    const auto instantAt = [&](Quantity q) {
        return static_cast<int64_t>(std::llround(p.instantaneous(q, t, wiring(0)) * 10.0));
    };
    switch (word) {
    case 0:
        return bcdPair(f.year, f.month);
    case 1:
        return bcdPair(f.day, f.hour);
    case 2:
        return bcdPair(f.minute, f.second);
    case 3:
    case 4:
        return wordOf(counterAt(Quantity::ActiveEnergy, 100), word - 3);
    case 5:
    case 6:
        return wordOf(counterAt(Quantity::ReactiveEnergy, 100), word - 5);
    case 7:
    case 8:
        return wordOf(counterAt(Quantity::ApparentEnergy, 100), word - 7);
    case 9:
    case 10:
        return wordOf(instantAt(Quantity::Voltage1), word - 9);
    case 11:
    case 12:
        return wordOf(instantAt(Quantity::Voltage2), word - 11);
    case 13:
    case 14:
        return wordOf(instantAt(Quantity::Voltage3), word - 13);
    case 15:
        return wordOf(instantAt(Quantity::Current1), 0);
    case 16:
        return wordOf(instantAt(Quantity::Current2), 0);
    case 17:
        return wordOf(instantAt(Quantity::Current3), 0);
    // Words 18 and 19, the last two of the 20.
    default:
        return wordOf(counterAt(Quantity::Count, 1), word - 18);
    }
}

void StationImage::writeCounterWord(const LiveCell& cell, uint16_t word, qint64 clockMs)
{
    // Replace one half of the counter's current value, so that a write of
    // either word alone presets it as the meter would.
    const double t = physicsTime(clockMs);
    const int64_t current = counterValue(cell.unit, cell.field.quantity, cell.field.scale, t);
    uint16_t low = wordOf(current, 0);
    uint16_t high = wordOf(current, 1);
    (cell.part == 0 ? low : high) = word;
    // With a counter at 0x00012345, writing 0 to the low word gives 0x00010000.
    const int32_t value = cell.field.words == 2 ? combine(low, high) : low;
    // Counting goes on from the new value at this moment. A write to the other half in the same
    // block uses the same time, finds no gain and so keeps this half.
    m_counters[{cell.unit, cell.field.quantity}] = Counter{value, t};
}

// Works in two passes, so that a block with one bad register or calendar word is refused before
// anything has changed.
StationImage::WriteResult StationImage::write(int first, const std::vector<uint16_t>& words, qint64 clockMs)
{
    WriteResult result;
    for (size_t i = 0; i < words.size(); ++i) {
        const int reg = first + static_cast<int>(i);
        const Access a = access(reg);
        if (a != Access::ReadWrite) {
            result.error = a == Access::Outside ? MeterError::NoSuchRegister : MeterError::ReadOnly;
            return result;
        }
        if (isCalendar(resolveAlias(reg)) && !calendarWordValid(resolveAlias(reg), words[i])) {
            result.error = MeterError::BadFields;
            return result;
        }
    }
    for (size_t i = 0; i < words.size(); ++i) {
        const int reg = resolveAlias(first + static_cast<int>(i));
        const uint16_t word = words[i];
        // A live register that gets here is a counter, as the first pass has refused the momentary
        // values.
        if (const auto it = m_live.find(reg); it != m_live.end()) {
            writeCounterWord(it->second, word, clockMs);
        } else if (isCalendar(reg)) {
            setCalendarWord(reg, word, clockMs);
        } else if (isExpansionConfiguration(reg)) {
            // Set by the units fitted, not by writing: the write is taken and
            // changes nothing, as the program presets "optional energy" here.
        } else if (reg == layout::kMemoryInit && word == 1) {
            // Formatting empties the log memory and starts it anew with the
            // period now set; the register falls back to 0 when done.
            m_stored[reg] = 0;
            if (m_spec.model == Model::QZ2E)
                startLog(meterClockMs(clockMs), 0);
            // Handed back to the caller; nothing waits here.
            result.answerDelayMs = kMemoryInitMs;
        } else {
            m_stored[reg] = word;
        }
    }
    return result;
}

// Skips the access check, so words that write() refuses, such as the unit kinds, can be set. A
// calendar word that is not valid is stored instead of moving the clock.
void StationImage::poke(int reg, uint16_t word, qint64 clockMs)
{
    reg = resolveAlias(reg);
    if (const auto it = m_live.find(reg); it != m_live.end() && isCounter(it->second.field.quantity))
        writeCounterWord(it->second, word, clockMs);
    else if (isCalendar(reg) && calendarWordValid(reg, word))
        setCalendarWord(reg, word, clockMs);
    else
        m_stored[reg] = word;
}

// Adds all the registers or none: an unknown register or a lack of room leaves the set as it was.
MeterError StationImage::registerMonitor(const std::vector<int>& regs)
{
    std::vector<int> added;
    for (int reg : regs) {
        if (access(reg) == Access::Outside)
            return MeterError::NoSuchRegister;
        // A register already in the set, or named twice in the request, takes no further room.
        if (std::find(m_monitorSet.begin(), m_monitorSet.end(), reg) == m_monitorSet.end()
            && std::find(added.begin(), added.end(), reg) == added.end())
            added.push_back(reg);
    }
    if (m_monitorSet.size() + added.size() > static_cast<size_t>(kMonitorSetCapacity))
        return MeterError::TooMany;
    m_monitorSet.insert(m_monitorSet.end(), added.begin(), added.end());
    return MeterError::None;
}

} // namespace metersim
