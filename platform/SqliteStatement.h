#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement of SQLite, finalized when it goes. The connection
// and its recordsets share it; nothing here throws.
class SqliteStatement
{
public:
    SqliteStatement() = default;
    ~SqliteStatement() { Finalize(); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;

    // Prepares the first statement of sql. On success *tail (when given)
    // gets what follows it. False with error set on failure, and for a text
    // that holds no statement at all.
    bool Prepare(sqlite3* db, const QByteArray& sql, QString* error, int* tail = nullptr);

    // Binds values in order to the placeholders 1..n: null, integers, reals,
    // text and bytes by their own kind; anything else as its text.
    bool Bind(const std::vector<QVariant>& values, QString* error);

    // One step: Row, Done, or Failed with error set.
    enum class Step { Row, Done, Failed };
    Step Next(QString* error);

    int ColumnCount() const;
    QString ColumnName(int column) const;
    // The value of a column of the current row by its storage class.
    QVariant Column(int column) const;
    std::vector<QVariant> Row() const;
    // A column of the current row as the statement holds it, for readers of
    // many rows that need no value made of each field: whether it is stored
    // as a number (INTEGER or REAL), that number, and the bytes of a text or
    // blob as stored, the bytes the database compares (valid until the next
    // step).
    bool IsNumber(int column) const;
    bool IsText(int column) const;
    double Double(int column) const;
    QByteArrayView Bytes(int column) const;

    sqlite3_stmt* Handle() const { return m_statement; }
    bool IsValid() const { return m_statement != nullptr; }
    void Finalize();

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_statement = nullptr;
};

// The text of the connection's last error.
QString SqliteError(sqlite3* db);
