/*
 * Takes SQL text through SQLite to typed values. Prepare compiles it, Bind fills the placeholders,
 * and Next moves to a row, which the column readers then look at until the following Next. The
 * object owns the statement but not the connection, which it keeps for error texts and never
 * closes. Failures come back as false or Step::Failed with the reason in the caller's error
 * string.
 */
#include "platform/SqliteStatement.h"

#include <sqlite3.h>

#include <utility>

// SQLite keeps one message per connection, so it has to be read before another call on that
// connection replaces it. The result is a copy and outlives that.
QString SqliteError(sqlite3* db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("no database");
}

// Emptying other matters: its destructor still runs Finalize and would otherwise free the
// statement that now belongs here.
SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_statement(std::exchange(other.m_statement, nullptr))
{
}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept
{
    // Moving onto itself must skip Finalize, which would destroy the very statement that is to be
    // kept.
    if (this != &other) {
        Finalize();
        m_db = std::exchange(other.m_db, nullptr);
        m_statement = std::exchange(other.m_statement, nullptr);
    }
    return *this;
}

// Can be called repeatedly: the pointer is cleared, so the destructor or a later Prepare finds
// nothing left to free.
void SqliteStatement::Finalize()
{
    if (m_statement)
        sqlite3_finalize(m_statement);
    m_statement = nullptr;
}

// error must point to a string, as it is written without a check; tail may be null. A statement
// held from an earlier Prepare is gone even when this one fails.
bool SqliteStatement::Prepare(sqlite3* db, const QByteArray& sql, QString* error, int* tail)
{
    Finalize();
    m_db = db;
    if (!db) {
        *error = SqliteError(db);
        return false;
    }
    const char* end = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), static_cast<int>(sql.size()), &m_statement, &end) != SQLITE_OK) {
        *error = SqliteError(db);
        Finalize();
        return false;
    }
    // SQLite reports success without a statement for an empty text or one holding just a comment,
    // so this case needs its own message.
    if (!m_statement) {
        *error = QStringLiteral("no statement");
        return false;
    }
    // An offset in bytes of sql, not in characters. For "SELECT 1; SELECT 2" it is 9, just behind
    // the semicolon, where the next Prepare can start.
    if (tail)
        *tail = static_cast<int>(end - sql.constData());
    return true;
}

// SQLite takes values only before the first step or after a reset, and no reset is done here. A
// failure midway leaves the earlier placeholders already bound.
bool SqliteStatement::Bind(const std::vector<QVariant>& values, QString* error)
{
    // Checked up front because SQLite treats an unbound placeholder as NULL and would run the
    // statement without complaint.
    if (static_cast<int>(values.size()) != sqlite3_bind_parameter_count(m_statement)) {
        *error = QStringLiteral("%1 values for %2 placeholders")
                     .arg(values.size())
                     .arg(sqlite3_bind_parameter_count(m_statement));
        return false;
    }
    for (int i = 0; i < static_cast<int>(values.size()); ++i) {
        const QVariant& value = values[static_cast<std::size_t>(i)];
        // SQLite counts placeholders from 1, the vector from 0.
        const int slot = i + 1;
        int result = SQLITE_OK;
        switch (value.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr: result = sqlite3_bind_null(m_statement, slot); break;
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::UShort: result = sqlite3_bind_int64(m_statement, slot, value.toLongLong()); break;
        case QMetaType::Double:
        case QMetaType::Float: result = sqlite3_bind_double(m_statement, slot, value.toDouble()); break;
        case QMetaType::QByteArray: {
            // SQLITE_TRANSIENT makes SQLite copy the data during the call; bytes is gone at the
            // end of this case, before the statement runs.
            const QByteArray bytes = value.toByteArray();
            result = sqlite3_bind_blob(m_statement, slot, bytes.constData(), static_cast<int>(bytes.size()),
                                       SQLITE_TRANSIENT);
            break;
        }
        default: {
            // A variant that has a type but was given no value is stored as NULL, not as an empty
            // text.
            if (value.isNull()) {
                result = sqlite3_bind_null(m_statement, slot);
                break;
            }
            const QByteArray text = value.toString().toUtf8();
            result = sqlite3_bind_text(m_statement, slot, text.constData(), static_cast<int>(text.size()),
                                       SQLITE_TRANSIENT);
            break;
        }
        }
        if (result != SQLITE_OK) {
            *error = SqliteError(m_db);
            return false;
        }
    }
    return true;
}

// Anything but a row or the end counts as failed, a busy database included.
SqliteStatement::Step SqliteStatement::Next(QString* error)
{
    switch (sqlite3_step(m_statement)) {
    case SQLITE_ROW: return Step::Row;
    case SQLITE_DONE: return Step::Done;
    default:
        *error = SqliteError(m_db);
        // Leaves the statement ready for another run.
        sqlite3_reset(m_statement);
        return Step::Failed;
    }
}

int SqliteStatement::ColumnCount() const
{
    // Without a statement there are no columns, which makes Row return an empty vector.
    return m_statement ? sqlite3_column_count(m_statement) : 0;
}

QString SqliteStatement::ColumnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_statement, column));
}

// The type is asked before any read, since a reading function may convert the field. NULL becomes
// an invalid QVariant, which Bind turns back into NULL.
QVariant SqliteStatement::Column(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER: return QVariant(static_cast<qlonglong>(sqlite3_column_int64(m_statement, column)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(m_statement, column));
    case SQLITE_TEXT: {
        // The text is fetched before its length, because fetching may convert the field and change
        // the byte count. Passing the length keeps zero characters inside the text.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(m_statement, column)));
    }
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
        return QVariant(QByteArray(bytes, sqlite3_column_bytes(m_statement, column)));
    }
    default: return QVariant();
    }
}

// Ask this before reading the field in another form: SQLite leaves the type undefined after a
// conversion.
bool SqliteStatement::IsNumber(int column) const
{
    const int type = sqlite3_column_type(m_statement, column);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

bool SqliteStatement::IsText(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_TEXT;
}

// SQLite converts what is not a number: NULL gives 0.0, and so does a text with no leading number.
double SqliteStatement::Double(int column) const
{
    return sqlite3_column_double(m_statement, column);
}

// Blob first: asking for the text of a blob would convert it in place.
QByteArrayView SqliteStatement::Bytes(int column) const
{
    // A NULL or empty blob gives a null pointer with length 0, thus an empty view.
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
    return QByteArrayView(bytes, sqlite3_column_bytes(m_statement, column));
}

std::vector<QVariant> SqliteStatement::Row() const
{
    std::vector<QVariant> row;
    const int columns = ColumnCount();
    row.reserve(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c)
        row.push_back(Column(c));
    return row;
}
