#include "recorder/MeasurementRows.h"

#include "model/CodeSpaces.h"
#include "platform/CAdoConnection.h"
#include "platform/MeasTime.h"
#include "platform/SqliteStatement.h"
#include "model/MeasurementSchema.h"
#include "recorder/HourSummaries.h"

#include <algorithm>
#include <vector>

using namespace MeasurementSchema;

namespace {

// What a row value is made of: the unit's record and the charge of its
// energy at the logging currency.
struct RowInput {
    const StationRecord& r;
    double charge;
};
using RowValue = double (*)(const RowInput& in);
using R = StationRecord;

template <auto Field>
double Value(const RowInput& in)
{
    return in.r.*Field;
}

template <auto Field, std::size_t Index>
double At(const RowInput& in)
{
    return (in.r.*Field)[Index];
}

// The CH value of an analog input unit in its unit: converted value by its divisor.
template <std::size_t Channel>
double Analog(const RowInput& in)
{
    return in.r.analogValue[Channel] / in.r.analogDivisor[Channel];
}

// The CH reading of a pulse input unit: count times prescale.
template <std::size_t Channel>
double Pulses(const RowInput& in)
{
    return in.r.channelCount[Channel] * in.r.channelScale[Channel];
}

double Charge(const RowInput& in)
{
    return in.charge;
}

double Zero(const RowInput&)
{
    return 0;
}

constexpr RowValue kDailyGeneral[kDailyValues] = {
    Value<&R::activePower>,   Value<&R::activeEnergy>,  At<&R::current, 0>,        At<&R::current, 1>,
    At<&R::voltage, 0>,        At<&R::voltage, 1>,        Charge,                    Value<&R::onTime>,
    Value<&R::offTime>,       Value<&R::pulseCount>,    At<&R::current, 2>,        At<&R::voltage, 2>,
    Value<&R::reactivePower>, Value<&R::apparentPower>, Value<&R::reactiveEnergy>, Value<&R::apparentEnergy>,
};
constexpr RowValue kDailyAnalog[kDailyValues] = {
    Analog<0>, At<&R::analogDivisor, 0>, Analog<1>, At<&R::analogDivisor, 1>, Zero, Zero, Zero, Zero,
    Zero,      At<&R::analogValue, 0>,   Zero,      Zero,                     Zero, Zero, At<&R::analogValue, 1>, Zero,
};
constexpr RowValue kDailyPulse[kDailyValues] = {
    Pulses<0>, At<&R::channelScale, 0>, Pulses<1>, At<&R::channelScale, 1>, Zero, Zero, Zero, Zero,
    Zero,      At<&R::channelCount, 0>, Zero,      Zero,                    Zero, Zero, At<&R::channelCount, 1>, Zero,
};
constexpr RowValue kMonthlyGeneral[kMonthlyValues] = {
    Value<&R::activeEnergy>, Charge, Value<&R::onTime>, Value<&R::offTime>, Value<&R::pulseCount>,
    Value<&R::reactiveEnergy>, Value<&R::apparentEnergy>,
};
constexpr RowValue kMonthlyAnalog[kMonthlyValues] = {
    Analog<0>, At<&R::analogDivisor, 0>, Analog<1>, At<&R::analogDivisor, 1>,
    At<&R::analogValue, 0>, At<&R::analogValue, 1>, Zero,
};
constexpr RowValue kMonthlyPulse[kMonthlyValues] = {
    Pulses<0>, At<&R::channelScale, 0>, Pulses<1>, At<&R::channelScale, 1>,
    At<&R::channelCount, 0>, At<&R::channelCount, 1>, Zero,
};

template <std::size_t N>
std::array<double, N> Values(const RowValue (&layout)[N], const StationRecord& record, int currency)
{
    const bool known = currency >= 0 && currency < CurrencyIndex::kCount;
    const RowInput input{record, record.rate[static_cast<std::size_t>(known ? currency : 0)] * record.activeEnergy};
    std::array<double, N> values{};
    for (std::size_t k = 0; k < N; ++k)
        values[k] = layout[k](input);
    return values;
}

template <std::size_t N>
bool SetValues(CAdoRecordset& row, const std::array<double, N>& values)
{
    for (std::size_t k = 0; k < N; ++k) {
        if (!row.SetValue(ValueColumn(static_cast<int>(k) + 1), values[k]))
            return false;
    }
    return true;
}

// The row of slot indexId of a table, or a new row that will take it.
RecordsetPtr OpenSlot(CAdoConnection& db, const QString& table, int indexId)
{
    RecordsetPtr row = db.OpenDynamic(QStringLiteral("SELECT * FROM %1 WHERE IndexID = ?").arg(table), {indexId});
    if (row && row->IsEOF() && !(row->AddNew() && row->SetValue(0, indexId)))
        return {};
    return row;
}

// The Monthly slot that holds unit n's row of day, if any.
std::optional<int> DayRowSlot(CAdoConnection& db, int n, const QString& day)
{
    const RecordsetPtr found = db.OpenForwardOnly(
        QStringLiteral("SELECT IndexID FROM Monthly WHERE MeasTime = ? AND StationNo = ?"), {day, n});
    if (!found || found->IsEOF())
        return std::nullopt;
    return static_cast<int>(found->GetInt(0));
}

constexpr int kMonthlyTimeColumn = 2;
constexpr int kDailyTimeColumn = 1;

// The slots of a ring's rows of its newest time, in slot order: a Daily
// ring's newest row, or the Monthly rows of the newest day. Rows outside the
// ring (left by an edited database) are none of its slots.
std::vector<int> NewestSlots(CAdoConnection& db, int typeId)
{
    const QString table = typeId == kMonthlyTypeId ? QString::fromLatin1(kMonthlyTable) : DailyTableName(typeId);
    const RecordsetPtr rows = db.OpenForwardOnly(
        QStringLiteral("SELECT IndexID FROM %1 WHERE MeasTime = (SELECT MAX(MeasTime) FROM %1 WHERE typeof(MeasTime) "
                       "= 'text') AND IndexID BETWEEN ? AND ? ORDER BY IndexID")
            .arg(table),
        {kFirstSlot, RingSize(typeId)});
    std::vector<int> newest;
    for (bool row = rows && !rows->IsEOF(); row; row = rows->MoveNext())
        newest.push_back(static_cast<int>(rows->GetInt(0)));
    db.CloseRecordset();
    return newest;
}

// The slot after the ring's newest rows by their times. Without a pointer
// the ring goes on there, as the date lists read it: after the last slot of
// the run they fill, which may go on across the ring's end. An empty ring
// starts at its first slot.
int SlotAfterNewestRow(CAdoConnection& db, int typeId)
{
    const std::vector<int> newest = NewestSlots(db, typeId);
    for (const int slot : newest) {
        const int next = NextSlot(slot, typeId);
        if (!std::binary_search(newest.begin(), newest.end(), next))
            return next;
    }
    return newest.empty() ? kFirstSlot : NextSlot(newest.back(), typeId);
}

// The time of the row that slot indexId of Daily<n> holds; empty for none.
QString SlotTime(CAdoConnection& db, int n, int indexId)
{
    QString time;
    (void)db.ReadRows(QStringLiteral("SELECT MeasTime FROM %1 WHERE IndexID = ? AND typeof(MeasTime) = 'text'")
                          .arg(DailyTableName(n)),
                      {indexId}, [&](const SqliteStatement& row) {
                          time = QString::fromLatin1(row.Bytes(0));
                          return false;
                      });
    return time;
}

} // namespace

int RowKindOf(const StationRecord& main, int unit)
{
    if (unit <= 0 || unit >= StationRecord::kUnits)
        return 0;
    const int kind = main.unitKind[static_cast<std::size_t>(unit)];
    return kind == UnitKind::Analog || kind == UnitKind::Pulse ? kind : 0;
}

std::array<double, kDailyValues> DailyValues(int rowKind, const StationRecord& record, int currency)
{
    const auto& layout = rowKind == UnitKind::Analog ? kDailyAnalog
                         : rowKind == UnitKind::Pulse ? kDailyPulse
                                                      : kDailyGeneral;
    return Values(layout, record, currency);
}

std::array<double, kMonthlyValues> MonthlyValues(int rowKind, const StationRecord& record, int currency)
{
    const auto& layout = rowKind == UnitKind::Analog ? kMonthlyAnalog
                         : rowKind == UnitKind::Pulse ? kMonthlyPulse
                                                      : kMonthlyGeneral;
    return Values(layout, record, currency);
}

std::optional<int> GetNextIndexId(CAdoConnection& db, int typeId)
{
    const RecordsetPtr ring =
        db.OpenForwardOnly(QStringLiteral("SELECT NextID FROM IndexID WHERE TypeID = ?"), {typeId});
    if (!ring || ring->IsEOF())
        return std::nullopt;
    const std::optional<int> next = RingSlotOf(ring->GetValue(QStringLiteral("NextID")), typeId);
    db.CloseRecordset();
    return next ? next : SlotAfterNewestRow(db, typeId);
}

bool AdvanceNextIndexId(CAdoConnection& db, int indexId, int typeId)
{
    return db.Execute(QStringLiteral("UPDATE IndexID SET NextID = ? WHERE TypeID = ?"),
                      {NextSlot(indexId, typeId), typeId})
           == 1;
}

bool InsertDailyRow(CAdoConnection& db, int currency, int indexId, int n, int rowKind, const StationRecord& record,
                    std::int64_t time)
{
    const RecordsetPtr row = OpenSlot(db, DailyTableName(n), indexId);
    const bool written = row && row->SetValue(kDailyTimeColumn, MeasTime::OfRecord(time))
                         && SetValues(*row, DailyValues(rowKind, record, currency)) && row->Update();
    db.CloseRecordset();
    // The ring moves on only past a slot that was written.
    return written && AdvanceNextIndexId(db, indexId, n);
}

bool UpdateMonthlyRow(CAdoConnection& db, int currency, int indexId, int n, int rowKind, const StationRecord& record,
                      std::int64_t time)
{
    const QString day = MeasTime::OfDay(time);
    const std::optional<int> dayRow = DayRowSlot(db, n, day);
    const RecordsetPtr row = OpenSlot(db, QString::fromLatin1(kMonthlyTable), dayRow.value_or(indexId));
    const bool written = row && row->SetValue(kMonthlyTimeColumn, day) && row->SetValue(QStringLiteral("StationNo"), n)
                         && SetValues(*row, MonthlyValues(rowKind, record, currency)) && row->Update();
    db.CloseRecordset();
    if (!written)
        return false;
    // A day that had its row already takes no new slot.
    return dayRow || AdvanceNextIndexId(db, indexId, kMonthlyTypeId);
}

bool WriteRecordRows(CAdoConnection& db, int currency, int n, int rowKind, const StationRecord& record,
                     std::int64_t time, std::int64_t lastMonthlyTime)
{
    if (!db.BeginTrans())
        return false;
    const auto monthly = [&](std::int64_t day) {
        const std::optional<int> slot = GetNextIndexId(db, kMonthlyTypeId);
        return slot && UpdateMonthlyRow(db, currency, *slot, n, rowKind, record, day);
    };
    const std::optional<int> daily = GetNextIndexId(db, n);
    // The summaries follow the rows of each unit's own table, whatever the
    // station did before (a restart, another unit's record).
    bool written = daily && HourSummaries::ForgetOverwrittenRow(db, n, SlotTime(db, n, *daily))
                   && InsertDailyRow(db, currency, *daily, n, rowKind, record, time)
                   && HourSummaries::RowWritten(db, n, MeasTime::OfRecord(time));
    // The first record of a new day closes the previous day's row with its
    // values.
    if (written && lastMonthlyTime != 0 && !MeasTime::IsSameDay(time, lastMonthlyTime))
        written = monthly(lastMonthlyTime);
    written = written && monthly(time);
    if (!written) {
        db.RollbackTrans();
        return false;
    }
    return db.CommitTrans();
}

bool CreateUnitTables(CAdoConnection& db)
{
    return CreateSchema(db);
}
