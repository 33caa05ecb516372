/*
 * Runs one query over a prepared SQLite statement and moves through its rows. Run prepares, binds
 * and reads: static and dynamic queries are loaded whole into m_rows and walked by m_position,
 * while a forward-only query keeps just m_current and steps the statement on. In a dynamic
 * recordset m_rowIds runs parallel to m_rows, and m_originColumns parallel to m_fields. Its
 * changes gather in m_edit through AddNew and SetValue until Update writes them by row id and
 * reads the row back; a move before Update discards them.
 */
#include "platform/CAdoRecordset.h"

#include "platform/MeasTime.h"

#include <sqlite3.h>

#include <algorithm>

namespace {

// A dynamic recordset selects the row id in front of the caller's fields,
// so that Update finds its row again.
constexpr int kRowIdColumn = 0;
constexpr auto kSelect = "SELECT";

// Makes a name usable as an SQL identifier, since names cannot be bound to placeholders. Inner
// quotes are doubled: a"b becomes "a""b".
QString Quoted(const QString& identifier)
{
    QString text = identifier;
    text.replace(u'"', QStringLiteral("\"\""));
    return u'"' + text + u'"';
}

} // namespace

bool CAdoRecordset::Fail(const QString& error)
{
    m_lastError = error;
    return false;
}

bool CAdoRecordset::Run(const QString& sql, const std::vector<QVariant>& params)
{
    // Trimmed first, so that leading blanks do not hide the SELECT from the prefix test of a
    // dynamic query.
    QString text = sql.trimmed();
    if (m_type == CursorType::Dynamic) {
        if (!text.startsWith(QLatin1String(kSelect), Qt::CaseInsensitive))
            return Fail(QStringLiteral("a dynamic recordset needs a SELECT"));
        // "SELECT a, b FROM t" becomes "SELECT _rowid_,  a, b FROM t": statement column 0 is the
        // row id, and the caller's field 0 is statement column 1.
        text = QStringLiteral("SELECT _rowid_, ") + text.mid(static_cast<qsizetype>(qstrlen(kSelect)));
    }
    int tail = 0;
    const QByteArray bytes = text.toUtf8();
    if (!m_statement.Prepare(m_db, bytes, &m_lastError, &tail) || !m_statement.Bind(params, &m_lastError))
        return false;
    // Prepare takes the first statement and tail tells where it ended. Text left after it is
    // refused instead of being silently ignored; a lone ";" may remain.
    if (!bytes.mid(tail).trimmed().isEmpty() && bytes.mid(tail).trimmed() != ";")
        return Fail(QStringLiteral("a query is one statement"));
    const int first = m_type == CursorType::Dynamic ? 1 : 0;
    for (int c = first; c < m_statement.ColumnCount(); ++c)
        m_fields.push_back(m_statement.ColumnName(c));
    if (m_type == CursorType::Dynamic && !FindTable())
        return false;
    // ReadNextRow also returns false for a query without rows. The empty error text tells that
    // case from a failure, so an empty result still opens, standing at its end.
    const bool read = m_type == CursorType::ForwardOnly ? ReadNextRow() || m_lastError.isEmpty() : ReadAllRows();
    if (!read)
        return false;
    m_open = true;
    return true;
}

// The one table whose rows a dynamic recordset shows, and its columns.
bool CAdoRecordset::FindTable()
{
    sqlite3_stmt* statement = m_statement.Handle();
    for (int c = 0; c < m_statement.ColumnCount(); ++c) {
        const char* table = sqlite3_column_table_name(statement, c);
        const char* origin = sqlite3_column_origin_name(statement, c);
        // SQLite names no table or origin for a computed column such as count(*) or a + 1, and
        // Update could not write to one.
        if (!table || !origin)
            return Fail(QStringLiteral("a dynamic recordset shows the columns of one table"));
        const QString name = QString::fromUtf8(table);
        // The row id column comes first and settles the table; the later columns must match it.
        // Origin names are kept because a field may be an alias: for "a AS x" the field is x, but
        // Update must write a.
        if (c == kRowIdColumn)
            m_table = name;
        else if (name != m_table)
            return Fail(QStringLiteral("a dynamic recordset shows the columns of one table"));
        else
            m_originColumns.push_back(QString::fromUtf8(origin));
    }
    return true;
}

bool CAdoRecordset::ReadAllRows()
{
    for (;;) {
        switch (m_statement.Next(&m_lastError)) {
        case SqliteStatement::Step::Row: {
            std::vector<QVariant> row = m_statement.Row();
            if (m_type == CursorType::Dynamic) {
                m_rowIds.push_back(row.front().toLongLong());
                // Dropping the row id makes the row's indexes agree with m_fields and
                // m_originColumns.
                row.erase(row.begin());
            }
            m_rows.push_back(std::move(row));
            break;
        }
        case SqliteStatement::Step::Done:
            // With no rows, position 0 equals the row count, so IsEOF and IsBOF are both true.
            m_position = 0;
            // A dynamic recordset keeps its statement for nothing more; the
            // rows are read, the locks of the read go.
            m_statement.Finalize();
            return true;
        case SqliteStatement::Step::Failed: return false;
        }
    }
}

// Forward-only: steps the statement once; false at the end or on a failure
// (LastError() then tells which).
bool CAdoRecordset::ReadNextRow()
{
    // Cleared before stepping, because Run reads an empty text after a false result as a plain end
    // of the rows.
    m_lastError.clear();
    if (m_atEnd)
        return false;
    switch (m_statement.Next(&m_lastError)) {
    case SqliteStatement::Step::Row:
        m_current = m_statement.Row();
        m_anyRow = true;
        return true;
    case SqliteStatement::Step::Done:
    case SqliteStatement::Step::Failed: break;
    }
    m_current.clear();
    m_atEnd = true;
    m_statement.Finalize();
    return false;
}

bool CAdoRecordset::HasCurrentRow() const
{
    return CurrentRow() != nullptr;
}

// The pointer leads into m_rows or m_current, so it must not be kept across a move or an Update
// that adds a row.
const std::vector<QVariant>* CAdoRecordset::CurrentRow() const
{
    if (!m_open)
        return nullptr;
    if (m_type == CursorType::ForwardOnly)
        return m_atEnd ? nullptr : &m_current;
    if (m_position < 0 || m_position >= static_cast<long>(m_rows.size()))
        return nullptr;
    return &m_rows[static_cast<std::size_t>(m_position)];
}

bool CAdoRecordset::IsEOF() const
{
    if (!m_open)
        return true;
    if (m_type == CursorType::ForwardOnly)
        return m_atEnd;
    return m_position >= static_cast<long>(m_rows.size());
}

bool CAdoRecordset::IsBOF() const
{
    if (!m_open)
        return true;
    if (m_type == CursorType::ForwardOnly)
        return !m_anyRow;
    return m_position < 0 || m_rows.empty();
}

// Every move drops an edit that was not written; a forward-only recordset
// only moves on.
bool CAdoRecordset::StartMove(bool backwards)
{
    if (!m_open || (backwards && m_type == CursorType::ForwardOnly))
        return false;
    m_edit.clear();
    m_adding = false;
    return true;
}

// Static and dynamic: goes to row position (clamped to just before the first
// and just past the last row).
bool CAdoRecordset::MoveTo(long position)
{
    // With 3 rows the position stays within -1 to 3: MoveNext from 2 gives 3 (EOF), a further one
    // stays at 3, and MovePrevious from there returns to row 2.
    m_position = std::clamp(position, -1L, static_cast<long>(m_rows.size()));
    return HasCurrentRow();
}

bool CAdoRecordset::MoveNext()
{
    if (!StartMove(false))
        return false;
    if (m_type == CursorType::ForwardOnly)
        return ReadNextRow();
    return MoveTo(m_position + 1);
}

bool CAdoRecordset::MovePrevious()
{
    return StartMove(true) && MoveTo(m_position - 1);
}

bool CAdoRecordset::MoveFirst()
{
    // Counts as a backward move even from row 0, which is what makes a forward-only recordset
    // refuse it.
    return StartMove(true) && MoveTo(0);
}

bool CAdoRecordset::MoveLast()
{
    if (!StartMove(false))
        return false;
    if (m_type != CursorType::ForwardOnly)
        return MoveTo(static_cast<long>(m_rows.size()) - 1);
    // ReadNextRow clears m_current when it meets the end, so the latest row is copied before each
    // step. It stays empty if there were no rows or the end was already passed.
    std::vector<QVariant> last = m_current;
    while (ReadNextRow())
        last = m_current;
    if (last.empty())
        return false;
    m_current = std::move(last);
    // Reading through set the end flag; it is taken back so that the restored row counts as
    // current.
    m_atEnd = false;
    return true;
}

long CAdoRecordset::RecordCount() const
{
    if (m_type == CursorType::ForwardOnly)
        return -1;
    return static_cast<long>(m_rows.size());
}

QString CAdoRecordset::FieldName(int position) const
{
    if (position < 0 || position >= FieldCount())
        return QString();
    return m_fields[static_cast<std::size_t>(position)];
}

int CAdoRecordset::FieldIndex(const QString& name) const
{
    for (int i = 0; i < FieldCount(); ++i) {
        if (m_fields[static_cast<std::size_t>(i)].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant CAdoRecordset::GetValue(int position) const
{
    if (position < 0 || position >= FieldCount())
        return QVariant();
    // A pending edit wins over the stored value. While a row is being added, its unset fields read
    // as null, not as the values of the row at m_position.
    if (const auto edited = m_edit.find(position); edited != m_edit.end())
        return edited->second;
    if (m_adding)
        return QVariant();
    const std::vector<QVariant>* row = CurrentRow();
    if (!row || position >= static_cast<int>(row->size()))
        return QVariant();
    return (*row)[static_cast<std::size_t>(position)];
}

QDateTime CAdoRecordset::GetDateTime(int position) const
{
    return MeasTime::ToDateTime(GetText(position));
}

bool CAdoRecordset::AddNew()
{
    if (!m_open || m_type != CursorType::Dynamic)
        return Fail(QStringLiteral("only a dynamic recordset adds rows"));
    // m_position stays where it was; the new row gets a place in m_rows once Update has inserted
    // it.
    m_edit.clear();
    m_adding = true;
    return true;
}

bool CAdoRecordset::SetValue(int position, const QVariant& value)
{
    if (!m_open || m_type != CursorType::Dynamic)
        return Fail(QStringLiteral("only a dynamic recordset changes rows"));
    if (position < 0 || position >= FieldCount())
        return Fail(QStringLiteral("no such field"));
    if (!m_adding && !HasCurrentRow())
        return Fail(QStringLiteral("no current row"));
    // Setting the same field again before Update replaces the earlier value.
    m_edit[position] = value;
    return true;
}

bool CAdoRecordset::Update()
{
    if (!m_open || m_type != CursorType::Dynamic || !m_db)
        return Fail(QStringLiteral("only an open dynamic recordset updates rows"));
    if (!m_adding && !HasCurrentRow())
        return Fail(QStringLiteral("no current row"));
    // Without edits an existing row needs no write, but a new row is still inserted, with the
    // table's defaults.
    if (m_edit.empty() && !m_adding)
        return true;
    QStringList columns;
    std::vector<QVariant> values;
    // One pass over the map fills both lists, so column and value order agree. Edits of fields 0
    // and 2 over columns a, b, c give SET "a" = ?, "c" = ? with the row id bound last.
    for (const auto& [position, value] : m_edit) {
        columns << Quoted(m_originColumns[static_cast<std::size_t>(position)]);
        values.push_back(value);
    }
    QString sql;
    if (m_adding) {
        const QString marks = QStringList(columns.size(), QStringLiteral("?")).join(u',');
        sql = columns.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Quoted(m_table))
                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(Quoted(m_table), columns.join(u','), marks);
    } else {
        sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE _rowid_ = ?")
                  .arg(Quoted(m_table), columns.join(QStringLiteral(" = ?, ")));
        values.push_back(m_rowIds[static_cast<std::size_t>(m_position)]);
    }
    SqliteStatement statement;
    // A failure here leaves m_edit and m_adding as they are, so the caller can call Update again
    // or drop the edit by moving.
    if (!statement.Prepare(m_db, sql.toUtf8(), &m_lastError) || !statement.Bind(values, &m_lastError)
        || statement.Next(&m_lastError) == SqliteStatement::Step::Failed)
        return false;
    if (m_adding) {
        // The row of nulls is a placeholder that RefreshRow overwrites. The row id must be fetched
        // before anything else is inserted on this connection.
        m_rows.emplace_back(m_fields.size());
        m_rowIds.push_back(sqlite3_last_insert_rowid(m_db));
        m_position = static_cast<long>(m_rows.size()) - 1;
    }
    const qint64 rowId = m_rowIds[static_cast<std::size_t>(m_position)];
    m_edit.clear();
    m_adding = false;
    return RefreshRow(rowId);
}

// Reads the current row back as the table now holds it (defaults included).
bool CAdoRecordset::RefreshRow(qint64 rowId)
{
    // Columns are selected in field order, so the result can replace the cached row as it stands.
    // An UPDATE that matches no row does not fail by itself; a row deleted meanwhile is noticed
    // here, when the read finds nothing.
    QStringList columns;
    for (const QString& column : m_originColumns)
        columns << Quoted(column);
    SqliteStatement statement;
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2 WHERE _rowid_ = ?").arg(columns.join(u','), Quoted(m_table));
    if (!statement.Prepare(m_db, sql.toUtf8(), &m_lastError) || !statement.Bind({rowId}, &m_lastError))
        return false;
    if (statement.Next(&m_lastError) != SqliteStatement::Step::Row)
        return m_lastError.isEmpty() ? Fail(QStringLiteral("the row is gone")) : false;
    m_rows[static_cast<std::size_t>(m_position)] = statement.Row();
    return true;
}

void CAdoRecordset::Close()
{
    // Finalizing ends the statement's hold on the database, and the null m_db keeps Update off a
    // connection that may close next. The rows stay in memory, so RecordCount still answers for a
    // static or dynamic recordset, but no row is current any more.
    m_statement.Finalize();
    m_open = false;
    m_db = nullptr;
    m_edit.clear();
    m_adding = false;
}
