#pragma once

#include "platform/SqliteStatement.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <map>
#include <memory>
#include <vector>

class CAdoRecordset;
// The connection keeps its current recordset and hands the caller a second
// reference; closing the connection's recordset leaves the caller's closed.
using RecordsetPtr = std::shared_ptr<CAdoRecordset>;

// The rows of one query, opened by CAdoConnection in one of three modes.
// A current row exists while neither IsBOF() nor IsEOF(); reading a field
// without one, or a field that is not there, gives a null value (0, "" or an
// invalid time through the typed getters). Nothing here throws.
class CAdoRecordset
{
public:
    enum class CursorType { Static, ForwardOnly, Dynamic };

    ~CAdoRecordset() = default;
    CAdoRecordset(const CAdoRecordset&) = delete;
    CAdoRecordset& operator=(const CAdoRecordset&) = delete;

    CursorType Type() const { return m_type; }
    bool IsOpen() const { return m_open; }
    // Past the last row (or no rows at all).
    bool IsEOF() const;
    // Before the first row (or no rows at all).
    bool IsBOF() const;

    // Each returns whether a current row exists afterwards. A forward-only
    // recordset moves on only: MoveFirst and MovePrevious fail, MoveLast
    // reads through to the last row.
    bool MoveNext();
    bool MovePrevious();
    bool MoveFirst();
    bool MoveLast();

    // The number of rows; -1 for a forward-only recordset, which does not know.
    long RecordCount() const;

    int FieldCount() const { return static_cast<int>(m_fields.size()); }
    QString FieldName(int position) const;
    // Without regard to case; -1 when there is no such field.
    int FieldIndex(const QString& name) const;

    QVariant GetValue(int position) const;
    QVariant GetValue(const QString& name) const { return GetValue(FieldIndex(name)); }
    double GetDouble(int position) const { return GetValue(position).toDouble(); }
    double GetDouble(const QString& name) const { return GetValue(name).toDouble(); }
    qint64 GetInt(int position) const { return GetValue(position).toLongLong(); }
    qint64 GetInt(const QString& name) const { return GetValue(name).toLongLong(); }
    QString GetText(int position) const { return GetValue(position).toString(); }
    QString GetText(const QString& name) const { return GetValue(name).toString(); }
    // A MeasTime text as a local date and time.
    QDateTime GetDateTime(int position) const;
    QDateTime GetDateTime(const QString& name) const { return GetDateTime(FieldIndex(name)); }

    // --- Dynamic recordsets only ---------------------------------------------
    // Starts a new row, written by the next Update.
    bool AddNew();
    // Sets a field of the current (or new) row, written by the next Update.
    bool SetValue(int position, const QVariant& value);
    bool SetValue(const QString& name, const QVariant& value) { return SetValue(FieldIndex(name), value); }
    // Writes the fields that were set into the table: the current row is
    // changed in place, a new row is added. The row then reads as stored.
    bool Update();

    void Close();
    QString LastError() const { return m_lastError; }

private:
    friend class CAdoConnection;
    CAdoRecordset(CursorType type, sqlite3* db) : m_type(type), m_db(db) {}
    bool Run(const QString& sql, const std::vector<QVariant>& params);
    bool ReadAllRows();
    bool ReadNextRow();
    bool FindTable();
    bool RefreshRow(qint64 rowId);
    bool Fail(const QString& error);
    bool HasCurrentRow() const;
    bool StartMove(bool backwards);
    bool MoveTo(long position);
    const std::vector<QVariant>* CurrentRow() const;

    const CursorType m_type;
    sqlite3* m_db;
    bool m_open = false;
    std::vector<QString> m_fields;
    SqliteStatement m_statement;
    // Static and dynamic: every row; m_position -1 before the first, size() past the last.
    std::vector<std::vector<QVariant>> m_rows;
    std::vector<qint64> m_rowIds;  // dynamic: the rowid of each row
    long m_position = -1;
    // Forward-only: the row the statement stands on.
    std::vector<QVariant> m_current;
    bool m_atEnd = false;
    bool m_anyRow = false;
    // Dynamic: the table and the table's column of each field, and the edit
    // being made.
    QString m_table;
    std::vector<QString> m_originColumns;
    std::map<int, QVariant> m_edit;
    bool m_adding = false;
    QString m_lastError;
};
