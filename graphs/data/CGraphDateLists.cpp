/*
 * Builds the lists of days and months from the two end dates of each ring, filling in every date
 * between them, whether or not it has rows. Refresh first asks RingEnds about the Monthly table,
 * to see whether anything is new, then about the Daily table of each connected station, and widens
 * one common span with the answers. RingEnds gets the ring's position from NextSlot and reads
 * single dates through RingDay, each closing its recordset before the next query.
 */
#include "graphs/data/CGraphDateLists.h"

#include "graphs/data/CGraphConfig.h"
#include "platform/CAdoConnection.h"
#include "platform/MeasTime.h"
#include "model/MeasurementSchema.h"

#include <algorithm>

namespace {

// First the rows from the ring's next slot on (its oldest, once it wrapped),
// else the ring's first row.
const QString kOldestFrom = QStringLiteral("SELECT MeasTime FROM %1 WHERE IndexID >= ? ORDER BY IndexID LIMIT 1");
const QString kOldestAny = QStringLiteral("SELECT MeasTime FROM %1 ORDER BY IndexID LIMIT 1");
// The last row written before the ring's next slot, else its last row.
const QString kNewestBefore = QStringLiteral("SELECT MeasTime FROM %1 WHERE IndexID < ? ORDER BY IndexID DESC LIMIT 1");
const QString kNewestAny = QStringLiteral("SELECT MeasTime FROM %1 ORDER BY IndexID DESC LIMIT 1");
// Without a ring pointer, the ends are the oldest and the newest time.
const QString kOldestTime =
    QStringLiteral("SELECT MeasTime FROM %1 WHERE typeof(MeasTime) = 'text' ORDER BY MeasTime LIMIT 1");
// SQLite sorts blobs after every text, so a blob would come first in descending order without the
// typeof test.
const QString kNewestTime =
    QStringLiteral("SELECT MeasTime FROM %1 WHERE typeof(MeasTime) = 'text' ORDER BY MeasTime DESC LIMIT 1");

QDate FirstOfMonth(const QDate& day)
{
    return QDate(day.year(), day.month(), 1);
}

} // namespace

CGraphDateLists::CGraphDateLists(CGraphConfig& config)
    : m_config(config)
{
    // The menu opened the connection; a database that was missing then is
    // looked for again.
    if (!m_config.m_pDatabase->IsOpen())
        (void)m_config.OpenDatabase();
    // m_db only borrows the connection that the config holds; while it is null, Refresh returns
    // before any query.
    if (m_config.m_pDatabase->IsOpen())
        m_db = m_config.m_pDatabase.get();
}

std::optional<int> CGraphDateLists::NextSlot(int typeId) const
{
    const RecordsetPtr rows =
        m_db->OpenForwardOnly(QStringLiteral("SELECT NextID FROM IndexID WHERE TypeID = ?"), {typeId});
    std::optional<int> next;
    if (rows && !rows->IsEOF())
        next = MeasurementSchema::RingSlotOf(rows->GetValue(0), typeId);
    m_db->CloseRecordset();
    return next;
}

std::optional<QDate> CGraphDateLists::RingDay(const QString& sql, const SqlParams& params) const
{
    const RecordsetPtr rows = m_db->OpenForwardOnly(sql, params);
    std::optional<QDate> day;
    if (rows && !rows->IsEOF()) {
        const QDate date = MeasTime::ToDate(rows->GetText(0));
        // An unreadable date counts as no row, so RingEnds goes on to its fallback.
        if (date.isValid())
            day = date;
    }
    m_db->CloseRecordset();
    return day;
}

CGraphDateLists::Ends CGraphDateLists::RingEnds(const QString& table, int typeId) const
{
    const std::optional<int> next = NextSlot(typeId);
    Ends ends;
    if (!next) {
        ends.oldest = RingDay(kOldestTime.arg(table), {}).value_or(QDate());
        ends.newest = RingDay(kNewestTime.arg(table), {}).value_or(QDate());
        return ends;
    }
    // With rows 1 to 10 and next slot 5, the oldest is row 5 and the newest row 4. With only rows
    // 1 to 4 written, nothing lies from 5 on, and the oldest falls back to row 1.
    const auto oldest = RingDay(kOldestFrom.arg(table), {*next});
    const auto newest = RingDay(kNewestBefore.arg(table), {*next});
    ends.oldest = oldest ? *oldest : RingDay(kOldestAny.arg(table), {}).value_or(QDate());
    ends.newest = newest ? *newest : RingDay(kNewestAny.arg(table), {}).value_or(QDate());
    return ends;
}

std::optional<GraphDateLists> CGraphDateLists::Refresh(const QDate& firstShownDay) const
{
    if (!m_db)
        return std::nullopt;
    const Ends monthly = RingEnds(QString::fromLatin1(MeasurementSchema::kMonthlyTable), MeasurementSchema::kMonthlyTypeId);
    if (!monthly.newest.isValid())
        return std::nullopt;
    if (firstShownDay.isValid() && monthly.newest <= firstShownDay)
        return std::nullopt;

    GraphDateLists lists;
    QDate newest;
    QDate oldest;
    const auto widen = [&](const Ends& ends) {
        // A ring with one end missing adds nothing. The first valid one sets both ends, as a null
        // QDate sorts before every valid date and would win std::min.
        if (!ends.isValid())
            return;
        newest = newest.isValid() ? std::max(newest, ends.newest) : ends.newest;
        oldest = oldest.isValid() ? std::min(oldest, ends.oldest) : ends.oldest;
    };
    for (int n = StationTable::kFirstStation; n <= StationTable::kLastStation; ++n)
        if (m_config.m_terminals[static_cast<size_t>(n)].m_connected)
            widen(RingEnds(MeasurementSchema::DailyTableName(n), n));

    if (newest.isValid()) {
        QDate first = oldest;
        // Both ends count: a newest day of 2024-12-31 gives 2024-01-01, which makes 366 days.
        const QDate limit = newest.addDays(-(kMaxDays - 1));
        if (first < limit) {
            first = limit;
            lists.cutBefore = limit;
        }
        for (QDate day = newest; day >= first; day = day.addDays(-1))
            lists.days.push_back(day);
    }

    // Joined only now, so that the Monthly ring's longer span stretches the months but not the
    // days.
    widen(monthly);
    QDate firstMonth = FirstOfMonth(oldest);
    const QDate monthLimit = FirstOfMonth(newest.addDays(-(kMaxMonthlyDays - 1)));
    if (firstMonth < monthLimit) {
        firstMonth = monthLimit;
        // A cut of the days is kept, being the later date.
        if (!lists.cutBefore.isValid())
            lists.cutBefore = monthLimit;
    }
    for (QDate month = FirstOfMonth(newest); month >= firstMonth; month = month.addMonths(-1))
        lists.months.push_back(month);
    return lists;
}
