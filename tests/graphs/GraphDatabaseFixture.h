#pragma once

#include "GraphSettingsFixture.h"

#include "platform/CAdoConnection.h"
#include "model/DatabaseFiles.h"
#include "model/MeasurementSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

// A measurement database beside the working folder, made from the template
// as the program makes it, with a writer connection of its own that puts
// rows into it, and the graph store's connection open on it.
struct GraphDatabaseFixture : GraphSettingsFixture
{
    using Values = std::vector<std::pair<int, double>>;  // MeasValue<k>, value

    GraphDatabaseFixture()
    {
        makeDatabase();
        EXPECT_EQ(config->OpenDatabase(), 1);
    }

    // The database file made from the template, with the writer open on it.
    void makeDatabase()
    {
        const QString db = LogDatabasePath(workFolder());
        QDir().mkpath(QFileInfo(db).path());
        EXPECT_TRUE(QFile::copy(TemplatePath(), db)) << "template " << TemplatePath().toStdString();
        EXPECT_EQ(writer.Open(LogConnectionString(workFolder())), 1) << writer.LastError().toStdString();
    }

    // One template for the whole test program: making the schema of every
    // table takes longer than copying it.
    static QString TemplatePath()
    {
        static const QString path = [] {
            static QTemporaryDir dir;
            const QString file = dir.filePath(QStringLiteral("Ordova.org"));
            QString error;
            EXPECT_TRUE(WriteDatabaseTemplate(file, &error)) << error.toStdString();
            return file;
        }();
        return path;
    }

    // A row of Daily<n> at the MeasTime text time; the other columns hold 0
    // as the recorder leaves them.
    void daily(int n, const QString& time, const Values& values)
    {
        QStringList columns{QStringLiteral("IndexID"), QStringLiteral("MeasTime")};
        SqlParams params{nextSlot(n), time};
        for (const auto& [column, value] : values) {
            columns << MeasurementSchema::ValueColumn(column);
            params.emplace_back(value);
        }
        insert(MeasurementSchema::DailyTableName(n), columns, params);
    }

    // Active energy readings (MeasValue2) of Daily<n>.
    void energy(int n, const QString& time, double kWh) { daily(n, time, {{2, kWh}}); }

    void monthly(int n, const QString& day, const Values& values)
    {
        QStringList columns{QStringLiteral("IndexID"), QStringLiteral("StationNo"), QStringLiteral("MeasTime")};
        SqlParams params{nextSlot(MeasurementSchema::kMonthlyTypeId), n, day};
        for (const auto& [column, value] : values) {
            columns << MeasurementSchema::ValueColumn(column);
            params.emplace_back(value);
        }
        insert(QStringLiteral("Monthly"), columns, params);
    }

    void insert(const QString& table, const QStringList& columns, const SqlParams& params)
    {
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        ASSERT_EQ(writer.Execute(sql, params), 1) << writer.LastError().toStdString();
    }

    int nextSlot(int typeId) { return ++m_slots[typeId]; }

    CAdoConnection writer;
    std::map<int, int> m_slots;
};
